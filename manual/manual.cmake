# The manual RS<n>.RTF, converted from its UTF-8 source, beside the programs,
# and its checks.

set(_manual_dir "${CMAKE_CURRENT_LIST_DIR}")
set(_manual_tests "${PROJECT_SOURCE_DIR}/tests/release")
set(MANUAL_SOURCE "${_manual_dir}/manual.txt")
set(MANUAL_FILE "${CMAKE_BINARY_DIR}/${RANOSLOV_VIEWER_NAME}.RTF")

add_custom_command(
  OUTPUT "${MANUAL_FILE}"
  COMMAND Python3::Interpreter "${_manual_dir}/make_rtf.py" --title "${RANOSLOV_TITLE}" "${MANUAL_SOURCE}"
          "${MANUAL_FILE}"
  DEPENDS "${_manual_dir}/make_rtf.py" "${MANUAL_SOURCE}"
  COMMENT "Converting the manual to ${RANOSLOV_VIEWER_NAME}.RTF")
add_custom_target(manual ALL DEPENDS "${MANUAL_FILE}")

if(NOT WIN32)
  # The converter and the manual's source: cheap, so they run with the
  # host's unit tests.
  add_test(NAME manual_converter COMMAND "${Python3_EXECUTABLE}" "${_manual_dir}/test_make_rtf.py")
  # The messages the manual quotes against the programs' own texts.
  add_test(NAME manual_messages COMMAND "${Python3_EXECUTABLE}" "${_manual_dir}/test_messages.py")
  set_tests_properties(manual_converter manual_messages PROPERTIES ENVIRONMENT PYTHONDONTWRITEBYTECODE=1)
endif()

if(WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 4)
  # The manual as a word processor reads it. LibreOffice is slow to start, so
  # only the release build runs this check.
  find_program(SOFFICE_EXECUTABLE soffice REQUIRED)
  find_program(PDFTOPPM_EXECUTABLE pdftoppm REQUIRED)
  add_test(NAME release_manual
    COMMAND "${Python3_EXECUTABLE}" "${_manual_tests}/test_manual.py"
            --soffice "${SOFFICE_EXECUTABLE}" --pdftoppm "${PDFTOPPM_EXECUTABLE}"
            --source "${MANUAL_SOURCE}" --work "${CMAKE_BINARY_DIR}/manual" "${MANUAL_FILE}")
  set_tests_properties(release_manual PROPERTIES ENVIRONMENT PYTHONDONTWRITEBYTECODE=1 TIMEOUT 300)
endif()
