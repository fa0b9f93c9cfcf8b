# Sourced by the scripts that build: the one way each kind of build tree is
# configured, so that a tree one script made is the tree another expects.
#   build_tree KIND DIR [TARGET...]   configures DIR as KIND, builds TARGETs
#                                     (everything where none is named)
#   native    the command line for Linux as users run it: release, no tests
#   asan      the same sources with the tests, under AddressSanitizer and
#             UndefinedBehaviorSanitizer
#   tsan      the same with the tests, under ThreadSanitizer, for the tests
#             of what runs on threads (ctest's threads entry)
#   win       the 32-bit Windows programs users get, with their tests where
#             32-bit Wine runs here (wine-env.sh), MinSizeRel
#   win64     the Windows programs and tests for 64-bit Wine, where 32-bit
#             Wine runs neither natively nor under qemu
#   package   the 32-bit Windows programs alone, for the release archive
#   deb       the command line as Debian builds its packages: Debian's
#             hardening flags (dpkg-buildflags), no debugging information,
#             which would name the tree
#   bench     release, with the benchmarks
#   fuzz      the libFuzzer target, built with clang
# The toolchain file counts only when a tree is made: --no-warn-unused-cli
# keeps a second run from warning that it was given again.

build_tree() {
  local kind=$1 dir=$2
  shift 2
  local args=()
  case $kind in
    native) args=(-DCMAKE_BUILD_TYPE=Release -DMPEG4SWITCH_TESTS=OFF -DMPEG4SWITCH_SANITIZE=OFF) ;;
    asan) args=(-DMPEG4SWITCH_SANITIZE=ON) ;;
    tsan) args=(-DMPEG4SWITCH_TSAN=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
    win | win64 | package)
      local triplet=i686-w64-mingw32 tests=ON
      [ "$kind" = win64 ] && triplet=x86_64-w64-mingw32
      # The 32-bit tests are built only where something here runs them.
      [ "$kind" = win ] && [ "${WINE_MODE:-native}" = win64 ] && tests=OFF
      [ "$kind" = package ] && tests=OFF
      args=(-DCMAKE_TOOLCHAIN_FILE=cmake/mingw.cmake -DMINGW_TRIPLET=$triplet -DCMAKE_BUILD_TYPE=MinSizeRel
        -DMPEG4SWITCH_TESTS=$tests)
      ;;
    deb)
      export DEB_BUILD_MAINT_OPTIONS=hardening=+all
      args=(-DCMAKE_BUILD_TYPE=Release -DMPEG4SWITCH_TESTS=OFF
        -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS) -g0"
        -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)")
      ;;
    bench) args=(-DCMAKE_BUILD_TYPE=Release -DMPEG4SWITCH_BENCH=ON -DMPEG4SWITCH_TESTS=OFF) ;;
    fuzz)
      args=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
        -DMPEG4SWITCH_FUZZ=ON -DMPEG4SWITCH_TESTS=OFF)
      ;;
    *)
      echo "build_tree: no tree of kind '$kind'" >&2
      return 2
      ;;
  esac
  cmake --no-warn-unused-cli -S . -B "$dir" "${args[@]}" >/dev/null
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  cmake --build "$dir" -j "$(nproc 2>/dev/null || echo 2)" "${targets[@]}"
}
