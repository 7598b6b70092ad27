# The viewer: its logic, the same on every platform, and on Windows the
# program RS<n>.EXE in the edition's folder of the build.

# The viewer's logic, without the texts of a year.
set(VIEWER_CORE_SOURCES
  common/command_line.cpp
  common/encoding.cpp
  common/line_reader.cpp
  common/text.cpp
  viewer/date_phrase.cpp
  viewer/other_years.cpp
  viewer/reminders.cpp
  viewer/run_state.cpp
  viewer/viewer.cpp
  viewer/watchwords.cpp)

# add_viewer_edition(<year>): the targets viewer_core<suffix> and, on
# Windows, viewer<suffix> for the edition of that year (names as given by
# ranoslov_edition_names); sets RANOSLOV_<year>_WATCHWORD_TABLE, the
# generated source of its texts, in the caller's scope.
function(add_viewer_edition year)
  ranoslov_edition_names(${year})
  file(MAKE_DIRECTORY "${RANOSLOV_EDITION_DIR}")
  # The year's texts as the block of zero-ended texts the viewer carries.
  set(table "${RANOSLOV_EDITION_DIR}/watchword_table.cpp")
  add_custom_command(
    OUTPUT "${table}"
    COMMAND Python3::Interpreter "${PROJECT_SOURCE_DIR}/viewer/texts/build_table.py" "${RANOSLOV_TEXTS}" "${table}"
    DEPENDS "${PROJECT_SOURCE_DIR}/viewer/texts/build_table.py" "${RANOSLOV_TEXTS}"
    COMMENT "Converting the ${year} texts to Windows-1250")
  set(RANOSLOV_${year}_WATCHWORD_TABLE "${table}" PARENT_SCOPE)

  add_library(viewer_core${RANOSLOV_SUFFIX} STATIC
    ${VIEWER_CORE_SOURCES}
    "${table}")
  target_compile_definitions(viewer_core${RANOSLOV_SUFFIX} PUBLIC
    VIEWER_YEAR=${year}
    VIEWER_TITLE="${RANOSLOV_TITLE}")

  if(WIN32)
    add_executable(viewer${RANOSLOV_SUFFIX} WIN32
      common/win32_platform.cpp
      viewer/win32_main.cpp
      viewer/win32_platform.cpp)
    target_link_libraries(viewer${RANOSLOV_SUFFIX} PRIVATE viewer_core${RANOSLOV_SUFFIX} shell32)
    set_target_properties(viewer${RANOSLOV_SUFFIX} PROPERTIES
      OUTPUT_NAME "${RANOSLOV_VIEWER_NAME}"
      SUFFIX ".EXE"
      RUNTIME_OUTPUT_DIRECTORY "${RANOSLOV_EDITION_DIR}")
  endif()
endfunction()
