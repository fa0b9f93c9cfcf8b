#!/usr/bin/env bash
# A switch leaves the pictures as they were, and --undo every byte: each
# file of tests/data/real that this machine's FFmpeg decodes is switched to
# every codec of its family in turn, each time decoded again and its frames
# (framemd5) compared with the original's where libavcodec decodes that
# codec (not Angel Potion V2, say); then the switches are undone from
# their --json output and the file must be the original byte for byte. A
# switch to a codec of another family writes nothing.
#   real_frames_test.sh PROGRAM REAL_FOLDER
set -uo pipefail
cli=$(realpath "$1")
real=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=tests/scripts/checks.sh
. "$(dirname "${BASH_SOURCE[0]}")/../scripts/checks.sh"
frames() { ffmpeg -v error -i "$1" -map 0:v -f framemd5 - 2>/dev/null | grep -v '^#'; }
# The codec of the first video stream, and the codecs of its family, one a line.
family() {
  "$cli" --lang en --json "$1" | python3 -c '
import json, sys
r = json.load(sys.stdin)
print(r["codec"])
print("\n".join(r["offers"]))'
}

# The codecs libavcodec decodes, one a line.
playing=$("$cli" --lang en --json --decoders | python3 -c '
import json, sys
for line in sys.stdin:
    r = json.loads(line)
    if r["plays"]: print(r["codec"])')

for original in "$real"/*.avi; do
  name=$(basename "$original")
  file=$work/$name
  cp "$original" "$file"
  before=$(frames "$file")
  [ -n "$before" ] || continue
  mapfile -t codecs < <(family "$file")
  log=$work/$name.log
  : >"$log"
  for codec in "${codecs[@]:1}" "${codecs[0]}"; do
    "$cli" --lang en --json --to "$codec" "$file" >>"$log"
    grep -qxF "$codec" <<<"$playing" || continue
    check "$name as $codec: frames" "$(frames "$file")" "$before"
  done
  "$cli" --undo "$log" >/dev/null 2>&1
  check "$name: every byte after --undo" "$(cmp -s "$file" "$original" && echo same)" same
  # Across families nothing is written: H.264 for the MPEG-4 ones, else Xvid.
  other=H.264
  [[ ${codecs[0]} == @(H.264|x264) ]] && other=Xvid
  "$cli" --lang en -q --to "$other" "$file" >/dev/null
  check "$name to $other: nothing written" "$(cmp -s "$file" "$original" && echo same)" same
done
checks_done
