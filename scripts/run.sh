#!/usr/bin/env bash
# Builds the program and starts it under Wine on this desktop:
#   scripts/run.sh [--lang ru|en] [FILE.avi]
# In Russian unless --lang en: Wine takes the display language from the
# locale, and the program speaks English where it is not Russian.
set -euo pipefail

lang=ru
if [ "${1:-}" = "--lang" ]; then
  lang=${2:-}
  shift 2 || true
fi
case $lang in
  ru) export MPEG4SWITCH_WINE_LOCALE=ru_RU.UTF-8 ;;
  en) export MPEG4SWITCH_WINE_LOCALE=de_DE.UTF-8 ;;
  *) echo "usage: scripts/run.sh [--lang ru|en] [FILE.avi]" >&2; exit 2 ;;
esac

if [ -z "${DISPLAY:-}" ]; then
  echo "run.sh: no display (DISPLAY is not set). Run it from a desktop session," >&2
  echo "or see the window without one: scripts/screenshot.sh FILE.avi OUT.png" >&2
  exit 1
fi

file=
if [ $# -ge 1 ] && [ -n "$1" ]; then
  file=$(realpath -m -- "$1")
fi

cd "$(dirname "$0")/.."
scripts/setup.sh
. scripts/wine-env.sh
# Where the 32-bit programs run under qemu, the rest runs where they do, so
# that one Wine server serves all of it.
if [ ${#wine_launch[@]} -gt 0 ]; then exec "${wine_launch[@]}" scripts/run.sh --lang "$lang" ${file:+"$file"}; fi
# Only the program: the tests are scripts/test.sh's.
. scripts/trees.sh
build_tree "$(basename "$WIN_BUILD")" "$WIN_BUILD" mpeg4switch
# A prefix of its own, apart from the tests', which stop their Wine server.
wine_prepare "$PWD/$WIN_BUILD/wineprefix-run"

args=()
[ -n "$file" ] && args=("$("$WINEBOOT" winepath -w "$file" 2>/dev/null)")
# The program starts a server of its own: one that 64-bit Wine's tools left
# behind does not serve it under qemu.
"$WINESERVER_BIN" -w
exec "$WINE" "$WIN_BUILD/mpeg4switch.exe" "${args[@]}"
