#!/usr/bin/env bash
# Builds every tree, installing what is missing first:   scripts/build.sh
# or only the command line for Linux (a minute):         scripts/build.sh --cli
#   build/native       the command line for Linux, release build
#   build/native-asan  the same with the tests, under AddressSanitizer and UBSan
#   build/win          the 32-bit Windows programs (what users get), with their
#                      tests where 32-bit Wine runs here, natively or under
#                      qemu (see wine-env.sh)
#   build/win64        the Windows programs and tests for 64-bit Wine, only
#                      where neither can run
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc 2>/dev/null || echo 2)
configure_and_build() {
  local dir=$1
  shift
  # A toolchain given again to a tree made already is not used: no warning.
  cmake --no-warn-unused-cli -S . -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

if [ "${1:-}" = "--cli" ]; then
  scripts/setup.sh --cli
  configure_and_build build/native -DCMAKE_BUILD_TYPE=Release -DMPEG4SWITCH_TESTS=OFF -DMPEG4SWITCH_SANITIZE=OFF
  exit 0
fi

scripts/setup.sh
. scripts/wine-env.sh

configure_and_build build/native -DCMAKE_BUILD_TYPE=Release -DMPEG4SWITCH_TESTS=OFF -DMPEG4SWITCH_SANITIZE=OFF
configure_and_build build/native-asan -DMPEG4SWITCH_SANITIZE=ON

win_tests=ON
[ "$WINE_MODE" != win64 ] || win_tests=OFF
configure_and_build build/win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw.cmake -DMINGW_TRIPLET=i686-w64-mingw32 \
  -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DMPEG4SWITCH_TESTS=$win_tests
if [ "$WINE_MODE" = win64 ]; then
  configure_and_build build/win64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw.cmake -DMINGW_TRIPLET="$WIN_TRIPLET" \
    -DCMAKE_BUILD_TYPE=MinSizeRel
fi
