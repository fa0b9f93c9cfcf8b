#include "header_switch.h"

#include <string.h>

#include "avi_layout.h"
#include "file_access.h"

// What one read of the header found, and whether it may be written.
static bool Inspect(FileHandle file, const SwitchRequest& request, HeaderFindings* found) {
  uint8_t header[UsualHeaderSize];
  int32_t got = Files->ReadFrom(file, 0, header, sizeof header);
  *found = HeaderFindings{CannotRead, NoCodec, false, false, {}, {}};
  if (got < 4) return false;
  found->Status = NotAvi;
  if (memcmp(header, RiffSignature.Bytes, 4) != 0) return false;
  found->Status = CannotRead;
  if (got < 12) return false;
  found->Status = NotAvi;
  if (memcmp(header + 8, AviForm.Bytes, 4) != 0) return false;
  found->Status = CannotRead;
  if (got < (int32_t)HandlerCodeOffset + 4) return false;

  found->HasHandler = true;
  memcpy(found->Handler.Bytes, header + HandlerCodeOffset, 4);
  if (got >= (int32_t)CompressionCodeOffset + 4) {
    found->HasCompression = true;
    memcpy(found->Compression.Bytes, header + CompressionCodeOffset, 4);
  }
  found->Codec = request.AnyCase ? CodecFromHandlerAnyCase(found->Handler) : CodecFromHandler(found->Handler);
  found->Status = Done;

  if (request.Target == NoCodec || found->Codec == request.Target) return false;
  if (!IsOffered(found->Codec, request.Target) || !IsUsualLayout(header, (uint32_t)got)) {
    found->Status = NotWritten;
    return false;
  }
  return true;
}

// Writes both codes of the target; puts back what was there if either
// write fails, so the file is never half-switched.
static void WriteTarget(FileHandle file, CodecId target, HeaderFindings* found) {
  CodecCodes codes = CodesFor(target);
  if (Files->Write4At(file, HandlerCodeOffset, codes.Handler.Bytes) &&
      Files->Write4At(file, CompressionCodeOffset, codes.Compression.Bytes)) {
    return;
  }
  if (Files->Write4At(file, HandlerCodeOffset, found->Handler.Bytes)) {
    Files->Write4At(file, CompressionCodeOffset, found->Compression.Bytes);
  }
  found->Status = CannotWrite;
}

// Opens, inspects, writes if due and closes. Answers false if the file
// cannot be opened in `mode`.
static bool SwitchOnce(const char* path, FileMode mode, const SwitchRequest& request, HeaderFindings* found,
                       bool* writeDue) {
  FileHandle file = Files->Open(path, mode);
  if (file == NoFile) return false;
  *writeDue = Inspect(file, request, found);
  if (*writeDue && mode == ReadWrite && !request.DryRun) WriteTarget(file, request.Target, found);
  Files->Close(file);
  return true;
}

void SwitchHeader(const char* path, const SwitchRequest& request, HeaderFindings* found) {
  *found = HeaderFindings{NotFound, NoCodec, false, false, {}, {}};
  bool writeDue = false;
  // A writable file is read and written through one open, with no look at
  // its attributes.
  if (request.Target != NoCodec && SwitchOnce(path, ReadWrite, request, found, &writeDue)) return;
  if (!SwitchOnce(path, ReadOnly, request, found, &writeDue) || !writeDue) return;

  // It must be written but would not open for writing. A set read-only
  // attribute is lifted for the write and put back; any other reason stands.
  uint32_t attributes;
  if (!Files->GetAttributes(path, &attributes) || !(attributes & ReadOnlyAttribute)) {
    found->Status = CannotWrite;
    return;
  }
  if (request.DryRun) return;
  if (!Files->SetAttributes(path, attributes & ~ReadOnlyAttribute)) {
    found->Status = CannotWrite;
    return;
  }
  // Read again: the file may have changed since the look above.
  if (!SwitchOnce(path, ReadWrite, request, found, &writeDue)) found->Status = CannotWrite;
  Files->SetAttributes(path, attributes);
}
