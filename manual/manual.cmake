# The manual of each edition, in the edition's folder: its one source,
# manual.txt, filled in with the edition's year and examples, then converted
# from UTF-8 to RTF (RS<n>.RTF) and to one HTML page (RS<n>.HTM), which
# every Windows opens in its browser. And its checks.

set(_manual_dir "${CMAKE_CURRENT_LIST_DIR}")
set(_manual_tests "${PROJECT_SOURCE_DIR}/tests/release")
set(MANUAL_TEMPLATE "${_manual_dir}/manual.txt")

# add_manual_edition(<year>): the target manual<suffix>; sets
# RANOSLOV_<year>_MANUAL (the RTF), RANOSLOV_<year>_MANUAL_PAGE (the HTML)
# and RANOSLOV_<year>_MANUAL_SOURCE (the filled-in source) in the caller's
# scope.
function(add_manual_edition year)
  ranoslov_edition_names(${year})
  set(source "${RANOSLOV_EDITION_DIR}/manual.txt")
  set(manual "${RANOSLOV_EDITION_DIR}/${RANOSLOV_VIEWER_NAME}.RTF")
  set(page "${RANOSLOV_EDITION_DIR}/${RANOSLOV_VIEWER_NAME}.HTM")
  add_custom_command(
    OUTPUT "${source}"
    COMMAND Python3::Interpreter "${_manual_dir}/fill_manual.py" --year ${year} "${MANUAL_TEMPLATE}" "${source}"
    DEPENDS "${_manual_dir}/fill_manual.py" "${MANUAL_TEMPLATE}"
    COMMENT "Filling in the manual of ${year}")
  add_custom_command(
    OUTPUT "${manual}"
    COMMAND Python3::Interpreter "${_manual_dir}/make_rtf.py" --title "${RANOSLOV_TITLE}" "${source}" "${manual}"
    DEPENDS "${_manual_dir}/make_rtf.py" "${_manual_dir}/manual_source.py" "${source}"
    COMMENT "Converting the manual to ${year}/${RANOSLOV_VIEWER_NAME}.RTF")
  # The page is checked as it is made: well-formed, or not written at all.
  add_custom_command(
    OUTPUT "${page}"
    COMMAND Python3::Interpreter "${_manual_dir}/make_html.py" --title "${RANOSLOV_TITLE}" "${source}" "${page}"
    DEPENDS "${_manual_dir}/make_html.py" "${_manual_dir}/manual_source.py" "${source}"
    COMMENT "Converting the manual to ${year}/${RANOSLOV_VIEWER_NAME}.HTM")
  add_custom_target(manual${RANOSLOV_SUFFIX} ALL DEPENDS "${manual}" "${page}")

  if(NOT WIN32)
    # The messages the manual quotes against the programs' own texts, in the
    # edition's manual.
    add_test(NAME manual_messages${RANOSLOV_SUFFIX}
             COMMAND "${Python3_EXECUTABLE}" "${_manual_dir}/test_messages.py" --year ${year})
    set_tests_properties(manual_messages${RANOSLOV_SUFFIX} PROPERTIES ENVIRONMENT PYTHONDONTWRITEBYTECODE=1)
  endif()

  if(WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 4)
    # The manual as a word processor reads it. LibreOffice is slow to start,
    # so only the release build runs this check.
    find_program(SOFFICE_EXECUTABLE soffice REQUIRED)
    find_program(PDFTOPPM_EXECUTABLE pdftoppm REQUIRED)
    add_test(NAME release_manual${RANOSLOV_SUFFIX}
      COMMAND "${Python3_EXECUTABLE}" "${_manual_tests}/test_manual.py"
              --soffice "${SOFFICE_EXECUTABLE}" --pdftoppm "${PDFTOPPM_EXECUTABLE}"
              --source "${source}" --work "${RANOSLOV_EDITION_DIR}/manual" "${manual}")
    set_tests_properties(release_manual${RANOSLOV_SUFFIX} PROPERTIES ENVIRONMENT PYTHONDONTWRITEBYTECODE=1
                         TIMEOUT 300 RESOURCE_LOCK soffice)
  endif()
  set(RANOSLOV_${year}_MANUAL "${manual}" PARENT_SCOPE)
  set(RANOSLOV_${year}_MANUAL_PAGE "${page}" PARENT_SCOPE)
  set(RANOSLOV_${year}_MANUAL_SOURCE "${source}" PARENT_SCOPE)
endfunction()

if(NOT WIN32)
  # The converter and the filling in: cheap, so they run with the host's unit
  # tests.
  add_test(NAME manual_converter COMMAND "${Python3_EXECUTABLE}" "${_manual_dir}/test_make_rtf.py")
  add_test(NAME manual_page_converter COMMAND "${Python3_EXECUTABLE}" "${_manual_dir}/test_make_html.py")
  add_test(NAME manual_filling COMMAND "${Python3_EXECUTABLE}" "${_manual_dir}/test_fill_manual.py")
  set_tests_properties(manual_converter manual_page_converter manual_filling PROPERTIES
                       ENVIRONMENT PYTHONDONTWRITEBYTECODE=1)
endif()
