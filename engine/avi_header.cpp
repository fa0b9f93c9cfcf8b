#include "avi_header.h"

#include <string.h>

const FourCC RiffSignature = {{'R', 'I', 'F', 'F'}};
const FourCC AviForm = {{'A', 'V', 'I', ' '}};

const LayoutMark UsualLayout[LayoutMarkCount] = {
    {100, {{'s', 't', 'r', 'h'}}},
    {104, {{56, 0, 0, 0}}},  // the stream header's size, little-endian
    {108, {{'v', 'i', 'd', 's'}}},
    {164, {{'s', 't', 'r', 'f'}}},
};

bool ReadCode(FileHandle file, uint32_t offset, FourCC* code) {
  return Files->ReadAt(file, offset, code->Bytes, 4) == 4;
}

HeaderStatus ReadFixedHandler(FileHandle file, FourCC* handler) {
  FourCC riff, riffSize, form;
  if (!ReadCode(file, 0, &riff)) return CannotRead;
  if (!SameFourCC(riff, RiffSignature)) return NotAvi;
  if (!ReadCode(file, 4, &riffSize) || !ReadCode(file, 8, &form)) return CannotRead;
  if (!SameFourCC(form, AviForm)) return NotAvi;
  return ReadCode(file, HandlerCodeOffset, handler) ? Done : CannotRead;
}

bool ReadUsualLayout(FileHandle file, FourCC* compression) {
  for (const LayoutMark& mark : UsualLayout) {
    FourCC code;
    if (!ReadCode(file, mark.Offset, &code) || !SameFourCC(code, mark.Code)) return false;
  }
  return ReadCode(file, CompressionCodeOffset, compression);
}

CodecId CodecOfStream(const StreamCodes& stream, bool* byCompression) {
  *byCompression = false;
  CodecId codec = stream.HasHandler ? CodecFromHandlerAnyCase(stream.Handler) : (CodecId)UnknownCodec;
  if (codec != UnknownCodec || !stream.HasCompression) return codec;
  // The handler codes, lower-cased, are every compression code of the table
  // and "div4" besides, which some writers put there for DivX V3 Fast.
  codec = CodecFromHandlerAnyCase(stream.Compression);
  *byCompression = codec != UnknownCodec;
  return codec;
}

StreamVerdict VerdictFor(CodecId codec, CodecId target) {
  if (codec == UnknownCodec) return StreamUnknown;
  if (codec == target) return StreamAlready;
  return IsOffered(codec, target) ? StreamToWrite : StreamRefused;
}

bool StillHolds(FileHandle file, const CodeChange* changes, size_t count) {
  if (count == 0) return true;
  uint32_t from = changes[0].Offset, to = changes[0].Offset + 4;
  for (size_t i = 0; i < count; i++) {
    if (changes[i].Offset < from) from = changes[i].Offset;
    if (changes[i].Offset + 4 > to) to = changes[i].Offset + 4;
  }
  // One stream's two codes lie within a few dozen bytes: one read takes
  // both. Codes further apart are read one by one.
  uint8_t span[256];
  bool oneRead = to - from <= sizeof span;
  if (oneRead && Files->ReadAt(file, from, span, to - from) != (int32_t)(to - from)) return false;
  for (size_t i = 0; i < count; i++) {
    FourCC now;
    if (oneRead) {
      memcpy(now.Bytes, span + (changes[i].Offset - from), 4);
    } else if (!ReadCode(file, changes[i].Offset, &now)) {
      return false;
    }
    if (!SameFourCC(now, changes[i].Before)) return false;
  }
  return true;
}

bool WriteChanges(FileHandle file, const CodeChange* changes, size_t count) {
  for (size_t i = 0; i < count; i++) {
    if (Files->WriteAt(file, changes[i].Offset, changes[i].After.Bytes, 4)) continue;
    for (size_t j = i + 1; j-- > 0;) {
      Files->WriteAt(file, changes[j].Offset, changes[j].Before.Bytes, 4);  // nothing more to try if it fails
    }
    return false;
  }
  return true;
}
