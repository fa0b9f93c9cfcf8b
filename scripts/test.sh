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
# build/win: the checks of the programs users get, and (where 32-bit Wine
# runs) every Windows test.
ctest --test-dir build/win --output-on-failure || status=1
if [ "$WIN_BUILD" != build/win ]; then
  ctest --test-dir "$WIN_BUILD" --output-on-failure || status=1
fi
exit $status
