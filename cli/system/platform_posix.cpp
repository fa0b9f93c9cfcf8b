#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

#include "system/platform.h"

static PathKind KindOf(mode_t mode) {
  if (S_ISREG(mode)) return RegularFile;
  if (S_ISDIR(mode)) return Folder;
  if (S_ISFIFO(mode) || S_ISSOCK(mode)) return PipeFile;
  return DeviceFile;
}

static FileIdentity IdentityOf(const struct stat& st) { return {(uint64_t)st.st_dev, (uint64_t)st.st_ino}; }

PathKind ClassifyPath(const std::string& path, FileIdentity* identity, bool* identified) {
  struct stat st;
  if (identified) *identified = false;
  if (stat(path.c_str(), &st) != 0) return MissingPath;
  if (identity && identified && S_ISREG(st.st_mode)) {
    *identity = IdentityOf(st);
    *identified = true;
  }
  return KindOf(st.st_mode);
}

bool FileSize(const std::string& path, uint64_t* size) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return false;
  *size = (uint64_t)st.st_size;
  return true;
}

bool ListingKeepsNoTypes = false;

// What the entry `name` of the folder `dir` is, its link not followed.
static bool StatEntry(int dir, const std::string& name, struct stat* st) {
  return fstatat(dir, name.c_str(), st, AT_SYMLINK_NOFOLLOW) == 0;
}

// What an entry is, from the type the folder listing gives where the file
// system keeps one; else from the entry itself. A link is not followed: a
// link to a folder is left out, one to anything else is LinkedFile.
static FolderEntry Entry(int dir, const struct dirent* e) {
  std::string name = e->d_name;
  switch (ListingKeepsNoTypes ? (int)DT_UNKNOWN : (int)e->d_type) {
    case DT_DIR: return {name, FolderItself, MissingPath};
    case DT_REG: return {name, OtherEntry, RegularFile};
    case DT_FIFO:
    case DT_SOCK: return {name, OtherEntry, PipeFile};
    case DT_LNK:
    case DT_UNKNOWN: break;
    default: return {name, OtherEntry, DeviceFile};
  }
  struct stat st;
  if (!StatEntry(dir, name, &st)) return {name, OtherEntry, MissingPath};
  if (S_ISDIR(st.st_mode)) return {name, FolderItself, MissingPath};
  if (!S_ISLNK(st.st_mode)) return {name, OtherEntry, KindOf(st.st_mode)};
  bool toFolder = fstatat(dir, name.c_str(), &st, 0) == 0 && S_ISDIR(st.st_mode);
  return {name, toFolder ? LinkToFolder : OtherEntry, toFolder ? MissingPath : LinkedFile};
}

// The folder's handle, or NoFile and why.
static std::shared_ptr<HeldFolder> HeldOrWhy(int fd, FileFailure* why) {
  if (fd < 0) {
    *why = FailureOfSystemError(LastSystemError());
    return nullptr;
  }
  return std::make_shared<HeldFolder>((FileHandle)fd);
}

std::shared_ptr<HeldFolder> OpenFolderToWalk(const std::string& path, FileFailure* why) {
  return HeldOrWhy(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), why);
}

