// Text for output: JSON strings, UTF-8 checks, and codes shown as text.
#pragma once

#include <string>

#include "codec_table.h"

// `bytes` with each byte that is not part of valid UTF-8 replaced by U+FFFD;
// `valid`, if given, says whether none was.
std::string LossyUtf8(const std::string& bytes, bool* valid = nullptr);

// Every byte as two lower-case hex digits.
std::string Hex(const std::string& bytes);

// The bytes that Hex gave as `hex`; false if it is not such text.
bool FromHex(const std::string& hex, std::string* bytes);

// A four-character code as text: printable ASCII as it is, any other byte
// (a blank and the backslash too) as \xNN, so every byte shows.
std::string CodeForOutput(const FourCC& code);

// `utf8` as the contents of a JSON string, quotes included.
std::string JsonString(const std::string& utf8);
