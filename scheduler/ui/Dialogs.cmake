# The scheduler's dialogs and the month calendar. scheduler_dialogs_rtl holds
# their rules without windows (host too); scheduler_dialogs the forms.
add_library(scheduler_dialogs_rtl STATIC)
target_sources(scheduler_dialogs_rtl PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DtFunc97.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DtCal97Logic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/untasklistSources.cpp
  ${CMAKE_CURRENT_LIST_DIR}/unOverdueRules.cpp
)
target_include_directories(scheduler_dialogs_rtl PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(scheduler_dialogs_rtl PUBLIC scheduler_core_rtl)

station_test(scheduler_dialogs_rtl_tests LIBS scheduler_dialogs_rtl SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/DtCal97LogicTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/untasklistSourcesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/unOverdueRulesTest.cpp
)

if(WIN32)
  add_library(scheduler_dialogs STATIC)
  target_sources(scheduler_dialogs PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/BmBmp.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChangeFailures.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DtMisc97.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DtCal97.cpp
    ${CMAKE_CURRENT_LIST_DIR}/unCalendar.cpp
    ${CMAKE_CURRENT_LIST_DIR}/unAbout.cpp
    ${CMAKE_CURRENT_LIST_DIR}/unReminderBox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/unReminderBoxFlow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/unOverdue.cpp
    ${CMAKE_CURRENT_LIST_DIR}/untasklist.cpp
  )
  target_link_libraries(scheduler_dialogs PUBLIC scheduler_dialogs_rtl scheduler_core vcl_views packs_spin
                        packs_minmodal packs_widestrings winmm)

  # Forms of the test process, driven through their handlers and window messages.
  station_test(scheduler_dialogs_tests WINDOWS_ONLY BY_SUITE LOCK desktop LIBS scheduler_dialogs station_harness SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tests/CalendarControlTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/TaskListTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/OverdueTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/ReminderBoxTest.cpp
  )
  target_include_directories(scheduler_dialogs_tests PRIVATE ${PROJECT_SOURCE_DIR}/vcl/win/tests)
  target_compile_definitions(scheduler_dialogs_tests PRIVATE
    DIALOGS_TEST_DATA="${CMAKE_CURRENT_LIST_DIR}/tests/data")
endif()

if(WIN32)
  # scheduler.exe in its dialog modes, with the runner stand-in: one CTest test
  # for the whole program. Its start touches what every start of scheduler.exe
  # does: the desktop, the runner's window class, the start-up values in the
  # registry and the service manager (a stalled service of another test keeps
  # the manager busy for half a minute).
  add_executable(scheduler_dialogs_e2e_tests ${CMAKE_CURRENT_LIST_DIR}/tests/DialogModesEndToEndTest.cpp)
  target_link_libraries(scheduler_dialogs_e2e_tests PRIVATE scheduler_core_rtl station_harness GTest::gtest_main)
  target_link_options(scheduler_dialogs_e2e_tests PRIVATE -mconsole)
  add_dependencies(scheduler_dialogs_e2e_tests scheduler Tickrun)
  if(STATION_CAN_RUN_TESTS)
    add_test(NAME DialogModes.EndToEnd COMMAND scheduler_dialogs_e2e_tests
             WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    # A whole Wine session of its own, as station_test gives every test that
    # locks a part of one: a lock by name alone would not keep it out of the
    # session another test was handed.
    set_tests_properties(DialogModes.EndToEnd PROPERTIES TIMEOUT 600 RESOURCE_GROUPS session:1 LABELS early)
    add_dependencies(station_early_tests scheduler_dialogs_e2e_tests)
  endif()
endif()
