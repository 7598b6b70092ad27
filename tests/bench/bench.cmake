# The host benchmark of reading a large DIAR.TXT, built with optimisation and
# without the sanitizers the host tests run under, so that its figures are
# those of the code itself. Run by tests/bench/reminder_bench.sh.
add_executable(reminder_bench
  tests/bench/reminder_bench.cpp
  ${VIEWER_CORE_SOURCES}
  "${RANOSLOV_${RANOSLOV_YEAR}_WATCHWORD_TABLE}")
target_compile_definitions(reminder_bench PRIVATE
  VIEWER_YEAR=${RANOSLOV_YEAR}
  VIEWER_TITLE="${RANOSLOV_TITLE}")
set_target_properties(reminder_bench PROPERTIES
  COMPILE_OPTIONS "-fexec-charset=CP1250;-Wall;-Wextra;-O2"
  LINK_OPTIONS "")
