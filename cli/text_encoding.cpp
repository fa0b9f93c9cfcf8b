/*
 * Converts text to UTF-8 for output in three ways. The program's Windows-1251 texts go through a
 * 128-entry table for the upper half. Arbitrary bytes have each byte that begins no valid sequence
 * replaced with U+FFFD. UTF-8 text is turned into a quoted JSON string. AppendUtf8 is the encoder
 * both conversions share, and SequenceLength is the check ValidUtf8 steps through the bytes with.
 */
#include "text_encoding.h"

#include <stdio.h>

// Code points of the Windows-1251 bytes 0x80 to 0xFF; 0x98 is unassigned.
// clang-format off
static const uint16_t Upper1251[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};
// clang-format on

void AppendUtf8(std::string* out, uint32_t c) {
  // Picks the length by range: one byte below 0x80, two below 0x800, three below 0x10000, else
  // four; e.g. 0x0410 gives 0xC0|0x10 = 0xD0, then 0x80|0x10 = 0x90.
  if (c < 0x80) {
    *out += (char)c;
  } else if (c < 0x800) {
    *out += (char)(0xC0 | (c >> 6));
    *out += (char)(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *out += (char)(0xE0 | (c >> 12));
    *out += (char)(0x80 | ((c >> 6) & 0x3F));
    *out += (char)(0x80 | (c & 0x3F));
  } else {
    *out += (char)(0xF0 | (c >> 18));
    *out += (char)(0x80 | ((c >> 12) & 0x3F));
    *out += (char)(0x80 | ((c >> 6) & 0x3F));
    *out += (char)(0x80 | (c & 0x3F));
  }
}

std::string Utf8From1251(const char* text) {
  std::string out;
  // Stops at the first zero byte; bytes below 0x80 are their own code point, the rest index the
  // table from 0x80, so byte 0xC0 takes entry 64.
  for (const unsigned char* p = (const unsigned char*)text; *p; p++) {
    AppendUtf8(&out, *p < 0x80 ? *p : Upper1251[*p - 0x80]);
  }
  return out;
}

// The length of the valid UTF-8 sequence at `p` (of `left` bytes), or 0.
static size_t SequenceLength(const unsigned char* p, size_t left) {
  unsigned char b = p[0];
  if (b < 0x80) return 1;
  size_t n;
  uint32_t min, c;
  // The lead byte's high bits give the sequence length, the smallest value that length may encode,
  // and the payload bits it carries.
  if ((b & 0xE0) == 0xC0) {
    n = 2, min = 0x80, c = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    n = 3, min = 0x800, c = b & 0x0F;
  } else if ((b & 0xF8) == 0xF0) {
    n = 4, min = 0x10000, c = b & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the bytes counts as invalid.
  if (left < n) return 0;
  for (size_t i = 1; i < n; i++) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    c = (c << 6) | (p[i] & 0x3F);
  }
  // Rejects overlong forms (C0 80 decodes to 0, below the minimum 0x80), values past U+10FFFF and
  // UTF-16 surrogates.
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return n;
}

std::string ValidUtf8(const std::string& bytes) {
  std::string out;
  const unsigned char* p = (const unsigned char*)bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    size_t n = SequenceLength(p, left);
    // Only the one bad byte is replaced and skipped, so a valid sequence right after it survives:
    // "A\xC3" becomes "A" and U+FFFD.
    if (n == 0) {
      AppendUtf8(&out, 0xFFFD);
      n = 1;
    } else {
      out.append((const char*)p, n);
    }
    p += n;
    left -= n;
  }
  return out;
}

std::string JsonString(const std::string& utf8) {
  std::string out = "\"";
  for (unsigned char c : utf8) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char escaped[8];
          snprintf(escaped, sizeof escaped, "\\u%04x", c);
          out += escaped;
        } else {
          out += (char)c;
        }
    }
  }
  return out + "\"";
}
