# Adds fuzz/ as an external project built with clang, when a clang that links
# libFuzzer is found; configures fine without one. The marker file tells
# fuzz/run.sh whether the target exists.
find_program(STATION_FUZZ_CXX NAMES clang++ clang++-16 clang++-15 clang++-14)
set(_fuzz_marker ${CMAKE_BINARY_DIR}/fuzz-enabled)
file(REMOVE ${_fuzz_marker})
if(NOT STATION_FUZZ_CXX)
  message(STATUS "fuzz targets: no clang++, left out")
  return()
endif()
set(_probe_dir ${CMAKE_BINARY_DIR}/CMakeFiles/fuzz-probe)
file(WRITE ${_probe_dir}/probe.cpp
     "#include <cstddef>\n#include <cstdint>\nextern \"C\" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }\n")
execute_process(COMMAND ${STATION_FUZZ_CXX} -fsanitize=fuzzer,address,undefined ${_probe_dir}/probe.cpp
                        -o ${_probe_dir}/probe
                RESULT_VARIABLE _probe_rc OUTPUT_QUIET ERROR_QUIET)
if(NOT _probe_rc EQUAL 0)
  message(STATUS "fuzz targets: ${STATION_FUZZ_CXX} cannot link libFuzzer, left out")
  return()
endif()
message(STATUS "fuzz targets: built with ${STATION_FUZZ_CXX} as the target fuzzers")
include(ExternalProject)
ExternalProject_Add(fuzzers
  SOURCE_DIR ${CMAKE_SOURCE_DIR}/fuzz
  BINARY_DIR ${CMAKE_BINARY_DIR}/fuzz
  CMAKE_ARGS -DCMAKE_CXX_COMPILER=${STATION_FUZZ_CXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo
  INSTALL_COMMAND ""
  BUILD_ALWAYS TRUE
  EXCLUDE_FROM_ALL TRUE)
file(WRITE ${_fuzz_marker} "${CMAKE_BINARY_DIR}/fuzz\n")
