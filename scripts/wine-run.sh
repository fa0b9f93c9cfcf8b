#!/usr/bin/env bash
# Runs a Windows program under Wine, for the tests and for a user:
#   scripts/wine-run.sh [--xvfb] PROGRAM.exe [ARGS...]
#   e.g. scripts/wine-run.sh build/win/mpeg4switch-cli.exe --help
# Where this machine's kernel runs no 32-bit code, it runs itself under qemu
# (with-qemu32.sh), as the tests do. The Wine prefix is $WINEPREFIX, else
# one beside the program, made on first use. The program's language follows
# the caller's locale (LC_ALL, LC_MESSAGES, LANG): Russian for a Russian
# one, else English, as where no language is set (C, POSIX, none);
# MPEG4SWITCH_WINE_LOCALE names another. --xvfb runs the program on an X
# server of its own. Wine's server for the prefix is stopped afterwards, so
# no Wine process outlives the display it was started on.
set -u
if [ -z "${MPEG4SWITCH_WINE_LOCALE:-}" ]; then
  caller=${LC_ALL:-${LC_MESSAGES:-${LANG:-}}}
  # Wine needs a locale this machine has, with its code page: the caller's
  # where it names a language and is here, else an English one.
  case $caller in
    ru*) export MPEG4SWITCH_WINE_LOCALE=ru_RU.UTF-8 ;;
    '' | C | C.* | POSIX) export MPEG4SWITCH_WINE_LOCALE=en_US.UTF-8 ;;
    *)
      if locale -a 2>/dev/null | grep -qix "${caller%%.*}\.utf-\?8"; then
        export MPEG4SWITCH_WINE_LOCALE="${caller%%.*}.UTF-8"
      else
        export MPEG4SWITCH_WINE_LOCALE=en_US.UTF-8
      fi
      ;;
  esac
fi
. "$(dirname "$0")/wine-env.sh"
if [ ${#wine_launch[@]} -gt 0 ]; then exec "${wine_launch[@]}" "$0" "$@"; fi

xvfb=
if [ "${1:-}" = "--xvfb" ]; then
  xvfb=1
  shift
fi
[ $# -ge 1 ] || { echo "usage: wine-run.sh [--xvfb] PROGRAM.exe [ARGS...]" >&2; exit 2; }

wine_prepare "${WINEPREFIX:-$(cd "$(dirname "$1")" && pwd)/wineprefix}"

if [ -n "$xvfb" ]; then
  xvfb-run "${XVFB_ARGS[@]}" bash -c '"$0" "$@"; rc=$?; "$WINESERVER_BIN" -k 2>/dev/null; exit $rc' \
    "$WINE" "$@"
else
  "$WINE" "$@"
  rc=$?
  "$WINESERVER_BIN" -k 2>/dev/null
  exit $rc
fi
