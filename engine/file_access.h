// The few file operations the header probe and patch need. One source
// implements them over Win32, another over POSIX.
#pragma once

#include <stdint.h>

typedef intptr_t FileHandle;
const FileHandle NoFile = -1;

enum FileMode { ReadOnly, ReadWrite };

// The file's attributes in the platform's own form. Only this bit is looked
// at; on POSIX it stands for a missing owner-write permission.
const uint32_t ReadOnlyAttribute = 1;

struct FileApi {
  // Opens an existing file, never creating one, and lets others read and
  // write it meanwhile. Answers NoFile on failure.
  FileHandle (*Open)(const char* path, FileMode mode);
  // Absolute position from the start of the file; it may lie beyond the end.
  bool (*Seek)(FileHandle file, uint32_t offset);
  // Exactly four bytes; a short transfer counts as failed.
  bool (*Read4)(FileHandle file, uint8_t bytes[4]);
  bool (*Write4)(FileHandle file, const uint8_t bytes[4]);
  void (*Close)(FileHandle file);
  bool (*GetAttributes)(const char* path, uint32_t* attributes);
  bool (*SetAttributes)(const char* path, uint32_t attributes);
  // Positioned transfers in one call each, for the command line's one-open
  // switch. ReadFrom answers how many bytes came before the end of the file
  // (fewer than `size` only there), or -1 on an error.
  int32_t (*ReadFrom)(FileHandle file, uint32_t offset, uint8_t* bytes, uint32_t size);
  bool (*Write4At)(FileHandle file, uint32_t offset, const uint8_t bytes[4]);
};

extern const FileApi PlatformFiles;

// What the engine calls. Tests put a wrapper here to make single operations
// fail; everything else leaves it alone.
extern const FileApi* Files;
