#!/usr/bin/env bash
# The command line's table of how libavcodec takes each codec, against this
# machine's own FFmpeg: for each of the nine codecs a small real file of its
# family (FFmpeg's msmpeg4v2 and msmpeg4 encoders, its codes then patched to
# the codec's), and whether libavcodec decodes it cleanly must be what
# --decoders says. No encoder writes an MPEG-4 V1 stream: for those two
# codes, which decoder libavcodec would give the file (ffprobe) must be the
# family's own exactly when the table says it plays. Then --to playable over
# all nine leaves every file playable.
#   libavcodec_test.sh PROGRAM
set -uo pipefail
cli=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
passed=0 failed=0
check() {
  if [ "$2" == "$3" ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: $1: got '$2', want '$3'"
  fi
}

make() { ffmpeg -v error -f lavfi -i testsrc=size=64x48:rate=5 -frames:v 5 -c:v "$1" -vtag "$2" -f avi "$3"; }
make msmpeg4v2 MP42 v2.avi || exit 1
make msmpeg4 MP43 v3.avi || exit 1
# Four bytes at an offset: the codes stand at 112 and 188 in FFmpeg's files.
put() { printf '%s' "$2" | dd of="$1" bs=1 seek="$3" conv=notrunc status=none; }

# Whether libavcodec plays the file: for a V1 code, whether it would take
# it with the V1 decoder; else whether it decodes every frame without a word.
plays() {
  local file=$1 family=$2
  if [ "$family" = v1 ]; then
    [ "$(ffprobe -v error -select_streams v:0 -show_entries stream=codec_name -of csv=p=0 "$file" 2>/dev/null)" = msmpeg4v1 ]
  else
    local said
    said=$(ffmpeg -v error -i "$file" -f null - 2>&1) && [ -z "$said" ]
  fi && echo yes || echo no
}

# codec name | handler | compression | the stream it is made of | its family
rows=(
  "Microsoft MPEG4 V1|mpg4|MPG4|v3|v1" "DivX V1|div1|DIV1|v3|v1"
  "Microsoft MPEG4 V2|mp42|MP42|v2|v2" "DivX V2|div2|DIV2|v2|v2" "Angel Potion V2|ap42|AP42|v2|v2"
  "Microsoft MPEG4 V3|mp43|MP43|v3|v3" "DivX V3 Low|div3|DIV3|v3|v3" "DivX V3 Fast|div4|DIV3|v3|v3"
  "Angel Potion V1|ap41|AP41|v3|v3"
)
decoders=$("$cli" --json --decoders)
mkdir files
for row in "${rows[@]}"; do
  IFS='|' read -r name handler compression stream family <<<"$row"
  file=files/$handler.avi
  cp "$stream.avi" "$file"
  put "$file" "$handler" 112
  put "$file" "$compression" 188
  said=$(grep -F "\"codec\":\"$name\"" <<<"$decoders")
  table=no
  [[ $said == *'"plays":true'* ]] && table=yes
  check "$name ($compression): the table against FFmpeg" "$table" "$(plays "$file" "$family")"
done

"$cli" -q -r --to playable files >/dev/null
for row in "${rows[@]}"; do
  IFS='|' read -r name handler compression stream family <<<"$row"
  check "$name: plays after --to playable" "$(plays "files/$handler.avi" "$family")" yes
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
