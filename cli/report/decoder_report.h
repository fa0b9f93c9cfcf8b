// What the command line says of the decoders here (decoders.h: Windows'
// installed ones, libavcodec elsewhere): the lines of --decoders, the marks
// show mode gives each codec, and why none takes one where that is known.
#pragma once

#include <string>
#include <vector>

#include "codec_table.h"

// " (plays here)" or " (no decoder here)" where decoders are looked up,
// else nothing.
std::string PlayMark(CodecId id);

// The same inside a codec's parenthesis: "; plays here", or nothing.
std::string PlayNote(CodecId id);

// A line of --decoders for the codec: its name, handler code, and the
// decoders that take it.
std::string DecodersLine(CodecId id);
std::string DecodersJson(CodecId id);

// For a show's JSON: `,"decoders":{...}`, each of `codecs` with the
// decoders that take it; nothing where decoders are not looked up.
std::string DecodersMember(const std::vector<CodecId>& codecs);
