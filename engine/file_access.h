// The few file operations the engine needs. One source implements them over
// Win32, another over POSIX.
#pragma once

#include <stdint.h>

typedef intptr_t FileHandle;
const FileHandle NoFile = -1;

enum FileMode { ReadOnly, ReadWrite };

// Why an open failed, as far as the system tells.
enum OpenFailure : uint8_t {
  NoOpenFailure,
  FileMissing,       // no such file, or no such folder on its path
  AccessDenied,      // the user may not open it so
  FileInUse,         // another program holds it without sharing it so
  FileIsFolder,      // a folder, not a file
  OtherOpenFailure,  // anything else (a device that refused, a broken path, ...)
};

// The file's attributes in the platform's own form. Only this bit is looked
// at; on POSIX it stands for a missing owner-write permission.
const uint32_t ReadOnlyAttribute = 1;

// Every transfer names its offset from the start of the file, which may lie
// beyond the end.
struct FileApi {
  // Opens an existing file, never creating one, and lets others read and
  // write it meanwhile. Answers NoFile on failure.
  FileHandle (*Open)(const char* path, FileMode mode);
  // Answers how many bytes came, or -1 on an error. A regular file gives
  // fewer than `size` only at its end; one call is made, so a short count
  // is the end.
  int32_t (*ReadAt)(FileHandle file, uint32_t offset, uint8_t* bytes, uint32_t size);
  // Exactly `size` bytes; a short transfer counts as failed.
  bool (*WriteAt)(FileHandle file, uint32_t offset, const uint8_t* bytes, uint32_t size);
  void (*Close)(FileHandle file);
  // Why this thread's last Open answered NoFile; asked right after it.
  OpenFailure (*WhyNotOpened)();
  bool (*GetAttributes)(const char* path, uint32_t* attributes);
  bool (*SetAttributes)(const char* path, uint32_t attributes);
};

extern const FileApi PlatformFiles;

// Paths are UTF-8: on POSIX the bytes of the name as they are, on Windows
// converted to the UTF-16 the system takes (wide_text.h), so that any name
// opens whatever the ANSI code page.

// Which file an open handle reaches, whatever name led to it: the device
// and inode on POSIX, the volume and file index on Windows. Two names of one
// file (a hard link, "a/../a/x.avi") give the same identity. Answers false
// where the system cannot tell.
struct FileIdentity {
  uint64_t Volume;
  uint64_t Index;
};
bool IdentifyFile(FileHandle file, FileIdentity* identity);

// What the engine calls. Tests put a wrapper here to make single operations
// fail; everything else leaves it alone.
extern const FileApi* Files;
