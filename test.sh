#!/usr/bin/env bash
# Installs what is missing, builds every configuration and runs every test.
# Every configuration is tried even when an earlier one fails; the exit
# status tells whether all of them passed. The release configuration (win32)
# includes a few end-to-end runs under 32-bit Wine, emulated; where this
# machine refuses that, they are skipped, and the last line says so and why.
set -uo pipefail
cd "$(dirname "$0")"

tools/install_packages.sh || exit 1
skipped32=build/win32/e2e32/skipped
rm -f "$skipped32"
failed=()
for preset in host win32 win64; do
  if ! { cmake --preset "$preset" && cmake --build --preset "$preset" -j "$(nproc)" && ctest --preset "$preset"; }; then
    failed+=("$preset")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "FAILED: ${failed[*]}" >&2
else
  echo "All configurations built and passed their tests."
fi
if [ -f "$skipped32" ]; then
  echo "SKIPPED: the 32-bit end-to-end run (ctest -L wine32) did not run: $(cat "$skipped32")"
fi
[ ${#failed[@]} -eq 0 ]
