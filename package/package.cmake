# The distribution package dist/Ranoslov<year>.zip: the starter that runs the
# installer from the package's folder, the installer, the viewer and the
# manual; and its release check.
set(_package_dir "${CMAKE_CURRENT_LIST_DIR}")
set(PACKAGE_FILE "${CMAKE_BINARY_DIR}/dist/Ranoslov${RANOSLOV_YEAR}.zip")
set(_package_starter "${_package_dir}/INSTALUJ.BAT")
# The members in this order; "name=file" pairs for the packer.
set(_package_members
  "INSTALUJ.BAT=${_package_starter}"
  "INSTALL.EXE=$<TARGET_FILE:installer>"
  "${RANOSLOV_VIEWER_NAME}.EXE=$<TARGET_FILE:viewer>"
  "${RANOSLOV_VIEWER_NAME}.RTF=${MANUAL_FILE}")
add_custom_command(
  OUTPUT "${PACKAGE_FILE}"
  COMMAND Python3::Interpreter "${_package_dir}/make_package.py" "${PACKAGE_FILE}" ${_package_members}
  DEPENDS "${_package_dir}/make_package.py" "${_package_starter}" installer viewer "${MANUAL_FILE}"
  COMMENT "Packing Ranoslov${RANOSLOV_YEAR}.zip")
add_custom_target(package_zip ALL DEPENDS "${PACKAGE_FILE}")

add_test(NAME release_package
  COMMAND "${Python3_EXECUTABLE}" "${_package_dir}/test_package.py"
          --packer "${_package_dir}/make_package.py" "${PACKAGE_FILE}" ${_package_members})
set_tests_properties(release_package PROPERTIES ENVIRONMENT PYTHONDONTWRITEBYTECODE=1)
