#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "file_access.h"

// POSIX has no read-only attribute; the owner's write permission stands in
// for it. The attribute value carries the whole permission mode above the
// read-only bit, so setting back a remembered value restores the mode exactly.
static uint32_t ModeBits(uint32_t attributes) { return attributes >> 8; }

// The flags of every open of a file here.
static int OpenFlags(FileMode mode) {
  // O_NONBLOCK keeps a FIFO from stalling the open; it does nothing to
  // regular files.
  return (mode == ReadWrite ? O_RDWR : O_RDONLY) | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
}

// A folder on the way, to open the next name beneath: O_PATH, where there
// is one, needs only the right to pass through it.
#ifdef O_PATH
static const int PassThrough = O_PATH;
#else
static const int PassThrough = O_RDONLY;
#endif

// A file opened for reading that is a folder: refused, as Windows refuses
// it. (For writing, open itself refuses one.)
static FileHandle FileOnly(int fd, FileMode mode) {
  if (fd < 0) return NoFile;
  struct stat st;
  if (mode == ReadOnly && (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode))) {
    close(fd);
    errno = EISDIR;
    return NoFile;
  }
  return fd;
}

static FileHandle PosixOpen(const char* path, FileMode mode) {
  return FileOnly(open(path, OpenFlags(mode)), mode);
}

// The folder `path`'s last name is in, beneath `folder`, reached following
// no link: into `*at` (an opened folder the caller closes where it is not
// `folder`), with the last name in `*name`. False, with errno ELOOP, where a
// link or anything but a folder stands on the way.
static bool WayBeneath(int folder, const char* path, int* at, const char** name) {
  *at = folder;
  *name = path;
  for (const char* slash; (slash = strchr(*name, '/')) != nullptr; *name = slash + 1) {
    if (slash == *name) continue;  // "a//b"
    std::string step(*name, (size_t)(slash - *name));
    int next = openat(*at, step.c_str(), PassThrough | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    int saved = errno == ENOTDIR ? ELOOP : errno;
    if (*at != folder) close(*at);
    errno = saved;
    if (next < 0) return false;
    *at = next;
  }
  return true;
}

static FileHandle PosixOpenNoLinks(FileHandle folder, const char* path, FileMode mode) {
  if (folder == NoFile) return FileOnly(open(path, OpenFlags(mode) | O_NOFOLLOW), mode);
  int at;
  const char* name;
  if (!WayBeneath((int)folder, path, &at, &name)) return NoFile;
  int fd = openat(at, name, OpenFlags(mode) | O_NOFOLLOW);
  int saved = errno;
  if (at != (int)folder) close(at);
  errno = saved;
  return FileOnly(fd, mode);
}

static FileIdentity IdentityOf(const struct stat& st) { return {(uint64_t)st.st_dev, (uint64_t)st.st_ino}; }

static bool PosixIdentifyPath(FileHandle folder, const char* path, bool noLinks, FileIdentity* identity) {
  struct stat st;
  bool found;
  if (folder == NoFile) {
    found = (noLinks ? lstat(path, &st) : stat(path, &st)) == 0;
  } else {
    int at;
    const char* name;
    if (!WayBeneath((int)folder, path, &at, &name)) return false;
    found = fstatat(at, name, &st, noLinks ? AT_SYMLINK_NOFOLLOW : 0) == 0;
    if (at != (int)folder) close(at);
  }
  if (!found || S_ISLNK(st.st_mode)) return false;
  *identity = IdentityOf(st);
  return true;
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
  *identity = IdentityOf(st);
  return true;
}

const FileApi PlatformFiles = {PosixOpen,      PosixOpenNoLinks,   PosixIdentifyPath,
                               PosixReadAt,    PosixWriteAt,       PosixClose,
                               PosixWhyFailed, PosixGetAttributes, PosixSetAttributes};
const FileApi* Files = &PlatformFiles;
