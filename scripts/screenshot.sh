#!/usr/bin/env bash
# Shows the program's window for FILE.avi on a virtual screen and saves it
# as a PNG:   scripts/screenshot.sh [--open] [--dpi N] [--lang ru|en] FILE.avi OUT.png
# A FILE under the screenshot prefix's drive_c (build/win*/wineprefix-shot)
# shows with its C:\ path, as on Windows.
# With --open it presses Open (by the button's ID, through a small helper
# run under Wine) and saves the file chooser instead; with --dpi N the
# screen is taken to have N dots per inch (144 is 150%); with --lang en the
# user's display language is English, and so is the program's.
# Expects a built program (scripts/build.sh). With no window manager the
# caption bar is not drawn; the client area is.
set -euo pipefail
open=
dpi=96
lang=ru
while [ $# -gt 0 ]; do
  case "$1" in
    --open) open=1; shift ;;
    --dpi) dpi=$2; shift 2 ;;
    --lang) lang=$2; shift 2 ;;
    *) break ;;
  esac
done
usage="usage: scripts/screenshot.sh [--open] [--dpi N] [--lang ru|en] FILE.avi OUT.png"
[ $# -eq 2 ] || { echo "$usage" >&2; exit 2; }
case "$lang" in
  ru) export MPEG4SWITCH_WINE_LOCALE=ru_RU.UTF-8 ;;
  en) export MPEG4SWITCH_WINE_LOCALE=en_US.UTF-8 ;;
  *) echo "$usage" >&2; exit 2 ;;
esac
file=$(realpath -m -- "$1")
out=$(realpath -m -- "$2")

cd "$(dirname "$0")/.."
. scripts/wine-env.sh
# Where the 32-bit programs run under qemu, everything below runs where they
# do, so that one Wine server serves all of it.
if [ ${#wine_launch[@]} -gt 0 ]; then
  exec "${wine_launch[@]}" scripts/screenshot.sh ${open:+--open} --dpi "$dpi" --lang "$lang" "$file" "$out"
fi
[ -f "$WIN_BUILD/mpeg4switch.exe" ] || { echo "screenshot.sh: build first: scripts/build.sh" >&2; exit 1; }
press="$WIN_BUILD/press-button.exe"
if [ -n "$open" ] && [ ! "$press" -nt scripts/press-button.c ]; then
  "$WIN_TRIPLET-gcc" -municode -O1 -s scripts/press-button.c -o "$press"
fi
wine_prepare "$PWD/$WIN_BUILD/wineprefix-shot-$lang"
"$WINEBOOT" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
"$WINESERVER_BIN" -w
# A file inside the prefix's drive C is given as Wine's programs see it
# there (winepath cuts long Cyrillic paths); any other by winepath.
drive_c=$(realpath "$WINEPREFIX/drive_c")
case "$file" in
  "$drive_c"/*) windows_path="C:$(printf '%s' "${file#"$drive_c"}" | tr / '\\')" ;;
  *) windows_path=$("$WINEBOOT" winepath -w "$file") ;;
esac
# The program starts a server of its own: one that 64-bit Wine's tools left
# behind does not serve it under qemu.
"$WINESERVER_BIN" -w

xvfb-run "${XVFB_ARGS[@]}" bash -s "$windows_path" "$out" "$open" "$WIN_BUILD" "$lang" <<'SHOT'
set -u
wait_for_window() {
  local w=
  # A first start under qemu takes longer than a native one.
  for _ in $(seq 1 300); do
    w=$(xwininfo -root -children 2>/dev/null | awk -v t="$1" 'index($0, t) && /"/ {print $1; exit}')
    [ -n "$w" ] && break
    sleep 0.2
  done
  echo "$w"
}
"$WINE" "$4/mpeg4switch.exe" "$1" &
window=$(wait_for_window "MPEG4")
if [ -n "$window" ] && [ -n "$3" ]; then
  # Open is the button of ID 100 (IDC_OPEN).
  "$WINE" "$4/press-button.exe" "MPEG4" 100
  if [ "$5" = ru ]; then chooser="Открыть файл"; else chooser="Open a file"; fi
  window=$(wait_for_window "$chooser")
fi
status=1
if [ -n "$window" ]; then
  sleep 1.5  # let it paint
  import -window "$window" "$2" && status=0
else
  echo "screenshot.sh: the window did not appear" >&2
fi
"$WINESERVER_BIN" -k 2>/dev/null
exit $status
SHOT
echo "saved $out"
