#!/usr/bin/env bash
# Measures the engine and the command line; not a test, nothing here passes
# or fails on a figure.   scripts/bench.sh
#  1. probe and patch against file size (4 KiB, 100 MiB, 4 GiB sparse);
#  2. mpeg4switch-cli against the least a switch can cost (bench/switch_limit:
#     open, read 16 bytes, write 8, close), over a folder of 10,000 small AVI
#     files and on one file, as ratios, the codes trusted (--no-decode) and,
#     for files of MPEG-4 Part 2, as a run decides by default; a switch and
#     a show of 1,000 real MS-MPEG4 V3 files, each first frame decoded;
#  3. mpeg4switch-cli against re-tagging with ffmpeg -c copy -vtag on a
#     real AVI of over 100 MiB that ffmpeg makes first;
#  4. over a file system with 2 ms of latency in every operation
#     (bench/slowfs, FUSE), 2,000 small AVI files: -j 1, the default and
#     -j 32 against switch_limit, the default and -j 32 with --log too, and
#     the round trips a file costs, counted by slowfs. Skipped where there
#     is no /dev/fuse.
# The --log file of each run lies on the local disk, as a user's would.
# Results go to the terminal and to build/bench/results.txt, and at the end
# a table of them, as docs/PERFORMANCE.md has it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh ffmpeg hyperfine libfuse3-dev fuse3 pkg-config linux-perf

