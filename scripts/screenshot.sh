#!/usr/bin/env bash
# Shows the program's window for FILE.avi on a virtual screen and saves it
# as a PNG:   scripts/screenshot.sh [--open] FILE.avi OUT.png
# A FILE under the screenshot prefix's drive_c (build/win*/wineprefix-shot)
# shows with its C:\ path, as on Windows.
# With --open it clicks Open and saves the file chooser instead; with
# --dpi N the screen is taken to have N dots per inch (144 is 150%).
# Expects a built program (scripts/build.sh). With no window manager the
# caption bar is not drawn; the client area is.
set -euo pipefail
open=
dpi=96
while [ $# -gt 0 ]; do
  case "$1" in
    --open) open=1; shift ;;
    --dpi) dpi=$2; shift 2 ;;
    *) break ;;
  esac
done
[ $# -eq 2 ] || { echo "usage: scripts/screenshot.sh [--open] [--dpi N] FILE.avi OUT.png" >&2; exit 2; }
file=$(realpath -m -- "$1")
out=$(realpath -m -- "$2")

cd "$(dirname "$0")/.."
. scripts/wine-env.sh
# Where the 32-bit programs run under qemu, everything below runs where they
# do, so that one Wine server serves all of it.
if [ ${#wine_launch[@]} -gt 0 ]; then
  exec "${wine_launch[@]}" scripts/screenshot.sh ${open:+--open} --dpi "$dpi" "$file" "$out"
fi
[ -f "$WIN_BUILD/mpeg4switch.exe" ] || { echo "screenshot.sh: build first: scripts/build.sh" >&2; exit 1; }
wine_prepare "$PWD/$WIN_BUILD/wineprefix-shot"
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

xvfb-run "${XVFB_ARGS[@]}" bash -s "$windows_path" "$out" "$open" "$WIN_BUILD" <<'SHOT'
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
window=$(wait_for_window "MPEG4 - [")
if [ -n "$window" ] && [ -n "$3" ]; then
  sleep 1
  # The Open button, in the dialog's upper right.
  xdotool mousemove --window "$window" 457 117 click 1
  window=$(wait_for_window "Открыть файл")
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
