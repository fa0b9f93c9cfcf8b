/*
 * Turns a FileReport into the text line and the JSON object the command line prints, and gives
 * each action its JSON name and its label in the run's language. ReportLine and ReportJson both
 * build on Message, which picks its words by action and, for reads and failures, by the engine's
 * status. CodesNow decides which two codes appear: the target's after a switch, otherwise those
 * the file was read to hold. Codec names and offer lists come from the codec table.
 */
#include "file_report.h"

#include "messages.h"
#include "outcome_text.h"
#include "platform.h"
#include "text_encoding.h"

// Relies on the enum's order: every id from MsMpeg4V1 through AngelPotionV2 counts, and NoCodec or
// anything outside that range does not.
bool KnownCodec(CodecId id) { return id >= MsMpeg4V1 && id <= AngelPotionV2; }

// A read counts only if it finished and named a known codec; Refused, Failed and every left-alone
// action never count.
bool Succeeded(const FileReport& r) {
  switch (r.Action) {
    case Shown: return r.Found.Status == Done && KnownCodec(r.Found.Codec);
    case Switched:
    case WouldSwitch:
    case AlreadyThere: return true;
    default: return false;
  }
}

// The four handler bytes copied as they are, without the output conversion CodesNow applies.
std::string HandlerText(CodecId id) { return std::string((const char*)CodesFor(id).Handler.Bytes, 4); }

// The codec names are ASCII, the same in either character set.
static std::string Name(CodecId id) { return DisplayName(id); }

// Joined with ", ", so offers A, B and C give "A, B, C"; no offers give "".
static std::string OfferNames(CodecId id) {
  std::string names;
  OfferList offers = Offers(id);
  for (int i = 0; i < offers.Count; i++) names += (i ? ", " : "") + Name(offers.Ids[i]);
  return names;
}

// The codes the file holds now: the target's after a switch, else those read.
static bool CodesNow(const FileReport& r, std::string* handler, std::string* compression) {
  // After a switch the file holds the target's codes, not those Found read before it.
  if (r.Action == Switched) {
    *handler = CodeForOutput(CodesFor(r.Asked).Handler);
    *compression = CodeForOutput(CodesFor(r.Asked).Compression);
    return true;
  }
  // Relies on enum order: actions past NotWrittenFile carry no findings, and a file without a
  // handler code has nothing to show.
  if (r.Action > NotWrittenFile || !r.Found.HasHandler) return false;
  *handler = CodeForOutput(r.Found.Handler);
  *compression = r.Found.HasCompression ? CodeForOutput(r.Found.Compression) : "";
  return true;
}

static std::string CodesInWords(const FileReport& r) {
  std::string handler, compression;
  // Without codes the message simply ends, with no empty parentheses.
  if (!CodesNow(r, &handler, &compression)) return "";
  return std::string(" (") + Text(TextCodes) + " " + handler + ", " +
         (compression.empty() ? Text(TextNoCode) : compression) + ")";
}

static std::string StatusInWords(HeaderStatus status) {
  switch (status) {
    // Done reaches this only when the read finished but named no known codec.
    case Done: return Text(TextUnknownCodec);
    case NotFound: return Text(TextNotFound);
    case CannotRead: return Text(TextCannotRead);
    case CannotWrite: return Text(TextCannotWrite);
    case NotAvi: return Text(TextNotAvi);
    case NotWritten: return Text(TextNotUsualLayout);
  }
  return "";
}

