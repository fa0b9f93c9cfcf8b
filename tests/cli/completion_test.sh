#!/usr/bin/env bash
# The bash completion of mpeg4switch-cli, called as bash calls it: with
# COMP_WORDS and COMP_CWORD set, in a shell with the completion file sourced
# and the program of this build first on PATH.
#   completion_test.sh PROGRAM COMPLETION-FILE
set -uo pipefail
program=$1
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
mkdir "$folder/bin" "$folder/Videos" "$folder/work"
ln -s "$(realpath "$program")" "$folder/bin/mpeg4switch-cli"
PATH=$folder/bin:$PATH
# shellcheck source=/dev/null
. "$2"

# shellcheck source=tests/scripts/checks.sh
. "$(dirname "${BASH_SOURCE[0]}")/../scripts/checks.sh"
# complete WORD... : the candidates for the last word, one a line, sorted.
# As bash calls the function: the words as typed, and the last one as
# readline takes it, without an opening quote.
complete_words() {
  COMP_WORDS=(mpeg4switch-cli "$@")
  COMP_CWORD=$#
  COMPREPLY=()
  local last=${COMP_WORDS[COMP_CWORD]}
  last=${last#[\"\']}
  [ "$last" = "=" ] && last=
  _mpeg4switch_cli mpeg4switch-cli "$last" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | sort
}
lines() { printf '%s\n' "$@" | sort; }

divx=('DivX\ V1' 'DivX\ V2' 'DivX\ V3\ Low' 'DivX\ V3\ Fast' 'DivX\ 4' 'DivX\ 5')
check "--to d: names and codes, in any case" "$(complete_words --to d)" \
  "$(lines div1 div2 div3 div4 div5 div6 divx dx50 dvx3 "${divx[@]}")"
check "--to D: codes in capitals as typed" "$(complete_words --to D)" \
  "$(lines DIV1 DIV2 DIV3 DIV4 DIV5 DIV6 DIVX DX50 DVX3 "${divx[@]}")"
check "--to divx v3" "$(complete_words --to 'divx v3')" "$(lines 'DivX\ V3\ Low' 'DivX\ V3\ Fast')"
check "--to Mi" "$(complete_words --to Mi)" \
  "$(lines 'Microsoft\ MPEG4\ V1' 'Microsoft\ MPEG4\ V2' 'Microsoft\ MPEG4\ V3')"
check "--to ap" "$(complete_words --to ap)" "$(lines ap41 ap42)"
check "--to \"Micro: the names within the quotes" "$(complete_words --to '"Micro')" \
  "$(lines 'Microsoft MPEG4 V1' 'Microsoft MPEG4 V2' 'Microsoft MPEG4 V3')"
check "--to 'divx v3" "$(complete_words --to "'divx v3")" "$(lines 'DivX V3 Low' 'DivX V3 Fast')"
check "--to=d" "$(complete_words --to = d)" "$(complete_words --to d)"
check "--to=" "$(complete_words --to =)" "$(complete_words --to '')"
check "--to x: the new families" "$(complete_words --to x)" "$(lines xvid x264)"
check "--to DX: DivX 5 by its format code" "$(complete_words --to DX)" "DX50"
check "--to h" "$(complete_words --to h)" "$(lines 'H.264' h264)"
# 14 codecs by name and code, 12 known by their code alone, and playable.
check "--to: every codec by name and code, and playable" "$(complete_words --to '' | wc -l)" "41"
check "--to p" "$(complete_words --to p)" "playable"
check "--lang" "$(complete_words --lang '')" "$(lines en ru)"
check "--lang r" "$(complete_words --lang r)" "ru"
check "-j: a number, nothing offered" "$(complete_words -j '')" ""
check "--u" "$(complete_words --u)" "--undo"
check "--to and --strict among the options" "$(complete_words -- '--' | grep -cxE -- '--to|--strict|--log|--undo|--json')" "5"

cd "$folder/work" || exit 1
touch film.avi CLIP.AVI notes.txt run.log
mkdir Old
check "files: AVI files and folders" "$(complete_words '')" "$(lines CLIP.AVI Old film.avi)"
check "--log: any file" "$(complete_words --log '')" "$(lines CLIP.AVI Old film.avi notes.txt run.log)"
check "--undo r" "$(complete_words --undo r)" "run.log"

checks_done
