#include "report/decoder_report.h"

#include <stdio.h>

#include "decoders.h"
#include "logs/json_text.h"
#include "lossy_utf8.h"
#include "report/messages.h"

std::string PlayMark(CodecId id) {
  if (!IsKnownCodec(id)) return "";
  return std::string(" (") + Text(PlaysHere(id) ? TextPlaysHere : TextNoDecoderHere) + ")";
}

std::string PlayNote(CodecId id) {
  if (!IsKnownCodec(id)) return "";
  return std::string("; ") + Text(PlaysHere(id) ? TextPlaysHere : TextNoDecoderHere);
}

static const char* KindInWords(DecoderKind kind) {
  switch (kind) {
    case VideoForWindowsDriver: return "Video for Windows";
    case DirectShowFilter: return "DirectShow";
    case DmoDecoder: return "DMO";
    case MediaFoundationTransform: return "Media Foundation";
    case LibavcodecDecoder: return "libavcodec";
  }
  return "";
}

static const char* KindName(DecoderKind kind) {
  switch (kind) {
    case VideoForWindowsDriver: return "vfw";
    case DirectShowFilter: return "directshow";
    case DmoDecoder: return "dmo";
    case MediaFoundationTransform: return "mediafoundation";
    case LibavcodecDecoder: return "libavcodec";
  }
  return "";
}

// Why no decoder here takes the codec, in words; "" where that is not known.
static std::string WhyNotInWords(CodecId id) {
  NoDecoderReason why = WhyNoDecoder(id);
  switch (why.Why) {
    case NoDecoderReason::TakenForAnotherCodec: return Filled(TextTakenForAnother, {why.Code, why.TakenFor});
    case NoDecoderReason::CodeUnknown: return Filled(TextKnowsNoDecoder, {why.Code});
    case NoDecoderReason::NoLibavcodec: return Text(TextNoLibavcodec);
    case NoDecoderReason::NoDecoderBuiltIn: return Filled(TextNoDecoderBuiltIn, {why.TakenFor});
    case NoDecoderReason::NotKnown: break;
  }
  return "";
}

static std::string MeritText(uint32_t merit) {
  char text[16];
  snprintf(text, sizeof text, "0x%08lx", (unsigned long)merit);
  return text;
}

std::string DecodersLine(CodecId id) {
  const std::vector<Decoder>& decoders = DecodersOf(id);
  std::string line = std::string(DisplayName(id)) + " (" + NameCodeText(id) + "): ";
  if (decoders.empty()) {
    std::string why = WhyNotInWords(id);
    return line + Text(TextNoDecoderHere) + (why.empty() ? "" : ": " + why);
  }
  line += Text(PlaysHere(id) ? TextPlaysHere : TextNoDecoderPlayersPick);
  for (size_t i = 0; i < decoders.size(); i++) {
    const Decoder& d = decoders[i];
    line += (i ? "; " : ": ") + d.Name + " (" + KindInWords(d.Kind);
    if (d.Kind == DirectShowFilter) line += std::string(", ") + Text(TextMerit) + " " + MeritText(d.Merit);
    line += std::string(", ") + Text(TextTakes) + " " + d.Code + ")";
  }
  return line;
}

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
  std::string compression((const char*)CodesFor(id).Compression.Bytes, 4);
  return "{\"codec\":" + JsonString(DisplayName(id)) + ",\"handler\":" + JsonString(HandlerText(id)) +
         ",\"codes\":[" + JsonString(HandlerText(id)) + "," + JsonString(compression) + "]" +
         ",\"family\":" + JsonString(FamilyName(id)) + ",\"plays\":" + (PlaysHere(id) ? "true" : "false") +
         ",\"decoders\":" + DecodersArray(id) + ",\"why\":" + (why.empty() ? "null" : JsonString(why)) + "}";
}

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
