#include <windows.h>

#include "file_access.h"

static HANDLE AsHandle(FileHandle file) { return (HANDLE)file; }

static FileHandle Win32Open(const char* path, FileMode mode) {
  DWORD access = mode == ReadWrite ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
  // Sharing both ways so a player that has the file open does not stop a
  // probe; a writer that denies sharing still makes our open fail.
  HANDLE h = CreateFileA(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, NULL);
  return h == INVALID_HANDLE_VALUE ? NoFile : (FileHandle)h;
}

static void Win32Close(FileHandle file) { CloseHandle(AsHandle(file)); }

static bool Win32GetAttributes(const char* path, uint32_t* attributes) {
  DWORD a = GetFileAttributesA(path);
  if (a == INVALID_FILE_ATTRIBUTES) return false;
  *attributes = a;
  return true;
}

static bool Win32SetAttributes(const char* path, uint32_t attributes) {
  return SetFileAttributesA(path, attributes) != 0;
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

const FileApi PlatformFiles = {Win32Open,  Win32ReadAt,        Win32WriteAt,
                               Win32Close, Win32GetAttributes, Win32SetAttributes};
const FileApi* Files = &PlatformFiles;
