#!/usr/bin/env bash
# Measures the engine and the command line; not a test, nothing here passes
# or fails on a figure.   scripts/bench.sh
#  1. probe and patch against file size (4 KiB, 100 MiB, 4 GiB sparse);
#  2. mpeg4switch-cli against the least a switch can cost (bench/switch_limit:
#     open, read 16 bytes, write 8, close), over a folder of 10,000 small AVI
#     files and on one file, as ratios;
#  3. mpeg4switch-cli against re-tagging with ffmpeg -c copy -vtag on a
#     real AVI of over 100 MiB that ffmpeg makes first.
# Results go to the terminal and to build/bench/results.txt.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh ffmpeg hyperfine

cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DMPEG4SWITCH_BENCH=ON -DMPEG4SWITCH_TESTS=OFF >/dev/null
cmake --build build/bench -j "$(nproc)" >/dev/null
cli=build/bench/mpeg4switch-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
results=build/bench/results.txt
: >"$results"
say() { echo "$*" | tee -a "$results"; }

now() { date +%s.%N; }
# Runs a command RUNS times; prints the median wall time in seconds.
median_time() {
  local runs=$1
  shift
  local times=()
  for _ in $(seq 1 "$runs"); do
    local t0 t1
    t0=$(now)
    "$@" >/dev/null 2>&1
    t1=$(now)
    times+=("$(echo "$t1 - $t0" | bc -l)")
  done
  printf '%s\n' "${times[@]}" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'
}

say "== probe and patch against file size"
TMPDIR="$work" build/bench/header_bench --benchmark_min_time=0.5 | tee -a "$results"

say
say "== mpeg4switch-cli against the least a switch can cost (bench/switch_limit)"
limit=build/bench/switch_limit
mkdir "$work/many"
build/bench/make_avi_files "$work/many" 10000
# Mean seconds of each command over RUNS runs, each run after PREPARE (not
# timed); both commands in one hyperfine run, so they meet the same machine.
paired() {
  local runs=$1 prepare=$2
  shift 2
  hyperfine -N -w 3 -r "$runs" --prepare "$prepare" --export-csv "$work/paired.csv" "$@" >/dev/null 2>&1
  awk -F, 'NR > 1 {print $2}' "$work/paired.csv"
}
# Every run switches every file from DivX V3 Low to Microsoft MPEG4 V3; the
# preparation switches them back.
read -r ours theirs < <(paired 20 "$limit div3 DIV3 $work/many" \
  "$cli -r --to mp43 $work/many" "$limit mp43 MP43 $work/many" | paste -sd' ')
say "10,000 files: mpeg4switch-cli $(printf '%.1f' "$(echo "$ours * 1000" | bc -l)") ms," \
  "switch_limit $(printf '%.1f' "$(echo "$theirs * 1000" | bc -l)") ms;" \
  "ratio $(printf '%.2f' "$(echo "$ours / $theirs" | bc -l)") (target: at most 1.2)"
say "that is $(echo "10000 / $ours" | bc -l | cut -d. -f1) files per second"
one="$work/many/clip0.avi"
read -r ours theirs < <(paired 500 "$limit div3 DIV3 $one" \
  "$cli --to mp43 $one" "$limit mp43 MP43 $one" | paste -sd' ')
say "one file: mpeg4switch-cli $(printf '%.2f' "$(echo "$ours * 1000" | bc -l)") ms," \
  "switch_limit $(printf '%.2f' "$(echo "$theirs * 1000" | bc -l)") ms;" \
  "ratio $(printf '%.2f' "$(echo "$ours / $theirs" | bc -l)") (target: at most 1.2)"

say
say "== mpeg4switch-cli against ffmpeg -c copy -vtag on one real AVI"
# Noise keeps the encoder from squeezing the picture, so 25 s make >100 MiB.
ffmpeg -v error -f lavfi -i "testsrc=size=720x576:rate=25,noise=alls=80:allf=t+u" -t 25 \
  -c:v msmpeg4 -q:v 2 -vtag div3 "$work/real.avi"
size=$(stat -c %s "$work/real.avi")
say "file: $((size / 1048576)) MiB, $("$cli" "$work/real.avi" | sed 's/^[^:]*: //')"
switch_real() { "$cli" --to mp43 "$work/real.avi" && "$cli" --to div3 "$work/real.avi"; }
ours=$(median_time 9 switch_real)
theirs=$(median_time 5 ffmpeg -v error -y -i "$work/real.avi" -c copy -vtag MP43 "$work/retagged.avi")
per_switch=$(echo "$ours / 2" | bc -l)
say "mpeg4switch-cli: $(printf '%.4f' "$per_switch") s per switch (in place; median of 9 runs of 2)"
say "ffmpeg -c copy -vtag: $(printf '%.4f' "$theirs") s per re-tag (writes a new file; median of 5)"
say "ratio: ffmpeg takes $(echo "$theirs / $per_switch" | bc -l | cut -d. -f1) times as long"
