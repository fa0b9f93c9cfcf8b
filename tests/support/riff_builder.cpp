/*
 * Builds RIFF byte images from nested helpers. Chunk writes an id, a little-endian size and the
 * data, with a pad byte after odd data. List, Riff and the AVI-specific helpers wrap Chunk around
 * concatenated parts. Find locates a code in the result.
 */
#include "riff_builder.h"

#include <string.h>

// Least significant byte first: 0x01020304 gives 04 03 02 01.
Bytes Le32(uint32_t v) { return {(uint8_t)v, (uint8_t)(v >> 8), (uint8_t)(v >> 16), (uint8_t)(v >> 24)}; }

Bytes Code(const char* code) { return Bytes(code, code + 4); }

Bytes Cat(std::vector<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

Bytes Chunk(const char* id, const Bytes& data, int64_t declared) {
  // The size field never counts the pad: three data bytes make a 12-byte chunk whose size reads 3.
  Bytes chunk = Cat({Code(id), Le32(declared < 0 ? (uint32_t)data.size() : (uint32_t)declared), data});
  if (data.size() % 2) chunk.push_back(0);
  return chunk;
}

Bytes List(const char* type, std::vector<Bytes> chunks) {
  chunks.insert(chunks.begin(), Code(type));
  return Chunk("LIST", Cat(chunks));
}

Bytes Riff(std::vector<Bytes> chunks, int64_t declared) {
  chunks.insert(chunks.begin(), Code("AVI "));
  return Chunk("RIFF", Cat(chunks), declared);
}

Bytes MainHeader() { return Chunk("avih", Bytes(56, 0)); }

Bytes StreamHeader(const char* type, const char* handler, size_t size) {
  return Chunk("strh", Prefix(Cat({Code(type), Code(handler), Bytes(48, 0)}), size));
}

Bytes VideoFormat(const char* compression, size_t size) {
  return Chunk(
      "strf",
      Prefix(Cat({Le32(40), Le32(160), Le32(120), {1, 0, 24, 0}, Code(compression), Bytes(20, 0)}), size));
}

Bytes VideoList(const char* handler, const char* compression, std::vector<Bytes> more) {
  more.insert(more.begin(), {StreamHeader("vids", handler), VideoFormat(compression)});
  return List("strl", more);
}

Bytes AudioList() { return List("strl", {StreamHeader("auds", "\x01\0\0\0"), Chunk("strf", Bytes(18, 1))}); }

Bytes Movie() { return List("movi", {Chunk("00dc", Bytes(30, 7))}); }

uint32_t Find(const Bytes& file, const char* code) {
  for (size_t i = 0; i + 4 <= file.size(); i++) {
    // Answers the first match.
    if (memcmp(&file[i], code, 4) == 0) return (uint32_t)i;
  }
  return 0;
}
