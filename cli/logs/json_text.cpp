#include "logs/json_text.h"

static const char HexDigits[] = "0123456789abcdef";

// Whether a byte stands in a JSON string as it is.
static bool Plain(unsigned char c) { return c >= 0x20 && c != '"' && c != '\\'; }

void AppendJsonString(std::string* out, const char* utf8, size_t size) {
  *out += '"';
  for (size_t i = 0; i < size;) {
    // The bytes that need no escape go in one piece: all of most names.
    size_t plain = i;
    while (plain < size && Plain((unsigned char)utf8[plain])) plain++;
    out->append(utf8 + i, plain - i);
    if (plain == size) break;
    unsigned char c = (unsigned char)utf8[plain];
    switch (c) {
      case '"': *out += "\\\""; break;
      case '\\': *out += "\\\\"; break;
      case '\n': *out += "\\n"; break;
      case '\r': *out += "\\r"; break;
      case '\t': *out += "\\t"; break;
      default: {
        const char escaped[] = {'\\', 'u', '0', '0', HexDigits[c >> 4], HexDigits[c & 15]};
        out->append(escaped, sizeof escaped);
      }
    }
    // Skips the one byte just escaped.
    i = plain + 1;
  }
  *out += '"';
}

std::string JsonString(const std::string& utf8) {
  std::string out;
  AppendJsonString(&out, utf8);
  return out;
}

void AppendHex(std::string* out, const void* bytes, size_t size) {
  const unsigned char* p = (const unsigned char*)bytes;
  size_t at = out->size();
  // Grown once, then filled in place.
  out->resize(at + 2 * size);
  for (size_t i = 0; i < size; i++) {
    (*out)[at + 2 * i] = HexDigits[p[i] >> 4];
    (*out)[at + 2 * i + 1] = HexDigits[p[i] & 15];
  }
}

std::string Hex(const std::string& bytes) {
  std::string out;
  AppendHex(&out, bytes.data(), bytes.size());
  return out;
}

static int HexDigit(char c) {
  // Lower-case only, as AppendHex writes it; "AB" is no hex here.
  return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

bool FromHex(const std::string& hex, std::string* bytes) {
  // Odd length fails at once; a bad digit later leaves `bytes` holding what came before it.
  if (hex.size() % 2) return false;
  bytes->clear();
  for (size_t i = 0; i < hex.size(); i += 2) {
    int high = HexDigit(hex[i]), low = HexDigit(hex[i + 1]);
    if (high < 0 || low < 0) return false;
    *bytes += (char)(high * 16 + low);
  }
  return true;
}
