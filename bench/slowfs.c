/* A folder seen through a file system with latency, for timing work on
 * many files as over network storage:
 *   [SLOWFS_COUNT_FILE=FILE] slowfs [-o FUSE_OPTION...] DELAY_US SOURCE MOUNTPOINT
 * Passes every operation through to SOURCE and sleeps DELAY_US
 * microseconds in each, as a round trip to a server would take. Requests
 * are served on many threads at once, so that a client that keeps many
 * operations in flight sees them overlap, as a server would let them. Runs
 * in the foreground until unmounted (fusermount3 -u MOUNTPOINT). With
 * SLOWFS_COUNT_FILE, SIGUSR1 writes there how many operations it has served so
 * far: the round trips a command cost are the difference across it. */
#define FUSE_USE_VERSION 31
#define _GNU_SOURCE

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <fuse.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>

static int source;  /* the folder passed through, opened once */
static long delay_us;
static unsigned long operations; /* served so far */
static int count_file = -1;

/* The count as twenty digits and a line end, at the start of the file; only
 * calls that are safe in a signal handler. */
static void WriteCount(int signal) {
  (void)signal;
  char text[21];
  unsigned long n = __atomic_load_n(&operations, __ATOMIC_RELAXED);
  for (int i = 19; i >= 0; i--, n /= 10) text[i] = (char)('0' + n % 10);
  text[20] = '\n';
  if (pwrite(count_file, text, sizeof text, 0) < 0) {
    /* nothing to tell it to */
  }
}

static void RoundTrip(void) {
  __atomic_add_fetch(&operations, 1, __ATOMIC_RELAXED);
  struct timespec t = {delay_us / 1000000, (delay_us % 1000000) * 1000};
  while (nanosleep(&t, &t) != 0 && errno == EINTR) {
  }
}

/* FUSE gives paths from the mount's root, "/a/b"; within SOURCE that is
 * "a/b", and the root itself ".". */
static const char* Inside(const char* path) {
  while (*path == '/') path++;
  return *path ? path : ".";
}

static int Result(int r) { return r < 0 ? -errno : r; }

static int SlowGetattr(const char* path, struct stat* st, struct fuse_file_info* fi) {
  RoundTrip();
  if (fi) return Result(fstat((int)fi->fh, st));
  return Result(fstatat(source, Inside(path), st, AT_SYMLINK_NOFOLLOW));
}

static int SlowAccess(const char* path, int mask) {
  RoundTrip();
  return Result(faccessat(source, Inside(path), mask, 0));
}

static int SlowReaddir(const char* path, void* buf, fuse_fill_dir_t fill, off_t offset,
                       struct fuse_file_info* fi, enum fuse_readdir_flags flags) {
  (void)offset, (void)fi, (void)flags;
  RoundTrip();
  int fd = openat(source, Inside(path), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return -errno;
  DIR* dir = fdopendir(fd);
  if (!dir) {
    close(fd);
    return -errno;
  }
  for (struct dirent* e; (e = readdir(dir));) {
    struct stat st;
    memset(&st, 0, sizeof st);
    st.st_ino = e->d_ino;
    st.st_mode = (mode_t)DTTOIF(e->d_type);
    if (fill(buf, e->d_name, &st, 0, 0)) break;
  }
  closedir(dir);
  return 0;
}

static int SlowOpen(const char* path, struct fuse_file_info* fi) {
  RoundTrip();
  int fd = openat(source, Inside(path), fi->flags & ~O_NOFOLLOW);
  if (fd < 0) return -errno;
  fi->fh = (uint64_t)fd;
  return 0;
}

static int SlowRead(const char* path, char* buf, size_t size, off_t offset, struct fuse_file_info* fi) {
  (void)path;
  RoundTrip();
  return Result((int)pread((int)fi->fh, buf, size, offset));
}

static int SlowWrite(const char* path, const char* buf, size_t size, off_t offset,
                     struct fuse_file_info* fi) {
  (void)path;
  RoundTrip();
  return Result((int)pwrite((int)fi->fh, buf, size, offset));
}

static int SlowFlush(const char* path, struct fuse_file_info* fi) {
  (void)path, (void)fi;
  RoundTrip();
  return 0;
}

static int SlowRelease(const char* path, struct fuse_file_info* fi) {
  (void)path;
  RoundTrip();
  close((int)fi->fh);
  return 0;
}

static int SlowChmod(const char* path, mode_t mode, struct fuse_file_info* fi) {
  RoundTrip();
  if (fi) return Result(fchmod((int)fi->fh, mode));
  return Result(fchmodat(source, Inside(path), mode, 0));
}

static int SlowStatfs(const char* path, struct statvfs* st) {
  (void)path;
  RoundTrip();
  return Result(fstatvfs(source, st));
}

static void* SlowInit(struct fuse_conn_info* conn, struct fuse_config* cfg) {
  (void)conn;
  /* The files' own inode numbers, so that hard links show as one file. The
   * kernel keeps what a lookup learns for a second, as NFS and SMB clients
   * keep it for a while. */
  cfg->use_ino = 1;
  return NULL;
}

static const struct fuse_operations SlowOperations = {
    .getattr = SlowGetattr,
    .chmod = SlowChmod,
    .open = SlowOpen,
    .read = SlowRead,
    .write = SlowWrite,
    .statfs = SlowStatfs,
    .flush = SlowFlush,
    .release = SlowRelease,
    .readdir = SlowReaddir,
    .init = SlowInit,
    .access = SlowAccess,
};

int main(int argc, char** argv) {
  /* FUSE options first, then the arguments of our own. */
  if (argc < 4) {
    fprintf(stderr, "usage: slowfs [-o FUSE_OPTION...] DELAY_US SOURCE MOUNTPOINT\n");
    return 2;
  }
  const char* counts = getenv("SLOWFS_COUNT_FILE");
  if (counts) {
    count_file = open(counts, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (count_file < 0) {
      perror(counts);
      return 1;
    }
    struct sigaction report;
    memset(&report, 0, sizeof report);
    report.sa_handler = WriteCount;
    report.sa_flags = SA_RESTART;
    sigaction(SIGUSR1, &report, NULL);
  }
  delay_us = atol(argv[argc - 3]);
  source = open(argv[argc - 2], O_RDONLY | O_DIRECTORY);
  if (source < 0) {
    perror(argv[argc - 2]);
    return 1;
  }
  /* Up to 256 requests served at once, the threads kept between them. */
  char* fuse_argv[64];
  int n = 0;
  fuse_argv[n++] = argv[0];
  for (int i = 1; i < argc - 3 && n < 58; i++) fuse_argv[n++] = argv[i];
  fuse_argv[n++] = "-f";
  fuse_argv[n++] = "-o";
  fuse_argv[n++] = "max_threads=256,max_idle_threads=256,default_permissions";
  fuse_argv[n++] = argv[argc - 1];
  return fuse_main(n, fuse_argv, &SlowOperations, NULL);
}
