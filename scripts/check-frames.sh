#!/usr/bin/env bash
# Shows that a switch leaves the pictures as they were: each file of
# tests/data/real that holds frames is switched to every codec of its family,
# in turn, and ffmpeg's framemd5 of the decoded frames is compared with the
# original's. A check to run by hand, not a test: it needs ffmpeg.
#   scripts/check-frames.sh
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh ffmpeg
scripts/build.sh >/dev/null
cli=build/native/mpeg4switch-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

frames() { ffmpeg -v error -i "$1" -map 0:v -f framemd5 - 2>/dev/null | grep -v '^#'; }

same=0 differ=0 skipped=0 undecoded=0
for original in tests/data/real/*.avi; do
  name=$(basename "$original")
  file="$work/$name"
  cp "$original" "$file"
  before=$(frames "$file" || true)
  if [ -z "$before" ]; then
    echo "$name: no frames ffmpeg decodes; skipped"
    skipped=$((skipped + 1))
    continue
  fi
  family=$("$cli" --lang en --json "$file" | sed -n 's/.*"offers":\[\([^]]*\)\].*/\1/p' | tr -d '"')
  IFS=, read -r -a targets <<<"$family"
  for target in "${targets[@]}"; do
    "$cli" --lang en -q --to "$target" "$file"
    after=$(frames "$file" || true)
    if [ -z "$after" ]; then
      echo "$name: ffmpeg does not decode $target; not compared"
      undecoded=$((undecoded + 1))
    elif [ "$after" = "$before" ]; then
      same=$((same + 1))
    else
      echo "$name: frames differ after the switch to $target"
      differ=$((differ + 1))
    fi
  done
done
echo "check-frames: $same switches left every frame identical, $differ did not," \
  "$undecoded went to a codec ffmpeg does not decode; $skipped files without frames skipped"
[ "$differ" -eq 0 ]
