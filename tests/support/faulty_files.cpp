/*
 * Stands between the engine and the platform's file calls: each wrapper counts the call in the
 * active FileFaults, fails it if that configuration asks, and otherwise forwards it to
 * PlatformFiles. Constructing InjectFileFaults points the global Files table at these wrappers and
 * Active at the configuration. Destroying it puts PlatformFiles back and clears Active. Every
 * wrapper dereferences Active, so calls must come while a guard lives. Refused carries an injected
 * failure's reason to WhyFailed.
 */
#include "faulty_files.h"

#include "file_access.h"
#include "test_files.h"

static FileFaults* Active;
// Why the seam refused the last open or failed the last read or write, or
// NoFileFailure when the platform answered.
static thread_local FileFailure Refused;

static FileHandle Open(const char* path, FileMode mode) {
  Active->Opens++;
  Refused = NoFileFailure;
  // A refused open reports AccessDenied; once both checks pass, Refused is cleared so that a
  // platform failure reports the platform's own reason.
  if (mode == ReadWrite) {
    Active->ReadWriteOpens++;
    Refused = AccessDenied;
    if (Active->FailOpenReadWrite) return NoFile;
    if (Active->RefuseWritingReadOnly && IsReadOnlyUtf8(path)) return NoFile;
    Refused = NoFileFailure;
  }
  FileHandle file = PlatformFiles.Open(path, mode);
  if (file != NoFile && Active->AfterOpen) Active->AfterOpen(path, file);
  return file;
}

static FileHandle OpenNoLinks(FileHandle folder, const char* path, FileMode mode) {
  Active->Opens++;
  Refused = NoFileFailure;
  if (mode == ReadWrite) {
    Active->ReadWriteOpens++;
    Refused = AccessDenied;
    if (Active->FailOpenReadWrite) return NoFile;
    // The read-only check runs only without a folder handle, when the path alone names the file.
    if (Active->RefuseWritingReadOnly && folder == NoFile && IsReadOnlyUtf8(path)) return NoFile;
    Refused = NoFileFailure;
  }
  FileHandle file = PlatformFiles.OpenNoLinks(folder, path, mode);
  if (file != NoFile && Active->AfterOpen) Active->AfterOpen(path, file);
  return file;
}

static FileFailure WhyFailed() { return Refused != NoFileFailure ? Refused : PlatformFiles.WhyFailed(); }

static int32_t ReadAt(FileHandle file, uint32_t offset, uint8_t* bytes, uint32_t size) {
  // Counting starts at 1, so a FailReadNumber of 0 never matches; with 2, the second read returns
  // -1.
  int n = ++Active->Reads;
  Refused = NoFileFailure;
  if (n == Active->FailReadNumber) {
    Refused = Active->FailWith;
    return -1;
  }
  int32_t got = PlatformFiles.ReadAt(file, offset, bytes, size);
  // If the first read is the one that fails, AfterFirstRead never runs.
  if (n == 1 && Active->AfterFirstRead) Active->AfterFirstRead();
  return got;
}

static bool WriteAt(FileHandle file, uint32_t offset, const uint8_t* bytes, uint32_t size) {
  if (Active->BeforeWrite) Active->BeforeWrite(file);
  int n = ++Active->Writes;
  Refused = NoFileFailure;
  if (n == Active->FailWriteNumber) {
    Refused = Active->FailWith;
    return false;
  }
  // A number that FailWriteNumber also matches fails the whole write, because that check comes
  // first.
  if (n == Active->PartialWriteNumber) {
    PlatformFiles.WriteAt(file, offset, bytes, 1);
    Refused = Active->FailWith;
    return false;
  }
  return PlatformFiles.WriteAt(file, offset, bytes, size);
}

static void Close(FileHandle file) {
  if (Active->BeforeClose) Active->BeforeClose(file);
  PlatformFiles.Close(file);
}

static bool GetAttributes(const char* path, uint32_t* attributes) {
  Active->GetAttributesCalls++;
  if (Active->FailGetAttributes) return false;
  return PlatformFiles.GetAttributes(path, attributes);
}

static bool SetAttributes(const char* path, uint32_t attributes) {
  int n = ++Active->SetAttributesCalls;
  // The counter advances even when a flag fails the call.
  if (Active->FailSetAttributes || n == Active->FailSetAttributesNumber) return false;
  return PlatformFiles.SetAttributes(path, attributes);
}

static const FileApi Faulty = {Open,      OpenNoLinks,   PlatformFiles.IdentifyPath,
                               ReadAt,    WriteAt,       Close,
                               WhyFailed, GetAttributes, SetAttributes};

InjectFileFaults::InjectFileFaults(FileFaults* faults) {
  Active = faults;
  Files = &Faulty;
}

InjectFileFaults::~InjectFileFaults() {
  Files = &PlatformFiles;
  Active = nullptr;
}
