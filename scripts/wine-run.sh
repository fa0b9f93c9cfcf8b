#!/usr/bin/env bash
# Runs a Windows program under Wine as the tests need it:
#   wine-run.sh [--display] PROGRAM.exe [ARGS...]
# The Wine prefix is private ($WINEPREFIX, else one beside the program) and is
# made on first use. Wine shows Russian texts only with a Russian locale (ANSI
# code page 1251). --display runs the program on an Xvfb server of its own.
# Wine's server for the prefix is stopped afterwards, so no Wine process
# outlives the display it was started on.
set -u

display=
if [ "${1:-}" = "--display" ]; then
  display=1
  shift
fi
[ $# -ge 1 ] || { echo "usage: wine-run.sh [--display] PROGRAM.exe [ARGS...]" >&2; exit 2; }

if [ -z "${WINEPREFIX:-}" ]; then
  WINEPREFIX="$(cd "$(dirname "$1")" && pwd)/wineprefix"
fi
export WINEPREFIX WINEDEBUG=-all LC_ALL=ru_RU.UTF-8 WINEDLLOVERRIDES="mscoree,mshtml="
# Wine wants a prefix owned by the user that runs it.
mkdir -p "$WINEPREFIX"

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  (
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      env -u DISPLAY wineboot -i >/dev/null 2>&1
      wineserver -w
    fi
  ) 9>"$WINEPREFIX.lock"
fi

if [ -n "$display" ]; then
  xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
    bash -c 'wine "$@"; rc=$?; wineserver -k 2>/dev/null; exit $rc' wine-run "$@"
else
  env -u DISPLAY wine "$@"
  rc=$?
  wineserver -k 2>/dev/null
  exit $rc
fi
