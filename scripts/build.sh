#!/usr/bin/env bash
# Builds every tree, installing what is missing first:   scripts/build.sh
# or only the command line for Linux (a minute):         scripts/build.sh --cli
# or only the two Windows programs (a few minutes):     scripts/build.sh --windows
#   build/windows      mpeg4switch.exe and mpeg4switch-cli.exe, MinSizeRel, as
#                      the release archive has them, without their tests
#   build/native       the command line for Linux, release build
#   build/native-asan  the same with the tests, under AddressSanitizer and UBSan
#   build/native-tsan  the tests of what runs on threads, under ThreadSanitizer
#   build/win          the 32-bit Windows programs (what users get), with their
#                      tests where 32-bit Wine runs here, natively or under
#                      qemu (see wine-env.sh)
#   build/win64        the Windows programs and tests for 64-bit Wine, only
#                      where neither can run
set -euo pipefail
cd "$(dirname "$0")/.."

. scripts/trees.sh

case ${1:-} in
  --cli)
    scripts/setup.sh --cli
    build_tree native build/native
    exit 0
    ;;
  --windows)
    scripts/setup.sh --windows
    build_tree package build/windows mpeg4switch mpeg4switch-cli
    echo "build: build/windows/mpeg4switch.exe and build/windows/mpeg4switch-cli.exe"
    exit 0
    ;;
  "") ;;
  *)
    echo "build: no option '$1'; scripts/build.sh [--cli | --windows]" >&2
    exit 2
    ;;
esac

scripts/setup.sh
. scripts/wine-env.sh

build_tree native build/native
build_tree asan build/native-asan
build_tree tsan build/native-tsan cli_tests mpeg4switch-cli mpeg4switch-cli-test
build_tree win build/win
if [ "$WINE_MODE" = win64 ]; then
  build_tree win64 build/win64
fi
