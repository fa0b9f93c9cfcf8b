// Builds the first bytes of an AVI file in the usual layout, so that a test
// shows where each code stands.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "codec_table.h"

typedef std::vector<uint8_t> Bytes;

// A header with one video stream whose stream header declares `handler` and
// whose format declares `compression`, `size` bytes long (at least 192).
Bytes AviHeader(const char* handler, const char* compression, size_t size = 256);

// `text` as bytes, padded with zeros to `size` when that is larger.
Bytes BytesOf(const std::string& text, size_t size = 0);

// The first `size` bytes of `bytes`.
Bytes Prefix(const Bytes& bytes, size_t size);

std::string CodeAt(const Bytes& file, size_t offset);

// A four-character code of the codec table as text.
std::string CodeText(const FourCC& code);
