# The distribution package dist/Ranoslov<year>.zip of each edition: the
# starter that runs the installer from the package's folder, the installer,
# the viewer and the manual (a document and a page); and its release check.
set(_package_dir "${CMAKE_CURRENT_LIST_DIR}")
set(_package_starter "${_package_dir}/INSTALUJ.BAT")

# The packed programs are signed when a certificate is named in the
# environment at configure time; the packer reads it, its password and the
# time-stamp address from the environment when it runs.
find_program(OSSLSIGNCODE_EXECUTABLE osslsigncode REQUIRED)
find_program(OPENSSL_EXECUTABLE openssl REQUIRED)
if(DEFINED ENV{RANOSLOV_SIGN_PFX} AND NOT "$ENV{RANOSLOV_SIGN_PFX}" STREQUAL "")
  set(_package_sign --sign)
  message(STATUS "The packed programs are signed with $ENV{RANOSLOV_SIGN_PFX}")
else()
  set(_package_sign "")
  message(STATUS "The packed programs are not signed: RANOSLOV_SIGN_PFX names no certificate")
endif()

# add_package_edition(<year>): the target package_zip<suffix>; sets
# RANOSLOV_<year>_PACKAGE in the caller's scope. Needs the edition's viewer,
# installer and manual.
function(add_package_edition year)
  ranoslov_edition_names(${year})
  set(package "${CMAKE_BINARY_DIR}/dist/Ranoslov${year}.zip")
  # The members in this order; "name=file" pairs for the packer.
  set(members
    "INSTALUJ.BAT=${_package_starter}"
    "INSTALL.EXE=$<TARGET_FILE:installer${RANOSLOV_SUFFIX}>"
    "${RANOSLOV_VIEWER_NAME}.EXE=$<TARGET_FILE:viewer${RANOSLOV_SUFFIX}>"
    "${RANOSLOV_VIEWER_NAME}.RTF=${RANOSLOV_${year}_MANUAL}"
    "${RANOSLOV_VIEWER_NAME}.HTM=${RANOSLOV_${year}_MANUAL_PAGE}")
  # Every member carries the edition's release day.
  set(date --date "${RANOSLOV_${year}_RELEASED}")
  add_custom_command(
    OUTPUT "${package}"
    COMMAND Python3::Interpreter "${_package_dir}/make_package.py" ${date} ${_package_sign} "${package}" ${members}
    DEPENDS "${_package_dir}/make_package.py" "${_package_starter}" installer${RANOSLOV_SUFFIX}
            viewer${RANOSLOV_SUFFIX} "${RANOSLOV_${year}_MANUAL}" "${RANOSLOV_${year}_MANUAL_PAGE}"
    COMMENT "Packing Ranoslov${year}.zip")
  add_custom_target(package_zip${RANOSLOV_SUFFIX} ALL DEPENDS "${package}")

  add_test(NAME release_package${RANOSLOV_SUFFIX}
    COMMAND "${Python3_EXECUTABLE}" "${_package_dir}/test_package.py" --packer "${_package_dir}/make_package.py"
            ${date} ${_package_sign} --viewer-name ${RANOSLOV_VIEWER_NAME} "${package}" ${members})
  set_tests_properties(release_package${RANOSLOV_SUFFIX} PROPERTIES ENVIRONMENT PYTHONDONTWRITEBYTECODE=1)
  # Signing with a certificate made for the test, whether the build signs
  # or not.
  add_test(NAME release_signing${RANOSLOV_SUFFIX}
    COMMAND "${Python3_EXECUTABLE}" "${_package_dir}/test_signing.py" --packer "${_package_dir}/make_package.py"
            --osslsigncode "${OSSLSIGNCODE_EXECUTABLE}" --openssl "${OPENSSL_EXECUTABLE}" ${members})
  set_tests_properties(release_signing${RANOSLOV_SUFFIX} PROPERTIES ENVIRONMENT PYTHONDONTWRITEBYTECODE=1)
  set(RANOSLOV_${year}_PACKAGE "${package}" PARENT_SCOPE)
endfunction()
