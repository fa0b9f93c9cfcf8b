/*
 * Converts between UTF-8 and UTF-16 one character at a time, with DecodeUtf8 and EncodeUtf8 as the
 * one rule both directions share. Each converter counts the whole output but writes only what fits
 * in `room`, so a call with room 0 only measures.
 */
#include "wide_text.h"

#include <stdint.h>

static bool IsHighSurrogate(uint32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
static bool IsLowSurrogate(uint32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

uint32_t DecodeUtf8(const unsigned char* p, size_t left, size_t* size) {
  *size = 0;
  unsigned char b = p[0];
  if (b < 0x80) {
    *size = 1;
    return b;
  }
  size_t n;
  uint32_t least, c;
  // The lead byte fixes the sequence length, the least value that length may hold, and its own
  // payload bits; for example, 0xD0 gives n 2 and c 0x10.
  if ((b & 0xE0) == 0xC0) {
    n = 2, least = 0x80, c = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    n = 3, least = 0x800, c = b & 0x0F;
  } else if ((b & 0xF8) == 0xF0) {
    n = 4, least = 0x10000, c = b & 0x07;
  } else {
    return 0;
  }
  if (left < n) return 0;
  for (size_t i = 1; i < n; i++) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    c = (c << 6) | (p[i] & 0x3F);
  }
  // Rejects overlong forms, such as C0 AF giving 0x2F, which is below 0x80, and values past
  // U+10FFFF; surrogates pass.
  if (c < least || c > 0x10FFFF) return 0;
  *size = n;
  return c;
}

long Utf16FromUtf8(const char* utf8, size_t length, char16_t* out, size_t room) {
  const unsigned char* p = (const unsigned char*)utf8;
  long units = 0;
  bool afterHigh = false;  // the last was a lone high surrogate
  for (size_t at = 0, size; at < length; at += size) {
    uint32_t c = DecodeUtf8(p + at, length - at, &size);
    if (size == 0) return -1;
    // A pair written as two surrogates would be a second spelling of the
    // character the pair stands for.
    if (afterHigh && IsLowSurrogate(c)) return -1;
    afterHigh = IsHighSurrogate(c);
    if (c >= 0x10000) {
      // A pair is written only when both of its units fit, but units still counts both.
      if ((size_t)units + 1 < room) {
        out[units] = (char16_t)(0xD800 + ((c - 0x10000) >> 10));
        out[units + 1] = (char16_t)(0xDC00 + ((c - 0x10000) & 0x3FF));
      }
      units += 2;
    } else {
      if ((size_t)units < room) out[units] = (char16_t)c;
      units++;
    }
  }
  return units;
}

int EncodeUtf8(uint32_t c, char* out) {
  int n;
  if (c < 0x80) {
    out[0] = (char)c, n = 1;
  } else if (c < 0x800) {
    out[0] = (char)(0xC0 | (c >> 6)), n = 2;
  } else if (c < 0x10000) {  // lone surrogates too
    out[0] = (char)(0xE0 | (c >> 12)), n = 3;
  } else {
    out[0] = (char)(0xF0 | (c >> 18)), n = 4;
  }
  for (int i = 1; i < n; i++) out[i] = (char)(0x80 | ((c >> (6 * (n - 1 - i))) & 0x3F));
  return n;
}

long Utf8FromUtf16(const char16_t* utf16, size_t length, char* out, size_t room) {
  long bytes = 0;
  for (size_t at = 0; at < length; at++) {
    uint32_t c = utf16[at];
    // A high surrogate followed by a low one joins into one character; any other surrogate is
    // encoded alone in three bytes.
    if (IsHighSurrogate(c) && at + 1 < length && IsLowSurrogate(utf16[at + 1])) {
      // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (utf16[at + 1] - 0xDC00);
      at++;
    }
    char encoded[4];
    int n = EncodeUtf8(c, encoded);
    for (int i = 0; i < n; i++, bytes++) {
      if ((size_t)bytes < room) out[bytes] = (char)encoded[i];
    }
  }
  return bytes;
}
