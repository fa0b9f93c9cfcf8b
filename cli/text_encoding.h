// Text conversions for output: the program's own texts are Windows-1251,
// what the command line prints is UTF-8.
#pragma once

#include <stdint.h>

#include <string>

std::string Utf8From1251(const char* text);

void AppendUtf8(std::string* out, uint32_t codePoint);

// `bytes` unchanged if it is valid UTF-8, else with each invalid byte
// replaced by U+FFFD, so that JSON output is always valid.
std::string ValidUtf8(const std::string& bytes);

// `utf8` as the contents of a JSON string, quotes included.
std::string JsonString(const std::string& utf8);
