#!/usr/bin/env bash
# Makes docs/screenshot.png for the README: the first box the viewer of 2026
# shows for 24 December 2026, as Wine draws it under Xvfb. On Windows the
# day's boxes come one after the other, so the README shows one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# An empty folder as the current one, so that no DIAR.TXT adds boxes.
(cd "$work" && DISPLAY= "$root/run.sh" 24.12.2026)
cp "$root/build/win64/run/box-1.png" "$root/docs/screenshot.png"
echo "Saved $root/docs/screenshot.png"
