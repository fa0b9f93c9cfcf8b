#!/usr/bin/env bash
# Builds every tree and runs every test: natively (with AddressSanitizer and
# UndefinedBehaviorSanitizer, and what runs on threads with
# ThreadSanitizer) and the Windows programs under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/build.sh
. scripts/wine-env.sh

status=0
ctest --test-dir build/native-asan --output-on-failure || status=1
ctest --test-dir build/native-tsan -R '^threads$' --output-on-failure || status=1
# The Linux program users get obeys no test switch, as each test tree
# checks of its own (no_test_switches) and check-deb of the package's.
if grep -q MPEG4SWITCH_TEST_ build/native/mpeg4switch-cli; then
  echo "test: build/native/mpeg4switch-cli takes the tests' switches" >&2
  status=1
fi
scripts/check-deb.sh || status=1
case $WINE_MODE in
  native)
    echo "test: the 32-bit Windows programs run under 32-bit Wine"
    ctest --test-dir build/win --output-on-failure || status=1
    ;;
  qemu)
    echo "test: this machine's kernel runs no 32-bit code; the 32-bit Windows programs run under 32-bit Wine" \
      "on qemu-user (scripts/with-qemu32.sh)"
    # Each Wine start enters the emulator's namespace itself (wine-run.sh),
    # so that the test of an ordinary user's run can take that user on.
    ctest --test-dir build/win --output-on-failure || status=1
    ;;
  win64)
    echo "test: this machine runs 32-bit Wine neither natively nor under qemu; the Windows tests run as a" \
      "64-bit build, and the 32-bit programs are only checked without running them"
    ctest --test-dir build/win --output-on-failure || status=1
    ctest --test-dir build/win64 --output-on-failure || status=1
    ;;
esac
exit $status
