# What both Windows builds' end-to-end tests share. The test programs, in
# <build>/e2e: the box driver, which starts a program and reads and answers
# its message boxes, the stand-in for another year's viewer and the probe of
# the installer's code. They are test tools only: the package does not carry
# them.
set(E2E_DIR "${CMAKE_BINARY_DIR}/e2e")

add_executable(box_driver tests/e2e/box_driver.cpp tests/e2e/box_driver_extras.cpp)
target_compile_definitions(box_driver PRIVATE UNICODE _UNICODE)
target_link_options(box_driver PRIVATE -municode)
target_link_libraries(box_driver PRIVATE gdi32 user32 psapi ntdll)

# The stand-in for another year's viewer: records how it was started.
add_executable(command_line_probe WIN32 tests/e2e/command_line_probe.cpp common/command_line.cpp
                                         common/encoding.cpp common/text.cpp)

# Single operations of the installer's code against the real system.
add_executable(installer_probe tests/e2e/installer/installer_probe.cpp common/win32_platform.cpp
                               installer/win32_platform.cpp)
target_link_libraries(installer_probe PRIVATE installer_core ole32 uuid advapi32)

set_target_properties(box_driver command_line_probe installer_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${E2E_DIR}"
                                                                               SUFFIX ".exe")

set(E2E_SCRIPTS e2e.py e2e32.py installer_e2e.py locale_e2e.py package_e2e.py wine_session.py)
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
