#!/usr/bin/env bash
# The one place that sets up Wine for the end-to-end tests, run.sh and bench.sh.
#
#   tools/wine_env.sh start BUILD_DIR --driver BOX_DRIVER [--display] [--32]
#       Starts a session: an X display (a private Xvfb, or with --display the
#       $DISPLAY given, when it is usable), a persistent wineserver, a Wine
#       prefix in BUILD_DIR/wine/prefix, created when missing, and the desktop
#       held for the whole session by BOX_DRIVER (the test tool that drives
#       message boxes, of the session's bitness; see hold_desktop). One
#       session a folder: a start waits while another one runs, and stops one
#       whose starter (the calling process, e.g. ctest) has gone. With --32
#       the session is 32-bit Wine with a 32-bit prefix, emulated in the
#       namespace of tools/wine32_namespace.sh (check first that it works
#       here).
#   tools/wine_env.sh run BUILD_DIR SECONDS [--date 'YYYY-MM-DD hh:mm:ss'] COMMAND...
#       Runs COMMAND in the session, killed after SECONDS. A first word "wine"
#       stands for the Wine loader; --date fakes the clock (libfaketime).
#   tools/wine_env.sh stop BUILD_DIR
#       Ends every Wine process of the session and its Xvfb.
#
# Wine runs with the Czech locale, so that its ANSI code page is 1250, or with
# the locale in RANOSLOV_WINE_LOCALE at the session's start (en_US.UTF-8 gives
# code page 1252); every run in the session keeps the session's locale. The
# 64-bit sessions name the 64-bit loader: with Debian's 32-bit Wine installed,
# plain "wine" is the 32-bit loader, which this kernel runs only emulated.
set -euo pipefail

tools=$(cd "$(dirname "$0")" && pwd)
libfaketime=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1

usage() {
  sed -n '3,19p' "$0" >&2
  exit 64
}

# The Wine of a session of BITS (64 or 32): its loader, its prefix's
# architecture, what every Wine command runs in ("inside": nothing for 64
# bits, the emulating namespace for 32) and how many times longer than
# natively a step of the session may take ("pace").
use_bits() {
  bits=$1
  if [ "$bits" = 32 ]; then
    loader=/usr/lib/wine/wine
    inside=("$tools/wine32_namespace.sh")
    pace=4
    export WINEARCH=win32
    # Some of Wine's own services crash under the emulator; no debugger
    # window for them.
    export WINEDLLOVERRIDES="$overrides;winedbg.exe=d"
  else
    loader=/usr/lib/wine/wine64
    [ -x "$loader" ] || loader=$(command -v wine64 || true)
    inside=()
    pace=1
    export WINEARCH=win64 WINEDLLOVERRIDES="$overrides"
  fi
  export WINELOADER="$loader"
}

