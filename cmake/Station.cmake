# Target detection, warnings, dependencies and the test helper shared by every folder.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  # Without the sloppiness ccache passes every compile that uses a precompiled
  # header to the compiler uncached; the header is made just before its users,
  # hence the file times. On a miss ccache ran the preprocessor over windows.h
  # again and hashed the 100-MB headers for every file: depend mode takes the
  # compiler's own list of headers and the inode cache hashes each once
  # (a cold build 35 % over the compile alone before, 15 % now).
  set(_ccache env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      CCACHE_DEPEND=1 CCACHE_INODECACHE=1 ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${_ccache})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${_ccache})
endif()

if(WIN32)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(STATION_TARGET win64)
  else()
    set(STATION_TARGET win32)
  endif()
else()
  set(STATION_TARGET host)
endif()
message(STATUS "Station target: ${STATION_TARGET}")

# Only win64 runs (under Wine); win32 is built and linked but never run here.
set(STATION_CAN_RUN_TESTS ON)
if(STATION_TARGET STREQUAL "win32")
  set(STATION_CAN_RUN_TESTS OFF)
endif()

add_compile_options(-Wall -Wextra)
if(WIN32)
  # Line tables and function names only: backtraces keep their lines, and the
  # Windows builds compile and link in less time (full debug information was
  # most of each 38 MB test program).
  set(CMAKE_C_FLAGS_DEBUG "-g1")
  set(CMAKE_CXX_FLAGS_DEBUG "-g1")
endif()
if(WIN32)
  # ANSI Win32 API throughout: the stored files are in the ANSI code page.
  add_compile_definitions(WINVER=0x0601 _WIN32_WINNT=0x0601 _WIN32_IE=0x0800 NOMINMAX WIN32_LEAN_AND_MEAN)
endif()

