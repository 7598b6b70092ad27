# The installer and uninstaller: its logic, the same on every platform, and
# on Windows the program INSTALL.EXE in the edition's folder of the build.

# add_installer_edition(<year>): the targets installer_core<suffix> and, on
# Windows, installer<suffix>: the installer of an edition installs that
# edition's viewer and manual.
function(add_installer_edition year)
  ranoslov_edition_names(${year})
  add_library(installer_core${RANOSLOV_SUFFIX} STATIC
    common/command_line.cpp
    common/encoding.cpp
    common/line_reader.cpp
    common/text.cpp
    installer/deferred_deletion.cpp
    installer/install_kind.cpp
    installer/install_procedure.cpp
    installer/log_entry_check.cpp
    installer/log_lines.cpp
    installer/messages.cpp
    installer/modes.cpp
    installer/path_compare.cpp
    installer/removal_log.cpp
    installer/shell_integration.cpp
    installer/short_text.cpp
    installer/uninstall_launcher.cpp
    installer/uninstall_worker.cpp)
  target_compile_definitions(installer_core${RANOSLOV_SUFFIX} PUBLIC
    VIEWER_NAME="${RANOSLOV_VIEWER_NAME}"
    VIEWER_VERSION="${RANOSLOV_${year}_VERSION}"
    EDITION_YEAR="${year}")

  if(WIN32)
    add_executable(installer${RANOSLOV_SUFFIX} WIN32
      common/win32_platform.cpp
      installer/win32_main.cpp
      installer/win32_platform.cpp)
    target_link_libraries(installer${RANOSLOV_SUFFIX} PRIVATE installer_core${RANOSLOV_SUFFIX} ole32 advapi32)
    set_target_properties(installer${RANOSLOV_SUFFIX} PROPERTIES
      OUTPUT_NAME INSTALL
      SUFFIX ".EXE"
      RUNTIME_OUTPUT_DIRECTORY "${RANOSLOV_EDITION_DIR}")
  endif()
endfunction()
