// UTF-8 strings as Windows' W calls take them, and back, by the one rule of
// wide_text.h. Windows only: there wchar_t is a UTF-16 code unit.
#pragma once

#include <string>

// UTF-16 in UTF-8; never fails.
std::string Utf8FromWide(const std::wstring& wide);

// UTF-8 in UTF-16. Text that is not UTF-8 gives "", which names no file.
std::wstring WideFromUtf8(const std::string& utf8);
