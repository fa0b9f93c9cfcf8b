#include "faulty_files.h"

#include "file_access.h"
#include "test_files.h"

static FileFaults* Active;
// Why the seam refused the last open, or NoOpenFailure when the platform
// answered.
static thread_local OpenFailure Refused;

static FileHandle Open(const char* path, FileMode mode) {
  Active->Opens++;
  Refused = NoOpenFailure;
  if (mode == ReadWrite) {
    Active->ReadWriteOpens++;
    Refused = AccessDenied;
    if (Active->FailOpenReadWrite) return NoFile;
    if (Active->RefuseWritingReadOnly && IsReadOnlyUtf8(path)) return NoFile;
    Refused = NoOpenFailure;
  }
  FileHandle file = PlatformFiles.Open(path, mode);
  if (file != NoFile && Active->AfterOpen) Active->AfterOpen(path, file);
  return file;
}

static OpenFailure WhyNotOpened() {
  return Refused != NoOpenFailure ? Refused : PlatformFiles.WhyNotOpened();
}

static int32_t ReadAt(FileHandle file, uint32_t offset, uint8_t* bytes, uint32_t size) {
  int n = ++Active->Reads;
  if (n == Active->FailReadNumber) return -1;
  int32_t got = PlatformFiles.ReadAt(file, offset, bytes, size);
  if (n == 1 && Active->AfterFirstRead) Active->AfterFirstRead();
  return got;
}

static bool WriteAt(FileHandle file, uint32_t offset, const uint8_t* bytes, uint32_t size) {
  if (Active->BeforeWrite) Active->BeforeWrite(file);
  int n = ++Active->Writes;
  if (n == Active->FailWriteNumber) return false;
  if (n == Active->PartialWriteNumber) {
    PlatformFiles.WriteAt(file, offset, bytes, 1);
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
  Active->SetAttributesCalls++;
  if (Active->FailSetAttributes || Active->SetAttributesCalls == Active->FailSetAttributesNumber)
    return false;
  return PlatformFiles.SetAttributes(path, attributes);
}

static const FileApi Faulty = {Open, ReadAt, WriteAt, Close, WhyNotOpened, GetAttributes, SetAttributes};

InjectFileFaults::InjectFileFaults(FileFaults* faults) {
  Active = faults;
  Files = &Faulty;
}

InjectFileFaults::~InjectFileFaults() {
  Files = &PlatformFiles;
  Active = nullptr;
}
