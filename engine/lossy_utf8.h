// UTF-8 as output takes it: a name on a POSIX system may hold any bytes,
// and what is printed, or stands in a JSON string, must be UTF-8.
#pragma once

#include <stddef.h>

#include <string>

// Whether the `size` bytes at `bytes` are UTF-8 text through and through.
bool IsUtf8(const char* bytes, size_t size);

// `bytes` with each byte that is not part of valid UTF-8 replaced by U+FFFD;
// `valid`, if given, says whether none was.
std::string LossyUtf8(const std::string& bytes, bool* valid = nullptr);
