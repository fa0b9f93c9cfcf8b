#!/usr/bin/env bash
# What the command line says of libavcodec, against this machine's own
# FFmpeg decoding real files: for each codec, a small real file of its
# family (FFmpeg's msmpeg4v2, msmpeg4, mpeg4 and libx264 encoders), its codes
# then patched to the codec's, and whether libavcodec decodes it cleanly
# must be what --decoders says. No encoder writes an MPEG-4 V1 stream: for
# those codes, which decoder libavcodec would give the file (ffprobe) must
# be the family's own exactly when --decoders says it plays. Then --to
# playable over all of them leaves every file playable: the V1 codes over a
# V3 stream too, which the V3 decoder alone decodes, so that the program
# gives it V3 codes.
#   libavcodec_test.sh PROGRAM
set -uo pipefail
# shellcheck source=tests/scripts/checks.sh
. "$(dirname "${BASH_SOURCE[0]}")/../scripts/checks.sh"
cli=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

make() { ffmpeg -v error -f lavfi -i testsrc=size=64x48:rate=5 -frames:v 5 -pix_fmt yuv420p -c:v "$1" -f avi "$2"; }
make msmpeg4v2 v2.avi || exit 1
make msmpeg4 v3.avi || exit 1
make mpeg4 part2.avi || exit 1
make libx264 h264.avi || exit 1
# Four bytes at an offset: the codes stand at 112 and 188 in FFmpeg's files.
put() { printf '%s' "$2" | dd of="$1" bs=1 seek="$3" conv=notrunc status=none; }

# Whether libavcodec plays the file: for a V1 code, whether it would take
# it with the V1 decoder; else whether it decodes every frame without a word.
plays() {
  local file=$1 family=$2
  if [ "$family" = "MPEG-4 V1" ]; then
    [ "$(ffprobe -v error -select_streams v:0 -show_entries stream=codec_name -of csv=p=0 "$file" 2>/dev/null </dev/null)" = msmpeg4v1 ]
  else
    local said
    said=$(ffmpeg -v error -i "$file" -f null - 2>&1 </dev/null) && [ -z "$said" ]
  fi && echo yes || echo no
}

# Each codec as --decoders gives it: name, its two codes, family, whether it plays.
rows=$("$cli" --lang en --json --decoders | python3 -c '
import json, sys
for line in sys.stdin:
    r = json.loads(line)
    print("|".join([r["codec"], r["codes"][0], r["codes"][1], r["family"], "yes" if r["plays"] else "no"]))')
[ "$(wc -l <<<"$rows")" -ge 26 ] || { echo "FAILED: --decoders lists $(wc -l <<<"$rows") codecs"; exit 1; }
mkdir files
while IFS='|' read -r name handler compression family said; do
  case $family in
    "MPEG-4 V1" | "MPEG-4 V3") stream=v3.avi ;;
    "MPEG-4 V2") stream=v2.avi ;;
    "MPEG-4 Part 2") stream=part2.avi ;;
    H.264) stream=h264.avi ;;
  esac
  file="files/$compression-$handler.avi"
  cp "$stream" "$file"
  put "$file" "$handler" 112
  put "$file" "$compression" 188
  check "$name ($compression): --decoders against FFmpeg" "$said" "$(plays "$file" "$family")"
done <<<"$rows"

"$cli" -q -r --to playable files >/dev/null
while IFS='|' read -r name handler compression family said; do
  [ "$family" = "MPEG-4 V1" ] && family="MPEG-4 V3"
  check "$name: plays after --to playable" "$(plays "files/$compression-$handler.avi" "$family")" yes
done <<<"$rows"

checks_done
