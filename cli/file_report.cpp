#include "file_report.h"

#include "outcome_text.h"
#include "platform.h"
#include "text_encoding.h"

bool KnownCodec(CodecId id) { return id >= MsMpeg4V1 && id <= AngelPotionV2; }

bool Succeeded(const FileReport& r) {
  switch (r.Action) {
    case Shown: return r.Status == Done && KnownCodec(r.Codec);
    case Switched:
    case AlreadyThere: return true;
    default: return false;
  }
}

static std::string Name(CodecId id) { return Utf8From1251(DisplayName(id)); }

static std::string OfferNames(CodecId id) {
  std::string names;
  OfferList offers = Offers(id);
  for (int i = 0; i < offers.Count; i++) names += (i ? ", " : "") + Name(offers.Ids[i]);
  return names;
}

std::string HandlerText(CodecId id) { return std::string((const char*)CodesFor(id).Handler.Bytes, 4); }

// What the dialog would show in its codec field for the last engine call.
static std::string EngineText(const FileReport& r) {
  HeaderResult outcome = {r.Status, r.Codec};
  return Utf8From1251(OutcomeText(outcome));
}

static std::string Message(const FileReport& r) {
  switch (r.Action) {
    case Shown:
      if (!Succeeded(r)) return EngineText(r);
      return Name(r.Codec) + " (" + HandlerText(r.Codec) + "); offers: " + OfferNames(r.Codec);
    case Switched: return Name(r.Previous) + " -> " + Name(r.Codec);
    case AlreadyThere: return "already " + Name(r.Codec);
    case Refused:
      return Name(r.Codec) + " cannot become " + Name(r.Asked) + " (offers: " + OfferNames(r.Codec) +
             "); left unchanged";
    case Failed:
    case NotWrittenFile: return EngineText(r);
    case NotRegularFile: return "not a regular file; left alone";
    case FolderWithoutWalk: return "is a folder; use -r to take the AVI files in it";
    case UnreadableFolder: return "cannot read this folder";
  }
  return "";
}

std::string ReportLine(const FileReport& r) { return PathForOutput(r.Path) + ": " + Message(r); }

static const char* ActionName(FileAction a) {
  switch (a) {
    case Shown: return "shown";
    case Switched: return "switched";
    case AlreadyThere: return "unchanged";
    case Refused: return "refused";
    case Failed: return "failed";
    case NotWrittenFile: return "not-written";
    case NotRegularFile: return "not-a-file";
    case FolderWithoutWalk: return "folder";
    case UnreadableFolder: return "unreadable-folder";
  }
  return "";
}

static bool EngineRan(FileAction a) { return a <= NotWrittenFile; }

std::string ReportJson(const FileReport& r) {
  std::string json = "{\"path\":" + JsonString(ValidUtf8(PathForOutput(r.Path)));
  json += ",\"result\":" + JsonString(ActionName(r.Action));
  json += ",\"ok\":" + std::string(Succeeded(r) ? "true" : "false");
  json += ",\"status\":" + (EngineRan(r.Action) ? JsonString(StatusName(r.Status)) : "null");
  json += ",\"message\":" + JsonString(ValidUtf8(Message(r)));
  if (KnownCodec(r.Codec)) {
    json += ",\"codec\":" + JsonString(Name(r.Codec)) + ",\"handler\":" + JsonString(HandlerText(r.Codec));
  } else {
    json += ",\"codec\":null,\"handler\":null";
  }
  json += ",\"offers\":[";
  if (KnownCodec(r.Codec)) {
    OfferList offers = Offers(r.Codec);
    for (int i = 0; i < offers.Count; i++) json += (i ? "," : "") + JsonString(Name(offers.Ids[i]));
  }
  json += "]";
  if (r.Action == Switched) json += ",\"previous\":" + JsonString(Name(r.Previous));
  return json + "}";
}