. scripts/trees.sh
build_tree bench build/bench >/dev/null
cli=build/bench/mpeg4switch-cli
work=$(mktemp -d)
slow_mount=
cleanup() {
  if [ -n "$slow_mount" ]; then fusermount3 -u "$slow_mount" 2>/dev/null || umount -l "$slow_mount" || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
results=build/bench/results.txt
: >"$results"
say() { echo "$*" | tee -a "$results"; }
table=()
row() { table+=("| $1 | $2 |"); }
# A bc expression's value with DIGITS decimals:   num DIGITS EXPRESSION
num() { printf "%.$1f" "$(echo "$2" | bc -l)"; }
ms() { num 1 "$1 * 1000"; }
ratio() { num 2 "$1 / $2"; }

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
TMPDIR="$work" build/bench/header_bench --benchmark_min_time=0.5 --benchmark_format=csv 2>/dev/null \
  >"$work/header.csv"
column -s, -t <"$work/header.csv" | tee -a "$results"
# name,iterations,real_time,cpu_time,time_unit,...: the three sizes of each.
sizes() { awk -F, -v op="$1" 'index($1, op) {printf "%s%.1f", sep, $4 / 1000; sep=" / "}' "$work/header.csv"; }
row "the dialog's probe, 4 KiB / 100 MiB / 4 GiB (sparse) file" "$(sizes '"Probe/') µs (CPU time)"
row "the dialog's patch, 4 KiB / 100 MiB / 4 GiB (sparse) file" "$(sizes '"Patch/') µs (CPU time)"

say
say "== mpeg4switch-cli against the least a switch can cost (bench/switch_limit)"
limit=build/bench/switch_limit
mkdir "$work/many"
build/bench/make_avi_files "$work/many" 10000
# Median seconds of each command over RUNS runs, each run after PREPARE
# (not timed); the commands in one hyperfine run, so they meet the same
# machine. The median, not the mean: on a shared virtual machine a
# neighbour now and then slows a few runs by half.
paired() {
  local runs=$1 prepare=$2
  shift 2
  hyperfine -N -w 3 -r "$runs" --prepare "$prepare" --export-csv "$work/paired.csv" "$@" >/dev/null 2>&1
  # command,mean,stddev,median,...
  awk -F, 'NR > 1 {print $4}' "$work/paired.csv"
}
# The same for two commands taken in turn, a run of one then a run of the
# other, so that a change in the machine's load meets both alike: the
# median seconds of each, and the median of their ratios run by run.
#   in_turn RUNS PREPARE COMMAND_A COMMAND_B
in_turn() {
  local runs=$1 prepare=$2 a=$3 b=$4 ta=() tb=() t0 t1 i
  for i in $(seq 1 "$runs"); do
    for which in a b; do
      sh -c "$prepare"
      t0=$(now)
      if [ $which = a ]; then sh -c "$a" >/dev/null 2>&1; else sh -c "$b" >/dev/null 2>&1; fi
      t1=$(now)
      if [ $which = a ]; then ta+=("$(echo "$t1 - $t0" | bc -l)"); else tb+=("$(echo "$t1 - $t0" | bc -l)"); fi
    done
  done
  median() { printf '%s\n' "$@" | sort -g | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
  local ratios=()
  for i in "${!ta[@]}"; do ratios+=("$(echo "${tb[$i]} / ${ta[$i]}" | bc -l)"); done
  echo "$(median "${ta[@]}") $(median "${tb[@]}") $(median "${ratios[@]}")"
}
# Every run switches every file from DivX V3 Low to Microsoft MPEG4 V3; the
# preparation switches them back. The machinery of a switch, against
# switch_limit: the codes trusted (--no-decode), where by default an old
# MS-MPEG4 stream's first frame is decoded to tell its family (timed below,
# on real frames, and here for files of MPEG-4 Part 2, whose bytes tell it).
batch="$cli --no-decode"
read -r ours theirs j16 < <(paired 30 "$limit div3 DIV3 $work/many" \
  "$batch -r --to mp43 $work/many" "$limit mp43 MP43 $work/many" \
  "$batch -j 16 -r --to mp43 $work/many" | paste -sd' ')
say "10,000 files: mpeg4switch-cli $(ms "$ours") ms, switch_limit $(ms "$theirs") ms;" \
  "ratio $(ratio "$ours" "$theirs") (target: at most 1.2)"
say "that is $(echo "10000 / $ours" | bc -l | cut -d. -f1) files per second"
row "\`mpeg4switch-cli --no-decode -r --to\` over 10,000 small AVI files, against \`switch_limit\`" \
  "$(ms "$ours") ms against $(ms "$theirs") ms: ratio $(ratio "$ours" "$theirs")"
# The same with both pinned to one processor and taken in turn: a spare
# core would hide work the run does beside its files (a thread of its own
# costs every later call of the C library its locks).
one_cpu="taskset -c 0"
read -r limit1 cli1 batch_ratio1 < <(in_turn 30 "$limit div3 DIV3 $work/many" \
  "$one_cpu $limit mp43 MP43 $work/many" "$one_cpu $batch -r --to mp43 $work/many")
say "both on one processor: mpeg4switch-cli $(ms "$cli1") ms, switch_limit $(ms "$limit1") ms;" \
  "ratio $(num 2 "$batch_ratio1") (median of 30 runs taken in turn; target: at most 1.2)"
row "the same, both pinned to one processor (\`taskset -c 0\`), taken in turn" \
  "$(ms "$cli1") ms against $(ms "$limit1") ms: ratio $(num 2 "$batch_ratio1")"
say "with -j 16 (workers from the start): $(ms "$j16") ms, ratio $(ratio "$j16" "$theirs")"
row "the same with \`-j 16\`, workers from the start" "$(ms "$j16") ms: ratio $(ratio "$j16" "$theirs")"
# --log: each file's line on storage before its write; the flushes go on
# beside the work, each taking every line that came meanwhile.
back_many="$limit div3 DIV3 $work/many && rm -f $work/many.log"
read -r plain logged log_ratio < <(in_turn 30 "$back_many" "$batch -r --to mp43 $work/many" \
  "$batch --log $work/many.log -r --to mp43 $work/many")
# The flushes one run makes, counted by the kernel's tracepoint, which
# slows nothing (strace would, and so change the count); where perf cannot
# count it, "?".
$limit div3 DIV3 "$work/many" && rm -f "$work/many.log"
flushes=$(perf stat -x, -e syscalls:sys_enter_fdatasync $batch --log "$work/many.log" -qr --to mp43 "$work/many" \
  2>&1 >/dev/null | awk -F, '/sys_enter_fdatasync/ {print $1}')
case $flushes in '' | *[!0-9]*) flushes='?' ;; esac
say "with --log: $(ms "$logged") ms against $(ms "$plain") ms without: $(num 2 "$log_ratio") times as long" \
  "(median of 30 runs taken in turn; target: at most 1.3); $flushes flushes to storage for 10,000 files"
row "the same with \`--log\` (each file's line on storage before its write, flushed beside the work)" \
  "$(ms "$logged") ms against $(ms "$plain") ms without: $(num 2 "$log_ratio") times as long; $flushes flushes for 10,000 files"
# The same with both pinned to one processor: a spare core would hide the
# log's own work, its flushes and the making of its lines.
read -r plain1 logged1 log_ratio1 < <(in_turn 30 "$back_many" "$one_cpu $batch -r --to mp43 $work/many" \
  "$one_cpu $batch --log $work/many.log -r --to mp43 $work/many")
say "with --log, both on one processor: $(ms "$logged1") ms against $(ms "$plain1") ms without:" \
  "$(num 2 "$log_ratio1") times as long (target: at most 1.3)"
row "the same with \`--log\`, both pinned to one processor (\`taskset -c 0\`)" \
  "$(ms "$logged1") ms against $(ms "$plain1") ms without: $(num 2 "$log_ratio1") times as long"
# Files of MPEG-4 Part 2, whose bytes tell their family, as many: a switch
# within the family decodes nothing, so it costs what the codes trusted do.
mkdir "$work/part2"
build/bench/make_avi_files "$work/part2" 10000 part2
read -r limit2 part2 part2_ratio < <(in_turn 30 "$limit xvid XVID $work/part2" \
  "$one_cpu $limit divx DX50 $work/part2" "$one_cpu $cli -r --to dx50 $work/part2")
say "10,000 files of MPEG-4 Part 2, on one processor: mpeg4switch-cli $(ms "$part2") ms, switch_limit" \
  "$(ms "$limit2") ms; ratio $(num 2 "$part2_ratio") (median of 30 runs taken in turn; target: at most 1.2)"
row "\`mpeg4switch-cli -r --to dx50\` over 10,000 small AVI files of MPEG-4 Part 2, decoding by default, both pinned to one processor, against \`switch_limit\`" \
  "$(ms "$part2") ms against $(ms "$limit2") ms: ratio $(num 2 "$part2_ratio")"
one="$work/many/clip0.avi"
read -r ours theirs < <(paired 500 "$limit div3 DIV3 $one" \
  "$batch --to mp43 $one" "$limit mp43 MP43 $one" | paste -sd' ')
ours_ms=$(num 2 "$ours * 1000") theirs_ms=$(num 2 "$theirs * 1000")
say "one file: mpeg4switch-cli $ours_ms ms, switch_limit $theirs_ms ms;" \
  "ratio $(ratio "$ours" "$theirs") (target: at most 1.2)"
row "\`mpeg4switch-cli --no-decode --to\` on one file (whole command), against \`switch_limit\`" \
  "$ours_ms ms against $theirs_ms ms: ratio $(ratio "$ours" "$theirs")"

say
say "== a show that decodes each stream's first frame"
# 1,000 files of an old family, whose bytes cannot tell it: a show asks
# libavcodec to decode each first frame (640x480, at its smallest size).
mkdir "$work/shown"
ffmpeg -v error -f lavfi -i "testsrc=size=640x480:rate=25" -frames:v 2 -c:v msmpeg4 -q:v 3 "$work/shown/one.avi"
for i in $(seq 1 999); do cp "$work/shown/one.avi" "$work/shown/copy-$i.avi"; done
read -r undecoded decoded decode_ratio < <(in_turn 15 true "$cli --no-decode -r $work/shown" "$cli -r $work/shown")
say "1,000 files shown: $(ms "$decoded") ms decoding their first frames, $(ms "$undecoded") ms with --no-decode:" \
  "$(num 2 "$decode_ratio") times as long (target: at most 4)"
row "\`mpeg4switch-cli -r\` showing 1,000 files of 640x480 MS-MPEG4 V3, each first frame decoded, against \`--no-decode\`" \
  "$(ms "$decoded") ms against $(ms "$undecoded") ms: $(num 2 "$decode_ratio") times as long"
# A switch to an old family's codec of those same files decodes them as the
# show does (which old family each is decides it); --no-decode trusts the
# codes. Every run switches them from DIV3 to MP43; the preparation, which
# trusts the codes, back.
back_shown="$limit DIV3 DIV3 $work/shown"
read -r trusted checked switch_ratio < <(in_turn 15 "$back_shown" "$cli --no-decode -r --to mp43 $work/shown" \
  "$cli -r --to mp43 $work/shown")
say "1,000 such files switched to MP43: $(ms "$checked") ms decoding their first frames, $(ms "$trusted") ms" \
  "with --no-decode: $(num 2 "$switch_ratio") times as long (target: at most 4)"
row "\`mpeg4switch-cli -r --to mp43\` over those 1,000 files, each first frame decoded, against \`--no-decode\`" \
  "$(ms "$checked") ms against $(ms "$trusted") ms: $(num 2 "$switch_ratio") times as long"
read -r probe show show_ratio < <(in_turn 15 true "ffprobe -v error -show_streams $work/shown/one.avi" \
  "$cli $work/shown/one.avi")
say "one such file shown: $(ms "$show") ms; ffprobe -v error -show_streams: $(ms "$probe") ms;" \
  "ratio $(num 2 "$show_ratio") (target: under 1)"
row "one such file shown (whole command), against \`ffprobe -v error -show_streams\`" \
  "$(ms "$show") ms against $(ms "$probe") ms: ratio $(num 2 "$show_ratio")"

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
slower=$(echo "$theirs / $per_switch" | bc -l | cut -d. -f1)
say "mpeg4switch-cli: $(num 4 "$per_switch") s per switch (in place; median of 9 runs of 2)"
say "ffmpeg -c copy -vtag: $(num 4 "$theirs") s per re-tag (writes a new file; median of 5)"
say "ratio: ffmpeg takes $slower times as long"
row "one switch of a real $((size / 1048576)) MiB AVI (whole command)" \
  "\`mpeg4switch-cli\`: $(ms "$per_switch") ms; \`ffmpeg -c copy -vtag\`: $(ms "$theirs") ms, $slower times as long"

say
say "== over a file system with 2 ms of latency in every operation (bench/slowfs)"
if [ ! -c /dev/fuse ] || [ ! -x build/bench/slowfs ] || ! command -v fusermount3 >/dev/null; then
  say "skipped: no /dev/fuse here (or no libfuse3)"
else
  # The files live on the local disk; the commands see them through the
  # mount, where each operation waits 2 ms. The preparation switches them
  # back on the local disk, which costs nothing measurable; FUSE drops its
  # cached pages of a file at each open, so every run reads what is there.
  mkdir "$work/slow-files" "$work/slow"
  build/bench/make_avi_files "$work/slow-files" 2000
  SLOWFS_COUNT_FILE=$work/slowfs.count build/bench/slowfs 2000 "$work/slow-files" "$work/slow" \
    2>"$work/slowfs.log" &
  slowfs_pid=$!
  slow_mount=$work/slow
  for _ in $(seq 1 100); do mountpoint -q "$slow_mount" && break; sleep 0.1; done
  mountpoint -q "$slow_mount" || { cat "$work/slowfs.log" >&2; exit 1; }
  back="$limit div3 DIV3 $work/slow-files"
  # -j 1 and switch_limit take about half a minute a run: three runs each.
  read -r one limit_slow < <(paired 3 "$back" "$batch -j 1 -r --to mp43 $slow_mount" \
    "$limit mp43 MP43 $slow_mount" | paste -sd' ')
  read -r default j32 < <(paired 10 "$back" "$batch -r --to mp43 $slow_mount" \
    "$batch -j 32 -r --to mp43 $slow_mount" | paste -sd' ')
  back_log="sh -c '$back && rm -f $work/slow.log'"
  read -r default_log j32_log < <(paired 10 "$back_log" "$batch --log $work/slow.log -r --to mp43 $slow_mount" \
    "$batch --log $work/slow.log -j 32 -r --to mp43 $slow_mount" | paste -sd' ')
  # The round trips of one run, as slowfs counts the operations it serves.
  served() {
    kill -USR1 "$slowfs_pid"
    sleep 0.2
    tr -d ' \n' <"$work/slowfs.count"
  }
  $back
  before=$(served)
  $batch -j 32 -r --to mp43 "$slow_mount" >/dev/null
  trips=$(echo "($(served) - $before) / 2000" | bc -l)
  # That many round trips a file, 32 at a time.
  floor=$(echo "2000 * $trips * 0.002 / 32" | bc -l)
  say "-j 1: $(num 2 "$one") s; switch_limit: $(num 2 "$limit_slow") s"
  say "default: $(num 2 "$default") s, $(ratio "$one" "$default")x faster than -j 1," \
    "$(ratio "$limit_slow" "$default")x faster than switch_limit (target: at least 10x)"
  say "round trips a file (-j 32, counted by slowfs): $(num 2 "$trips")"
  say "-j 32: $(num 2 "$j32") s, $(ratio "$j32" "$floor") times 2,000 x $(num 2 "$trips") x 2 ms / 32" \
    "= $(num 3 "$floor") s (target: at most 1.2)"
  say "with --log: the default $(num 2 "$default_log") s ($(ratio "$default_log" "$default") times as long)," \
    "-j 32 $(num 2 "$j32_log") s ($(ratio "$j32_log" "$j32") times as long) (target: at most 1.1)"
  row "over 2,000 small AVI files on a file system with 2 ms a call (\`bench/slowfs\`): \`-j 1\` / \`switch_limit\`" \
    "$(num 2 "$one") s / $(num 2 "$limit_slow") s"
  row "the same, the default (16 workers tried after 3 slow files, and kept)" \
    "$(num 2 "$default") s: $(ratio "$one" "$default")x faster than \`-j 1\`, $(ratio "$limit_slow" "$default")x faster than \`switch_limit\`"
  row "the same, \`-j 32\`" \
    "$(num 2 "$j32") s: $(ratio "$j32" "$floor") times the floor of 2,000 × $(num 2 "$trips") round trips × 2 ms / 32 = $(num 3 "$floor") s"
  row "the same with \`--log\`: the default / \`-j 32\`" \
    "$(num 2 "$default_log") s / $(num 2 "$j32_log") s: $(ratio "$default_log" "$default") / $(ratio "$j32_log" "$j32") times as long as without"
fi

say
say "== the table"
say "| What | Result |"
say "|---|---|"
for r in "${table[@]}"; do say "$r"; done
