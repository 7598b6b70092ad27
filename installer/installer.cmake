# The installer and uninstaller: its logic, the same on every platform, and
# on Windows the program INSTALL.EXE at the top of the build folder.

add_library(installer_core STATIC
  common/command_line.cpp
  common/encoding.cpp
  common/line_reader.cpp
  common/text.cpp
  installer/deferred_deletion.cpp
  installer/install_procedure.cpp
  installer/log_entry_check.cpp
  installer/log_lines.cpp
  installer/messages.cpp
  installer/modes.cpp
  installer/removal_log.cpp
  installer/shell_integration.cpp
  installer/short_text.cpp
  installer/uninstall_launcher.cpp
  installer/uninstall_worker.cpp)
# The installer of an edition installs that edition's viewer and manual.
target_compile_definitions(installer_core PUBLIC VIEWER_NAME="${RANOSLOV_VIEWER_NAME}")

if(WIN32)
  add_executable(installer WIN32
    common/win32_platform.cpp
    installer/win32_main.cpp
    installer/win32_platform.cpp)
  target_link_libraries(installer PRIVATE installer_core ole32 advapi32)
  set_target_properties(installer PROPERTIES
    OUTPUT_NAME INSTALL
    SUFFIX ".EXE"
    RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")
endif()
