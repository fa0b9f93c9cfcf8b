// Text between UTF-8, as this program keeps it, and UTF-16, as Windows
// takes it, converted here and nowhere else, by one rule. Every character
// goes across as it is, and so does a lone surrogate, which a Windows file
// name may hold: it becomes the three bytes it would take in UTF-8 (as
// WTF-8 has it), so that every name goes there and back unchanged. Bytes
// that are not such text (a stray byte, a sequence cut short, an overlong
// or too large form, a surrogate pair spelled as two) convert to nothing:
// the call fails, so no other name is ever opened in their place.
#pragma once

#include <stddef.h>
#include <stdint.h>

// Converts `length` bytes of `utf8` (zero bytes included), writing at most
// `room` code units to `out`. Answers how many code units the whole text
// takes (with `room` 0, only that), or -1 if it is not valid.
long Utf16FromUtf8(const char* utf8, size_t length, char16_t* out, size_t room);

// Writes the UTF-8 form of `c` (a character, or a lone surrogate) to
// `out`, which has room for 4 bytes; answers how many it took.
int EncodeUtf8(uint32_t c, char* out);

// Converts `length` code units of `utf16`, writing at most `room` bytes to
// `out`. Answers how many bytes the whole text takes. Never fails.
long Utf8FromUtf16(const char16_t* utf16, size_t length, char* out, size_t room);

// The character at `p`, of `left` bytes of UTF-8 (a lone surrogate's three
// bytes included), and in `size` how many bytes it takes; `size` 0 when
// they are no character (a stray byte, cut short, overlong, too large).
uint32_t DecodeUtf8(const unsigned char* p, size_t left, size_t* size);
