#!/usr/bin/env bash
# Installs what the builds and tests need on a Debian machine, and any further
# packages named:   scripts/setup.sh [PACKAGE...]
# Safe to run again: it only asks apt for what is missing, and never waits
# for input.
set -euo pipefail
cd "$(dirname "$0")/.."

export DEBIAN_FRONTEND=noninteractive

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo -n)
fi

updated=
install_missing() {
  local missing=() p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -gt 0 ] || [ -n "${need_update:-}" ]; then
    echo "setup: installing ${missing[*]:-(package lists only)}"
    if [ -z "$updated" ]; then
      "${sudo_cmd[@]}" apt-get update -qq
      updated=1
      need_update=
    fi
    if [ ${#missing[@]} -gt 0 ]; then
      "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
    fi
  fi
}

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo_cmd[@]}" dpkg --add-architecture i386
  need_update=1
fi

install_missing \
  g++ cmake make googletest libgtest-dev libbenchmark-dev nlohmann-json3-dev \
  g++-mingw-w64-i686-posix binutils-mingw-w64-i686 \
  bc wine wine32:i386 xvfb xauth x11-utils xdotool imagemagick locales \
  "$@"

# Where the kernel cannot run 32-bit Wine, the 32-bit programs run under
# qemu's user-mode emulator, with 64-bit Wine's server (see wine-env.sh).
# Debian 12's own qemu 7.2 crashes in some of the dialog's tests; qemu 10
# comes from bookworm-backports. Where even that cannot run, the Windows
# tests run as a 64-bit build under 64-bit Wine.
. scripts/wine-env.sh
if [ "$WINE_MODE" != native ]; then
  install_missing wine64
  if ! command -v qemu-i386-static >/dev/null 2>&1; then
    backports=/etc/apt/sources.list.d/bookworm-backports.list
    if grep -q '^VERSION_CODENAME=bookworm' /etc/os-release 2>/dev/null && [ ! -f "$backports" ]; then
      echo "deb http://deb.debian.org/debian bookworm-backports main" | "${sudo_cmd[@]}" tee "$backports" >/dev/null
      need_update=1
      updated=
    fi
    echo "setup: installing qemu-user-static"
    [ -n "${need_update:-}" ] && "${sudo_cmd[@]}" apt-get update -qq
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends -t bookworm-backports qemu-user-static </dev/null ||
      "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends qemu-user-static </dev/null
    need_update=
  fi
  . scripts/wine-env.sh
  if [ "$WINE_MODE" = win64 ]; then
    install_missing g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  fi
fi

# Wine shows the Russian texts only when the ANSI code page is 1251, which it
# takes from a Russian locale.
if ! locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$'; then
  echo "setup: generating ru_RU.UTF-8"
  if ! grep -q '^ru_RU.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    echo 'ru_RU.UTF-8 UTF-8' | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
  fi
  "${sudo_cmd[@]}" locale-gen ru_RU.UTF-8 >/dev/null
fi
