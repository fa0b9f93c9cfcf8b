#!/usr/bin/env bash
# Draws the program's icon at 16, 32 and 48 pixels with ImageMagick and
# writes ui/resources/mpeg4switch.ico:   scripts/draw-icon.sh
# The icon is kept in the repository; run this only to change it.
set -euo pipefail
cd "$(dirname "$0")/.."

# Each size is drawn from the same 48-pixel plan, scaled, rather than
# shrunk from the large one, so the small ones stay sharp.
draw() {
  local n=$1 out=$2
  local s; s=$(echo "$n / 48" | bc -l)
  p() { printf '%.1f' "$(echo "$1 * $s" | bc -l)"; }
  local args=(-size "${n}x${n}" xc:none)
  # Blue tile.
  args+=(-fill '#1d4f91' -stroke none -draw "roundrectangle $(p 1),$(p 1) $(p 46),$(p 46) $(p 8),$(p 8)")
  # A strip of film: a light frame between two rows of sprocket holes.
  args+=(-fill '#f2f2f2' -draw "rectangle $(p 6),$(p 9) $(p 25),$(p 38)")
  args+=(-fill '#1d4f91')
  for y in 11 17 23 29 34; do
    args+=(-draw "rectangle $(p 8),$(p $y) $(p 10),$(p $((y + 2)))" -draw "rectangle $(p 21),$(p $y) $(p 23),$(p $((y + 2)))")
  done
  args+=(-fill '#7fb2e5' -draw "rectangle $(p 12),$(p 12) $(p 19),$(p 35)")
  # Two arrows, one each way: the switch, and the way back.
  args+=(-fill '#ffa51e' -draw "polygon $(p 28),$(p 14) $(p 35),$(p 14) $(p 35),$(p 9) $(p 42),$(p 16.5) $(p 35),$(p 24) $(p 35),$(p 19) $(p 28),$(p 19)")
  args+=(-draw "polygon $(p 42),$(p 29) $(p 35),$(p 29) $(p 35),$(p 24) $(p 28),$(p 31.5) $(p 35),$(p 39) $(p 35),$(p 34) $(p 42),$(p 34)")
  convert "${args[@]}" "$out"
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
draw 48 "$work/48.png"; draw 32 "$work/32.png"; draw 16 "$work/16.png"
convert "$work/16.png" "$work/32.png" "$work/48.png" ui/resources/mpeg4switch.ico
