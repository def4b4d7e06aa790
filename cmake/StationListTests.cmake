# Lists the tests of one GoogleTest program under Wine while ctest reads its
# test files, and registers each test. Included from the program's include
# file with these set:
#   _exe _dir _executor   the program, its working folder, the Wine wrapper
#   _winedir _cmake       the folder of the Wine session, cmake (ctest does not say)
#   _list _reason         the kept list and the failure text (files)
#   _include              the include file itself (it changes with the properties)
#   _props                properties of every test
#   _batch                TRUE: one ctest test per suite, not per test
# The list is kept until the program is rebuilt, so a reconfigure or a second
# ctest run starts no Wine at all. Wine now and then fails to start a program
# while the session is busy, with no output: a failed listing is tried again,
# and when it still fails the run shows one failed test that says why instead
# of stopping before any test has run.
#
# Properties of single tests, applied only when the test was listed:
#   station_set_test_properties(<test> PROPERTIES ...)
# No value may be a list: a macro's arguments lose their quotes, so "a;b"
# would arrive as two arguments (locks go to station_test's LOCK).

macro(station_set_test_properties test)
  list(FIND _station_listed "${test}" _station_at) # ctest runs with old policies: no IN_LIST
  if(NOT _station_at EQUAL -1)
    set_tests_properties(${test} ${ARGN})
  endif()
endmacro()

get_filename_component(_name "${_exe}" NAME_WE)
set(_kept_ok FALSE)
if(EXISTS "${_list}" AND "${_list}" IS_NEWER_THAN "${_exe}" AND "${_list}" IS_NEWER_THAN "${_include}"
   AND "${_list}" IS_NEWER_THAN "${CMAKE_CURRENT_LIST_FILE}")
  set(_kept_ok TRUE)
endif()

if(NOT EXISTS "${_exe}")
  file(REMOVE "${_list}")
  file(WRITE "${_reason}" "${_exe} is not built.\n")
elseif(NOT _kept_ok)
  file(REMOVE "${_list}" "${_reason}")
  set(_tries "")
  set(_names "")
  foreach(_attempt 1 2 3)
    if(NOT _attempt EQUAL 1)
      execute_process(COMMAND "${_cmake}" -E sleep ${_attempt})
    endif()
    execute_process(COMMAND ${_executor} "${_exe}" --gtest_list_tests
                    WORKING_DIRECTORY "${_dir}" TIMEOUT 90
                    OUTPUT_VARIABLE _out ERROR_VARIABLE _err RESULT_VARIABLE _rc)
    set(_names "")
    if(_rc EQUAL 0)
      string(REPLACE ";" "\\;" _lines "${_out}")
      string(REPLACE "\r" "" _lines "${_lines}")
      string(REPLACE "\n" ";" _lines "${_lines}")
      set(_suite "")
      foreach(_line IN LISTS _lines)
        string(REGEX REPLACE " *#.*" "" _line "${_line}")
        if(_line MATCHES "^[A-Za-z_][A-Za-z0-9_/]*\\.$")
          set(_suite "${_line}")
        elseif(_suite AND _line MATCHES "^  ([A-Za-z_][A-Za-z0-9_/]*)$")
          list(APPEND _names "${_suite}${CMAKE_MATCH_1}")
        endif()
      endforeach()
    endif()
    if(_names)
      break()
    endif()
    string(APPEND _tries "attempt ${_attempt}: exit status ${_rc}\n--- standard output:\n${_out}\n--- standard error:\n${_err}\n")
  endforeach()

  if(_names AND _batch)
    # One process per suite: these tests share nothing across the session, and
    # a process start under Wine costs more than most of them.
    set(_script "")
    set(_suites "")
    foreach(_test IN LISTS _names)
      string(REGEX REPLACE "\\.[^.]*$" "" _s "${_test}")
      if(NOT _s MATCHES "(^|/)DISABLED_")
        list(APPEND _suites "${_s}")
      endif()
    endforeach()
    list(REMOVE_DUPLICATES _suites)
    foreach(_s IN LISTS _suites)
      string(APPEND _script "add_test([==[${_s}.*]==] \"${_executor}\" \"${_exe}\" [==[--gtest_filter=${_s}.*]==])\n"
                            "set_tests_properties([==[${_s}.*]==] PROPERTIES WORKING_DIRECTORY \"${_dir}\" ${_props})\n")
    endforeach()
    file(WRITE "${_list}" "${_script}")
  elseif(_names)
    set(_script "list(APPEND _station_listed \"${_names}\")\n")
    foreach(_test IN LISTS _names)
      string(APPEND _script "add_test([==[${_test}]==] \"${_executor}\" \"${_exe}\" [==[--gtest_filter=${_test}]==] --gtest_also_run_disabled_tests)\n"
                            "set_tests_properties([==[${_test}]==] PROPERTIES WORKING_DIRECTORY \"${_dir}\" "
                            "SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==] ${_props})\n")
      if(_test MATCHES "(^|\\.)DISABLED_")
        string(APPEND _script "set_tests_properties([==[${_test}]==] PROPERTIES DISABLED TRUE)\n")
      endif()
    endforeach()
    file(WRITE "${_list}" "${_script}")
  else()
    file(WRITE "${_reason}"
         "The tests of ${_exe} could not be listed under Wine (\"${_name} --gtest_list_tests\", 3 attempts),\n"
         "so none of them ran. The Wine session's own logs are in ${_winedir}.\n\n${_tries}")
    message(WARNING "listing the tests of ${_name} failed; the test ${_name}.LISTING_FAILED says why")
  endif()
endif()

# Run as a script (scripts/test.sh lists every program side by side before ctest
# starts, since ctest reads its test files one after the other): listing only.
if(CMAKE_SCRIPT_MODE_FILE)
  return()
endif()

if(EXISTS "${_list}")
  include("${_list}")
else()
  # One failed test in place of the program's tests, its output the reason.
  add_test("${_name}.LISTING_FAILED" "${_cmake}" -E cat "${_reason}")
  set_tests_properties("${_name}.LISTING_FAILED" PROPERTIES WILL_FAIL TRUE)
  # In the pass that would have run the program's tests (scripts/test.sh's
  # early pass): a later pass may list them, but runs only the other label.
  if(_props MATCHES "LABELS early")
    set_tests_properties("${_name}.LISTING_FAILED" PROPERTIES LABELS early)
  endif()
endif()
