#include "avi_fixture.h"

#include <string.h>

static void Put(Bytes& b, size_t offset, const char* four) { memcpy(&b[offset], four, 4); }

static void Put32(Bytes& b, size_t offset, uint32_t v) {
  for (int i = 0; i < 4; i++) b[offset + i] = (uint8_t)(v >> (8 * i));
}

Bytes AviHeader(const char* handler, const char* compression, size_t size) {
  Bytes b(size < 192 ? 192 : size, 0);
  // clang-format off
  Put(b, 0, "RIFF");
  Put32(b, 4, (uint32_t)b.size() - 8);  // RIFF size
  Put(b, 8, "AVI ");                    // form type
  Put(b, 12, "LIST");
  Put32(b, 16, 180);                    // header list size
  Put(b, 20, "hdrl");
  Put(b, 24, "avih");
  Put32(b, 28, 56);                     // main header, 56 bytes from 32
  Put32(b, 32, 40000);                  // microseconds per frame
  Put32(b, 56, 1);                      // streams
  Put(b, 88, "LIST");
  Put32(b, 92, 116);                    // stream list size
  Put(b, 96, "strl");
  Put(b, 100, "strh");
  Put32(b, 104, 56);                    // stream header, 56 bytes from 108
  Put(b, 108, "vids");                  // fccType
  Put(b, 112, handler);                 // fccHandler
  Put(b, 164, "strf");
  Put32(b, 168, 40);                    // BITMAPINFOHEADER from 172
  Put32(b, 172, 40);                    // biSize
  Put32(b, 176, 320);                   // biWidth
  Put32(b, 180, 240);                   // biHeight
  b[184] = 1;                           // biPlanes
  b[186] = 24;                          // biBitCount
  Put(b, 188, compression);             // biCompression
  // clang-format on
  // What follows stands for the video data.
  for (size_t i = 192; i < b.size(); i++) b[i] = (uint8_t)(i * 7);
  return b;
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
