#include <windows.h>

#include <errno.h>
#include <io.h>
#include <stdio.h>
#include <string.h>

#include <atomic>

#include <vector>

#include "display_language.h"
#include "lossy_utf8.h"
#include "system/platform.h"
#include "wide_strings.h"

static FileIdentity IdentityOf(const BY_HANDLE_FILE_INFORMATION& info) {
  return {info.dwVolumeSerialNumber, ((uint64_t)info.nFileIndexHigh << 32) | info.nFileIndexLow};
}

PathKind ClassifyPath(const std::string& path, FileIdentity* identity, bool* identified) {
  if (identified) *identified = false;
  std::wstring wide = WideFromUtf8(path);
  DWORD a = GetFileAttributesW(wide.c_str());
  if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY)) return Folder;
  // Devices such as NUL or COM1 show no sign of it in their attributes; the
  // type of an open handle tells. Asking for no access opens nearly anything
  // without disturbing it.
  HANDLE h = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                         OPEN_EXISTING, 0, NULL);
  if (h == INVALID_HANDLE_VALUE) return a == INVALID_FILE_ATTRIBUTES ? MissingPath : RegularFile;
  DWORD type = GetFileType(h);
  BY_HANDLE_FILE_INFORMATION info;
  if (type == FILE_TYPE_DISK && identity && identified && GetFileInformationByHandle(h, &info)) {
    *identity = IdentityOf(info);
    *identified = true;
  }
  CloseHandle(h);
  return type == FILE_TYPE_DISK ? RegularFile : type == FILE_TYPE_PIPE ? PipeFile : DeviceFile;
}

bool FileSize(const std::string& path, uint64_t* size) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(WideFromUtf8(path).c_str(), GetFileExInfoStandard, &data)) return false;
  *size = (uint64_t)data.nFileSizeHigh << 32 | data.nFileSizeLow;
  return true;
}

// The engine's reading of the last error, for the calls here.
static FileFailure LastFailure() { return FailureOfSystemError(LastSystemError()); }

// A folder held for a walk: open without the right to delete it shared, so
// that no one renames or removes it while the walk is in it; a reparse
// point (a junction, a folder link) opened itself, not followed.
static std::shared_ptr<HeldFolder> HoldFolder(const std::string& path, bool followLink, FileFailure* why) {
  std::wstring wide = WideFromUtf8(path);
  DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (followLink ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
  HANDLE h = CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                         OPEN_EXISTING, flags, NULL);
  if (h == INVALID_HANDLE_VALUE) {
    *why = FailureOfSystemError(ErrorOfFailedOpen(wide.c_str()));
    return nullptr;
  }
  BY_HANDLE_FILE_INFORMATION info;
  bool folder = GetFileInformationByHandle(h, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                !(info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT && !followLink);
  if (!folder) {
    CloseHandle(h);
    *why = followLink ? FileMissing : FileReplaced;
    return nullptr;
  }
  return std::make_shared<HeldFolder>((FileHandle)h);
}

std::shared_ptr<HeldFolder> OpenFolderToWalk(const std::string& path, FileFailure* why) {
  return HoldFolder(path, true, why);
}

std::shared_ptr<HeldFolder> OpenFolderBeneath(const HeldFolder& parent, const std::string& parentPath,
                                              const std::string& name, FileFailure* why) {
  (void)parent;
  return HoldFolder(JoinPath(parentPath, name), false, why);
}

bool ListFolder(const HeldFolder& folder, const std::string& path, std::vector<FolderEntry>* entries,
                FileFailure* why) {
  (void)folder;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(WideFromUtf8(JoinPath(path, "*")).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    *why = LastFailure();
    return false;
  }
  do {
    std::string name = Utf8FromWide(found.cFileName);
    if (name == "." || name == "..") continue;
    EntryKind kind = OtherEntry;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      // Junctions and folder links carry the reparse-point attribute.
      kind = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ? LinkToFolder : FolderItself;
    }
    // What a listing shows that is no folder is a file (devices never
    // show), or a link to one (a reparse point), which is not followed.
    PathKind reaches = kind != OtherEntry                                        ? MissingPath
                       : (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ? LinkedFile
                                                                                 : RegularFile;
    entries->push_back({name, kind, reaches});
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return true;
}

bool LookAtEntry(const HeldFolder& folder, const std::string& folderPath, const std::string& name,
                 PathKind* kind, FileIdentity* identity) {
  (void)folder;
  *kind = MissingPath;
  // No access asked: the file is only looked at, whatever holds it.
  HANDLE h = CreateFileW(WideFromUtf8(JoinPath(folderPath, name)).c_str(), 0,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, NULL);
  if (h == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  bool told = GetFileInformationByHandle(h, &info);
  DWORD type = GetFileType(h);
  CloseHandle(h);
  if (!told) return false;
  if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    *kind = LinkedFile;
  } else if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
    *kind = Folder;
  } else {
    *kind = type == FILE_TYPE_DISK ? RegularFile : type == FILE_TYPE_PIPE ? PipeFile : DeviceFile;
  }
  *identity = IdentityOf(info);
  return true;
}

// With the separator the folder was given with: "../films" takes "/", so
// that a path is printed as the user wrote it, with one kind of separator.
std::string JoinPath(const std::string& folder, const std::string& name) {
  if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/' || folder.back() == ':')) {
    return folder + name;
  }
  bool slashes = folder.find('/') != std::string::npos && folder.find('\\') == std::string::npos;
  return folder + (slashes ? "/" : "\\") + name;
}

