#include "wide_text.h"

#include <gtest/gtest.h>

#include <string>

static std::u16string ToUtf16(const std::string& utf8, bool* valid) {
  long units = Utf16FromUtf8(utf8.data(), utf8.size(), nullptr, 0);
  *valid = units >= 0;
  if (units < 0) return u"";
  std::u16string text((size_t)units, u'\0');
  EXPECT_EQ(Utf16FromUtf8(utf8.data(), utf8.size(), &text[0], text.size()), units);
  return text;
}

static std::string ToUtf8(const std::u16string& utf16) {
  std::string text((size_t)Utf8FromUtf16(utf16.data(), utf16.size(), nullptr, 0), '\0');
  Utf8FromUtf16(utf16.data(), utf16.size(), &text[0], text.size());
  return text;
}

// Every name goes there and back unchanged, a lone surrogate included.
TEST(WideText, EveryNameGoesThereAndBack) {
  struct Case {
    const char* What;
    std::u16string Utf16;
    std::string Utf8;
  };
  const Case cases[] = {
      {"ASCII", u"clip.avi", "clip.avi"},
      {"Cyrillic", u"Видео", "\xD0\x92\xD0\xB8\xD0\xB4\xD0\xB5\xD0\xBE"},
      {"CJK", u"東京", "\xE6\x9D\xB1\xE4\xBA\xAC"},
      {"a character beyond the first plane", u"🎬", "\xF0\x9F\x8E\xAC"},
      {"a lone high surrogate", std::u16string(1, (char16_t)0xD83C) + u".avi", "\xED\xA0\xBC.avi"},
      {"a lone low surrogate", std::u16string(1, (char16_t)0xDFAC), "\xED\xBE\xAC"},
      {"a zero", std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(ToUtf8(c.Utf16), c.Utf8);
    bool valid;
    EXPECT_EQ(ToUtf16(c.Utf8, &valid), c.Utf16);
    EXPECT_TRUE(valid);
  }
}

// Bytes that are not such text convert to nothing, never to a look-alike.
TEST(WideText, BytesThatAreNoTextFail) {
  const char* cases[] = {
      "\x80",                      // a stray continuation byte
      "\xD0",                      // cut short
      "\xC0\xAF",                  // overlong
      "\xF4\x90\x80\x80",          // beyond U+10FFFF
      "\xED\xA0\xBC\xED\xBE\xAC",  // a pair spelled as two surrogates
      "bad \xFF name",
  };
  for (const char* bytes : cases) {
    bool valid;
    ToUtf16(bytes, &valid);
    EXPECT_FALSE(valid) << bytes;
  }
}

// A buffer too small gets no more than it has room for, and the answer is
// still the whole length.
TEST(WideText, WritesNoMoreThanItsRoom) {
  char16_t out[3] = {u'x', u'x', u'x'};
  EXPECT_EQ(Utf16FromUtf8("ab\xF0\x9F\x8E\xAC", 6, out, 3), 4);
  EXPECT_EQ(out[0], u'a');
  EXPECT_EQ(out[1], u'b');
  EXPECT_EQ(out[2], u'x') << "half a pair is not written";
}
