#!/usr/bin/env bash
# Builds the native Linux target into build/native and the 32-bit Windows
# target into build/win, installing what is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

jobs=$(nproc 2>/dev/null || echo 2)

cmake -S . -B build/native -DMPEG4SWITCH_SANITIZE=ON >/dev/null
cmake --build build/native -j "$jobs"

cmake -S . -B build/win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=MinSizeRel >/dev/null
cmake --build build/win -j "$jobs"
