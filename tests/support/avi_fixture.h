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
// whose format declares `compression`, `size` bytes long (at least 212, the
// end of the format).
Bytes AviHeader(const char* handler, const char* compression, size_t size = 256);

// The same with a first stream of type `streamType` whose header chunk holds
// `streamHeaderSize` bytes instead of 56, so the format and its compression
// code stand elsewhere than usual.
Bytes AviHeaderLaidOut(const char* streamType, uint32_t streamHeaderSize, const char* handler,
                       const char* compression, size_t size = 256);

// `bytes` with the four characters of `code` put at `offset`.
Bytes With(Bytes bytes, size_t offset, const char* code);

// `text` as bytes, padded with zeros to `size` when that is larger.
Bytes BytesOf(const std::string& text, size_t size = 0);

// The first `size` bytes of `bytes`.
Bytes Prefix(const Bytes& bytes, size_t size);

std::string CodeAt(const Bytes& file, size_t offset);

// A four-character code of the codec table as text.
std::string CodeText(const FourCC& code);
