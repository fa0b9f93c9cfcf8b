#include "header_patch.h"

#include "file_access.h"

HeaderResult HeaderOutcome = {NotFound, NoCodec};

bool CanOpenForReading(const char* fileName) {
  FileHandle file = Files->Open(fileName, ReadOnly);
  if (file == NoFile) return false;
  Files->Close(file);
  return true;
}

// The file may have been replaced since the caller last probed it, so it is
// read again through the same handle, and written only if it still is what
// the caller saw: an AVI of the usual layout whose codec offers the target.
static HeaderStatus PatchOpenFile(FileHandle file, CodecId target, FourCC handler) {
  CodeChange changes[2] = {{HandlerCodeOffset, handler, CodesFor(target).Handler},
                           {CompressionCodeOffset, {}, CodesFor(target).Compression}};
  if (VerdictFor(HeaderOutcome.Codec, target) != StreamToWrite ||
      !ReadUsualLayout(file, &changes[1].Before)) {
    return NotWritten;
  }
  return WriteChanges(file, changes, 2) ? Done : CannotWrite;
}

void ProcessHeader(const char* fileName, CodecId target) {
  HeaderOutcome.Status = NotFound;
  if (!CanOpenForReading(fileName)) return;

  // A set read-only attribute is lifted for the probe as well as the patch
  // and put back on every path; a file without it is not touched. If it
  // cannot be lifted, the open below fails and says so. Attributes that
  // cannot be read are left alone.
  uint32_t attributes = 0;
  bool lifted = Files->GetAttributes(fileName, &attributes) && (attributes & ReadOnlyAttribute);
  if (lifted) Files->SetAttributes(fileName, attributes & ~ReadOnlyAttribute);

  FileHandle file = Files->Open(fileName, target == NoCodec ? ReadOnly : ReadWrite);
  if (file == NoFile) {
    HeaderOutcome.Status = target == NoCodec ? CannotRead : CannotWrite;
  } else {
    FourCC handler;
    HeaderOutcome.Status = ReadFixedHandler(file, &handler);
    if (HeaderOutcome.Status == Done) HeaderOutcome.Codec = CodecFromHandler(handler);
    if (target != NoCodec) {
      HeaderOutcome.Status = HeaderOutcome.Status == Done ? PatchOpenFile(file, target, handler) : NotWritten;
    }
    Files->Close(file);
  }

  if (lifted) Files->SetAttributes(fileName, attributes);
}
