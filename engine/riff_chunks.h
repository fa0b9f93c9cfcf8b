// The chunks of a RIFF file as the walks of an AVI header and of its movie
// list read them: an id of four characters, then the size of the data; a
// list's type follows its header.
#pragma once

#include <stdint.h>
#include <string.h>

const uint32_t ChunkHeaderSize = 8;  // the id, then the size of the data
const uint32_t ListHeaderSize = 12;  // "LIST", the size, the list's type

// Whether the four bytes at `at` are the id or type `code`.
inline bool IsChunkId(const uint8_t* at, const char* code) { return memcmp(at, code, 4) == 0; }
