#include "header_patch.h"

#include "file_access.h"

HeaderResult HeaderOutcome = {NotFound, NoCodec};

static const FourCC RiffSignature = {{'R', 'I', 'F', 'F'}};
static const FourCC AviForm = {{'A', 'V', 'I', ' '}};

bool CanOpenForReading(const char* fileName) {
  FileHandle file = Files->Open(fileName, ReadOnly);
  if (file == NoFile) return false;
  Files->Close(file);
  return true;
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
  if (!Files->Seek(file, HandlerCodeOffset) || !Files->Read4(file, handler->Bytes)) return;
  HeaderOutcome.Codec = CodecFromHandler(*handler);
  HeaderOutcome.Status = Done;
}

// The file may have been replaced since the caller last probed it, so it is
// probed again through the same handle, and only a header that still declares
// a known codec is written to.
static void PatchOpenFile(FileHandle file, CodecId target) {
  FourCC original;
  ProbeOpenFile(file, &original);
  if (HeaderOutcome.Status != Done || HeaderOutcome.Codec == UnknownCodec) return;

  CodecCodes codes = CodesFor(target);
  bool handlerWritten = Files->Seek(file, HandlerCodeOffset) && Files->Write4(file, codes.Handler.Bytes);
  if (handlerWritten && Files->Seek(file, CompressionCodeOffset) &&
      Files->Write4(file, codes.Compression.Bytes)) {
    HeaderOutcome.Status = Done;
    return;
  }
  // Never leave the file half-switched: the handler code is the one a probe
  // looks at, so putting it back leaves the file declaring what it did. If
  // this fails too there is nothing further to try.
  if (Files->Seek(file, HandlerCodeOffset)) Files->Write4(file, original.Bytes);
  HeaderOutcome.Status = CannotWrite;
}

void ProcessHeader(const char* fileName, CodecId target) {
  HeaderOutcome.Status = NotFound;
  if (!CanOpenForReading(fileName)) return;

  // The read-only attribute is lifted for the probe as well as the patch and
  // put back on every path. If it cannot be lifted, the open below fails and
  // says so. Attributes that cannot be read are left alone.
  uint32_t attributes = 0;
  bool haveAttributes = Files->GetAttributes(fileName, &attributes);
  if (haveAttributes) Files->SetAttributes(fileName, attributes & ~ReadOnlyAttribute);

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

  if (haveAttributes) Files->SetAttributes(fileName, attributes);
}