static std::string Message(const FileReport& r) {
  CodecId codec = r.Found.Codec;
  switch (r.Action) {
    case Shown:
      // A read that failed, or found an unknown codec, shows the status words plus any codes read.
      if (!Succeeded(r)) return StatusInWords(r.Found.Status) + CodesInWords(r);
      return Name(codec) + CodesInWords(r) + "; " + Text(TextOffers) + ": " + OfferNames(codec);
    case Switched: return Name(codec) + " -> " + Name(r.Asked);
    case WouldSwitch: return Name(codec) + " -> " + Name(r.Asked) + " (" + Text(TextDryRun) + ")";
    case AlreadyThere: return std::string(Text(TextAlready)) + " " + Name(codec);
    case Refused:
      return Name(codec) + " " + Text(TextCannotBecome) + " " + Name(r.Asked) + " (" + Text(TextOffers) +
             ": " + OfferNames(codec) + "); " + Text(TextLeftUnchanged);
    // Only an unknown codec is worth its codes when a switch failed.
    case Failed: return StatusInWords(r.Found.Status) + (r.Found.Status == Done ? CodesInWords(r) : "");
    // The wording comes from the action itself, not from Found.Status.
    case NotWrittenFile: return StatusInWords(NotWritten);
    case NotRegularFile: return Text(TextNotRegularFile);
    case FolderWithoutWalk: return Text(TextFolderWithoutWalk);
    case UnreadableFolder: return Text(TextUnreadableFolder);
    case ActionCount: break;
  }
  return "";
}

std::string ReportLine(const FileReport& r) { return PathForOutput(r.Path) + ": " + Message(r); }

// These are written into each record's "result" field, so renaming one changes what records say.
const char* ActionName(FileAction a) {
  switch (a) {
    case Shown: return "shown";
    case Switched: return "switched";
    case WouldSwitch: return "would-switch";
    case AlreadyThere: return "unchanged";
    case Refused: return "refused";
    case Failed: return "failed";
    case NotWrittenFile: return "not-written";
    case NotRegularFile: return "not-a-file";
    case FolderWithoutWalk: return "folder";
    case UnreadableFolder: return "unreadable-folder";
    case ActionCount: break;
  }
  return "";
}

const char* ActionLabel(FileAction a) {
  // Indexed by FileAction, so this list must follow the enum's order and hold ActionCount entries.
  static const TextId labels[ActionCount] = {TextShown,   TextSwitched,  TextWouldSwitch, TextUnchanged,
                                             TextRefused, TextFailed,    TextNotWritten,  TextNotAFile,
                                             TextFolder,  TextUnreadable};
  return Text(labels[a]);
}

// Fields come in a fixed order; path_bytes appears only for a name that is not UTF-8, and previous
// only after a switch.
std::string ReportJson(const FileReport& r) {
  std::string path = PathForOutput(r.Path);
  bool valid;
  std::string json = "{\"path\":" + JsonString(LossyUtf8(path, &valid));
  // A name that is not UTF-8 cannot stand in a JSON string as it is; its
  // bytes come along so the file can still be found.
  if (!valid) json += ",\"path_bytes\":" + JsonString(Hex(path));
  json += ",\"result\":" + JsonString(ActionName(r.Action));
  json += ",\"ok\":" + std::string(Succeeded(r) ? "true" : "false");
  // Found carries a status only for actions up to NotWrittenFile; the others give null.
  json += ",\"status\":" + (r.Action <= NotWrittenFile ? JsonString(StatusName(r.Found.Status)) : "null");
  json += ",\"message\":" + JsonString(LossyUtf8(Message(r)));
  // After a switch codec, handler and offers describe the target, and previous keeps the codec
  // read.
  CodecId now = r.Action == Switched ? r.Asked : r.Found.Codec;
  // When this is false, codec and handler are null and offers is an empty array.
  bool known = r.Action <= NotWrittenFile && KnownCodec(now);
  if (known) {
    json += ",\"codec\":" + JsonString(Name(now)) + ",\"handler\":" + JsonString(HandlerText(now));
  } else {
    json += ",\"codec\":null,\"handler\":null";
  }
  json += ",\"offers\":[";
  if (known) {
    OfferList offers = Offers(now);
    for (int i = 0; i < offers.Count; i++) json += (i ? "," : "") + JsonString(Name(offers.Ids[i]));
  }
  json += "]";
  std::string handler, compression;
  if (CodesNow(r, &handler, &compression)) {
    json += ",\"codes\":[" + JsonString(handler) + "," +
            (compression.empty() ? "null" : JsonString(compression)) + "]";
  } else {
    json += ",\"codes\":null";
  }
  if (r.Action == Switched) json += ",\"previous\":" + JsonString(Name(r.Found.Codec));
  return json + "}";
}
