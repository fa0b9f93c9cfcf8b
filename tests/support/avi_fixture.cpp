#include "avi_fixture.h"

#include <string.h>

static void Put(Bytes& b, size_t offset, const char* four) { memcpy(&b[offset], four, 4); }

static void Put32(Bytes& b, size_t offset, uint32_t v) {
  for (int i = 0; i < 4; i++) b[offset + i] = (uint8_t)(v >> (8 * i));
}

Bytes AviHeader(const char* handler, const char* compression, size_t size) {
  return AviHeaderLaidOut("vids", 56, handler, compression, size);
}

Bytes AviHeaderLaidOut(const char* streamType, uint32_t streamHeaderSize, const char* handler,
                       const char* compression, size_t size) {
  const size_t format = 108 + streamHeaderSize;  // "strf", where the stream header ends
  Bytes b(size < format + 48 ? format + 48 : size, 0);
  // clang-format off
  Put(b, 0, "RIFF");
  Put32(b, 4, (uint32_t)b.size() - 8);  // RIFF size
  Put(b, 8, "AVI ");                    // form type
  Put(b, 12, "LIST");
  Put32(b, 16, (uint32_t)format + 48 - 20);  // header list size, to the end of the format
  Put(b, 20, "hdrl");
  Put(b, 24, "avih");
  Put32(b, 28, 56);                     // main header, 56 bytes from 32
  Put32(b, 32, 40000);                  // microseconds per frame
  Put32(b, 56, 1);                      // streams
  Put(b, 88, "LIST");
  Put32(b, 92, (uint32_t)format + 48 - 96);  // stream list size
  Put(b, 96, "strl");
  Put(b, 100, "strh");
  Put32(b, 104, streamHeaderSize);      // stream header from 108; usually 56 bytes
  Put(b, 108, streamType);              // fccType
  Put(b, 112, handler);                 // fccHandler
  Put(b, format, "strf");               // usually at 164
  Put32(b, format + 4, 40);             // BITMAPINFOHEADER from format + 8
  Put32(b, format + 8, 40);             // biSize
  Put32(b, format + 12, 320);           // biWidth
  Put32(b, format + 16, 240);           // biHeight
  b[format + 20] = 1;                   // biPlanes
  b[format + 22] = 24;                  // biBitCount
  Put(b, format + 24, compression);     // biCompression; usually at 188
  // clang-format on
  // What follows stands for the video data.
  for (size_t i = format + 48; i < b.size(); i++) b[i] = (uint8_t)(i * 7);
  return b;
}

Bytes With(Bytes bytes, size_t offset, const char* code) {
  Put(bytes, offset, code);
  return bytes;
}

Bytes BytesOf(const std::string& text, size_t size) {
  Bytes b(text.begin(), text.end());
  if (b.size() < size) b.resize(size, 0);
  return b;
}

Bytes Prefix(const Bytes& bytes, size_t size) { return Bytes(bytes.begin(), bytes.begin() + size); }

std::string CodeText(const FourCC& code) { return std::string((const char*)code.Bytes, 4); }

std::string CodeAt(const Bytes& file, size_t offset) {
  if (file.size() < offset + 4) return "";
  return std::string(file.begin() + offset, file.begin() + offset + 4);
}
