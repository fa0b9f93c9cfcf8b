#!/usr/bin/env bash
# Builds every tree and runs every test: natively (with AddressSanitizer and
# UndefinedBehaviorSanitizer) and the Windows programs under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/build.sh
. scripts/wine-env.sh
if [ "$WIN_BUILD" = build/win64 ]; then
  echo "test: this machine cannot run 32-bit Wine; the Windows tests run as a 64-bit build"
fi

status=0
ctest --test-dir build/native-asan --output-on-failure || status=1
ctest --test-dir "$WIN_BUILD" --output-on-failure || status=1
exit $status
