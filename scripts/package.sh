#!/usr/bin/env bash
# Builds the release files:   scripts/package.sh [--deb]
#   dist/mpeg4switch-VERSION-win32.zip   mpeg4switch.exe, mpeg4switch-cli.exe,
#                                        README.txt, LICENSE.txt and SHA256SUMS
#                                        (of those four), in mpeg4switch-VERSION/
#   dist/mpeg4switch-VERSION-win32.zip.sha256
#   dist/mpeg4switch-cli_VERSION_ARCH.deb  the command line for Debian and
#                                        Ubuntu (scripts/make-deb.sh), and .sha256
# With --deb, only the Debian package: only the command line for Linux is
# built, and nothing for Windows is installed.
# The same sources give the same bytes: each program and the package are
# built twice, in two fresh trees, and the script stops if they differ.
# Times in the archive are SOURCE_DATE_EPOCH (by default the last commit's
# time).
set -euo pipefail
cd "$(dirname "$0")/.."

deb_only=
if [ "${1:-}" = "--deb" ]; then
  deb_only=1
  scripts/setup.sh --cli dpkg-dev
else
  scripts/setup.sh zip dpkg-dev
fi

export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || echo 315532800)}
version=$(sed -n 's/^project(mpeg4switch VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name=mpeg4switch-$version
programs=(mpeg4switch.exe mpeg4switch-cli.exe)
mkdir -p dist

# The Windows release archive.
windows() {
  . scripts/trees.sh
  for tree in build/package-a build/package-b; do
    rm -rf "$tree"
    build_tree package "$tree" mpeg4switch mpeg4switch-cli >/dev/null
  done
  for program in "${programs[@]}"; do
    if ! cmp -s "build/package-a/$program" "build/package-b/$program"; then
      echo "package: two builds of $program differ; the build is not reproducible" >&2
      exit 1
    fi
    # What users get obeys no test switch (tests/cli/test_switches.cpp).
    if grep -q MPEG4SWITCH_TEST_ "build/package-a/$program"; then
      echo "package: $program takes the tests' switches" >&2
      exit 1
    fi
  done

  stage=build/package-stage
  rm -rf "$stage" "dist/$name-win32.zip" "dist/$name-win32.zip.sha256"
  mkdir -p "$stage/$name"
  for program in "${programs[@]}"; do cp "build/package-a/$program" "$stage/$name/"; done
  # Text files with Windows line ends, so Notepad shows them right everywhere.
  sed 's/$/\r/' README.md >"$stage/$name/README.txt"
  sed 's/$/\r/' LICENSE >"$stage/$name/LICENSE.txt"
  files=("${programs[@]}" README.txt LICENSE.txt)
  (cd "$stage/$name" && sha256sum "${files[@]}" >SHA256SUMS)
  files+=(SHA256SUMS)

  chmod 644 "$stage/$name"/*
  touch -d "@$SOURCE_DATE_EPOCH" "$stage/$name" "$stage/$name"/*
  # -X: no extra fields (owners, exact times); names in a fixed order.
  (cd "$stage" && TZ=UTC zip -X -q -D "../../dist/$name-win32.zip" "${files[@]/#/$name/}")
  (cd dist && sha256sum "$name-win32.zip" >"$name-win32.zip.sha256")
  # The sizes docs/DEVELOPING.md speaks of, as built.
  for program in "${programs[@]}"; do echo "$program: $(stat -c %s "$stage/$name/$program") bytes"; done
  cat "dist/$name-win32.zip.sha256"
}
[ -n "$deb_only" ] || windows

# The Debian package, made twice the same way.
deb_a=$(scripts/make-deb.sh build/package-deb-a/out build/package-deb-a/tree)
deb_b=$(scripts/make-deb.sh build/package-deb-b/out build/package-deb-b/tree)
if ! cmp -s "$deb_a" "$deb_b"; then
  echo "package: two builds of $(basename "$deb_a") differ; the build is not reproducible" >&2
  exit 1
fi
deb=$(basename "$deb_a")
cp "$deb_a" "dist/$deb"
(cd dist && sha256sum "$deb" >"$deb.sha256")
cat "dist/$deb.sha256"
