// What the command line says of a stream's first frame: the family its
// bytes are of where the codes say another, who wrote it, its profile, and
// the traits of MPEG-4 Part 2 that players refuse.
#pragma once

#include <string>

#include "first_frame_verdict.h"

// The family the frame's bytes are of: "MPEG-4 Part 2", or for an old
// MS-MPEG4 stream, "MPEG-4 V1, V2 or V3".
std::string StreamFamilyName(const FirstFrame& frame);

// The same with what else they say: "MPEG-4 Part 2 (Lavc59.37.100,
// Simple@L1)".
std::string StreamFamilyInWords(const FirstFrame& frame);

// Show mode's parenthesis after a stream's codes where its codes agree with
// it: " (XviD0069, Advanced Simple@L5, packed bitstream)", or that its
// frame says nothing certain; "" where there is nothing to say.
std::string FrameInWords(const FirstFrame& frame);

// A switch to `target` within MPEG-4 Part 2 of a stream with a trait many
// players that take the codes refuse: " (the stream has ...)"; else "".
std::string TraitsWarning(const FirstFrame& frame, CodecId target);

// A switch to `target` within MPEG-4 Part 2 that changes how decoders read
// the stream: to Xvid's codes, of a stream that names no writer, which
// libavcodec then takes for Xvid's and decodes with Xvid's IDCT (one that
// names its writer, Lavc included, it reads as before): " (decoders take
// ...)"; else "".
std::string ReadingWarning(const FirstFrame& frame, CodecId target);

// What the decoders' readings of an old stream's first frame leave open:
// "the stream's family is not certain, since ..."; "" where they leave
// nothing.
std::string FamilyDoubt(const FirstFrame& frame);

// Why the decoder its codes select (taking `code`) does not play the frame
// it failed on: "a decoder here takes DIV3 but failed on this file's first
// frame, after 12% of its picture: the stream may be damaged", or the
// doubt that the other decoders leave.
std::string DecodeFailedInWords(const FirstFrame& frame, const std::string& code);

// ", with an error in the last row of its first frame, which players hide"
// where the decoder its codes select read it so; else "".
std::string ErrorAtEndNote(const FirstFrame& frame);

// A stream's JSON member: `,"bitstream":{...}`.
std::string BitstreamMember(const FirstFrame& frame);
