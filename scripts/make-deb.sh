#!/usr/bin/env bash
# Builds the command line as Debian builds its packages and makes its
# Debian package:   scripts/make-deb.sh OUT_DIR [BUILD_DIR]
# BUILD_DIR (build/deb by default) is a tree of the kind "deb" (trees.sh):
# Debian's hardening flags; the C library shared, as Debian's policy wants,
# so that its security updates reach the program.
# Writes OUT_DIR/mpeg4switch-cli_VERSION_ARCH.deb (the build machine's
# architecture) and prints its path. It holds exactly the program in
# /usr/bin, its manual page compressed, its bash completion, and the
# copyright and changelog Debian asks for. The same build gives the same
# bytes: every time in it is SOURCE_DATE_EPOCH (by default the last
# commit's time), every owner root.
set -euo pipefail
cd "$(dirname "$0")/.."

out=$1
build=${2:-build/deb}
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || echo 315532800)}
version=$(sed -n 's/^project(mpeg4switch VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
arch=$(dpkg --print-architecture)
package=mpeg4switch-cli
# The package's maintainer: the project, at an address that names no host
# (.invalid is reserved for that).
maintainer="mpeg4switch developers <developers@mpeg4switch.invalid>"

. scripts/trees.sh
build_tree deb "$build" mpeg4switch-cli >/dev/null

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
root=$stage/root
umask 022
mkdir -p "$root/DEBIAN" "$root/usr/bin" "$root/usr/share/man/man1" "$root/usr/share/doc/$package" \
  "$root/usr/share/bash-completion/completions"

cp "$build/mpeg4switch-cli" "$root/usr/bin/$package"
strip --strip-unneeded --remove-section=.comment --remove-section=.note "$root/usr/bin/$package"
chmod 0755 "$root/usr/bin/$package"
gzip -9n <"$build/cli/mpeg4switch-cli.1" >"$root/usr/share/man/man1/$package.1.gz"
cp cli/completion/mpeg4switch-cli.bash "$root/usr/share/bash-completion/completions/$package"

# The machine-readable copyright format names itself in its Format line; it
# is taken as dpkg's own copyright file on this machine states it.
format=$(grep -m1 '^Format: ' /usr/share/doc/dpkg/copyright || true)
[ -n "$format" ] || { echo "make-deb: no Format line in dpkg's copyright file to follow" >&2; exit 1; }
cat >"$root/usr/share/doc/$package/copyright" <<COPYRIGHT
$format
Upstream-Name: mpeg4switch

Files: *
Copyright: 2026 the mpeg4switch developers
License: Expat

License: Expat
$(sed -e 's/^$/./' -e 's/^/ /' LICENSE | sed -n '/Permission is hereby granted/,$p')
COPYRIGHT

# A package made from its own sources (a native one) keeps changelog.gz.
date=$(LC_ALL=C date -u -R -d "@$SOURCE_DATE_EPOCH")
printf '%s\n' "$package ($version) unstable; urgency=medium" "" \
  "  * Release $version of the command line of mpeg4switch." "" " -- $maintainer  $date" |
  gzip -9n >"$root/usr/share/doc/$package/changelog.gz"

installed=$(du -sk --apparent-size "$root/usr" | cut -f1)
# The shared libraries the program needs, as the packages that give them.
mkdir -p "$stage/debian"
printf 'Source: %s\n\nPackage: %s\nArchitecture: any\n' "$package" "$package" >"$stage/debian/control"
depends=$(cd "$stage" && dpkg-shlibdeps -O "root/usr/bin/$package" | sed -n 's/^shlibs:Depends=//p')
[ -n "$depends" ] || { echo "make-deb: no library dependencies found for the program" >&2; exit 1; }
cat >"$root/DEBIAN/control" <<CONTROL
Package: $package
Version: $version
Architecture: $arch
Maintainer: $maintainer
Installed-Size: $installed
Depends: $depends
Suggests: bash-completion, ffmpeg
Section: video
Priority: optional
Description: show or switch the MPEG-4 codec AVI files declare
 Switches the video codec an AVI file declares among the codecs of its
 MPEG-4 family by overwriting the codes in the file's header, in place, so
 that another decoder takes the file: MPEG-4 Part 2 (Xvid, DivX 4 to 6,
 FFmpeg MPEG-4, MP4V and the like), H.264 in AVI (H264, x264), and the three
 old Microsoft families, MPEG-4 V1, V2 and V3 (Microsoft MPEG4, DivX ;-),
 Angel Potion and their further codes). Each stream's first frame says
 what the stream is, so codes that contradict it are named and mended.
 The video data is never rewritten, and every switch can be undone byte
 for byte (--undo), even after a run that was killed, when it kept a
 write-ahead log (--log). What plays here is asked of FFmpeg's libraries
 where they are installed (ffmpeg); bash-completion completes its options.
CONTROL
(cd "$root" && find usr -type f | LC_ALL=C sort | xargs md5sum >DEBIAN/md5sums)
chmod 0644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"

find "$root" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
mkdir -p "$out"
deb=$out/${package}_${version}_$arch.deb
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" >/dev/null
echo "$deb"
