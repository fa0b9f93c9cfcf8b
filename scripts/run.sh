#!/usr/bin/env bash
# Builds the program and starts it under Wine on this desktop:
#   scripts/run.sh [--lang ru|en] [FILE.avi]
# The option may stand before or after the file. In Russian unless --lang
# en: Wine takes the display language from the locale (an English one for
# en, so that Windows' own Open dialog is English too), and the program
# speaks English where it is not Russian.
set -euo pipefail

usage="usage: scripts/run.sh [--lang ru|en] [FILE.avi]"
lang=ru
file=
while [ $# -gt 0 ]; do
  case $1 in
    --lang) [ $# -ge 2 ] || { echo "$usage" >&2; exit 2; }; lang=$2; shift 2 ;;
    --lang=*) lang=${1#--lang=}; shift ;;
    -h | --help) echo "$usage"; exit 0 ;;
    --) shift; [ $# -le 1 ] || { echo "$usage" >&2; exit 2; }; file=${1:-}; break ;;
    -*) echo "run.sh: unknown option '$1'" >&2; echo "$usage" >&2; exit 2 ;;
    *)
      [ -z "$file" ] || { echo "run.sh: one file at a time: '$file' and '$1'" >&2; exit 2; }
      file=$1
      shift
      ;;
  esac
done
case $lang in
  ru) export MPEG4SWITCH_WINE_LOCALE=ru_RU.UTF-8 ;;
  en) export MPEG4SWITCH_WINE_LOCALE=en_US.UTF-8 ;;
  *) echo "run.sh: --lang takes ru or en" >&2; echo "$usage" >&2; exit 2 ;;
esac

if [ -z "${DISPLAY:-}" ]; then
  echo "run.sh: no display (DISPLAY is not set). Run it from a desktop session," >&2
  echo "or see the window without one: scripts/screenshot.sh FILE.avi OUT.png" >&2
  exit 1
fi

[ -z "$file" ] || file=$(realpath -m -- "$file")

cd "$(dirname "$0")/.."
scripts/setup.sh
. scripts/wine-env.sh
# Where the 32-bit programs run under qemu, the rest runs where they do, so
# that one Wine server serves all of it.
if [ ${#wine_launch[@]} -gt 0 ]; then exec "${wine_launch[@]}" scripts/run.sh --lang "$lang" ${file:+-- "$file"}; fi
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