[ $# -ge 2 ] || usage
action=$1
build=$(cd "$2" && pwd)
shift 2
home="$build/wine"
session="$home/session"
prefix="$home/prefix"
log="$home/wine.log"

export WINEPREFIX="$prefix" WINEDEBUG=-all
# No desktop entries on the host, no prompts for the .NET and HTML runtimes.
overrides="winemenubuilder.exe=d;mscoree,mshtml="
use_bits 64
export LC_ALL="${RANOSLOV_WINE_LOCALE:-cs_CZ.UTF-8}"

say() { echo "wine_env: $*" >&2; }

# Whether PID is alive and runs the program NAME (guards against reused PIDs).
runs() {
  [ -n "$1" ] && [ -r "/proc/$1/cmdline" ] && tr '\0' ' ' <"/proc/$1/cmdline" | grep -q "$2"
}

# Ends the processes of the session that outlived its server: a Wine process
# whose server died under it (under emulation it may not notice) goes on
# holding the session's lock, and a later start would wait for it in vain.
# They are the processes that hold the lock file, this script aside.
end_orphans() {
  local fd pid
  for fd in /proc/[0-9]*/fd/*; do
    [ "$(readlink "$fd" 2>/dev/null)" = "$home/lock" ] || continue
    pid=${fd#/proc/}
    pid=${pid%%/*}
    [ "$pid" = $$ ] || [ "$pid" = "$BASHPID" ] || kill -KILL "$pid" 2>/dev/null || true
  done
}

stop_session() {
  [ -f "$session" ] || return 0
  local DISPLAY="" XVFB_PID="" OWNER="" BITS=64
  # shellcheck disable=SC1090
  . "$session"
  use_bits "$BITS"
  # On a loaded machine the server may take a while to end; the next start
  # waits for it too (start_session).
  timeout $((20 * pace)) "${inside[@]}" wineserver -k >>"$log" 2>&1 || true
  timeout $((60 * pace)) "${inside[@]}" wineserver -w >>"$log" 2>&1 || true
  end_orphans
  if runs "$XVFB_PID" Xvfb; then
    kill "$XVFB_PID" 2>/dev/null || true
    for _ in $(seq 50); do runs "$XVFB_PID" Xvfb || break; sleep 0.1; done
  fi
  rm -f "$session"
}

# A display that answers, for a person to see the boxes.
display_usable() {
  [ -n "${DISPLAY:-}" ] && timeout 5 xwd -root -silent >/dev/null 2>&1
}

start_xvfb() {
  local number_file="$home/display"
  rm -f "$number_file"
  # -displayfd picks a free display number and writes it once the server
  # is ready.
  setsid Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$number_file" </dev/null >>"$log" 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 100); do
    [ -s "$number_file" ] && break
    sleep 0.1
  done
  [ -s "$number_file" ] || { say "Xvfb did not start (see $log)"; exit 1; }
  DISPLAY=":$(tr -d '\n' <"$number_file")"
  export DISPLAY
}

# Wine steps never wait longer than their limit.
wine_step() {
  local limit=$(($1 * pace))
  shift
  timeout -k 5 "$limit" "${inside[@]}" "$@" </dev/null >>"$log" 2>&1
}

# What made the prefix: the Wine version and the architecture.
made_by() {
  echo "$("${inside[@]}" "$loader" --version) $WINEARCH"
}

# Without a window manager Wine waits two seconds after each closed box
# unless it manages its windows itself.
manage_windows() {
  wine_step 60 "$loader" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f
}

# Makes the prefix with its settings, before any session runs in it: every
# process of a session reads them at its start.
# A failed wineboot tells why in the run's own output: the session's folder,
# and its log, may be gone before anybody reads it.
wineboot_failed() {
  say "wineboot failed (see $log); its end:"
  tail -n 40 "$log" >&2
  exit 1
}

create_prefix() {
  say "creating the Wine prefix $prefix"
  rm -rf "$prefix"
  if ! wine_step 180 "$loader" wineboot -i; then
    [ "$bits" = 32 ] || wineboot_failed
    # Under qemu 7.2 a 32-bit wineboot now and then dies of a signal the
    # emulator mishandles ("uncaught target signal 11"; once "stack smashing
    # detected"): qemu's fault, not ours. One more try on a new prefix,
    # said in the log of the run.
    say "wineboot crashed under the emulator, trying once more (see $log)"
    wine_step 30 wineserver -k || true
    wine_step 60 wineserver -w || true
    rm -rf "$prefix"
    wine_step 180 "$loader" wineboot -i || wineboot_failed
  fi
  manage_windows || { say "the prefix did not take its settings (see $log)"; exit 1; }
  # The server writes the registry to the prefix when it ends.
  wine_step 60 wineserver -w || true
  grep -q '"Managed"="N"' "$prefix/user.reg" || { say "the prefix lacks its settings (see $log)"; exit 1; }
  made_by >"$prefix/.made-by-wine"
}

# The desktop, held for the whole session by the driver (--hold-desktop).
# Without a process that holds it, Wine closes the desktop a second after
# the last program of a run has ended, and the next program starts Wine's
# shell (explorer.exe) anew for its first window: often twice (the program
# and the driver each start one), and as the program's child, which the
# driver would then wait for. Held, the shell starts once, here.
# Under the emulator the shell cannot last: its RPC thread raises an
# exception that qemu 7.2 delivers wrongly, and it dies within seconds
# ("uncaught target signal 11"). A program that met it alive has taken the
# shell's cursor-clipping X window, and at its next change of focus unmaps
# that window, now gone: Xlib ends the program (BadWindow in X_UnmapWindow),
# between two boxes. So a 32-bit session ends its shell here, before any
# program runs; the desktop works on without one.
hold_desktop() {
  local report="$home/desktop" end_shell=() expected='"event":"desktop"'
  [ "$bits" = 32 ] && end_shell=(--end-shell) expected='"event":"shell_ended"'
  : >"$report"
  setsid "${inside[@]}" "$loader" "$driver" --hold-desktop "${end_shell[@]}" </dev/null >"$report" 2>>"$log" &
  for _ in $(seq $((600 * pace))); do
    grep -q "$expected" "$report" && break
    sleep 0.1
  done
  cat "$report" >>"$log"
  # A shell that did not end is reported with the count -1.
  grep -q "$expected" "$report" && ! grep -q '"count":-1' "$report" && return
  say "the desktop did not settle: $(tr '\n' ' ' <"$report") (see $log)"
  exit 1
}

# A process as "pid:start time", which a reused pid does not match.
process_id() {
  [ -r "/proc/$1/stat" ] && echo "$1:$(sed 's/.*) //' "/proc/$1/stat" | cut -d' ' -f20)"
}

# The session's processes hold the lock on fd 9 while they run.
take_lock() {
  exec 9>"$home/lock"
  flock -n 9 && return 0
  local OWNER=""
  # shellcheck disable=SC1090
  [ -f "$session" ] && . "$session"
  if [ -n "$OWNER" ] && [ "$(process_id "${OWNER%%:*}" || true)" != "$OWNER" ]; then
    say "stopping a session left over in $home"
    stop_session
    flock -w 30 9 && return 0
  else
    say "waiting for the Wine session in $home to end"
    flock -w 900 9 && return 0
  fi
  say "the Wine session in $home is still busy"
  exit 1
}

start_session() {
  local use_display=$1
  use_bits "$2"
  mkdir -p "$home"
  take_lock
  stop_session
  : >"$log"
  XVFB_PID=""
  if [ "$use_display" = yes ] && display_usable; then
    say "using the display $DISPLAY"
  else
    start_xvfb
  fi
  printf 'DISPLAY=%q\nXVFB_PID=%q\nOWNER=%q\nBITS=%q\nSESSION_LOCALE=%q\n' "$DISPLAY" "$XVFB_PID" \
    "$(process_id "$PPID")" "$bits" "$LC_ALL" >"$session"
  # A start that fails leaves nothing running.
  trap '[ $? -eq 0 ] || stop_session' EXIT
  # A prefix made by another Wine version, or not finished, is made anew.
  if [ ! -f "$prefix/.made-by-wine" ] || [ "$(cat "$prefix/.made-by-wine")" != "$(made_by)" ]; then
    create_prefix
  fi
  # One persistent server for the whole session, not one still ending from
  # the session before: its clients would lose it ("wineserver crashed").
  # A warm start brings up the system processes before the first real
  # program.
  wine_step 60 wineserver -w || { say "the Wine server of the last session did not end (see $log)"; exit 1; }
  wine_step 30 wineserver -p || { say "wineserver did not start (see $log)"; exit 1; }
  wine_step 120 "$loader" wineboot -r || { say "Wine did not start (see $log)"; exit 1; }
  hold_desktop
}

run_in_session() {
  [ $# -ge 2 ] || usage
  local limit=$1
  shift
  [ -f "$session" ] || { say "no session in $home: start one first"; exit 1; }
  local BITS=64
  # shellcheck disable=SC1090
  . "$session"
  use_bits "$BITS"
  export DISPLAY
  [ -z "${SESSION_LOCALE:-}" ] || export LC_ALL="$SESSION_LOCALE"
  local fake=()
  if [ "${1:-}" = --date ]; then
    # libfaketime preloaded, each process starting at the date given; not
    # the faketime wrapper, whose semaphore and shared memory, named after
    # its process id, stay behind when the time limit kills it and make a
    # later wrapper with the same id refuse to start. Under emulation the
    # 32-bit Wine reads the clock through a call that the 32-bit libfaketime
    # misses: the 64-bit one, preloaded into the emulator, answers the
    # emulated clock instead (the 32-bit loader says it cannot preload it,
    # and runs on).
    fake=(env NO_FAKE_STAT=1 FAKETIME_DONT_FAKE_MONOTONIC=1 "FAKETIME=@$2" "LD_PRELOAD=$libfaketime")
    shift 2
  fi
  [ "${1:-}" = wine ] && set -- "$loader" "${@:2}"
  exec timeout -k 5 "$limit" "${fake[@]}" "${inside[@]}" "$@"
}

case $action in
  start)
    display=no bits=64 driver=""
    while [ $# -gt 0 ]; do
      case $1 in
        --display) display=yes ;;
        --32) bits=32 ;;
        --driver) [ $# -ge 2 ] || usage; driver=$(realpath "$2"); shift ;;
        *) usage ;;
      esac
      shift
    done
    [ -n "$driver" ] || usage
    start_session "$display" "$bits"
    ;;
  run) run_in_session "$@" ;;
  stop) stop_session ;;
  *) usage ;;
esac
