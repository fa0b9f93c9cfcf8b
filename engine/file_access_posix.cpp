#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "file_access.h"

// POSIX has no read-only attribute; the owner's write permission stands in
// for it. The attribute value carries the whole permission mode above the
// read-only bit, so setting back a remembered value restores the mode exactly.
static uint32_t ModeBits(uint32_t attributes) { return attributes >> 8; }

static FileHandle PosixOpen(const char* path, FileMode mode) {
  // O_NONBLOCK keeps a FIFO from stalling the open; it does nothing to
  // regular files.
  int flags = (mode == ReadWrite ? O_RDWR : O_RDONLY) | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
  int fd = open(path, flags);
  if (fd < 0) return NoFile;
  // A directory opens for reading here but not on Windows; treat it alike.
  // (For writing, open itself refuses one.)
  struct stat st;
  if (mode == ReadOnly && (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode))) {
    close(fd);
    errno = EISDIR;
    return NoFile;
  }
  return fd;
}

FileFailure FailureOfSystemError(uint32_t code) {
  switch (code) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG: return FileMissing;
    case EACCES: return AccessDenied;
    case ETXTBSY:
    case EBUSY: return FileInUse;
    case EISDIR: return FileIsFolder;
    case EROFS: return ReadOnlyFileSystem;
    // Linux answers EPERM, not EACCES, for a file marked immutable or
    // append-only, which not even root may change.
    case EPERM: return NotPermitted;
    case ELOOP: return LinkLoop;
    case ENOSPC:
    case EDQUOT: return StorageFull;
    case EIO: return DeviceError;
    case EPIPE: return PipeClosed;
    default: return OtherFileFailure;
  }
}

uint32_t LastSystemError() { return (uint32_t)errno; }

static FileFailure PosixWhyFailed() { return FailureOfSystemError(LastSystemError()); }

static void PosixClose(FileHandle file) { close((int)file); }

static bool PosixGetAttributes(const char* path, uint32_t* attributes) {
  struct stat st;
  if (stat(path, &st) != 0) return false;
  uint32_t mode = st.st_mode & 07777;
  *attributes = (mode << 8) | ((mode & S_IWUSR) ? 0 : ReadOnlyAttribute);
  return true;
}

static bool PosixSetAttributes(const char* path, uint32_t attributes) {
  mode_t mode = (mode_t)ModeBits(attributes);
  if (!(attributes & ReadOnlyAttribute)) mode |= S_IWUSR;
  return chmod(path, mode) == 0;
}

// A regular file comes short only at its end, so one read says so; asking
// again to see the end would cost a call for every small file.
static int32_t PosixReadAt(FileHandle file, uint32_t offset, uint8_t* bytes, uint32_t size) {
  ssize_t n;
  do {
    n = pread((int)file, bytes, size, (off_t)offset);
  } while (n < 0 && errno == EINTR);
  return n < 0 ? -1 : (int32_t)n;
}

static bool PosixWriteAt(FileHandle file, uint32_t offset, const uint8_t* bytes, uint32_t size) {
  ssize_t put;
  do {
    put = pwrite((int)file, bytes, size, (off_t)offset);
  } while (put < 0 && errno == EINTR);
  return put == (ssize_t)size;
}

bool IdentifyFile(FileHandle file, FileIdentity* identity) {
  struct stat st;
  if (fstat((int)file, &st) != 0) return false;
  *identity = {(uint64_t)st.st_dev, (uint64_t)st.st_ino};
  return true;
}

const FileApi PlatformFiles = {PosixOpen,      PosixReadAt,        PosixWriteAt,      PosixClose,
                               PosixWhyFailed, PosixGetAttributes, PosixSetAttributes};
const FileApi* Files = &PlatformFiles;
