#!/usr/bin/env bash
# Builds both targets and runs every test: natively (with AddressSanitizer and
# UndefinedBehaviorSanitizer) and the Windows programs under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/build.sh

status=0
ctest --test-dir build/native --output-on-failure || status=1
ctest --test-dir build/win --output-on-failure || status=1
exit $status
