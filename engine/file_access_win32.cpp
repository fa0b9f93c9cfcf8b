#include <windows.h>

#include <string.h>

#include "file_access.h"
#include "wide_text.h"

static HANDLE AsHandle(FileHandle file) { return (HANDLE)file; }

// The longest path the W calls are given here, with its ending zero.
const int WidePathSize = 4096;

// Paths are UTF-8 (wide_text.h) and go to the W calls, so that any name
// opens. One that is not such text opens nothing.
static bool Widen(const char* path, wchar_t (&wide)[WidePathSize]) {
  size_t length = strlen(path);
  long units = Utf16FromUtf8(path, length, (char16_t*)wide, WidePathSize - 1);
  if (units < 0 || units >= WidePathSize) return false;
  wide[units] = L'\0';
  return true;
}

static FileHandle Win32Open(const char* path, FileMode mode) {
  DWORD access = mode == ReadWrite ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
  // Sharing both ways so a player that has the file open does not stop a
  // probe; a writer that denies sharing still makes our open fail.
  DWORD sharing = FILE_SHARE_READ | FILE_SHARE_WRITE;
  wchar_t wide[WidePathSize];
  if (!Widen(path, wide)) {
    SetLastError(ERROR_INVALID_NAME);
    return NoFile;
  }
  HANDLE h = CreateFileW(wide, access, sharing, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
  if (h != INVALID_HANDLE_VALUE) return (FileHandle)h;
  SetLastError(ErrorOfFailedOpen(wide));
  return NoFile;
}

// Where `folder` is NoFile, as Win32Open, but a reparse point (a symbolic
// link, a junction) named by the path's last name is opened itself and then
// refused, as a link met. Windows opens nothing beneath a folder's handle
// through these calls: a walk's folders are held open, so that none of them
// can be renamed away meanwhile, and the file found is checked to be the one
// listed (file_place.h).
static FileHandle Win32OpenNoLinks(FileHandle folder, const char* path, FileMode mode) {
  (void)folder;
  DWORD access = mode == ReadWrite ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
  DWORD sharing = FILE_SHARE_READ | FILE_SHARE_WRITE;
  wchar_t wide[WidePathSize];
  if (!Widen(path, wide)) {
    SetLastError(ERROR_INVALID_NAME);
    return NoFile;
  }
  HANDLE h = CreateFileW(wide, access, sharing, NULL, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, NULL);
  if (h == INVALID_HANDLE_VALUE) {
    SetLastError(ErrorOfFailedOpen(wide));
    return NoFile;
  }
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(h, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    CloseHandle(h);
    SetLastError(ERROR_CANT_RESOLVE_FILENAME);
    return NoFile;
  }
  return (FileHandle)h;
}

static bool Win32IdentifyPath(FileHandle folder, const char* path, bool noLinks, FileIdentity* identity) {
  (void)folder;
  wchar_t wide[WidePathSize];
  if (!Widen(path, wide)) return false;
  // No access asked: the file is only looked at, whatever holds it.
  HANDLE h = CreateFileW(wide, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS | (noLinks ? FILE_FLAG_OPEN_REPARSE_POINT : 0), NULL);
  if (h == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  bool told = GetFileInformationByHandle(h, &info) && !(info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
  CloseHandle(h);
  if (told)
    *identity = {info.dwVolumeSerialNumber, ((uint64_t)info.nFileIndexHigh << 32) | info.nFileIndexLow};
  return told;
}

uint32_t ErrorOfFailedOpen(const wchar_t* path) {
  DWORD error = GetLastError();
  if (error != ERROR_ACCESS_DENIED) return error;
  DWORD attributes = GetFileAttributesW(path);
  bool folder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
  return folder ? ERROR_DIRECTORY : error;
}

FileFailure FailureOfSystemError(uint32_t code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
    case ERROR_INVALID_DRIVE: return FileMissing;
    case ERROR_ACCESS_DENIED: return AccessDenied;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return FileInUse;
    case ERROR_DIRECTORY: return FileIsFolder;
    case ERROR_WRITE_PROTECT: return ReadOnlyFileSystem;
    case ERROR_CANT_RESOLVE_FILENAME: return LinkLoop;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return StorageFull;
    case ERROR_CRC:
    case ERROR_IO_DEVICE:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT: return DeviceError;
    case ERROR_NO_DATA:
    case ERROR_BROKEN_PIPE: return PipeClosed;
    default: return OtherFileFailure;
  }
}

uint32_t LastSystemError() { return (uint32_t)GetLastError(); }

static FileFailure Win32WhyFailed() { return FailureOfSystemError(LastSystemError()); }

static void Win32Close(FileHandle file) { CloseHandle(AsHandle(file)); }

static bool Win32GetAttributes(const char* path, uint32_t* attributes) {
  wchar_t wide[WidePathSize];
  DWORD a = Widen(path, wide) ? GetFileAttributesW(wide) : INVALID_FILE_ATTRIBUTES;
  if (a == INVALID_FILE_ATTRIBUTES) return false;
  *attributes = a;
  return true;
}

static bool Win32SetAttributes(const char* path, uint32_t attributes) {
  wchar_t wide[WidePathSize];
  return Widen(path, wide) && SetFileAttributesW(wide, attributes) != 0;
}

// The offset rides in an OVERLAPPED record, which a handle opened without
// FILE_FLAG_OVERLAPPED takes as a plain position for this one call.
static OVERLAPPED At(uint32_t offset) {
  OVERLAPPED at = {};
  at.Offset = offset;
  return at;
}

// A disk file comes short only at its end, so one read says so.
static int32_t Win32ReadAt(FileHandle file, uint32_t offset, uint8_t* bytes, uint32_t size) {
  OVERLAPPED at = At(offset);
  DWORD n = 0;
  if (!ReadFile(AsHandle(file), bytes, size, &n, &at)) return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
  return (int32_t)n;
}

static bool Win32WriteAt(FileHandle file, uint32_t offset, const uint8_t* bytes, uint32_t size) {
  OVERLAPPED at = At(offset);
  DWORD put = 0;
  return WriteFile(AsHandle(file), bytes, size, &put, &at) && put == size;
}

bool IdentifyFile(FileHandle file, FileIdentity* identity) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(AsHandle(file), &info)) return false;
  *identity = {info.dwVolumeSerialNumber, ((uint64_t)info.nFileIndexHigh << 32) | info.nFileIndexLow};
  return true;
}

const FileApi PlatformFiles = {Win32Open,      Win32OpenNoLinks,   Win32IdentifyPath,
                               Win32ReadAt,    Win32WriteAt,       Win32Close,
                               Win32WhyFailed, Win32GetAttributes, Win32SetAttributes};
const FileApi* Files = &PlatformFiles;
