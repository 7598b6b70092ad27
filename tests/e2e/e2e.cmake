# End-to-end tests: the Windows programs run under Wine, with a driver that
# reads and answers every message box they show. The scripts take the
# programs' names and paths from the build's programs.txt.
include(tests/e2e/e2e_common.cmake)

# Known boxes for the driver's own test.
add_executable(box_fixture WIN32 tests/e2e/box_fixture.cpp)

# The measure for the start-up benchmark: one box and nothing else.
add_executable(one_box WIN32 tests/e2e/one_box.cpp)

# Another program's view of DIAR.TXT while the viewer has it open.
add_executable(file_access_probe WIN32 tests/e2e/file_access_probe.cpp)

# The measure for the reminder benchmark: a plain read of the file.
add_executable(read_blocks WIN32 tests/e2e/read_blocks.cpp)

set(E2E_PROGRAMS box_fixture one_box file_access_probe read_blocks)
set_target_properties(${E2E_PROGRAMS} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${E2E_DIR}" SUFFIX ".exe")

set(WINE_ENV "${PROJECT_SOURCE_DIR}/tools/wine_env.sh")

# The viewer's cases and the driver's own: one Wine session (Xvfb,
# wineserver, prefix) for them all, and since their boxes all appear in the
# middle of the one screen, one case at a time.
add_test(NAME e2e.wine_start COMMAND "${WINE_ENV}" start "${CMAKE_BINARY_DIR}" --driver "${E2E_DIR}/box_driver.exe")
add_test(NAME e2e.wine_stop COMMAND "${WINE_ENV}" stop "${CMAKE_BINARY_DIR}")
set_tests_properties(e2e.wine_start PROPERTIES FIXTURES_SETUP wine TIMEOUT 300)
set_tests_properties(e2e.wine_stop PROPERTIES FIXTURES_CLEANUP wine TIMEOUT 60)
add_e2e_cases(e2e e2e.py FIXTURES_REQUIRED wine RESOURCE_LOCK wine_display TIMEOUT 120)

# The installer's cases: each in a session of its own (prefix, wineserver,
# display), on a copy of one prefix made fresh for the run.
set(INSTALLER_E2E "${Python3_EXECUTABLE}" -B "${PROJECT_SOURCE_DIR}/tests/e2e/installer_e2e.py"
                  --build "${CMAKE_BINARY_DIR}")
add_test(NAME e2e.installer.fresh_prefix COMMAND ${INSTALLER_E2E} prefix)
add_test(NAME e2e.installer.cleanup COMMAND ${INSTALLER_E2E} cleanup)
set_tests_properties(e2e.installer.fresh_prefix PROPERTIES FIXTURES_SETUP installer_prefix TIMEOUT 300)
set_tests_properties(e2e.installer.cleanup PROPERTIES FIXTURES_CLEANUP installer_prefix TIMEOUT 60)
add_e2e_cases(e2e.installer installer_e2e.py FIXTURES_REQUIRED installer_prefix TIMEOUT 180)

# The package as a user meets it, in a session and prefix of its own: the
# starter, the installation, the manual's reminders, the removal.
if(TARGET package_zip)
  add_test(NAME e2e.package
           COMMAND "${Python3_EXECUTABLE}" -B "${PROJECT_SOURCE_DIR}/tests/e2e/package_e2e.py"
                   --build "${CMAKE_BINARY_DIR}" --manual-source "${RANOSLOV_${RANOSLOV_YEAR}_MANUAL_SOURCE}" run package)
  set_tests_properties(e2e.package PROPERTIES TIMEOUT 300)
endif()

# Today's Windows: another code page, folders of another script, a command
# line that another program did not quote; each case in a session of its own
# on a copy of one prefix made fresh for the run.
set(LOCALE_E2E "${Python3_EXECUTABLE}" -B "${PROJECT_SOURCE_DIR}/tests/e2e/locale_e2e.py" --build "${CMAKE_BINARY_DIR}")
add_test(NAME e2e.locale.fresh_prefix COMMAND ${LOCALE_E2E} prefix)
add_test(NAME e2e.locale.cleanup COMMAND ${LOCALE_E2E} cleanup)
set_tests_properties(e2e.locale.fresh_prefix PROPERTIES FIXTURES_SETUP locale_prefix TIMEOUT 300)
set_tests_properties(e2e.locale.cleanup PROPERTIES FIXTURES_CLEANUP locale_prefix TIMEOUT 60)
add_e2e_cases(e2e.locale locale_e2e.py FIXTURES_REQUIRED locale_prefix TIMEOUT 180)
