// The few file operations the engine needs. One source implements them over
// Win32, another over POSIX.
#pragma once

#include <stdint.h>

typedef intptr_t FileHandle;
const FileHandle NoFile = -1;

enum FileMode { ReadOnly, ReadWrite };

// Why a file operation failed (an open, a read, a write; of a file, a
// folder, the log or the output), as far as the system tells: one map from
// errno and from Windows' error codes (FailureOfSystemError), and one word
// and one text for each in what the command line says.
enum FileFailure : uint8_t {
  NoFileFailure,
  FileMissing,         // no such file, or no such folder on its path
  AccessDenied,        // the user may not open it so
  FileInUse,           // another program holds it without sharing it so
  FileIsFolder,        // a folder, not a file
  ReadOnlyFileSystem,  // on a file system mounted read-only, or a write-protected disk
  NotPermitted,        // the system lets no one change it: immutable or append-only (chattr)
  LinkLoop,            // its path is a loop of symbolic links
  StorageFull,         // no room left on the storage (or over the quota)
  DeviceError,         // the device reported an error
  PipeClosed,          // a pipe whose reader has gone
  // Another file, or a link, stands where the run found a file (file_place.h):
  // replaced while the run went on.
  FileReplaced,
  OtherFileFailure,  // anything else (a device that refused, a broken path, ...)
  FileFailureCount   // not a failure: how many there are
};

// The failure a system error code stands for: errno on POSIX, a Windows
// error code (GetLastError) on Windows.
FileFailure FailureOfSystemError(uint32_t code);

// This thread's last system error code, as FailureOfSystemError takes it.
uint32_t LastSystemError();

#ifdef _WIN32
// Why an open of `path` (UTF-16) as a file failed, as a Windows error code:
// this thread's last error, but where that is "access denied" of a folder,
// which is how a folder refuses an open as a file, ERROR_DIRECTORY.
uint32_t ErrorOfFailedOpen(const wchar_t* path);
#endif

// The file's attributes in the platform's own form. Only this bit is looked
// at; on POSIX it stands for a missing owner-write permission.
const uint32_t ReadOnlyAttribute = 1;

// Which file a name or a handle reaches (IdentifyFile).
struct FileIdentity {
  uint64_t Volume;
  uint64_t Index;
};

// Every transfer names its offset from the start of the file, which may lie
// beyond the end.
struct FileApi {
  // Opens an existing file, never creating one, and lets others read and
  // write it meanwhile. Answers NoFile on failure.
  FileHandle (*Open)(const char* path, FileMode mode);
  // The same, following no link: `path` taken beneath the folder `folder`
  // holds open, no link followed at any step (POSIX); or, where `folder` is
  // NoFile, `path` itself, whose last name is not followed (a link met:
  // LinkLoop).
  FileHandle (*OpenNoLinks)(FileHandle folder, const char* path, FileMode mode);
  // Which file `path` names (FileIdentity), without
  // opening it, so that nothing else holds it meanwhile: taken as Open
  // takes it, or, with `noLinks`, as OpenNoLinks does. False where it
  // names none, or a link where none is followed.
  bool (*IdentifyPath)(FileHandle folder, const char* path, bool noLinks, FileIdentity* identity);
  // Answers how many bytes came, or -1 on an error. A regular file gives
  // fewer than `size` only at its end; one call is made, so a short count
  // is the end.
  int32_t (*ReadAt)(FileHandle file, uint32_t offset, uint8_t* bytes, uint32_t size);
  // Exactly `size` bytes; a short transfer counts as failed.
  bool (*WriteAt)(FileHandle file, uint32_t offset, const uint8_t* bytes, uint32_t size);
  void (*Close)(FileHandle file);
  // Why this thread's last call that failed (an Open that answered
  // NoFile, a read or a write) failed; asked right after it.
  FileFailure (*WhyFailed)();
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
bool IdentifyFile(FileHandle file, FileIdentity* identity);

// What the engine calls. Tests put a wrapper here to make single operations
// fail; everything else leaves it alone.
extern const FileApi* Files;
