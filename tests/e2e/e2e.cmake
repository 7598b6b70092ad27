# End-to-end tests: the Windows programs run under Wine, with a driver that
# reads and answers every message box they show. The scripts take the
# programs' names and paths from the build's programs.txt.
set(E2E_DIR "${CMAKE_BINARY_DIR}/e2e")

add_executable(box_driver tests/e2e/box_driver.cpp tests/e2e/box_driver_extras.cpp)
target_compile_definitions(box_driver PRIVATE UNICODE _UNICODE)
target_link_options(box_driver PRIVATE -municode)
target_link_libraries(box_driver PRIVATE gdi32 user32 psapi ntdll)

# Known boxes for the driver's own test.
add_executable(box_fixture WIN32 tests/e2e/box_fixture.cpp)

# The measure for the start-up benchmark: one box and nothing else.
add_executable(one_box WIN32 tests/e2e/one_box.cpp)

# Another program's view of DIAR.TXT while the viewer has it open.
add_executable(file_access_probe WIN32 tests/e2e/file_access_probe.cpp)

# The stand-in for another year's viewer: records how it was started.
add_executable(command_line_probe WIN32 tests/e2e/command_line_probe.cpp common/command_line.cpp
                                         common/encoding.cpp common/text.cpp)

# The measure for the reminder benchmark: a plain read of the file.
add_executable(read_blocks WIN32 tests/e2e/read_blocks.cpp)

# Single operations of the installer's code against the real system.
add_executable(installer_probe tests/e2e/installer/installer_probe.cpp common/win32_platform.cpp
                               installer/win32_platform.cpp)
target_link_libraries(installer_probe PRIVATE installer_core ole32 uuid advapi32)

set(E2E_PROGRAMS box_driver box_fixture one_box file_access_probe command_line_probe read_blocks installer_probe)
set_target_properties(${E2E_PROGRAMS} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${E2E_DIR}" SUFFIX ".exe")

set(WINE_ENV "${PROJECT_SOURCE_DIR}/tools/wine_env.sh")
set(E2E_SCRIPTS e2e.py installer_e2e.py locale_e2e.py package_e2e.py wine_session.py)
list(TRANSFORM E2E_SCRIPTS PREPEND "${PROJECT_SOURCE_DIR}/tests/e2e/")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${E2E_SCRIPTS})

# Registers the cases that SCRIPT lists as tests GROUP.<case>, with the
# given test properties. (Python's -B: no compiled files in the sources.)
function(add_e2e_cases group script)
  set(command "${Python3_EXECUTABLE}" -B "${PROJECT_SOURCE_DIR}/tests/e2e/${script}" --build "${CMAKE_BINARY_DIR}")
  execute_process(COMMAND ${command} list OUTPUT_VARIABLE cases OUTPUT_STRIP_TRAILING_WHITESPACE
                  COMMAND_ERROR_IS_FATAL ANY)
  foreach(case IN LISTS cases)
    add_test(NAME ${group}.${case} COMMAND ${command} run ${case})
    set_tests_properties(${group}.${case} PROPERTIES ${ARGN})
  endforeach()
endfunction()

# The viewer's cases and the driver's own: one Wine session (Xvfb,
# wineserver, prefix) for them all, and since their boxes all appear in the
# middle of the one screen, one case at a time.
add_test(NAME e2e.wine_start COMMAND "${WINE_ENV}" start "${CMAKE_BINARY_DIR}")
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
