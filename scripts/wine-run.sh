#!/usr/bin/env bash
# Runs a Windows program under Wine as the tests need it:
#   wine-run.sh [--xvfb] PROGRAM.exe [ARGS...]
# The Wine prefix is $WINEPREFIX, else one beside the program, made on first
# use. --xvfb runs the program on an X server of its own. Wine's server for
# the prefix is stopped afterwards, so no Wine process outlives the display it
# was started on.
set -u
. "$(dirname "$0")/wine-env.sh"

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
