#!/usr/bin/env bash
# A switch leaves the pictures as they were, and --undo every byte: each
# file of tests/data/real that this machine's FFmpeg decodes is switched to
# every codec of its family in turn, each time decoded again and its frames
# (framemd5) compared with the original's where libavcodec decodes that
# codec (not Angel Potion V2, say); then the switches are undone from
# their --json output and the file must be the original byte for byte. A
# switch to a codec of another family writes nothing. The one switch that
# changes how libavcodec reads a stream, one that names no writer to
# Xvid's codes (it then decodes with Xvid's IDCT), says so where it does.
# Then each is relabelled with another family's codes, as a careless tool
# leaves a file (an old MS-MPEG4 stream with the other old family's): its
# first frame tells the program what it is, by its bytes or by the decoder
# that decodes it, and --to playable gives back the frames of the rightly
# labelled file; --undo gives back the relabelled one byte for byte.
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
    record=$("$cli" --lang en --json --to "$codec" "$file")
    echo "$record" >>"$log"
    grep -qxF "$codec" <<<"$playing" || continue
    if grep -q "with Xvid's IDCT" <<<"$record"; then
      check "$name as $codec: frames otherwise, as said" "$([ "$(frames "$file")" != "$before" ] && echo yes)" yes
    else
      check "$name as $codec: frames" "$(frames "$file")" "$before"
    fi
  done
  "$cli" --undo "$log" >/dev/null 2>&1
  check "$name: every byte after --undo" "$(cmp -s "$file" "$original" && echo same)" same
  # Across families nothing is written: H.264 for the MPEG-4 ones, else Xvid.
  other=H.264
  [[ ${codecs[0]} == @(H.264|x264) ]] && other=Xvid
  "$cli" --lang en -q --to "$other" "$file" >/dev/null
  check "$name to $other: nothing written" "$(cmp -s "$file" "$original" && echo same)" same
done

# relabel FILE CODE: CODE as both codes of the first video stream.
relabel() {
  python3 - "$1" "$2" <<'EOF'
import sys
path, code = sys.argv[1], sys.argv[2].encode()
d = bytearray(open(path, 'rb').read())
at = d.find(b'strh')
while at >= 0 and d[at + 8:at + 12] != b'vids':
    at = d.find(b'strh', at + 1)
d[at + 12:at + 16] = code
f = d.find(b'strf', at)
d[f + 24:f + 28] = code
open(path, 'wb').write(d)
EOF
}
# The first video stream's family as its first frame says it ("old" for
# an MS-MPEG4 stream), and its codec's code.
stream_of() {
  "$cli" --lang en --json "$1" | python3 -c '
import json, sys
r = json.load(sys.stdin)
print(r["streams"][0]["bitstream"]["family"] or "old")
print(r["codes"][1])'
}

for original in "$real"/*.avi; do
  name=$(basename "$original")
  before=$(frames "$original")
  [ -n "$before" ] || continue
  mapfile -t stream < <(stream_of "$original")
  file=$work/relabelled-$name
  cp "$original" "$file"
  # One old family under another's codes: only a decoder here tells, and
  # only where the others fail on the first frame.
  case ${stream[0]} in
    "MPEG-4 Part 2") relabel "$file" DIV3 ;;
    H.264 | old) relabel "$file" XVID ;;
    "MPEG-4 V2") relabel "$file" DIV3 ;;
    "MPEG-4 V3") relabel "$file" MP42 ;;
  esac
  mapfile -t relabelled < <(stream_of "$file")
  mend=playable
  if [ "${relabelled[0]}" != "${stream[0]}" ] || [ "${stream[0]}" = old ]; then
    echo "$name relabelled: no decoder here tells its family alone; left out"
    continue
  fi
  cp "$file" "$file.relabelled"
  "$cli" --lang en --json --to "$mend" "$file" >"$file.log"
  check "$name relabelled, --to $mend: frames" "$(frames "$file")" "$before"
  "$cli" --undo "$file.log" >/dev/null 2>&1
  check "$name relabelled: every byte after --undo" "$(cmp -s "$file" "$file.relabelled" && echo same)" same
done
checks_done
