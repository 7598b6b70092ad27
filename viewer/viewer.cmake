# The viewer: its logic, the same on every platform, and on Windows the
# program RS<n>.EXE at the top of the build folder.

# The year's texts as the block of zero-ended texts the viewer carries.
set(WATCHWORD_TABLE "${CMAKE_BINARY_DIR}/watchword_table.cpp")
add_custom_command(
  OUTPUT "${WATCHWORD_TABLE}"
  COMMAND Python3::Interpreter "${PROJECT_SOURCE_DIR}/viewer/texts/build_table.py"
          "${RANOSLOV_TEXTS}" "${WATCHWORD_TABLE}"
  DEPENDS "${PROJECT_SOURCE_DIR}/viewer/texts/build_table.py" "${RANOSLOV_TEXTS}"
  COMMENT "Converting the ${RANOSLOV_YEAR} texts to Windows-1250")

add_library(viewer_core STATIC
  common/command_line.cpp
  common/encoding.cpp
  common/line_reader.cpp
  common/text.cpp
  viewer/date_phrase.cpp
  viewer/other_years.cpp
  viewer/reminders.cpp
  viewer/run_state.cpp
  viewer/viewer.cpp
  viewer/watchwords.cpp
  "${WATCHWORD_TABLE}")
target_compile_definitions(viewer_core PUBLIC
  VIEWER_YEAR=${RANOSLOV_YEAR}
  VIEWER_TITLE="${RANOSLOV_TITLE}")

if(WIN32)
  add_executable(viewer WIN32
    common/win32_platform.cpp
    viewer/win32_main.cpp
    viewer/win32_platform.cpp)
  target_link_libraries(viewer PRIVATE viewer_core shell32)
  set_target_properties(viewer PROPERTIES
    OUTPUT_NAME "${RANOSLOV_VIEWER_NAME}"
    SUFFIX ".EXE"
    RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")
endif()
