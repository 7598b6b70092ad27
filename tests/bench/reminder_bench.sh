#!/usr/bin/env bash
# Reading a large DIAR.TXT on the host, in each encoding a text editor saves:
# builds the host benchmark, writes the same 50 MB of reminders (dated lines,
# none of which applies on the day the runs show) in Windows-1250, UTF-8 and
# UTF-16, and prints each file's share of the viewer's run against the
# Windows-1250 file's (goal: at most 1.5).
#
# tests/bench/reminder_bench.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-7}

cmake --preset host >/dev/null
cmake --build --preset host --target reminder_bench >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
: >"$work/empty.txt"
python3 - "$work" <<'PYTHON'
import sys

lines = []
size = 0
number = 0
while size < 50 * 1024 * 1024:
    day, month = number % 28 + 1, number % 12 + 1
    if month == 3:
        month = 4
    line = "%d.%d. Připomínka číslo %d, která dnes neplatí\r\n" % (day, month, number)
    lines.append(line)
    size += len(line.encode("cp1250"))
    number += 1
text = "".join(lines)
folder = sys.argv[1]
open(folder + "/cp1250.txt", "wb").write(text.encode("cp1250"))
open(folder + "/utf8.txt", "wb").write(text.encode("utf-8"))
open(folder + "/utf8bom.txt", "wb").write(b"\xef\xbb\xbf" + text.encode("utf-8"))
open(folder + "/utf16.txt", "wb").write(b"\xff\xfe" + text.encode("utf-16-le"))
open(folder + "/utf16be.txt", "wb").write(b"\xfe\xff" + text.encode("utf-16-be"))
PYTHON

echo "Reminders on the host: the viewer's whole run with a 50 MB DIAR.TXT (processor time,"
echo "median of $runs runs after one warm-up); its share, less the run with an empty file;"
echo "and the ratio of that share to Windows-1250's (goal: at most 1.5)"
build/host/reminder_bench "$runs" "$work/empty.txt" \
  "Windows-1250=$work/cp1250.txt" \
  "UTF-8=$work/utf8.txt" \
  "UTF-8 with its mark=$work/utf8bom.txt" \
  "UTF-16 LE=$work/utf16.txt" \
  "UTF-16 BE=$work/utf16be.txt"
