#include "lossy_utf8.h"

#include <stdint.h>

#include "wide_text.h"

// The length of the character at `p` (of `left` bytes), or 0 where the
// bytes are none; surrogates, which no UTF-8 text holds, are none either.
static size_t SequenceLength(const unsigned char* p, size_t left) {
  size_t size;
  uint32_t c = DecodeUtf8(p, left, &size);
  return c >= 0xD800 && c <= 0xDFFF ? 0 : size;
}

bool IsUtf8(const char* bytes, size_t size) {
  const unsigned char* p = (const unsigned char*)bytes;
  for (size_t left = size, n; left > 0; p += n, left -= n) {
    // ASCII, most of every name, without decoding.
    if (*p < 0x80) {
      n = 1;
      continue;
    }
    n = SequenceLength(p, left);
    if (n == 0) return false;
  }
  return true;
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
      n = 1;
    } else {
      out.append((const char*)p, n);
    }
  }
  if (valid) *valid = allValid;
  return out;
}
