// Scratch files for tests, on the platform the test runs on.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "avi_fixture.h"

// A literal as UTF-8, whatever the character set the sources are compiled
// to (Windows-1251 for the tests).
#define U8(text) std::string((const char*)u8##text)

// A fresh folder under the system's temporary folder, removed at exit.
std::string ScratchDir();

// `path` with each '/' as the platform's separator.
std::string NativePath(std::string path);
// `path` with each '\\' as '/': a path as either system prints it, compared
// with one kind of separator.
std::string ForwardSlashes(std::string path);

// Writes `bytes` to a new file `name` in ScratchDir() and answers its path.
// A '/' in `name` stands for the platform's separator.
std::string MakeFile(const std::string& name, const Bytes& bytes);

// Makes the folder `name` (its parent must exist) in ScratchDir().
std::string MakeFolder(const std::string& name);

Bytes ReadAll(const std::string& path);

// The same for names in UTF-8, which on Windows may hold letters the ANSI
// code page lacks; the paths they give and take are UTF-8 too.
std::string MakeFileUtf8(const std::string& name, const Bytes& bytes);
std::string MakeFolderUtf8(const std::string& name);
Bytes ReadAllUtf8(const std::string& path);

// A path of ScratchDir() (on Windows, in the ANSI code page) as UTF-8.
std::string Utf8Path(const std::string& path);

#ifdef _WIN32
// `text`, read in `codePage`, as UTF-16.
std::wstring WideOf(const std::string& text, unsigned codePage);

// The version resource of `program`: its fixed part, and a string of the
// language block `block` ("040904B0"), or "(none)".
struct VersionInfo {
  bool Found = false;
  unsigned long FileVersionMS = 0, FileVersionLS = 0, FileType = 0;
  std::vector<unsigned char> Data;
};
VersionInfo ReadVersionInfo(const std::string& program);
std::u16string VersionString(const VersionInfo& info, const char* block, const char* name);
#endif
bool Exists(const std::string& path);

// A DivX V3 Low file every open of which reads, and every write to which
// fails, for as long as this object lives: on Windows one held open by
// another program that lets others read it only; on Linux a sealed memory
// file, which even root cannot write, by its name under /proc.
class UnwritableFile {
 public:
  UnwritableFile();
  ~UnwritableFile();
  std::string Path;

 private:
  intptr_t held_;  // the handle, or the file descriptor
};

// A symbolic link at the full path `link` to `target`, given as the link
// will hold it (relative to the link's folder, with '/').
bool MakeLink(const std::string& target, const std::string& link);

// A second name, the full path `link`, for the file `existing`.
bool MakeHardLink(const std::string& existing, const std::string& link);

void SetReadOnly(const std::string& path, bool readOnly);
bool IsReadOnly(const std::string& path);

// The same for a path in UTF-8, as the engine takes paths, by calls of the
// test's own (on Windows the wide ones): never through the code a test
// checks, which may get a name wrong.
void SetReadOnlyUtf8(const std::string& path, bool readOnly);
bool IsReadOnlyUtf8(const std::string& path);

// Everything the platform keeps as the file's attributes (the permission
// mode on POSIX), to see that nothing else changed.
uint32_t RawAttributes(const std::string& path);

// The file's modification time in seconds, and setting it.
long long ModifiedTime(const std::string& path);
void SetModifiedTime(const std::string& path, long long seconds);
