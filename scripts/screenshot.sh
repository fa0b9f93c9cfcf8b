#!/usr/bin/env bash
# Shows the program's window for FILE.avi on a virtual screen and saves it
# as a PNG:   scripts/screenshot.sh FILE.avi OUT.png
# Expects a built program (scripts/build.sh). With no window manager the
# caption bar is not drawn; the client area is.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: scripts/screenshot.sh FILE.avi OUT.png" >&2; exit 2; }
file=$(realpath -m -- "$1")
out=$(realpath -m -- "$2")

cd "$(dirname "$0")/.."
[ -f build/win/mpeg4switch.exe ] || { echo "screenshot.sh: build first: scripts/build.sh" >&2; exit 1; }
. scripts/wine-env.sh
wine_prepare "$PWD/build/win/wineprefix-shot"

xvfb-run "${XVFB_ARGS[@]}" bash -s "$file" "$out" <<'SHOT'
set -u
wine build/win/mpeg4switch.exe "$(winepath -w "$1")" &
window=
for _ in $(seq 1 100); do
  window=$(xwininfo -root -children 2>/dev/null | awk '/"[^"]*MPEG4[^"]*"/ {print $1; exit}')
  [ -n "$window" ] && break
  sleep 0.2
done
status=1
if [ -n "$window" ]; then
  sleep 1  # let it paint
  import -window "$window" "$2" && status=0
else
  echo "screenshot.sh: the window did not appear" >&2
fi
wineserver -k 2>/dev/null
exit $status
SHOT
echo "saved $out"
