#!/usr/bin/env bash
# What runs on threads, under ThreadSanitizer: the suites of the pipeline,
# the walk, the pool, the stops, the command line, the records and the undo
# (in-process, and the programs they start, which inherit the options), and
# runs of the program with eight workers, among them runs whose outputs
# both fail, where the records' failure is noted by every worker at once.
# Every report, of any process, fails the test.
#   threads_test.sh CLI_TESTS PROGRAM
set -uo pipefail
cli_tests=$1
program=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
reports=$work/reports
mkdir "$reports"
export TSAN_OPTIONS="log_path=$reports/tsan second_deadlock_stack=1 halt_on_error=0"

# shellcheck source=tests/scripts/checks.sh
. "$(dirname "${BASH_SOURCE[0]}")/../scripts/checks.sh"

suites='WriteAheadPipeline.*:WriteAheadLog.*:WalkAhead.*:JobPool.*:Jobs.*:Stop.*:Cli.*:Records.*:Undo.*'
"$cli_tests" --gtest_filter="$suites" >"$work/suites.txt" 2>&1
check "the suites pass under ThreadSanitizer" "$?" "0" || tail -30 "$work/suites.txt"

mkdir -p "$work/films/a" "$work/films/b"
header=$(dirname "${BASH_SOURCE[0]}")/../data/real/ffmpeg-div3-lower.avi
for i in $(seq 1 150); do
  cp "$header" "$work/films/a/$i.avi"
  cp "$header" "$work/films/b/$i.avi"
done
for target in mp43 div3; do
  "$program" -j 8 -r --json --to "$target" "$work/films" >"$work/out.json" 2>/dev/null
  check "-j 8 -r --to $target" "$?" "0"
  check "-j 8 -r --to $target: a record a file" "$(wc -l <"$work/out.json")" "300"
done
for round in $(seq 1 10); do
  "$program" -j 8 -r --to mp43 "$work/films" >/dev/full 2>/dev/full
  check "-j 8 -r, both outputs on /dev/full, round $round" "$?" "3"
  "$program" -j 8 -r --to div3 "$work/films" >/dev/full 2>/dev/full
done
"$program" -j 8 -r --log "$work/run.log" --to mp43 "$work/films" >/dev/null 2>&1
check "-j 8 -r --log" "$?" "0"
"$program" -j 8 --undo "$work/run.log" >/dev/null 2>&1
check "-j 8 --undo" "$?" "0"

found=$(cat "$reports"/tsan.* 2>/dev/null)
check "no report of ThreadSanitizer" "$(grep -c 'WARNING: ThreadSanitizer' <<<"$found")" "0" ||
  head -80 <<<"$found"
checks_done