option(STATION_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(STATION_SANITIZE AND NOT WIN32)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# win64 links about a hundred test programs: GNU ld spent 4-7 s on each, lld
# a tenth of it. mingw-w64's gcc names its linker in full and ignores
# -fuse-ld=lld, so a collect2 of our own, found first through -B, hands the
# link to lld. The 32-bit programs the stations run keep GNU ld.
option(STATION_LLD "Link the win64 programs with lld when it is installed" ON)
if(STATION_TARGET STREQUAL "win64" AND STATION_LLD)
  find_program(STATION_LLD_PROGRAM ld.lld)
  if(STATION_LLD_PROGRAM)
    set(_lld_dir ${CMAKE_BINARY_DIR}/lld)
    file(CONFIGURE OUTPUT ${_lld_dir}/collect2 CONTENT "#!/bin/sh\nexec \"${STATION_LLD_PROGRAM}\" \"$@\"\n" @ONLY)
    file(CHMOD ${_lld_dir}/collect2 PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
         WORLD_READ WORLD_EXECUTE)
    add_link_options(-B${_lld_dir}/)
    message(STATUS "Linking with ${STATION_LLD_PROGRAM}")
  endif()
endif()

if(STATION_TARGET STREQUAL "win64")
  # One Wine session for all win64 trees (a prefix is some 700 MB).
  set(STATION_WINE_DIR ${CMAKE_BINARY_DIR}/wine CACHE PATH "Folder of the Wine session the programs run in")
  # One path, no arguments: CTest's test discovery mangles an emulator with arguments.
  configure_file(${CMAKE_SOURCE_DIR}/cmake/wine-run.in ${CMAKE_BINARY_DIR}/wine-run @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
  # Tests that take a desktop, the registry or the service manager run one per
  # session; several sessions (own display, server and prefix each) let them
  # run side by side: two on two cores (which they keep busy: a Wine process
  # start and a window's making are mostly work), one for each two cores
  # above that, at most four (six were no faster on eight cores).
  # nproc counts the cores this process may use (a run pinned with taskset).
  execute_process(COMMAND nproc OUTPUT_VARIABLE _cores OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT _cores MATCHES "^[0-9]+$")
    cmake_host_system_information(RESULT _cores QUERY NUMBER_OF_LOGICAL_CORES)
  endif()
  math(EXPR _sessions "${_cores} / 2")
  if(_sessions LESS 2)
    set(_sessions 2)
  elseif(_sessions GREATER 4)
    set(_sessions 4)
  endif()
  set(STATION_WINE_SESSIONS ${_sessions} CACHE STRING "Wine sessions the tests may use at once")
  set(_ids "")
  math(EXPR _last "${STATION_WINE_SESSIONS} - 1")
  foreach(_i RANGE ${_last})
    list(APPEND _ids "{\"id\": \"${_i}\", \"slots\": 1}")
  endforeach()
  list(JOIN _ids ", " _ids)
  file(WRITE ${CMAKE_BINARY_DIR}/wine-sessions.json
       "{\"version\": {\"major\": 1, \"minor\": 0}, \"local\": [{\"session\": [${_ids}]}]}\n")
  # Filled by station_mark_early_tests, and by hand for a plain add_test.
  add_custom_target(station_early_tests)
endif()

# ---- GoogleTest, built from Debian's sources for each target ----
set(STATION_GTEST_SRC /usr/src/googletest CACHE PATH "GoogleTest source tree")
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
set(BUILD_SHARED_LIBS OFF)
# GoogleTest is not ours to keep warning-free.
add_subdirectory(${STATION_GTEST_SRC} ${CMAKE_BINARY_DIR}/_deps/googletest EXCLUDE_FROM_ALL SYSTEM)
include(GoogleTest)
enable_testing()

# ---- libgd / libpng / zlib, and pixman / cairo below ----
if(WIN32)
  set(STATION_DEPS_PREFIX "" CACHE PATH "Install prefix of the mingw builds of libpng, libgd, pixman and cairo")
  if(NOT STATION_DEPS_PREFIX)
    execute_process(COMMAND ${CMAKE_SOURCE_DIR}/scripts/build-deps.sh ${STATION_TARGET} --prefix-only
                    OUTPUT_VARIABLE _deps_prefix OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    set(STATION_DEPS_PREFIX ${_deps_prefix} CACHE PATH "" FORCE)
    set(STATION_DEPS_MANAGED ON CACHE INTERNAL "the dependency cache of scripts/build-deps.sh")
  endif()
  set(_deps_libs ${STATION_DEPS_PREFIX}/lib/libgd.a ${STATION_DEPS_PREFIX}/lib/libpng16.a
                 ${STATION_DEPS_PREFIX}/lib/libcairo.a ${STATION_DEPS_PREFIX}/lib/libpixman-1.a)
  # Built by a step of the build itself, once per machine into the cache: only
  # what uses libgd or cairo waits for it, the rest compiles beside it. (A
  # clean of the build deletes the cached libraries; the next build makes them again.)
  add_custom_target(station_deps)
  if(STATION_DEPS_MANAGED)
    add_custom_command(OUTPUT ${STATION_DEPS_PREFIX}/.built-v1 ${STATION_DEPS_PREFIX}/.cairo-built-v1
                       # pixman's stamp too: a clean that left it would keep pixman from being made again.
                       BYPRODUCTS ${_deps_libs} ${STATION_DEPS_PREFIX}/.pixman-built-v1
                       COMMAND ${CMAKE_SOURCE_DIR}/scripts/build-deps.sh ${STATION_TARGET} > /dev/null
                       COMMENT "Building libpng, libgd, pixman and cairo for ${STATION_TARGET} (once per machine)")
    add_custom_target(station_deps_build DEPENDS ${STATION_DEPS_PREFIX}/.built-v1 ${STATION_DEPS_PREFIX}/.cairo-built-v1)
    add_dependencies(station_deps station_deps_build)
  endif()
  add_library(station_gd INTERFACE)
  target_include_directories(station_gd SYSTEM INTERFACE ${STATION_DEPS_PREFIX}/include)
  target_compile_definitions(station_gd INTERFACE NONDLL BGDWIN32)
  target_link_libraries(station_gd INTERFACE ${STATION_DEPS_PREFIX}/lib/libgd.a
                        ${STATION_DEPS_PREFIX}/lib/libpng16.a /usr/${STATION_TRIPLET}/lib/libz.a)
  add_dependencies(station_gd station_deps)
else()
  find_path(GD_INCLUDE_DIR gd.h REQUIRED)
  find_library(GD_LIBRARY gd REQUIRED)
  add_library(station_gd INTERFACE)
  target_include_directories(station_gd SYSTEM INTERFACE ${GD_INCLUDE_DIR})
  target_link_libraries(station_gd INTERFACE ${GD_LIBRARY})
endif()

# ---- cairo / pixman (the plotting kit) ----
add_library(station_cairo INTERFACE)
if(WIN32)
  target_include_directories(station_cairo SYSTEM INTERFACE ${STATION_DEPS_PREFIX}/include/cairo)
  target_compile_definitions(station_cairo INTERFACE CAIRO_WIN32_STATIC_BUILD)
  # ssp: cairo's objects call the fortified string functions.
  target_link_libraries(station_cairo INTERFACE ${STATION_DEPS_PREFIX}/lib/libcairo.a
                        ${STATION_DEPS_PREFIX}/lib/libpixman-1.a ${STATION_DEPS_PREFIX}/lib/libpng16.a
                        /usr/${STATION_TRIPLET}/lib/libz.a gdi32 msimg32 ssp)
  add_dependencies(station_cairo station_deps)
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
  target_link_libraries(station_cairo INTERFACE PkgConfig::CAIRO)
endif()

# GoogleTest's headers took most of each test file's compile: every test program
# reuses one precompiled copy of them (and of the standard headers they pull in).
# No Windows header here: platform-free tests must not see its macros.
set(_std_headers <algorithm> <chrono> <functional> <map> <memory> <string> <vector>)
set(_gtest_headers <gtest/gtest.h> <gmock/gmock.h> <thread>)
add_library(station_test_pch STATIC ${CMAKE_SOURCE_DIR}/cmake/TestPch.cpp)
target_link_libraries(station_test_pch PUBLIC GTest::gmock GTest::gtest)
target_precompile_headers(station_test_pch PRIVATE ${_gtest_headers} ${_std_headers})

# In the Windows builds windows.h took a third of each file's compile. Code that
# links the Windows libraries reuses a precompiled copy of it too
# (station_windows_pch below); platform-free code keeps seeing none of it.
if(WIN32)
  add_library(station_win_pch STATIC ${CMAKE_SOURCE_DIR}/cmake/TestPch.cpp)
  target_precompile_headers(station_win_pch PRIVATE <windows.h> <commctrl.h> ${_std_headers})
  add_library(station_wintest_pch STATIC ${CMAKE_SOURCE_DIR}/cmake/TestPch.cpp)
  target_link_libraries(station_wintest_pch PUBLIC GTest::gmock GTest::gtest)
  target_precompile_headers(station_wintest_pch PRIVATE <windows.h> <commctrl.h> ${_gtest_headers} ${_std_headers})
endif()

# Every target that the link reaches from <target>; WITH_DEPENDENCIES: and
# every target that one of them depends on by add_dependencies.
function(station_link_closure target out)
  set(props LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
  if("${ARGN}" STREQUAL "WITH_DEPENDENCIES")
    list(APPEND props MANUALLY_ADDED_DEPENDENCIES)
  endif()
  set(seen "")
  set(todo ${target})
  while(todo)
    list(POP_FRONT todo t)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" t "${t}")
    if(t IN_LIST seen OR t MATCHES "^\\$<|^-")
      continue()
    endif()
    list(APPEND seen ${t})
    if(TARGET ${t})
      get_target_property(aliased ${t} ALIASED_TARGET)
      if(aliased)
        list(APPEND todo ${aliased})
        continue()
      endif()
      get_target_property(type ${t} TYPE)
      foreach(prop IN LISTS props)
        if(prop STREQUAL "LINK_LIBRARIES" AND type STREQUAL "INTERFACE_LIBRARY")
          continue()
        endif()
        get_target_property(libs ${t} ${prop})
        if(libs)
          list(APPEND todo ${libs})
        endif()
      endforeach()
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Run once every folder is read: gives each Windows-code target the precompiled
# Windows headers. A target with definitions of its own (which may change what
# the standard headers declare) compiles as before.
function(station_windows_pch)
  set(dirs ${CMAKE_SOURCE_DIR})
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(sub DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${sub})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t ${targets})
      get_target_property(type ${t} TYPE)
      if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$" OR t MATCHES "_pch$")
        continue()
      endif()
      get_target_property(defs ${t} COMPILE_DEFINITIONS)
      if(defs MATCHES "(^|;)_")
        continue()
      endif()
      get_target_property(sources ${t} SOURCES)
      if(NOT sources MATCHES "\\.cpp(;|$)" OR sources MATCHES "\\.c(;|$)")
        continue()
      endif()
      station_link_closure(${t} closure)
      if(NOT "user32" IN_LIST closure AND NOT "gdi32" IN_LIST closure)
        continue()
      endif()
      get_target_property(is_test ${t} STATION_TEST)
      if(is_test)
        set_property(TARGET ${t} PROPERTY PRECOMPILE_HEADERS_REUSE_FROM station_wintest_pch)
      else()
        target_precompile_headers(${t} REUSE_FROM station_win_pch)
      endif()
    endforeach()
  endwhile()
endfunction()
if(WIN32)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL station_windows_pch)
endif()

# station_mark_early_tests()
# Called once all targets exist. The test programs that need none of libpng,
# libgd, pixman and cairo (nothing they link or depend on reaches
# station_deps) get the ctest label "early" and the build target
# station_early_tests: scripts/test.sh runs them under Wine while the
# dependency step, the longest part of a first build, is still at work.
function(station_mark_early_tests)
  if(NOT TARGET station_early_tests)
    return()
  endif()
  get_property(tests GLOBAL PROPERTY STATION_TEST_TARGETS)
  foreach(t IN LISTS tests)
    station_link_closure(${t} closure WITH_DEPENDENCIES)
    if(NOT "station_deps" IN_LIST closure)
      set_property(TARGET ${t} PROPERTY STATION_EARLY TRUE)
      add_dependencies(station_early_tests ${t})
    endif()
  endforeach()
endfunction()

# station_compile_alone(<source>...)
# Sources that compile outside their target's unity units: file-local names of
# the same spelling as a neighbour's, or windowsx.h, whose macros rename
# members in the files after it.
function(station_compile_alone)
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# station_test(<name> SOURCES ... LIBS ... [LOCK <resource>...] [TIMEOUT <s>] [WINDOWS_ONLY] [BY_SUITE]
#              [ENVIRONMENT <var=value>...])
# A GoogleTest program whose tests ctest lists one by one. Built on every
# target; registered where the target can run. Under Wine a process start
# costs more than most tests: a program that holds no lock, or says BY_SUITE
# (its tests leave nothing behind in the process), runs a suite per process.
function(station_test name)
  cmake_parse_arguments(T "WINDOWS_ONLY;BY_SUITE" "TIMEOUT" "LOCK;SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  if(T_WINDOWS_ONLY AND NOT WIN32)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
  target_precompile_headers(${name} REUSE_FROM station_test_pch)
  # In a unity unit the test files are included files, and GCC takes each
  # fixture of an anonymous namespace for one a header declares: noise that
  # buried the build's real warnings.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  endif()
  set_property(TARGET ${name} PROPERTY STATION_TEST TRUE)
  set_property(GLOBAL APPEND PROPERTY STATION_TEST_TARGETS ${name})
  if(WIN32)
    target_link_options(${name} PRIVATE -mconsole)
  endif()
  if(STATION_CAN_RUN_TESTS)
    if(NOT T_TIMEOUT)
      set(T_TIMEOUT 120)
    endif()
    set(props TIMEOUT ${T_TIMEOUT})
    set(props_text "TIMEOUT ${T_TIMEOUT}")
    if(T_ENVIRONMENT)
      list(APPEND props ENVIRONMENT "${T_ENVIRONMENT}")
      string(APPEND props_text " ENVIRONMENT \"${T_ENVIRONMENT}\"")
    endif()
    set(batch TRUE)
    if(T_LOCK)
      if(NOT T_BY_SUITE)
        set(batch FALSE)
      endif()
      if(STATION_TARGET STREQUAL "win64")
        # Every lock names a part of one Wine session: the test takes a whole
        # session of the several the build has (STATION_WINE_SESSIONS).
        list(APPEND props RESOURCE_GROUPS session:1)
        string(APPEND props_text " RESOURCE_GROUPS session:1")
      else()
        list(APPEND props RESOURCE_LOCK ${T_LOCK})
        # Quoted, so that several locks stay one value in the listing's text.
        string(APPEND props_text " RESOURCE_LOCK \"${T_LOCK}\"")
      endif()
    endif()
    if(WIN32)
      # Listed under Wine when ctest reads the tests, again only after a rebuild
      # (cmake/StationListTests.cmake says why not with gtest_discover_tests).
      set(base ${CMAKE_CURRENT_BINARY_DIR}/${name})
      file(GENERATE OUTPUT ${base}_include.cmake CONTENT
           "set(_exe [==[$<TARGET_FILE:${name}>]==])\n\
set(_dir [==[${CMAKE_CURRENT_BINARY_DIR}]==])\n\
set(_executor [==[${CMAKE_CROSSCOMPILING_EMULATOR}]==])\n\
set(_winedir [==[${STATION_WINE_DIR}]==])\n\
set(_cmake [==[${CMAKE_COMMAND}]==])\n\
set(_list [==[${base}_tests.cmake]==])\n\
set(_reason [==[${base}_listing_failure.txt]==])\n\
set(_include [==[${base}_include.cmake]==])\n\
set(_props [==[${props_text}$<$<BOOL:$<TARGET_PROPERTY:${name},STATION_EARLY>>: LABELS early>]==])\n\
set(_batch ${batch})\n\
include([==[${CMAKE_SOURCE_DIR}/cmake/StationListTests.cmake]==])\n")
      set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${base}_include.cmake)
    else()
      # Listed after each link; the default 5 s bound fails the build on a busy machine.
      gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                           PROPERTIES ${props})
    endif()
  endif()
endfunction()

# station_program(<name> [WIN32] SOURCES ... LIBS ...)
# A deliverable program; every one lands in <build>/bin, where the run command
# and the end-to-end tests look for it. The target station_programs builds them
# all and nothing else: win32, where nothing runs, builds only that.
add_custom_target(station_programs)
function(station_program name)
  cmake_parse_arguments(P "WIN32" "" "SOURCES;LIBS" ${ARGN})
  if(P_WIN32)
    add_executable(${name} WIN32 ${P_SOURCES})
  else()
    add_executable(${name} ${P_SOURCES})
  endif()
  target_link_libraries(${name} PRIVATE ${P_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  add_dependencies(station_programs ${name})
endfunction()

# station_resources(<target> <file.rc> ...)
# Bitmaps and icons compiled into a Windows program with windres; a script names
# its files relative to its own folder. Nothing on host.
if(WIN32)
  enable_language(RC)
endif()
function(station_resources target)
  if(NOT WIN32)
    return()
  endif()
  foreach(rc ${ARGN})
    get_filename_component(path ${rc} ABSOLUTE)
    get_filename_component(dir ${path} DIRECTORY)
    set_property(SOURCE ${path} APPEND PROPERTY INCLUDE_DIRECTORIES ${dir})
    target_sources(${target} PRIVATE ${path})
  endforeach()
endfunction()