std::shared_ptr<HeldFolder> OpenFolderBeneath(const HeldFolder& parent, const std::string& parentPath,
                                              const std::string& name, FileFailure* why) {
  (void)parentPath;
  int fd = openat((int)parent.Handle(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  // A folder the listing saw that is a link or no folder now was replaced.
  if (fd < 0 && (errno == ELOOP || errno == ENOTDIR)) {
    *why = FileReplaced;
    return nullptr;
  }
  return HeldOrWhy(fd, why);
}

bool ListFolder(const HeldFolder& folder, const std::string& path, std::vector<FolderEntry>* entries,
                FileFailure* why) {
  (void)path;
  // The listing reads through a copy of the handle, which closedir closes.
  int fd = dup((int)folder.Handle());
  DIR* dir = fd < 0 ? nullptr : fdopendir(fd);
  if (!dir) {
    *why = FailureOfSystemError(LastSystemError());
    if (fd >= 0) close(fd);
    return false;
  }
  rewinddir(dir);
  while (struct dirent* e = readdir(dir)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    entries->push_back(Entry((int)folder.Handle(), e));
  }
  closedir(dir);
  return true;
}

bool LookAtEntry(const HeldFolder& folder, const std::string& folderPath, const std::string& name,
                 PathKind* kind, FileIdentity* identity) {
  (void)folderPath;
  struct stat st;
  if (!StatEntry((int)folder.Handle(), name, &st)) {
    *kind = MissingPath;
    return false;
  }
  *kind = S_ISLNK(st.st_mode) ? LinkedFile : KindOf(st.st_mode);
  *identity = IdentityOf(st);
  return true;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (!folder.empty() && folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

FILE* OpenFile(const std::string& path, const char* mode) { return fopen(path.c_str(), mode); }

bool WriteText(FILE* stream, const std::string& utf8) {
  // A signal may end a write that waits (a full pipe) with EINTR: what is
  // left is written on.
  for (size_t put = 0; put < utf8.size();) {
    errno = 0;
    put += fwrite(utf8.data() + put, 1, utf8.size() - put, stream);
    if (put == utf8.size()) break;
    if (errno != EINTR) return false;
    clearerr(stream);
  }
  return true;
}

bool FlushText(FILE* stream) {
  for (;;) {
    errno = 0;
    if (fflush(stream) == 0) return !ferror(stream);
    if (errno != EINTR) return false;
    clearerr(stream);
  }
}

FileFailure OutputFailure() { return FailureOfSystemError(LastSystemError()); }

void EndPipeClosed() {
  ::signal(SIGPIPE, SIG_DFL);
  raise(SIGPIPE);
  _exit(128 + SIGPIPE);
}

void WaitUntilOutputClosed() {
  // A pipe's writing end reports an error once its reader has gone.
  struct pollfd out = {STDOUT_FILENO, 0, 0};
  while (poll(&out, 1, -1) >= 0 && !(out.revents & (POLLERR | POLLHUP | POLLNVAL))) {
  }
}

bool ErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

bool OutputIsSameTerminal() {
  struct stat out, err;
  return isatty(STDOUT_FILENO) == 1 && ErrorIsTerminal() && fstat(STDOUT_FILENO, &out) == 0 &&
         fstat(STDERR_FILENO, &err) == 0 && out.st_rdev == err.st_rdev;
}

int TerminalColumns() {
  struct winsize size;
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return 80;
  return size.ws_col;
}

Language UserLanguage() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = getenv(name);
    // "ru_RU.UTF-8", "ru_UA", "ru": Russian; any other locale, C and POSIX
    // among them, English.
    if (value && *value) return strncmp(value, "ru", 2) == 0 ? Russian : English;
  }
  return English;
}

static std::atomic<int> Stop{0};
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");

static void OnStopSignal(int signal) {
  int earlier = 0;
  if (Stop.compare_exchange_strong(earlier, signal)) return;
  // The second: the default action, once this handler returns.
  ::signal(signal, SIG_DFL);
  raise(signal);
}

void CatchStopSignals() {
  struct sigaction action = {};
  action.sa_handler = OnStopSignal;
  // No SA_RESTART: a call that waits (the open of a FIFO, a read of standard
  // input) ends with EINTR, so one signal stops a run wherever it waits.
  // The file calls of the work on a file retry on EINTR, so a file in flight
  // is finished, not cut short.
  action.sa_flags = 0;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
  ::signal(SIGPIPE, SIG_IGN);
}

int StopSignal() { return Stop.load(std::memory_order_relaxed); }

void EndStopped(int signal) {
  ::signal(signal, SIG_DFL);
  raise(signal);
  _exit(128 + signal);
}

bool StopAsTestSays(const std::string& how) {
  if (how == "INT") return raise(SIGINT) == 0;
  if (how == "TERM") return raise(SIGTERM) == 0;
  if (how == "HUP") return raise(SIGHUP) == 0;
  if (how == "KILL") return raise(SIGKILL) == 0;
  return false;
}

size_t FilesToKeepOpen() {
  struct rlimit limit;
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return SIZE_MAX;
  // Standard streams, the log, a folder listing and the files under way.
  rlim_t spare = limit.rlim_cur > 64 ? (limit.rlim_cur - 32) / 2 : 1;
  return spare > SIZE_MAX ? SIZE_MAX : (size_t)spare;
}

LogHandle OpenLogFile(const std::string& path, FileFailure* why, std::string* systemWords) {
  int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) {
    *why = FailureOfSystemError(LastSystemError());
    *systemWords = strerror(errno);
  }
  return fd < 0 ? NoLog : fd;
}

bool LogIsRegularFile(LogHandle log, FileIdentity* identity) {
  struct stat st;
  if (fstat((int)log, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  *identity = IdentityOf(st);
  return true;
}

bool AppendToLog(LogHandle log, const std::string& bytes) {
  for (size_t put = 0; put < bytes.size();) {
    ssize_t n = write((int)log, bytes.data() + put, bytes.size() - put);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    put += (size_t)n;
  }
  return true;
}

bool SyncLog(LogHandle log) {
  int result;
  do {
    result = fdatasync((int)log);
  } while (result != 0 && errno == EINTR);
  // A pipe or a terminal keeps nothing to flush.
  return result == 0 || errno == EINVAL;
}

void CloseLog(LogHandle log) { close((int)log); }
