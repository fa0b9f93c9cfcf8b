// Builds AVI files chunk by chunk, as writers lay them out, so that a test
// shows the structure it walks.
#pragma once

#include <stdint.h>

#include <vector>

#include "avi_fixture.h"

Bytes Le32(uint32_t v);

// Four bytes of a code, zeros included.
Bytes Code(const char* code);

Bytes Cat(std::vector<Bytes> parts);

// A chunk: its id, the size of its data (`declared` if given), the data and,
// after an odd size, a pad byte.
Bytes Chunk(const char* id, const Bytes& data, int64_t declared = -1);

Bytes List(const char* type, std::vector<Bytes> chunks);

// RIFF "AVI " around the chunks; `declared` gives another RIFF size.
Bytes Riff(std::vector<Bytes> chunks, int64_t declared = -1);

// The main AVI header, "avih", of 56 zero bytes.
Bytes MainHeader();

// A stream header of `size` bytes: fccType, fccHandler, then zeros.
Bytes StreamHeader(const char* type, const char* handler, size_t size = 56);

// A BITMAPINFOHEADER of `size` bytes whose biCompression is `compression`.
Bytes VideoFormat(const char* compression, size_t size = 40);

// LIST "strl" of a video stream, with `more` chunks after its header and format.
Bytes VideoList(const char* handler, const char* compression, std::vector<Bytes> more = {});

// LIST "strl" of an audio stream.
Bytes AudioList();

// LIST "movi" with one frame.
Bytes Movie();

// Where the unique four bytes `code` stand in `file`.
uint32_t Find(const Bytes& file, const char* code);
