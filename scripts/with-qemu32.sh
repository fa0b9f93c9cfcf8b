#!/usr/bin/env bash
# Runs a command where 32-bit Linux programs run under qemu's user-mode
# emulator:   scripts/with-qemu32.sh COMMAND [ARGS...]
# For machines whose kernel runs no 32-bit code: there, Wine's 32-bit loader
# cannot start, and the 32-bit Windows programs users get could not be run.
# The command runs in a user and mount namespace of its own, which mounts a
# binfmt_misc of its own (Linux 6.7 and later) and registers qemu-i386 for
# i386 ELF files there; the machine's own binfmt_misc, and every other
# program on it, are left as they were. MPEG4SWITCH_QEMU32=1 tells the
# command where it runs (wine-env.sh).
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: with-qemu32.sh COMMAND [ARGS...]" >&2; exit 2; }
qemu=$(command -v qemu-i386-static || command -v qemu-i386 || true)
[ -n "$qemu" ] || { echo "with-qemu32: qemu-i386 is not installed" >&2; exit 2; }

# The magic and mask of a 32-bit x86 ELF executable or shared object, as
# Debian's qemu-user-static registers them. F: the kernel opens the emulator
# now, so it is found whatever the namespace mounts later.
i386_elf=':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
i386_elf+=':\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
export MPEG4SWITCH_QEMU32=1 QEMU32_REGISTRATION="$i386_elf:$qemu:F"
register='mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc &&
  printf "%s" "$QEMU32_REGISTRATION" >/proc/sys/fs/binfmt_misc/register || exit 125'
# The namespace's root is the caller. For root that is all; any other user
# keeps the namespace's capabilities for the mount alone: with them it
# could write its own read-only files, as no ordinary user can.
keep=
[ "$(id -u)" = 0 ] || keep='setpriv --bounding-set=-all --inh-caps=-all --ambient-caps=-all --'
exec unshare --user --map-root-user --mount bash -c "$register"'
  exec '"$keep"' "$@"' with-qemu32 "$@"
