#!/usr/bin/env bash
# Fuzzes the header probe, the patch and the walk of the chunks with libFuzzer:   scripts/fuzz.sh [SECONDS]
# (default 300). The corpus is kept in tests/fuzz/corpus: new finds are
# merged into it, and the tests replay it on every run. A failing input is
# left in build/fuzz/ as crash-*.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-300}

scripts/setup.sh clang libclang-rt-14-dev

. scripts/trees.sh
build_tree fuzz build/fuzz >/dev/null

corpus=tests/fuzz/corpus
found=build/fuzz/found
mkdir -p "$corpus" "$found"
if [ -z "$(ls -A "$corpus")" ]; then
  build/fuzz/header_fuzz_seeds --write-seeds "$found"
fi

cd build/fuzz
set +e
./header_fuzz -max_total_time="$seconds" -max_len=10000 -print_final_stats=1 "found" "../../$corpus" \
  2>&1 | tee fuzz.log | grep -E '^(INFO: Running with|#[0-9]+ *DONE|stat::|==|SUMMARY|invariant)'
status=${PIPESTATUS[0]}
set -e
# Keeps the smallest set of inputs that covers what all of them cover.
./header_fuzz -merge=1 "../../$corpus" found >/dev/null 2>&1
echo "fuzz: exit $status; corpus: $(ls "../../$corpus" | wc -l) inputs; log: build/fuzz/fuzz.log"
exit "$status"
