// What a video stream's first frame says of itself, read from its bytes:
// which bitstream it is, whatever codes the header declares, who wrote it,
// its profile, its picture, and what of MPEG-4 Part 2 hardware players
// refuse (BitstreamFacts, first_frame.h). A pure function over the frame's
// first bytes; what it cannot tell it leaves untold, and the caller
// believes the header as it would without it.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "first_frame.h"

// Reads what the first `size` bytes of a frame say.
void ReadBitstream(const uint8_t* frame, size_t size, BitstreamFacts* facts);

// The family a frame's bytes prove, NoFamily where they prove none: MPEG-4
// Part 2 or H.264. An old MS-MPEG4 frame proves only that it is none of
// those two.
CodecFamily FamilyOfKind(FrameKind kind);
