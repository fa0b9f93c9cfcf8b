#include "avi_header.h"

#include <string.h>

const FourCC RiffSignature = {{'R', 'I', 'F', 'F'}};
const FourCC AviForm = {{'A', 'V', 'I', ' '}};

bool ReadCode(FileHandle file, uint32_t offset, FourCC* code) {
  return Files->ReadAt(file, offset, code->Bytes, 4) == 4;
}

CodecId CodecOfStream(const StreamCodes& stream, bool* byCompression) {
  *byCompression = false;
  CodecId codec = stream.HasHandler ? CodecFromHandlerAnyCase(stream.Handler) : (CodecId)UnknownCodec;
  if (codec != UnknownCodec || !stream.HasCompression) return codec;
  codec = CodecFromCompression(stream.Compression);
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
