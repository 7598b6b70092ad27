#!/usr/bin/env bash
# Runs the viewer under Wine with the given parameters, e.g. ./run.sh 24.12.2007
#
#   ./run.sh [--32] PARAMETERS...
#
# Every edition built lies in one folder, as an installation holds them, so
# that they hand over to each other. Without a date the viewer of today's
# year runs where that edition is built (otherwise the default edition's);
# with a date the default edition's, which hands a date of another year over
# to that year's viewer.
#
# Builds the 64-bit programs first when needed; with --32 the release
# programs (build/win32) instead, run by 32-bit Wine under qemu's emulator in
# a private namespace (tools/wine32_namespace.sh): slower, a minute or more.
# With a usable $DISPLAY the boxes appear there for you to click.
# Without one they appear on a private Xvfb: each box's caption and text is
# printed, a screenshot of it saved as PNG, and the box answered (OK, or No
# to a question), so that the run ends by itself.
# The viewer's current folder is the one run.sh is started from: a DIAR.TXT
# there gives reminders.
set -euo pipefail

caller=$PWD
cd "$(dirname "$0")"
root=$PWD
preset=win64 bits=() step=() limit=120
if [ "${1:-}" = --32 ]; then
  shift
  # A box under emulation may take far longer than the driver's usual wait.
  preset=win32 bits=(--32) step=(--step-timeout 120000) limit=900
fi
build="$root/build/$preset"
shots="$build/run"

# Installs the tools only when something is missing.
for tool in cmake python3 x86_64-w64-mingw32-g++ Xvfb faketime xwd convert; do
  command -v "$tool" >/dev/null || { tools/install_packages.sh; break; }
done
[ -x /usr/lib/wine/wine64 ] || command -v wine64 >/dev/null || tools/install_packages.sh
locale -a 2>/dev/null | grep -qi '^cs_CZ\.utf-\?8$' || tools/install_packages.sh
if [ "$preset" = win32 ]; then
  command -v i686-w64-mingw32-g++ >/dev/null || tools/install_packages.sh
  tools/wine32_namespace.sh --check >/dev/null || tools/install_packages.sh
  if ! why=$(tools/wine32_namespace.sh --check); then
    echo "run.sh: 32-bit Wine cannot run here: $why" >&2
    exit 1
  fi
fi

[ -f "$build/CMakeCache.txt" ] || cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)" >/dev/null

# The parameters as one command line: a word with blanks in double quotes.
parameters=""
for word in "$@"; do
  case $word in *[[:space:]]*) word="\"$word\"" ;; esac
  parameters+="${parameters:+ }$word"
done

windows_path() { printf 'Z:%s' "${1//\//\\}"; }
# The build names its programs.
built() { sed -n "s/^$1=//p" "$build/programs.txt"; }
programs="$build/run-programs"
rm -rf "$programs"
mkdir -p "$programs"
for year in $(built editions); do
  cp "$(built "$year.viewer")" "$programs/"
done
viewer="$programs/$(basename "$(built viewer)")"
dated=no
for word in "$@"; do
  case $word in [0-9]*) dated=yes ;; esac
done
if [ $dated = no ] && [ -n "$(built "$(date +%Y).viewer")" ]; then
  viewer="$programs/$(basename "$(built "$(date +%Y).viewer")")"
fi

trap '"$root/tools/wine_env.sh" stop "$build"' EXIT
trap 'exit 130' INT TERM
if [ -n "${DISPLAY:-}" ] && timeout 5 xwd -root -silent >/dev/null 2>&1; then
  tools/wine_env.sh start "$build" --driver "$build/e2e/box_driver.exe" --display "${bits[@]}"
  cd "$caller"
  "$root/tools/wine_env.sh" run "$build" 3600 wine "$viewer" "$@"
  exit
fi

tools/wine_env.sh start "$build" --driver "$build/e2e/box_driver.exe" "${bits[@]}"
rm -rf "$shots"
mkdir -p "$shots"
tools/wine_env.sh run "$build" "$limit" wine "$build/e2e/box_driver.exe" "${step[@]}" --cwd "$(windows_path "$caller")" \
  --follow-children --default-answer no --screenshots "$(windows_path "$shots")" "$(windows_path "$viewer")" "$parameters" \
  >"$shots/boxes.jsonl" || status=$?

python3 - "$shots" <<'EOF'
import json, os, subprocess, sys

shots = sys.argv[1]
for line in open(os.path.join(shots, "boxes.jsonl"), encoding="utf-8"):
    record = json.loads(line)
    event = record["event"]
    if event == "box":
        bitmap = os.path.join(shots, "box-%d.bmp" % record["index"])
        picture = bitmap[:-4] + ".png"
        subprocess.run(["convert", bitmap, picture], check=False)
        if os.path.exists(picture):
            os.remove(bitmap)
        print("[%d] %s" % (record["index"], record["caption_utf8"]))
        for text_line in record["text_utf8"].replace("\r\n", "\n").replace("\r", "\n").split("\n"):
            print("    " + text_line)
        print("    (buttons: %s; icon: %s; owner: %s; answered: %s; screenshot: %s)" % (
            ", ".join(record["buttons"]), record["icon"], record["owner"], record["answer"],
            picture))
    elif event == "window":
        print("a window that is no message box: %s %r" % (record["class"], record["caption_utf8"]))
    elif event == "exit":
        print("The viewer ended with exit code %d after %d ms." % (record["code"], record["elapsed_ms"]))
    elif event == "error":
        print("error: " + record["message"])
EOF
exit "${status:-0}"
