#!/usr/bin/env bash
# Installs what the builds and tests need on a Debian machine, and any further
# packages named:   scripts/setup.sh [PACKAGE...]
# or only what the command line for Linux needs, and any packages named:
#   scripts/setup.sh --cli [PACKAGE...]
# or only what the two Windows programs' build needs (no Wine):
#   scripts/setup.sh --windows [PACKAGE...]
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

if [ "${1:-}" = "--cli" ]; then
  shift
  install_missing g++ cmake make "$@"
  exit 0
fi
if [ "${1:-}" = "--windows" ]; then
  shift
  install_missing cmake make g++-mingw-w64-i686-posix binutils-mingw-w64-i686 "$@"
  exit 0
fi

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo_cmd[@]}" dpkg --add-architecture i386
  need_update=1
fi

install_missing \
  g++ cmake make googletest libgtest-dev libbenchmark-dev nlohmann-json3-dev \
  g++-mingw-w64-i686-posix binutils-mingw-w64-i686 \
  bc wine wine32:i386 xvfb xauth x11-utils xdotool imagemagick locales ffmpeg \
  "$@"

# Where the kernel cannot run 32-bit Wine, the 32-bit programs run under
# qemu's user-mode emulator, with 64-bit Wine's server (see wine-env.sh).
# Debian 12's own qemu 7.2 crashes in some of the dialog's tests; qemu 10
# comes from bookworm-backports, taken from the mirror this machine already
# uses for bookworm. Where even that cannot run, the Windows tests run as a
# 64-bit build under 64-bit Wine.

# The URI (and keyring, if one is named) of the first enabled source of the
# suite bookworm itself, as "URI KEYRING": from the deb822 files
# (/etc/apt/sources.list.d/*.sources) or the one-line ones (*.list and
# /etc/apt/sources.list). Prints nothing when there is none. APT_ETC names
# another folder than /etc/apt, for trying it out.
bookworm_source() {
  local etc=${APT_ETC:-/etc/apt} f
  for f in "$etc"/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    # Stanzas are separated by blank lines; a field's name is case-blind.
    awk '
      function flush() {
        if (types ~ /(^| )deb( |$)/ && suites ~ /(^| )bookworm( |$)/ && enabled !~ /^no$/ && uri != "") {
          print uri, keyring; found = 1; exit
        }
        types = suites = uri = keyring = enabled = ""
      }
      /^[ \t]*#/ { next }
      /^[ \t]*$/ { flush(); next }
      {
        name = tolower($1); sub(/:$/, "", name); $1 = ""; sub(/^ +/, "")
        if (name == "types") types = $0
        else if (name == "suites") suites = $0
        else if (name == "uris") { split($0, u, " "); uri = u[1] }
        else if (name == "signed-by") keyring = $0
        else if (name == "enabled") enabled = tolower($0)
      }
      END { if (!found) flush() }' "$f"
  done | head -n 1 | grep . && return
  cat "$etc"/sources.list "$etc"/sources.list.d/*.list 2>/dev/null | awk '
    $1 != "deb" { next }
    {
      keyring = ""; i = 2
      if ($2 ~ /^\[/) {
        while (i <= NF) {
          if ($i ~ /^\[?signed-by=/) { keyring = $i; sub(/^\[?signed-by=/, "", keyring); sub(/\]$/, "", keyring) }
          if ($i ~ /\]$/) { i++; break }
          i++
        }
      }
      if ($(i + 1) == "bookworm") { print $i, keyring; exit }
    }'
}

. scripts/wine-env.sh
if [ "$WINE_MODE" != native ]; then
  install_missing wine64
  if ! command -v qemu-i386-static >/dev/null 2>&1; then
    backports=/etc/apt/sources.list.d/bookworm-backports.list
    if grep -q '^VERSION_CODENAME=bookworm' /etc/os-release 2>/dev/null && [ ! -f "$backports" ]; then
      read -r uri keyring <<<"$(bookworm_source)" || true
      if [ -n "${uri:-}" ]; then
        echo "deb ${keyring:+[signed-by=$keyring] }$uri bookworm-backports main" |
          "${sudo_cmd[@]}" tee "$backports" >/dev/null
        echo "setup: added bookworm-backports from this machine's Debian source, for qemu 10"
        if ! "${sudo_cmd[@]}" apt-get update -qq; then
          # A mirror that keeps no backports (a dated snapshot, say).
          echo "setup: that source has no bookworm-backports; installing Debian's own qemu"
          "${sudo_cmd[@]}" rm -f "$backports"
          "${sudo_cmd[@]}" apt-get update -qq
        fi
      else
        echo "setup: no enabled bookworm source found in the apt sources; installing Debian's own qemu"
      fi
    fi
    echo "setup: installing qemu-user-static"
    if [ ! -f "$backports" ] ||
      ! "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends -t bookworm-backports qemu-user-static </dev/null; then
      "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends qemu-user-static </dev/null
    fi
  fi
  . scripts/wine-env.sh
  if [ "$WINE_MODE" = win64 ]; then
    install_missing g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  fi
fi

# Wine takes the display language and the ANSI code page from the locale:
# Russian (1251) for the program's own texts, German (1252) for the tests of
# its English ones (a language neither of the program's), English for a
# user who asks for English or names no language.
for wanted in ru_RU de_DE en_US; do
  if ! locale -a 2>/dev/null | grep -qi "^$wanted\.utf-\?8$"; then
    echo "setup: generating $wanted.UTF-8"
    if ! grep -q "^$wanted.UTF-8 UTF-8" /etc/locale.gen 2>/dev/null; then
      echo "$wanted.UTF-8 UTF-8" | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
    fi
    "${sudo_cmd[@]}" locale-gen "$wanted.UTF-8" >/dev/null
  fi
done
