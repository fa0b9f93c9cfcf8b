#!/usr/bin/env bash
# The Windows tests whose outcome depends on permissions, run by an ordinary
# user: Wine run by root writes a read-only file anyway, as no Windows user
# can, so a read-only file the program failed to make writable would pass
# every test run as root.
#   as_user_test.sh BUILD_DIR
# As root it makes the user mpeg4switch-test (a system account without a
# login) if missing, and removes it again afterwards, and runs the engine's tests and the dialog's own in a
# folder of that user's, with a Wine prefix of its own. Run as another user,
# every test is that user's already, and this one has nothing to add.
set -euo pipefail
build=$(cd "$1" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
skip=77
if [ "$(id -u)" != 0 ]; then
  echo "as_user: the tests run as $(id -un) already, an ordinary user"
  exit $skip
fi
if [ -n "${MPEG4SWITCH_QEMU32:-}" ]; then
  echo "as_user: inside with-qemu32.sh's namespace no other user can be taken on; run it outside"
  exit $skip
fi

user=mpeg4switch-test
made_user=
# Everything the user runs, in a folder of its own: the build tree may lie
# where it cannot look.
dir=$(mktemp -d /tmp/mpeg4switch-as-user.XXXXXX)
cleanup() {
  if [ -n "$made_user" ]; then
    # Whatever of Wine's the user left running goes with it.
    pkill -KILL -u "$user" 2>/dev/null || true
    userdel --force "$user" 2>/dev/null || true
  fi
  rm -rf "$dir"
}
trap cleanup EXIT
if ! id -u "$user" >/dev/null 2>&1; then
  useradd --system --user-group --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$user"
  made_user=1
fi
mkdir "$dir/scripts"
cp "$root"/scripts/{wine-run.sh,wine-env.sh,with-qemu32.sh} "$dir/scripts/"
cp "$build"/{engine_tests,ui_tests}.exe "$dir/"
# The real writers' files the engine's tests read, which the source tree
# may keep out of the user's reach.
cp -r "$root/tests/data/real" "$dir/real"
chown -R "$user:" "$dir"
chmod 755 "$dir"

as_user() {
  runuser -u "$user" -- env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME="$dir" LANG=C.UTF-8 \
    MPEG4SWITCH_WINE_LOCALE=ru_RU.UTF-8 WINEPREFIX="$dir/wineprefix" MPEG4SWITCH_TEST_REAL_AVIS="Z:$dir/real" \
    bash "$dir/scripts/wine-run.sh" --xvfb "$@"
}
status=0
as_user "$dir/engine_tests.exe" || status=1
as_user "$dir/ui_tests.exe" --gtest_filter='MainDialogTest.*' || status=1
exit $status
