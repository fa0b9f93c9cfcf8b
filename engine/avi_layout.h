// What an AVI header of the usual layout holds before the first stream's
// codes. Only in that layout do the two fixed offsets hold the codes; in any
// other they are other fields, which a write would corrupt.
#pragma once

#include <stdint.h>

#include "codec_table.h"

// The RIFF signature at 0 and the form type at 8 of every AVI file.
extern const FourCC RiffSignature;
extern const FourCC AviForm;

struct LayoutMark {
  uint32_t Offset;
  FourCC Code;
};

// A 56-byte video stream header ("strh", then its size, then "vids") at 100
// and the stream format ("strf") at 164.
const int LayoutMarkCount = 4;
extern const LayoutMark UsualLayout[LayoutMarkCount];

// A file must be this long to hold the compression code (188-191).
const uint32_t UsualHeaderSize = 192;

// Whether the first `size` bytes of a file, `header`, are of the usual layout.
bool IsUsualLayout(const uint8_t* header, uint32_t size);
