# The release programs end to end under 32-bit Wine, emulated by qemu in a
# private namespace (tools/wine32_namespace.sh): a few runs of the viewer and
# the package's installation and removal, in one session on a 32-bit prefix
# made for the run. Label "wine32": `ctest --preset win32 -L wine32` runs
# them alone. Where the namespace is refused every one of them is skipped
# and says why.
include(tests/e2e/e2e_common.cmake)

set(E2E32 "${Python3_EXECUTABLE}" -B "${PROJECT_SOURCE_DIR}/tests/e2e/e2e32.py" --build "${CMAKE_BINARY_DIR}")
add_test(NAME e2e32.wine_start COMMAND ${E2E32} start)
add_test(NAME e2e32.wine_stop COMMAND ${E2E32} stop)
set_tests_properties(e2e32.wine_start PROPERTIES FIXTURES_SETUP wine32 TIMEOUT 1800)
set_tests_properties(e2e32.wine_stop PROPERTIES FIXTURES_CLEANUP wine32 TIMEOUT 600)
set_tests_properties(e2e32.wine_start e2e32.wine_stop PROPERTIES LABELS wine32 SKIP_RETURN_CODE 77)
add_e2e_cases(e2e32 e2e32.py FIXTURES_REQUIRED wine32 LABELS wine32 SKIP_RETURN_CODE 77 TIMEOUT 1200)