std::string FolderOf(const std::string& path) {
  size_t separator = path.find_last_of("\\/:");
  if (separator == std::string::npos) return ".";
  // "C:\x.log" and "\x.log": the root, with its separator.
  if (separator == 0 || path[separator] == ':' || (separator == 2 && path[1] == ':')) {
    return path.substr(0, separator + 1);
  }
  return path.substr(0, separator);
}

FILE* OpenFile(const std::string& path, const char* mode) {
  std::wstring wide = WideFromUtf8(path);
  FILE* file = _wfopen(wide.c_str(), WideFromUtf8(mode).c_str());
  if (!file) SetLastError(ErrorOfFailedOpen(wide.c_str()));
  return file;
}

// A console gets UTF-16 through WriteConsoleW, which shows every character
// whatever its code page; a file or a pipe gets the UTF-8 bytes.
bool WriteText(FILE* stream, const std::string& utf8) {
  HANDLE handle = (HANDLE)_get_osfhandle(_fileno(stream));
  DWORD mode;
  if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
    fflush(stream);
    // Names not in UTF-8 come only from a POSIX system; the text shows anyway.
    std::wstring wide = WideFromUtf8(LossyUtf8(utf8));
    DWORD written = 0;
    return WriteConsoleW(handle, wide.data(), (DWORD)wide.size(), &written, NULL) && written == wide.size();
  }
  return fwrite(utf8.data(), 1, utf8.size(), stream) == utf8.size();
}

bool FlushText(FILE* stream) { return fflush(stream) == 0 && !ferror(stream); }

// The C runtime's writes keep the reason in errno (a pipe whose reader has
// gone is EPIPE, from ERROR_NO_DATA and ERROR_BROKEN_PIPE; a full disk
// ENOSPC); a console's in the last error.
FileFailure OutputFailure() {
  switch (errno) {
    case EPIPE: return PipeClosed;
    case ENOSPC: return StorageFull;
    case EIO: return DeviceError;
  }
  return FailureOfSystemError(LastSystemError());
}

void EndPipeClosed() { ExitProcess(141); }

void WaitUntilOutputClosed() {
  // Writing nothing to the pipe tells whether its reader is there still.
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD written;
  while (WriteFile(out, "", 0, &written, NULL)) Sleep(10);
}

static HANDLE Console(DWORD which) {
  HANDLE handle = GetStdHandle(which);
  DWORD mode;
  return handle != INVALID_HANDLE_VALUE && handle && GetConsoleMode(handle, &mode) ? handle : NULL;
}

bool ErrorIsTerminal() { return Console(STD_ERROR_HANDLE) != NULL; }

// A process has one console at the most: both streams on a console are on
// that one.
bool OutputIsSameTerminal() { return Console(STD_OUTPUT_HANDLE) && ErrorIsTerminal(); }

int TerminalColumns() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  HANDLE console = Console(STD_ERROR_HANDLE);
  if (!console || !GetConsoleScreenBufferInfo(console, &info)) return 80;
  int columns = info.srWindow.Right - info.srWindow.Left + 1;
  return columns > 0 ? columns : 80;
}

