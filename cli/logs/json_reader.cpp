/*
 * Parses by recursive descent over a pointer range: Whole reads one value between blanks and
 * demands nothing follow it, and Value dispatches on the first character to the object, array,
 * string, literal or number reader. Each reader advances at_ and answers false at the first break
 * in the grammar, which ends the whole parse. Depth grows by one per nesting level, so input
 * nested past MostDepth fails instead of recursing further. Numbers are kept as written;
 * JsonValue::IsUnsigned interprets them later.
 */
#include "logs/json_reader.h"

#include <string.h>

#include "wide_text.h"

// Deeper than any record nests (a stream's bitstream in a file's streams).
static const int MostDepth = 32;

namespace {
class Reader {
 public:
  explicit Reader(const std::string& text) : at_(text.data()), end_(text.data() + text.size()) {}

  bool Whole(JsonValue* value) {
    Blanks();
    if (!Value(value, 0)) return false;
    Blanks();
    return at_ == end_;
  }

 private:
  void Blanks() {
    while (at_ < end_ && (*at_ == ' ' || *at_ == '\t' || *at_ == '\n' || *at_ == '\r')) at_++;
  }

  bool Literal(const char* word) {
    size_t n = strlen(word);
    if ((size_t)(end_ - at_) < n || memcmp(at_, word, n) != 0) return false;
    at_ += n;
    return true;
  }

  bool Value(JsonValue* v, int depth) {
    // The top value has depth 0, so a value nested 33 levels down fails.
    if (at_ == end_ || depth > MostDepth) return false;
    switch (*at_) {
      case '{': v->Type = JsonValue::Object; return ObjectOf(v, depth);
      case '[': v->Type = JsonValue::Array; return ArrayOf(v, depth);
      case '"': v->Type = JsonValue::String; return StringOf(&v->Text);
      case 't': v->Type = JsonValue::Bool, v->Truth = true; return Literal("true");
      case 'f': v->Type = JsonValue::Bool; return Literal("false");
      case 'n': v->Type = JsonValue::Null; return Literal("null");
    }
    // Anything else is tried as a number; a stray character fails there because no digits follow
    // it.
    v->Type = JsonValue::Number;
    return NumberOf(&v->Text);
  }

  bool ObjectOf(JsonValue* v, int depth) {
    at_++;
    Blanks();
    if (at_ < end_ && *at_ == '}') return ++at_, true;
    for (;;) {
      std::string name;
      Blanks();
      // Members keep their order and any duplicates; Find picks the last.
      if (at_ == end_ || *at_ != '"' || !StringOf(&name)) return false;
      Blanks();
      if (at_ == end_ || *at_++ != ':') return false;
      Blanks();
      v->Members.emplace_back(std::move(name), JsonValue());
      if (!Value(&v->Members.back().second, depth + 1)) return false;
      Blanks();
      if (at_ == end_) return false;
      char c = *at_++;
      if (c == '}') return true;
      if (c != ',') return false;
    }
  }

  bool ArrayOf(JsonValue* v, int depth) {
    at_++;
    Blanks();
    if (at_ < end_ && *at_ == ']') return ++at_, true;
    for (;;) {
      Blanks();
      v->Items.emplace_back();
      if (!Value(&v->Items.back(), depth + 1)) return false;
      Blanks();
      if (at_ == end_) return false;
      char c = *at_++;
      if (c == ']') return true;
      if (c != ',') return false;
    }
  }

  // Four hex digits of a \u escape.
  bool Hex4(uint32_t* unit) {
    // Checked up front, so the loop never reads past end_.
    if (end_ - at_ < 4) return false;
    *unit = 0;
    for (int i = 0; i < 4; i++) {
      char c = *at_++;
      int d = c >= '0' && c <= '9'   ? c - '0'
              : c >= 'a' && c <= 'f' ? c - 'a' + 10
              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                     : -1;
      if (d < 0) return false;
      *unit = *unit << 4 | (uint32_t)d;
    }
    return true;
  }

  // A string, its escapes undone; a lone surrogate is no character.
  bool StringOf(std::string* out) {
    at_++;
    for (;;) {
      if (at_ == end_) return false;
      unsigned char c = (unsigned char)*at_++;
      if (c == '"') return true;
      if (c < 0x20) return false;
      if (c != '\\') {
        *out += (char)c;
        continue;
      }
      if (at_ == end_) return false;
      char e = *at_++;
      const char* plain = strchr("\"\\/bfnrt", e);
      // strchr also finds the terminating NUL, so a NUL byte after a backslash would match without
      // the e test. Otherwise the position in the list picks the byte: 'n' is at 5, giving '\n'.
      if (plain && e) {
        static const char Meant[] = "\"\\/\b\f\n\r\t";
        *out += Meant[plain - "\"\\/bfnrt"];
        continue;
      }
      uint32_t unit;
      if (e != 'u' || !Hex4(&unit)) return false;
      if (unit >= 0xDC00 && unit <= 0xDFFF) return false;
      if (unit >= 0xD800 && unit <= 0xDBFF) {
        uint32_t low;
        if (end_ - at_ < 2 || at_[0] != '\\' || at_[1] != 'u') return false;
        at_ += 2;
        if (!Hex4(&low) || low < 0xDC00 || low > 0xDFFF) return false;
        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
      }
      char bytes[4];
      out->append(bytes, (size_t)EncodeUtf8(unit, bytes));
    }
  }

  bool Digits() {
    const char* from = at_;
    while (at_ < end_ && *at_ >= '0' && *at_ <= '9') at_++;
    return at_ > from;
  }

  // -? (0 | [1-9][0-9]*) (. [0-9]+)? ([eE] [+-]? [0-9]+)?
  bool NumberOf(std::string* out) {
    const char* from = at_;
    if (at_ < end_ && *at_ == '-') at_++;
    // A leading zero takes no more digits, so in "01" the "1" is left over and the parse fails on
    // it.
    if (at_ < end_ && *at_ == '0') {
      at_++;
    } else if (!Digits()) {
      return false;
    }
    // A point needs a digit after it: "1." fails.
    if (at_ < end_ && *at_ == '.' && (++at_, !Digits())) return false;
    if (at_ < end_ && (*at_ == 'e' || *at_ == 'E')) {
      at_++;
      if (at_ < end_ && (*at_ == '+' || *at_ == '-')) at_++;
      if (!Digits()) return false;
    }
    out->assign(from, at_);
    return true;
  }

  const char* at_;
  const char* end_;
};
}  // namespace

const JsonValue* JsonValue::Find(const char* name) const {
  if (Type != Object) return nullptr;
  // Scanned from the end, so the last of duplicate names wins.
  for (size_t i = Members.size(); i-- > 0;) {
    if (Members[i].first == name) return &Members[i].second;
  }
  return nullptr;
}

bool JsonValue::IsUnsigned(uint64_t* value) const {
  // 20 digits is the most a uint64_t can take; a sign, point or exponent fails the digit test
  // below.
  if (Type != Number || Text.empty() || Text.size() > 20) return false;
  uint64_t n = 0;
  for (char c : Text) {
    if (c < '0' || c > '9') return false;
    uint64_t digit = (uint64_t)(c - '0');
    // Tested before multiplying: for n = 1844674407370955161 the limit is 1844674407370955160 with
    // digit 6 (rejected) and 1844674407370955161 with digit 5, which gives UINT64_MAX.
    if (n > (UINT64_MAX - digit) / 10) return false;
    n = n * 10 + digit;
  }
  *value = n;
  return true;
}

bool ReadJson(const std::string& text, JsonValue* value) {
  *value = JsonValue();
  return Reader(text).Whole(value);
}
