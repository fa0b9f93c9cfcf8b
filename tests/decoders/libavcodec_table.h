// How libavcodec (FFmpeg), which players on Linux and the BSDs decode with,
// takes each codec, in the versions Debian and Ubuntu ship: what the
// program, which asks it at run time (decoders_posix.cpp), must find. It
// picks its decoder by the stream
// format's compression code alone (libavformat's map of AVI codes, riff.c),
// so a codec plays there exactly when its compression code maps to the
// decoder of its family: MPG4 and MP41 to MPEG-4 V1; MP42 and DIV2 to V2;
// MP43, DIV3, AP41, MPG3, DIV5, DIV6, DVX3, COL0 and COL1 to V3; every code
// of MPEG-4 Part 2 to it; H264 and X264 to H.264. DIV1 it takes for MPEG-4
// Part 2, whose decoder cannot read such a stream; AP42 for nothing.
#pragma once

#include "codec_table.h"
#include "decoders.h"

// What libavcodec answers for a codec: the decoder that takes it, or why
// none does, and what it takes the code for instead.
struct LibavcodecAnswer {
  const char* Decoder;  // the decoder's name in libavcodec, or null: it does not play
  NoDecoderReason::Kind WhyNot;
  const char* TakenFor;
};

// The decoder libavcodec has for each family's bitstream, by its name.
inline constexpr const char* LibavcodecDecoders[FamilyCount] = {"",        "msmpeg4v1", "msmpeg4v2",
                                                                "msmpeg4", "mpeg4",     "h264"};

// A codec plays with its family's decoder, but for these.
struct LibavcodecException {
  CodecId Id;
  LibavcodecAnswer Answer;
};
inline constexpr LibavcodecException LibavcodecExceptions[] = {
    {DivxV1, {nullptr, NoDecoderReason::TakenForAnotherCodec, "MPEG-4 Part 2"}},
    {AngelPotionV2, {nullptr, NoDecoderReason::CodeUnknown, ""}},
};

inline LibavcodecAnswer ExpectedOfLibavcodec(CodecId id) {
  for (const LibavcodecException& e : LibavcodecExceptions) {
    if (e.Id == id) return e.Answer;
  }
  return {LibavcodecDecoders[FamilyOf(id)], NoDecoderReason::NotKnown, ""};
}
