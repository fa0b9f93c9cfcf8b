#include "faulty_files.h"

#include "file_access.h"

static FileFaults* Active;

static FileHandle Open(const char* path, FileMode mode) {
  if (mode == ReadWrite) {
    if (Active->FailOpenReadWrite) return NoFile;
    uint32_t attributes;
    if (Active->RefuseWritingReadOnly && PlatformFiles.GetAttributes(path, &attributes) &&
        (attributes & ReadOnlyAttribute)) {
      return NoFile;
    }
  }
  return PlatformFiles.Open(path, mode);
}

static bool Seek(FileHandle file, uint32_t offset) {
  if (++Active->Seeks == Active->FailSeekNumber) return false;
  return PlatformFiles.Seek(file, offset);
}

static bool Write4(FileHandle file, const uint8_t bytes[4]) {
  if (++Active->Writes == Active->FailWriteNumber) return false;
  return PlatformFiles.Write4(file, bytes);
}

static bool GetAttributes(const char* path, uint32_t* attributes) {
  Active->GetAttributesCalls++;
  if (Active->FailGetAttributes) return false;
  return PlatformFiles.GetAttributes(path, attributes);
}

static bool SetAttributes(const char* path, uint32_t attributes) {
  Active->SetAttributesCalls++;
  return PlatformFiles.SetAttributes(path, attributes);
}

static bool Write4At(FileHandle file, uint32_t offset, const uint8_t bytes[4]) {
  if (++Active->Writes == Active->FailWriteNumber) return false;
  return PlatformFiles.Write4At(file, offset, bytes);
}

static int32_t ReadFrom(FileHandle file, uint32_t offset, uint8_t* bytes, uint32_t size) {
  int32_t got = PlatformFiles.ReadFrom(file, offset, bytes, size);
  if (++Active->Reads == 1 && Active->AfterFirstRead) Active->AfterFirstRead();
  return got;
}

static FileHandle CountedOpen(const char* path, FileMode mode) {
  Active->Opens++;
  return Open(path, mode);
}

static const FileApi Faulty = {
    CountedOpen, Seek,    PlatformFiles.Read4, Write4, PlatformFiles.Close, GetAttributes, SetAttributes,
    ReadFrom,    Write4At};

InjectFileFaults::InjectFileFaults(FileFaults* faults) {
  Active = faults;
  Files = &Faulty;
}

InjectFileFaults::~InjectFileFaults() {
  Files = &PlatformFiles;
  Active = nullptr;
}
