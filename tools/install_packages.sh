#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing,
# and the Czech and English locales under which Wine uses the Windows-1250
# and Windows-1252 code pages.
set -euo pipefail

packages=(
  cmake g++ make python3 libgtest-dev clang-format
  g++-mingw-w64-i686 g++-mingw-w64-x86-64
  wine wine64 xvfb xauth x11-apps imagemagick faketime locales
  icoutils liblnk-utils binutils-mingw-w64-x86-64 binutils-mingw-w64-i686
  libreoffice-writer-nogui poppler-utils fonts-liberation2 osslsigncode openssl
)

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The 32-bit end-to-end run: Debian's 32-bit Wine and qemu's user-mode
# emulator (the dynamically linked qemu-i386, which a preloaded libfaketime
# can fake the clock of; see tools/wine32_namespace.sh). Where they cannot be
# installed, the 32-bit run is skipped and says why; the rest goes on.
packages32=(wine32:i386 qemu-user)
missing=()
for package in "${packages32[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing for the 32-bit run: ${missing[*]}"
  if { dpkg --print-foreign-architectures | grep -qx i386 || $sudo dpkg --add-architecture i386; } &&
    $sudo apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null; then
    :
  else
    echo "Could not install ${missing[*]}: the 32-bit run will be skipped." >&2
  fi
fi

# The Czech locale gives Wine code page 1250; the English one (1252) shows
# that the programs do not depend on it.
for wanted in cs_CZ en_US; do
  if ! locale -a 2>/dev/null | grep -qi "^$wanted\.utf-\?8$"; then
    $sudo sed -i "s/^# *\($wanted.UTF-8 UTF-8\)/\1/" /etc/locale.gen
    grep -q "^$wanted.UTF-8 UTF-8" /etc/locale.gen || echo "$wanted.UTF-8 UTF-8" | $sudo tee -a /etc/locale.gen >/dev/null
    generate=yes
  fi
done
[ -z "${generate:-}" ] || $sudo locale-gen >/dev/null
