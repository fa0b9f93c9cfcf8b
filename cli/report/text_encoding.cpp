/*
 * Turns bytes and codes into text for output: UTF-8 with bad bytes replaced, hex that FromHex
 * reads back, four-character codes with odd bytes escaped, and JSON string literals.
 */
#include "report/text_encoding.h"

#include <stdint.h>
#include <stdio.h>

#include "wide_text.h"

// The length of the character at `p` (of `left` bytes), or 0 where the
// bytes are none; surrogates, which no UTF-8 text holds, are none either.
static size_t SequenceLength(const unsigned char* p, size_t left) {
  size_t size;
  uint32_t c = DecodeUtf8(p, left, &size);
  return c >= 0xD800 && c <= 0xDFFF ? 0 : size;
}

std::string LossyUtf8(const std::string& bytes, bool* valid) {
  std::string out;
  bool allValid = true;
  const unsigned char* p = (const unsigned char*)bytes.data();
  for (size_t left = bytes.size(), n; left > 0; p += n, left -= n) {
    n = SequenceLength(p, left);
    if (n == 0) {
      allValid = false;
      out += "\xEF\xBF\xBD";  // U+FFFD
      // Each bad byte gets its own U+FFFD, and decoding starts again at the byte after it.
      n = 1;
    } else {
      out.append((const char*)p, n);
    }
  }
  if (valid) *valid = allValid;
  return out;
}

std::string Hex(const std::string& bytes) {
  std::string out;
  char two[3];
  for (unsigned char c : bytes) {
    snprintf(two, sizeof two, "%02x", c);
    out += two;
  }
  return out;
}

static int HexDigit(char c) {
  // Only lower-case digits are taken, as Hex writes them: "AB" is refused.
  return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

bool FromHex(const std::string& hex, std::string* bytes) {
  // An odd length fails before `bytes` is touched; a bad digit later leaves the pairs decoded
  // before it in `bytes`.
  if (hex.size() % 2) return false;
  bytes->clear();
  for (size_t i = 0; i < hex.size(); i += 2) {
    int high = HexDigit(hex[i]), low = HexDigit(hex[i + 1]);
    if (high < 0 || low < 0) return false;
    *bytes += (char)(high * 16 + low);
  }
  return true;
}

std::string CodeForOutput(const FourCC& code) {
  std::string out;
  for (uint8_t c : code.Bytes) {
    // 'D' stays as it is, while a blank (0x20) becomes "\x20".
    if (c > ' ' && c < 0x7F && c != '\\') {
      out += (char)c;
    } else {
      char escaped[5];
      snprintf(escaped, sizeof escaped, "\\x%02x", c);
      out += escaped;
    }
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
