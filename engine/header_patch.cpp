#include "header_patch.h"

#include "avi_layout.h"
#include "file_access.h"

HeaderResult HeaderOutcome = {NotFound, NoCodec};

bool CanOpenForReading(const char* fileName) {
  FileHandle file = Files->Open(fileName, ReadOnly);
  if (file == NoFile) return false;
  Files->Close(file);
  return true;
}

static bool ReadAt(FileHandle file, uint32_t offset, FourCC* code) {
  return Files->Seek(file, offset) && Files->Read4(file, code->Bytes);
}

static bool CodeAt(FileHandle file, uint32_t offset, const FourCC& expected) {
  FourCC code;
  return ReadAt(file, offset, &code) && SameFourCC(code, expected);
}

// Reads the signatures from the start of the open file and then its handler
// code. Sixteen bytes are read at most, whatever the file's size.
static void ProbeOpenFile(FileHandle file, FourCC* handler) {
  FourCC riff, riffSize, form;
  HeaderOutcome.Status = CannotRead;
  if (!Files->Read4(file, riff.Bytes)) return;
  HeaderOutcome.Status = NotAvi;
  if (!SameFourCC(riff, RiffSignature)) return;
  HeaderOutcome.Status = CannotRead;
  if (!Files->Read4(file, riffSize.Bytes) || !Files->Read4(file, form.Bytes)) return;
  if (!SameFourCC(form, AviForm)) {
    HeaderOutcome.Status = NotAvi;
    return;
  }
  if (!ReadAt(file, HandlerCodeOffset, handler)) return;
  HeaderOutcome.Codec = CodecFromHandler(*handler);
  HeaderOutcome.Status = Done;
}

// Reading the compression code too shows that bytes 188-191 exist, so a
// write never lengthens the file.
static bool HasUsualLayout(FileHandle file, FourCC* compression) {
  for (const LayoutMark& mark : UsualLayout) {
    if (!CodeAt(file, mark.Offset, mark.Code)) return false;
  }
  return ReadAt(file, CompressionCodeOffset, compression);
}

static bool WriteAt(FileHandle file, uint32_t offset, const FourCC& code) {
  return Files->Seek(file, offset) && Files->Write4(file, code.Bytes);
}

// The file may have been replaced since the caller last probed it, so it is
// read again through the same handle, and written only if it still is what
// the caller saw: an AVI of the usual layout whose codec offers the target.
static void PatchOpenFile(FileHandle file, CodecId target) {
  FourCC handler, compression;
  ProbeOpenFile(file, &handler);
  bool found = HeaderOutcome.Status == Done;
  if (!found || !IsOffered(HeaderOutcome.Codec, target) || !HasUsualLayout(file, &compression)) {
    HeaderOutcome.Status = NotWritten;
    return;
  }

  CodecCodes codes = CodesFor(target);
  if (WriteAt(file, HandlerCodeOffset, codes.Handler) &&
      WriteAt(file, CompressionCodeOffset, codes.Compression)) {
    HeaderOutcome.Status = Done;
    return;
  }
  // Never leave the file half-switched: both codes go back to what they
  // were. If that fails too there is nothing further to try.
  if (WriteAt(file, HandlerCodeOffset, handler)) WriteAt(file, CompressionCodeOffset, compression);
  HeaderOutcome.Status = CannotWrite;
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
    if (target == NoCodec) {
      FourCC handler;
      ProbeOpenFile(file, &handler);
    } else {
      PatchOpenFile(file, target);
    }
    Files->Close(file);
  }

  if (lifted) Files->SetAttributes(fileName, attributes);
}
