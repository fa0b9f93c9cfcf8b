// How libavcodec (FFmpeg), which players on Linux and the BSDs decode with,
// takes each codec: what it is asked at run time (decoders_posix.cpp), and
// what it answers in the versions Debian and Ubuntu ship, which the tests
// hold the answers to (tests/decoders). It picks its decoder by the stream
// format's compression code alone (libavformat's map of AVI codes, riff.c),
// so a codec plays there exactly when its compression code maps to the
// decoder of its family: MPG4 and MP41 to MPEG-4 V1; MP42 and DIV2 to V2;
// MP43, DIV3, AP41, MPG3, DIV5, DIV6, DVX3, COL0 and COL1 to V3; every code
// of MPEG-4 Part 2 to it; H264 and X264 to H.264. DIV1 it takes for MPEG-4
// Part 2, whose decoder cannot read such a stream; AP42 for nothing.
#pragma once

#include "codec_table.h"
#include "decoders.h"
#include "table_rows.h"

// The codec libavcodec names each family's bitstream (avcodec_get_name).
struct LibavcodecFamilyRow {
  CodecFamily Id;
  const char* Codec;
};

inline constexpr LibavcodecFamilyRow LibavcodecFamilies[FamilyCount] = {
    {NoFamily, ""},
    {Mpeg4V1Family, "msmpeg4v1"},
    {Mpeg4V2Family, "msmpeg4v2"},
    {Mpeg4V3Family, "msmpeg4v3"},
    {Mpeg4Part2Family, "mpeg4"},
    {H264Family, "h264"},
};
static_assert(RowsInOrder(LibavcodecFamilies, FamilyCount), "one row for each CodecFamily, in order");

// What libavcodec answers for each codec: the decoder that takes it, or why
// none does, and what it takes the code for instead.
struct LibavcodecRow {
  CodecId Id;
  const char* Decoder;  // the decoder's name in libavcodec, or null: it does not play
  NoDecoderReason::Kind WhyNot;
  const char* TakenFor;
};

// clang-format off
inline constexpr LibavcodecRow LibavcodecTable[CodecCount] = {
    {NoCodec, nullptr, NoDecoderReason::NotKnown, ""},
    {MsMpeg4V1, "msmpeg4v1", NoDecoderReason::NotKnown, ""},
    {MsMpeg4V2, "msmpeg4v2", NoDecoderReason::NotKnown, ""},
    {MsMpeg4V3, "msmpeg4", NoDecoderReason::NotKnown, ""},
    {DivxV1, nullptr, NoDecoderReason::TakenForAnotherCodec, "MPEG-4 Part 2"},
    {DivxV2, "msmpeg4v2", NoDecoderReason::NotKnown, ""},
    {DivxV3Low, "msmpeg4", NoDecoderReason::NotKnown, ""},
    {DivxV3Fast, "msmpeg4", NoDecoderReason::NotKnown, ""},
    {AngelPotionV1, "msmpeg4", NoDecoderReason::NotKnown, ""},
    {AngelPotionV2, nullptr, NoDecoderReason::CodeUnknown, ""},
    {UnknownCodec, nullptr, NoDecoderReason::NotKnown, ""},
    {MsMpeg4V1Mp41, "msmpeg4v1", NoDecoderReason::NotKnown, ""},
    {MsMpeg4V3Mpg3, "msmpeg4", NoDecoderReason::NotKnown, ""},
    {DivxV3Div5, "msmpeg4", NoDecoderReason::NotKnown, ""},
    {DivxV3Div6, "msmpeg4", NoDecoderReason::NotKnown, ""},
    {DivxV3Dvx3, "msmpeg4", NoDecoderReason::NotKnown, ""},
    {CoolCodecCol0, "msmpeg4", NoDecoderReason::NotKnown, ""},
    {CoolCodecCol1, "msmpeg4", NoDecoderReason::NotKnown, ""},
    {Xvid, "mpeg4", NoDecoderReason::NotKnown, ""},
    {Divx4, "mpeg4", NoDecoderReason::NotKnown, ""},
    {Divx5, "mpeg4", NoDecoderReason::NotKnown, ""},
    {FfmpegMpeg4, "mpeg4", NoDecoderReason::NotKnown, ""},
    {Mpeg4Visual, "mpeg4", NoDecoderReason::NotKnown, ""},
    {MsMpeg4Mp4s, "mpeg4", NoDecoderReason::NotKnown, ""},
    {MsMpeg4M4s2, "mpeg4", NoDecoderReason::NotKnown, ""},
    {ThreeIvxD4, "mpeg4", NoDecoderReason::NotKnown, ""},
    {H264, "h264", NoDecoderReason::NotKnown, ""},
    {X264, "h264", NoDecoderReason::NotKnown, ""},
};
// clang-format on
static_assert(RowsInOrder(LibavcodecTable, CodecCount), "one row for each CodecId, in order");
