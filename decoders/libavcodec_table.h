// How libavcodec (FFmpeg), which players on Linux and the BSDs decode with,
// takes each of the nine codecs. It picks its decoder by the stream
// format's compression code alone, so a codec plays there exactly when its
// compression code (the table's, in capitals) maps to a decoder of the
// family. As FFmpeg maps the codes (libavformat's riff.c): MPG4 to its
// MPEG-4 V1 decoder, MP42 and DIV2 to V2, MP43, DIV3 and AP41 to V3; DIV1
// to MPEG-4 Part 2, which cannot decode such a stream; AP42 to nothing.
#pragma once

#include "codec_table.h"
#include "decoders.h"
#include "table_rows.h"

struct LibavcodecRow {
  CodecId Id;
  const char* Decoder;  // the decoder's name in libavcodec, or null: it does not play
  // Why not, where it does not, and what libavcodec takes the code for.
  NoDecoderReason::Kind WhyNot;
  const char* TakenFor;
};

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
};
static_assert(RowsInOrder(LibavcodecTable, CodecCount), "one row for each CodecId, in order");
