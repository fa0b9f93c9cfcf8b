// How far a libavcodec decoder read a frame, as only its log says: the
// calls that decode give a frame or an error and nothing of where, and a
// struct's fields are never read (decoders_posix.cpp). The messages read
// here have stood since 2003: where a version words them otherwise, nothing
// is taken from them, and the reading says it does not know how far
// (UnknownExtent), as Video for Windows' do, which proves nothing.
#pragma once

#include <stdint.h>

#include "first_frame.h"

// What a decoder's log said while it decoded one frame.
struct DecodeLog {
  // The first macroblock in error: "Error at MB: N", N = mb_x + mb_y *
  // (mb_width + 1) (MPEG-4 Part 2 and the old MS-MPEG4 decoders), or
  // "error while decoding MB X Y" (H.264); -1 where none was said.
  int64_t ErrorMb = -1;
  int64_t ErrorX = -1, ErrorY = -1;
  // Bits left unread past the last macroblock ("discarding N junk bits at
  // end"), or read past the frame's end ("overreading N bits"); -1: none.
  int64_t JunkBits = -1;
  int64_t OverreadBits = -1;
};

// Takes what one line of the log, as formatted, says.
void NoteLogLine(const char* line, DecodeLog* log);

// What the decoder made of a frame of `frameBytes` bytes of a picture of
// `width` x `height` (a negative height is a top-down picture), from
// whether it gave the frame and what its log said.
FrameReading ReadingFromLog(bool decoded, const DecodeLog& log, int32_t width, int32_t height,
                            uint32_t frameBytes);
