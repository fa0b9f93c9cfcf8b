/*
 * Builds what the command line says of the decoders that take a codec: the short plays-here marks,
 * a --decoders line, and the JSON of each. Two tables hold each decoder kind's words and each
 * no-decoder reason's words. Both are indexed straight by their enums, so static asserts hold each
 * table to one row per value, in order. DecodersLine and DecodersJson start from DecodersOf for
 * the codec, and DecodersMember gathers many codecs' arrays into one JSON object.
 */
#include "report/decoder_report.h"

#include <stdio.h>

#include "decoders.h"
#include "logs/json_text.h"
#include "lossy_utf8.h"
#include "report/messages.h"
#include "table_rows.h"

std::string PlayMark(CodecId id) {
  if (!IsKnownCodec(id)) return "";
  return std::string(" (") + Text(PlaysHere(id) ? TextPlaysHere : TextNoDecoderHere) + ")";
}

std::string PlayNote(CodecId id) {
  if (!IsKnownCodec(id)) return "";
  return std::string("; ") + Text(PlaysHere(id) ? TextPlaysHere : TextNoDecoderHere);
}

// Each kind of decoder: its words in a line of --decoders, and its word in
// JSON.
struct DecoderKindRow {
  DecoderKind Id;
  const char* Words;
  const char* Name;
};
// Indexed by DecoderKind: a row out of order would give a decoder another kind's words.
static constexpr DecoderKindRow DecoderKinds[] = {
    {VideoForWindowsDriver, "Video for Windows", "vfw"},
    {DirectShowFilter, "DirectShow", "directshow"},
    {DmoDecoder, "DMO", "dmo"},
    {MediaFoundationTransform, "Media Foundation", "mediafoundation"},
    {LibavcodecDecoder, "libavcodec", "libavcodec"},
};
static_assert(RowsInOrder(DecoderKinds, DecoderKindCount), "one row for each DecoderKind, in order");

static const char* KindInWords(DecoderKind kind) { return DecoderKinds[kind].Words; }

static const char* KindName(DecoderKind kind) { return DecoderKinds[kind].Name; }

// Why no decoder here takes the codec, in words; "" where that is not known.
struct NoDecoderRow {
  NoDecoderReason::Kind Id;
  TextId Words;  // with the code and the codec it is taken for filled in
};
static constexpr NoDecoderRow NoDecoderWords[] = {
    {NoDecoderReason::NotKnown, TextNoReason},
    {NoDecoderReason::NoLibavcodec, TextNoLibavcodec},
    {NoDecoderReason::TakenForAnotherCodec, TextTakenForAnother},
    {NoDecoderReason::CodeUnknown, TextKnowsNoDecoder},
    {NoDecoderReason::NoDecoderBuiltIn, TextNoDecoderBuiltIn},
};
static_assert(RowsInOrder(NoDecoderWords, NoDecoderReason::KindCount), "one row for each reason, in order");

// The reason's kind picks the text. Callers take an empty result to mean the reason is not known.
static std::string WhyNotInWords(CodecId id) {
  NoDecoderReason why = WhyNoDecoder(id);
  // Each text takes what it names of the code, then what it is taken for.
  return Filled(NoDecoderWords[why.Why].Words, {why.Code, why.TakenFor});
}

// Always eight zero-padded hex digits after 0x: a merit of 0x600000 gives "0x00600000", eleven
// bytes with the null.
static std::string MeritText(uint32_t merit) {
  char text[16];
  snprintf(text, sizeof text, "0x%08lx", (unsigned long)merit);
  return text;
}

// With no decoders, the line ends with why none takes the codec, where that is known. Otherwise
// each decoder follows, the first after ": " and the rest after "; ", as its name, then its kind,
// its merit for DirectShow, and the code it takes.
std::string DecodersLine(CodecId id) {
  const std::vector<Decoder>& decoders = DecodersOf(id);
  std::string line = std::string(DisplayName(id)) + " (" + NameCodeText(id) + "): ";
  if (decoders.empty()) {
    std::string why = WhyNotInWords(id);
    return line + Text(TextNoDecoderHere) + (why.empty() ? "" : ": " + why);
  }
  // Where decoders are listed but PlaysHere is false, a different text opens the list.
  line += Text(PlaysHere(id) ? TextPlaysHere : TextNoDecoderPlayersPick);
  for (size_t i = 0; i < decoders.size(); i++) {
    const Decoder& d = decoders[i];
    line += (i ? "; " : ": ") + d.Name + " (" + KindInWords(d.Kind);
    if (d.Kind == DirectShowFilter) line += std::string(", ") + Text(TextMerit) + " " + MeritText(d.Merit);
    line += std::string(", ") + Text(TextTakes) + " " + d.Code + ")";
  }
  return line;
}

// Merit is a number only for DirectShow filters and null for every other kind. Names go through
// LossyUtf8 so the JSON string holds UTF-8.
static std::string DecodersArray(CodecId id) {
  std::string json = "[";
  const std::vector<Decoder>& decoders = DecodersOf(id);
  for (size_t i = 0; i < decoders.size(); i++) {
    const Decoder& d = decoders[i];
    json += std::string(i ? "," : "") + "{\"name\":" + JsonString(LossyUtf8(d.Name)) +
            ",\"kind\":" + JsonString(KindName(d.Kind)) + ",\"id\":" + JsonString(d.Id) +
            ",\"takes\":" + JsonString(d.Code) +
            ",\"merit\":" + (d.Kind == DirectShowFilter ? std::to_string(d.Merit) : std::string("null")) +
            ",\"plays\":" + (d.Plays ? "true" : "false") + "}";
  }
  return json + "]";
}

std::string DecodersJson(CodecId id) {
  std::string why = WhyNotInWords(id);
  // The format code's four bytes as they are, unescaped, beside the handler text.
  std::string compression((const char*)CodesFor(id).Compression.Bytes, 4);
  return "{\"codec\":" + JsonString(DisplayName(id)) + ",\"handler\":" + JsonString(HandlerText(id)) +
         ",\"codes\":[" + JsonString(HandlerText(id)) + "," + JsonString(compression) + "]" +
         ",\"family\":" + JsonString(FamilyName(id)) + ",\"plays\":" + (PlaysHere(id) ? "true" : "false") +
         ",\"decoders\":" + DecodersArray(id) + ",\"why\":" + (why.empty() ? "null" : JsonString(why)) + "}";
}

// Keeps each known codec once, in the order first met, and drops unknown ones: {A, B, A, unknown}
// gives members A and B.
std::string DecodersMember(const std::vector<CodecId>& codecs) {
  std::string json = ",\"decoders\":{";
  std::vector<CodecId> named;
  for (CodecId id : codecs) {
    bool seen = !IsKnownCodec(id);
    for (CodecId n : named) seen |= n == id;
    if (seen) continue;
    json += std::string(named.empty() ? "" : ",") + JsonString(DisplayName(id)) + ":" + DecodersArray(id);
    named.push_back(id);
  }
  return json + "}";
}
