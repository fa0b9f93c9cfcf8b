#!/usr/bin/env bash
# Checks the Debian package of the command line as a user of Debian meets
# it, without changing this machine:   scripts/check-deb.sh [--reproducible]
# With --reproducible it is made twice, from two fresh trees, and must be
# the same bytes (scripts/package.sh does that too); lintian must find no
# error (its warnings would print here); it must hold exactly
# the program, its manual page, its bash completion, its copyright and its
# changelog; its program must take none of the tests' switches; and it
# must install into a scratch root with dpkg, where the program runs, the
# manual page reads and the completion stands where bash looks, and leave
# nothing behind when removed.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh dpkg-dev lintian man-db >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "check-deb: $*" >&2
  exit 1
}

deb=$(scripts/make-deb.sh "$work/a" build/deb)
if [ "${1:-}" = "--reproducible" ]; then
  rm -rf build/deb-again
  again=$(scripts/make-deb.sh "$work/b" build/deb-again)
  cmp -s "$deb" "$again" || fail "two builds give different packages"
fi

# lintian runs as root in CI; it says so, which is no finding.
lintian --fail-on error --pedantic "$deb" 2>&1 | grep -v 'running with root privileges' || true
lintian --fail-on error "$deb" >/dev/null 2>&1 || fail "lintian finds errors"

want='./usr/bin/mpeg4switch-cli
./usr/share/bash-completion/completions/mpeg4switch-cli
./usr/share/doc/mpeg4switch-cli/changelog.gz
./usr/share/doc/mpeg4switch-cli/copyright
./usr/share/man/man1/mpeg4switch-cli.1.gz'
got=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | LC_ALL=C sort)
[ "$got" = "$want" ] || fail "the package holds other files than it should:"$'\n'"$got"

# A throw-away root with dpkg's own records in it.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
# The scratch root has no C library package: its dependency is let pass.
dpkg --root="$root" --log=/dev/null --force-not-root --force-depends --install "$deb" >"$work/dpkg.txt" 2>&1 ||
  fail "dpkg could not install it: $(cat "$work/dpkg.txt")"
# It obeys no test switch (tests/cli/test_switches.cpp).
! grep -q MPEG4SWITCH_TEST_ "$root/usr/bin/mpeg4switch-cli" || fail "the program takes the tests' switches"
version=$("$root/usr/bin/mpeg4switch-cli" --version)
[[ $version == "mpeg4switch-cli "[0-9]* ]] || fail "the installed program says '$version'"
MANPAGER=cat man -l "$root/usr/share/man/man1/mpeg4switch-cli.1.gz" 2>/dev/null | grep -q 'mpeg4switch-cli' ||
  fail "the manual page does not read"
bash -c ". '$root/usr/share/bash-completion/completions/mpeg4switch-cli' && complete -p mpeg4switch-cli" \
  >/dev/null || fail "the completion does not load"
dpkg --root="$root" --log=/dev/null --force-not-root --remove mpeg4switch-cli >"$work/dpkg.txt" 2>&1 ||
  fail "dpkg could not remove it: $(cat "$work/dpkg.txt")"
left=$(cd "$root" && find usr -type f 2>/dev/null || true)
[ -z "$left" ] || fail "files left after removal: $left"

echo "check-deb: $(basename "$deb"):${1:+ reproducible,} lintian without errors, the five files, no test" \
  "switch, installs, runs and is removed cleanly"
