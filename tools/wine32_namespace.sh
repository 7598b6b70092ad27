#!/usr/bin/env bash
# Runs a command where 32-bit x86 Linux programs, such as Debian's 32-bit
# Wine, run under qemu's user-mode emulator, on a kernel that refuses them.
#
#   tools/wine32_namespace.sh COMMAND...
#       Runs COMMAND in a private user and mount namespace with a binfmt_misc
#       of its own, where i386 ELF programs are handed to qemu-i386. Nothing
#       changes outside it: other Wine sessions on the machine keep running
#       their programs natively. Every program COMMAND starts stays in it.
#   tools/wine32_namespace.sh --check
#       Prints nothing and exits 0 when that works here; otherwise prints one
#       line saying why not and exits 1.
#
# qemu reserves the 32-bit address space up front (QEMU_RESERVED_VA): without
# that each Wine process spends about 50 s starting, splitting its reserved
# area into pieces. The interpreter is the dynamically linked qemu-i386, so
# that a libfaketime preloaded into it answers the emulated program's clock.
set -euo pipefail

qemu=/usr/bin/qemu-i386
wine32=/usr/lib/wine/wine
# i386 ELF executables and shared objects (e_type 2 or 3, e_machine 3).
magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
binfmt=/proc/sys/fs/binfmt_misc

usage() {
  sed -n '5,13p' "$0" >&2
  exit 64
}

# Inside the namespace: its own binfmt_misc, qemu registered there with the
# F flag (the interpreter opened now, so it is found from any mount).
inside() {
  mount -t binfmt_misc binfmt_misc "$binfmt" 2>/dev/null || {
    echo "the kernel refuses a binfmt_misc of a user namespace's own (Linux 6.7 or later needed, this is $(uname -r))" >&2
    exit 1
  }
  printf '%s' ":ranoslov-i386:M::$magic:$mask:$qemu:F" >"$binfmt/register" 2>/dev/null || {
    echo "the namespace's binfmt_misc refuses to register $qemu" >&2
    exit 1
  }
  export QEMU_RESERVED_VA=0x81000000
  exec "$@"
}

# Why the namespace cannot be had here, or nothing.
reason() {
  [ -x "$qemu" ] || { echo "$qemu is missing (package qemu-user)"; return; }
  [ -x "$wine32" ] || { echo "$wine32 is missing (package wine32:i386)"; return; }
  command -v unshare >/dev/null || { echo "unshare is missing (package util-linux)"; return; }
  local error
  if ! error=$(unshare --user --map-root-user --mount true 2>&1); then
    echo "the kernel or its policy refuses a private user namespace (${error//$'\n'/ })"
    return
  fi
  local output
  output=$(timeout 120 "$0" "$wine32" --version 2>&1) || {
    echo "32-bit Wine does not start in the namespace: ${output//$'\n'/ }" | cut -c1-300
    return
  }
  case $output in wine-*) ;; *) echo "32-bit Wine does not start in the namespace: $output" | cut -c1-300 ;; esac
}

[ $# -ge 1 ] || usage
case $1 in
  --check)
    why=$(reason)
    [ -z "$why" ] && exit 0
    echo "$why"
    exit 1
    ;;
  --inside)
    shift
    inside "$@"
    ;;
  *)
    # The child of unshare runs the command; it ends when unshare is killed.
    exec unshare --user --map-root-user --mount --fork --kill-child -- "$0" --inside "$@"
    ;;
esac
