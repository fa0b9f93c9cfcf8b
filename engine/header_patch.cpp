#include "header_patch.h"

#include "file_access.h"
#include "fixed_offsets.h"

HeaderResult HeaderOutcome = {NotFound, NoCodec};

bool CanOpenForReading(const char* fileName) {
  FileHandle file = Files->Open(fileName, ReadOnly);
  if (file == NoFile) return false;
  Files->Close(file);
  return true;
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
    // The file may have been replaced since the caller last probed it: it
    // is read again through this handle, and written only if it still is
    // an AVI of the usual layout whose codec offers the target.
    FixedOffsetsFindings found;
    DecideAtFixedOffsets(file, {{target, nullptr}, false, false}, &found);
    if (found.Stream.Codes.HasHandler) HeaderOutcome.Codec = found.Stream.Codec;
    HeaderOutcome.Status = found.Status;
    if (target != NoCodec) {
      WriteOutcome written = found.Status == Done && found.ChangeCount > 0
                                 ? WriteIfUnchanged(file, found.Changes, found.ChangeCount)
                                 : CodesChanged;
      HeaderOutcome.Status = StatusAfterWrite(written);
    }
    Files->Close(file);
  }

  if (lifted) Files->SetAttributes(fileName, attributes);
}