Language UserLanguage() { return DisplayLanguageIsRussian() ? Russian : English; }

static std::atomic<int> Stop{0};

// POSIX's numbers for Windows' events, so that the exit code says which.
const int SignalInterrupt = 2, SignalHangUp = 1, SignalTerminate = 15, SignalBreak = 21;

// Windows calls this on a thread of its own. For Ctrl+C and Ctrl+Break the
// program goes on after it returns; for the console closed, logoff and
// shutdown Windows ends the program when it returns (or a few seconds
// later), so it waits there while the run ends on its own.
static BOOL WINAPI OnConsoleEvent(DWORD event) {
  int signal = event == CTRL_C_EVENT       ? SignalInterrupt
               : event == CTRL_BREAK_EVENT ? SignalBreak
               : event == CTRL_CLOSE_EVENT ? SignalHangUp
                                           : SignalTerminate;
  int earlier = 0;
  if (!Stop.compare_exchange_strong(earlier, signal)) ExitProcess(128 + signal);
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
  Sleep(INFINITE);
  return TRUE;
}

void CatchStopSignals() { SetConsoleCtrlHandler(OnConsoleEvent, TRUE); }

int StopSignal() { return Stop.load(std::memory_order_relaxed); }

void EndStopped(int signal) { ExitProcess(128 + signal); }

static DWORD WINAPI DeliverEvent(void* event) {
  OnConsoleEvent((DWORD)(uintptr_t)event);
  return 0;
}

bool StopAsTestSays(const std::string& how) {
  if (how == "KILL") return TerminateProcess(GetCurrentProcess(), 128 + 9);
  const struct {
    const char* Word;
    DWORD Event;
  } events[] = {{"C", CTRL_C_EVENT},
                {"BREAK", CTRL_BREAK_EVENT},
                {"CLOSE", CTRL_CLOSE_EVENT},
                {"LOGOFF", CTRL_LOGOFF_EVENT},
                {"SHUTDOWN", CTRL_SHUTDOWN_EVENT}};
  for (const auto& e : events) {
    if (how != e.Word) continue;
    // As Windows delivers it: on a thread of its own. This waits until the
    // stop is seen (for the console closed, logoff and shutdown the
    // handler stays on its thread), or the program ends (a second one),
    // so that the stop comes at the point the test chose.
    int before = StopSignal();
    HANDLE thread = CreateThread(NULL, 0, DeliverEvent, (void*)(uintptr_t)e.Event, 0, NULL);
    if (!thread) return false;
    while (WaitForSingleObject(thread, 1) == WAIT_TIMEOUT && StopSignal() == before) {
    }
    CloseHandle(thread);
    return true;
  }
  return false;
}

// Files are opened as handles, which Windows does not count against a
// small limit as POSIX counts descriptors.
size_t FilesToKeepOpen() { return SIZE_MAX; }

LogHandle OpenLogFile(const std::string& path, FileFailure* why, std::string* systemWords) {
  // Others may read the log while the run writes it.
  HANDLE h = CreateFileW(WideFromUtf8(path).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, NULL, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, NULL);
  if (h == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    *why = LastFailure();
    wchar_t* words = NULL;
    if (FormatMessageW(
            FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL,
            error, 0, (wchar_t*)&words, 0, NULL) &&
        words) {
      *systemWords = Utf8FromWide(words);
      // Its line end and full stop: the words stand in a line of ours.
      while (!systemWords->empty() && strchr("\r\n. ", systemWords->back())) systemWords->pop_back();
    }
    LocalFree(words);
  }
  return h == INVALID_HANDLE_VALUE ? NoLog : (LogHandle)h;
}

bool LogIsRegularFile(LogHandle log, FileIdentity* identity) {
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileType((HANDLE)log) != FILE_TYPE_DISK || !GetFileInformationByHandle((HANDLE)log, &info))
    return false;
  *identity = IdentityOf(info);
  return true;
}

bool AppendToLog(LogHandle log, const std::string& bytes) {
  DWORD put = 0;
  return WriteFile((HANDLE)log, bytes.data(), (DWORD)bytes.size(), &put, NULL) && put == bytes.size();
}

bool SyncLog(LogHandle log) { return FlushFileBuffers((HANDLE)log) != 0; }

void CloseLog(LogHandle log) { CloseHandle((HANDLE)log); }
