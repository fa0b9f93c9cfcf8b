// The pieces of a JSON line: strings, and bytes as hex, which a record
// gives for what is not text (a name that is not UTF-8, the bytes of a
// code) and --undo reads back.
#pragma once

#include <stddef.h>

#include <string>

// `utf8` as a JSON string, quotes included, appended to `out`.
void AppendJsonString(std::string* out, const char* utf8, size_t size);
inline void AppendJsonString(std::string* out, const std::string& utf8) {
  AppendJsonString(out, utf8.data(), utf8.size());
}

// The same, as a string of its own.
std::string JsonString(const std::string& utf8);

// Every byte as two lower-case hex digits, appended to `out`.
void AppendHex(std::string* out, const void* bytes, size_t size);
std::string Hex(const std::string& bytes);

// The bytes that Hex gave as `hex`; false if it is not such text.
bool FromHex(const std::string& hex, std::string* bytes);
