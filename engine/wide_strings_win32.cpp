/*
 * Wraps the wide_text.h converters for std::wstring: a first call with room 0 sizes the result,
 * and a second call fills it.
 */
#include "wide_strings.h"

#include "wide_text.h"

static_assert(sizeof(wchar_t) == sizeof(char16_t), "wchar_t is a UTF-16 code unit");

std::string Utf8FromWide(const std::wstring& wide) {
  const char16_t* units = (const char16_t*)wide.data();
  std::string utf8((size_t)Utf8FromUtf16(units, wide.size(), nullptr, 0), '\0');
  Utf8FromUtf16(units, wide.size(), &utf8[0], utf8.size());
  return utf8;
}

std::wstring WideFromUtf8(const std::string& utf8) {
  long units = Utf16FromUtf8(utf8.data(), utf8.size(), nullptr, 0);
  // Both -1 (not UTF-8) and 0 (empty input) give an empty string.
  if (units <= 0) return std::wstring();
  std::wstring wide((size_t)units, L'\0');
  Utf16FromUtf8(utf8.data(), utf8.size(), (char16_t*)&wide[0], wide.size());
  return wide;
}
