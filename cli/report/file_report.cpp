#include "report/file_report.h"

#include <stdio.h>
#include <string.h>

#include "decoders.h"
#include "fixed_offsets.h"
#include "logs/json_text.h"
#include "logs/log_record.h"
#include "lossy_utf8.h"
#include "report/bitstream_report.h"
#include "report/code_text.h"
#include "report/decoder_report.h"
#include "report/failure_words.h"
#include "report/messages.h"
#include "table_rows.h"

bool FileWasRead(FileAction a) {
  switch (a) {
    case NotRegularFile:
    case Skipped:
    case FolderWithoutWalk:
    case UnreadableFolder:
    case ActionCount: return false;
    default: return true;
  }
}

// Whether the file's record gives the changes written: a switch's or an
// undo's, as the record's format decides.
bool WroteFile(const FileReport& r) { return ResultCarriesChanges(ActionName(r.Action)); }

static bool NoVideo(const FileReport& r) { return r.Found.Status == Done && r.Found.Video.empty(); }

bool Succeeded(const FileReport& r) {
  switch (r.Action) {
    case Shown:
    case Switched:
    case WouldSwitch:
    case AlreadyThere:
    case Restored:
    case WouldRestore:
    case Skipped: return true;
    default: return false;
  }
}

// The codec names are ASCII, the same in either character set.
static std::string Name(CodecId id) {
  return IsKnownCodec(id) ? DisplayName(id) : Text(TextUnknownCodecName);
}

// The codecs a codec may become; where `marked`, each says whether it
// plays here (decoder_report.h).
static std::string OfferNames(CodecId id, bool marked = false) {
  std::string names;
  FamilyList offers = FamilyOffers(id);
  for (int i = 0; i < offers.Count; i++) {
    names += (i ? ", " : "") + Name(offers.Ids[i]) + (marked ? PlayMark(offers.Ids[i]) : "");
  }
  return names;
}

// Whether the run wrote to this stream.
static bool StreamWritten(const FileReport& r, const VideoStream& v) {
  return WroteFile(r) && (v.Verdict == StreamToWrite || v.Verdict == StreamRestored);
}

static CodecId CodecNow(const FileReport& r, const VideoStream& v) {
  return StreamWritten(r, v) ? v.Becomes : v.Codec;
}

// The stream's codes once the run's changes are made.
static StreamCodes CodesAfterChanges(const FileReport& r, const VideoStream& v) {
  StreamCodes after = v.Codes;
  for (const CodeChange& c : r.Found.Changes) {
    if (after.HasHandler && c.Offset == after.HandlerOffset) after.Handler = c.After;
    if (after.HasCompression && c.Offset == after.CompressionOffset) after.Compression = c.After;
  }
  return after;
}

// The stream's codes as the file holds them now: as read, with whatever
// the run wrote in their place.
static StreamCodes CodesNow(const FileReport& r, const VideoStream& v) {
  return WroteFile(r) ? CodesAfterChanges(r, v) : v.Codes;
}

static std::string CodeOrNone(bool has, const FourCC& code) {
  return has ? CodeForOutput(code) : Text(TextNoCode);
}

// "div3, DIV3".
static std::string CodePair(const StreamCodes& s) {
  return CodeOrNone(s.HasHandler, s.Handler) + ", " + CodeOrNone(s.HasCompression, s.Compression);
}

// A picture's size as it is written: "640x480".
static std::string SizeText(int64_t width, int64_t height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

// Why a stream whose decoder here was asked about its first frame does
// not play: "a decoder here takes DIV3 but failed on this file's first
// frame: the stream may be damaged", or could not be opened for it, or the
// picture size in the header is none a decoder takes.
static std::string NotPlayingNote(const VideoStream& v) {
  std::string code = CodeForOutput(DecoderCode(v.Codes));
  switch (v.Frame.ByCodes.Outcome) {
    case FrameNotDecoded: return DecodeFailedInWords(v.Frame, code);
    case DecoderNotOpened: return Filled(TextDecoderNotOpened, {code});
    case PictureSizeRefused: return Filled(TextPictureSizeRefused, {SizeText(v.Codes.Width, v.Codes.Height)});
    case DecodeNotAsked:
    case FrameDecoded:
    case FrameErrorAtEnd:
    case DecodeSkipped: break;
  }
  return "";
}

// "; plays here", with the error at its end that players hide where its
// decoder met one, or why not, by the codec the players pick.
static std::string PlayOrNot(const VideoStream& v) {
  if (!PlaysAsDecoded(v.Frame)) return "; " + NotPlayingNote(v);
  CodecId players = CodecPlayersPick(v);
  return PlayNote(players) + (PlaysHere(players) ? ErrorAtEndNote(v.Frame) : "");
}

// A count with up to three decimals, as few as it needs: 25, 29.97,
// 23.976.
static std::string Decimal(double n) {
  char text[32];
  snprintf(text, sizeof text, "%.3f", n);
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

// What the header says of the picture: its size, where the format gives
// one; its frames a second and its length, where the stream header does.
struct Picture {
  uint32_t Width = 0, Height = 0;  // 0: not given
  double Fps = 0, Seconds = 0;     // 0: not given
};

// A count said with three decimals at most is said only where that shows
// it (0.0004 would be "0", which is "not given"), and where it is a number
// a reader may take whole (a header's rate and scale give up to 4e9 frames
// a second, a length of 1.8e19 s).
static double Sayable(double n) { return n >= 0.0005 && n < 1e12 ? n : 0; }

static Picture PictureOf(const VideoStream& v) {
  Picture p;
  const StreamCodes& s = v.Codes;
  if (s.HasCompression && s.Width > 0 && s.Height != 0) {
    p.Width = (uint32_t)s.Width;
    p.Height = (uint32_t)(s.Height < 0 ? -(int64_t)s.Height : s.Height);
  }
  if (s.HasTiming && s.Scale > 0 && s.Rate > 0) {
    p.Fps = Sayable((double)s.Rate / s.Scale);
    p.Seconds = Sayable((double)s.Length * s.Scale / s.Rate);
  }
  return p;
}

// "0.08 s", "12 s", "1:40", "1:02:03".
static std::string Duration(double seconds) {
  if (seconds < 60) return Filled(TextSeconds, {Decimal(seconds < 10 ? seconds : (double)(uint64_t)seconds)});
  uint64_t whole = (uint64_t)seconds, h = whole / 3600, m = whole / 60 % 60, sec = whole % 60;
  char text[48];
  if (h) {
    snprintf(text, sizeof text, "%llu:%02llu:%02llu", (unsigned long long)h, (unsigned long long)m,
             (unsigned long long)sec);
  } else {
    snprintf(text, sizeof text, "%llu:%02llu", (unsigned long long)m, (unsigned long long)sec);
  }
  return text;
}

// "; 640x480, 25 fps, 1:40", with the stream's own size where it codes
// another ("; 640x480 (the stream: 320x240)"); "" where the header gives
// nothing of it.
static std::string PictureNote(const VideoStream& v) {
  Picture p = PictureOf(v);
  std::vector<std::string> parts;
  if (p.Width) {
    std::string size = SizeText(p.Width, p.Height);
    const BitstreamFacts& f = v.Frame.Facts;
    if (f.Width && (f.Width != p.Width || f.Height != p.Height))
      size += " (" + Filled(TextStreamSays, {SizeText(f.Width, f.Height)}) + ")";
    parts.push_back(size);
  }
  if (p.Fps > 0) parts.push_back(Filled(TextFramesPerSecond, {Decimal(p.Fps)}));
  if (p.Seconds > 0) parts.push_back(Duration(p.Seconds));
  std::string note;
  for (const std::string& part : parts) note += (note.empty() ? "; " : ", ") + part;
  return note;
}

// The codes that told the codec, and `note` after them.
static std::string CodesInWords(const VideoStream& v, const std::string& note = "") {
  const StreamCodes& s = v.Codes;
  if (v.ByCompression) {
    return std::string(" (") + Text(TextByFormatCode) + " " + CodeForOutput(s.Compression) + "; " +
           Text(TextHandler) + " " + CodeOrNone(s.HasHandler, s.Handler) + note + ")";
  }
  return std::string(" (") + Text(TextCodes) + " " + CodeOrNone(s.HasHandler, s.Handler) + ", " +
         CodeOrNone(s.HasCompression, s.Compression) + note + ")";
}

// The remedy for a stream whose codes its first frame contradicts.
static std::string Remedy(const FirstFrame& frame) {
  CodecFamily family = StreamFamily(frame);
  if (family == NoFamily) return Text(TextWhichOldUntold);
  if (PlayableOfFamily(family) != NoCodec) return Filled(TextPlayableGives, {FamilyName(family)});
  return Filled(TextNoneOfFamilyPlays, {FamilyName(family)});
}

// Where decoding the first frame would have told which old family the
// stream is, and the run asked none: "; a decoder here would tell ...".
static std::string SkippedNote(const VideoStream& v) {
  return v.Frame.ByCodes.Outcome == DecodeSkipped ? std::string("; ") + Text(TextDecodeWouldTell) : "";
}

// "DivX V3 Low (codes div3, DIV3), but the stream is MPEG-4 Part 2 (...):
// it will not play as DivX V3 Low; --to playable gives it MPEG-4 Part 2
// codes": codes its stream contradicts, where players pick by them.
static std::string Contradiction(const VideoStream& v, const std::string& note = "") {
  return Name(v.Codec) + CodesInWords(v, note) + ", " +
         Filled(TextButStreamIs, {StreamFamilyInWords(v.Frame)}) + ": " +
         Filled(TextWillNotPlayAs, {Name(CodecPlayersPick(v))}) + "; " + Remedy(v.Frame) + SkippedNote(v);
}

// Show mode's words of a stream of a known codec.
static std::string ShownInWords(const VideoStream& v) {
  CodecId players = CodecPlayersPick(v);
  if (CodesContradictStream(players, v.Frame)) return Contradiction(v, PictureNote(v));
  std::string shown = Name(v.Codec) + CodesInWords(v, PlayOrNot(v) + PictureNote(v)) + FrameInWords(v.Frame);
  // What the decoders leave open of a stream that plays; of one that does
  // not, its note above says it.
  std::string doubt = PlaysAsDecoded(v.Frame) ? FamilyDoubt(v.Frame) : "";
  if (!doubt.empty()) shown += "; " + doubt;
  // Codes of two families, of which the handler's is not the stream's: the
  // players that go by it refuse it, and what it may become are the
  // stream's family's.
  if (CodesContradictStream(v.Codec, v.Frame)) {
    shown += "; " +
             Filled(TextHandlerRefused, {Name(players), CodeForOutput(DecoderCode(v.Codes)), Name(v.Codec)});
  }
  return shown + "; " + Text(TextOffers) + ": " + OfferNames(players, true);
}

static std::string StreamMessage(const FileReport& r, const VideoStream& v) {
  CodecId codec = v.Codec;
  switch (v.Verdict) {
    case StreamShown:
      if (!IsKnownCodec(codec)) return Text(TextUnknownCodec) + CodesInWords(v);
      return ShownInWords(v);
    case StreamToWrite:
    case StreamRestored:
      if (v.Verdict == StreamToWrite && !SameFamily(codec, v.Becomes))
        return Name(codec) + " -> " + Name(v.Becomes) + " (" +
               Filled(TextItsStreamIs, {StreamFamilyName(v.Frame)}) + ")";
      if (v.Becomes != codec)
        return Name(codec) + " -> " + Name(v.Becomes) + TraitsWarning(v.Frame, v.Becomes) +
               ReadingWarning(v.Frame, v.Becomes);
      // The same codec, other codes: its own (for one of the nine, those the
      // dialog knows), or an undo's.
      return Name(codec) + ", " +
             Text(v.Verdict == StreamRestored ? TextCodesPutBack
                  : IsDialogCodec(codec)      ? TextDialogsCodes
                                              : TextWritersCodes) +
             " " + CodePair(CodesAfterChanges(r, v)) + " (" + Text(TextWere) + " " + CodePair(v.Codes) + ")";
    case StreamAlready: {
      // No one codec asked: --to playable, and this one plays, as the codec
      // its format code names where the handler names another.
      if (r.Asked != NoCodec) return std::string(Text(TextAlready)) + " " + Name(codec);
      CodecId players = CodecPlayersPick(v);
      std::string plays =
          players == codec ? Name(codec)
                           : Filled(TextAlreadyPlaysBy, {Name(players), CodeForOutput(DecoderCode(v.Codes))});
      return std::string(Text(TextAlreadyPlays)) + " " + plays;
    }
    case StreamNoTarget:
      return Filled(TextNoDecoderForFamily, {FamilyName(codec)}) + "; " + Text(TextLeftUnchanged);
    case StreamRefused:
      return Name(codec) + " " + Text(TextCannotBecome) + " " + Name(r.Asked) + " (" +
             Filled(TextOtherFamily, {FamilyName(codec), FamilyName(r.Asked)}) + "; " + Text(TextOffers) +
             ": " + OfferNames(codec) + ")" + SkippedNote(v) + "; " + Text(TextLeftUnchanged);
    case StreamUnknown: return Text(TextUnknownCodec) + CodesInWords(v);
    case StreamUnusualLayout: return Text(TextNotUsualLayout);
    case StreamContradicted: {
      // The target asked (or, to the one that plays, the stream's own codec).
      CodecId asked = r.Asked != NoCodec ? r.Asked : codec;
      std::string why = Filled(TextStreamIsNot, {StreamFamilyInWords(v.Frame), FamilyName(asked)});
      if (asked == codec) return Contradiction(v) + "; " + Text(TextLeftUnchanged);
      return Name(codec) + " " + Text(TextCannotBecome) + " " + Name(asked) + ": " + why + "; " +
             Remedy(v.Frame) + "; " + Text(TextLeftUnchanged);
    }
    case StreamFamilyUntold: return Contradiction(v) + "; " + Text(TextLeftUnchanged);
    case StreamMendWorse: {
      // Codes of the stream's family would decode it less well: the
      // target asked, or, to the one that plays, none.
      std::string why = Filled(TextMendWorse, {StreamFamilyName(v.Frame)});
      if (r.Asked == NoCodec)
        return Name(codec) + CodesInWords(v) + ", " +
               Filled(TextButStreamIs, {StreamFamilyInWords(v.Frame)}) + ": " + why + "; " +
               Text(TextLeftUnchanged);
      return Name(codec) + " " + Text(TextCannotBecome) + " " + Name(r.Asked) + ": " + why + "; " +
             Text(TextLeftUnchanged);
    }
    case StreamUndecodable:
      return Name(codec) + CodesInWords(v, PlayOrNot(v)) + "; " + Text(TextLeftUnchanged);
  }
  return "";
}

// The file's first video stream as the file's codec, then each further one
// by its number. An undo names only the streams it restored.
static std::string StreamsMessage(const FileReport& r) {
  std::string text;
  bool undo = r.Rule == UndoLog;
  for (const VideoStream& v : r.Found.Video) {
    if (undo && v.Verdict != StreamRestored) continue;
    if (!text.empty()) text += "; ";
    if (&v != &r.Found.Video[0])
      text += std::string(Text(TextStream)) + " " + std::to_string(v.Codes.Number) + ": ";
    text += StreamMessage(r, v);
  }
  return text;
}

// Why a file would not open, or be written, as the user needs it to act.
// An open for reading that failed for no reason the system gave is taken
// for a missing file.
static std::string NotOpenedInWords(const HeaderFindings& found) {
  bool writing = found.Status == CannotWrite;
  if (found.Why == NoFileFailure && !writing) return Text(TextNotFound);
  return FailureInWords(found.Why, writing);
}

std::string LogNotOpenedInWords(FileFailure why, bool folderThere, const std::string& systemWords) {
  // The file is made where missing: its folder is, unless the system will
  // not make files there (as in /proc), which only its words say.
  if (why == FileMissing) return folderThere ? systemWords : Text(TextLogFolderMissing);
  if (why == OtherFileFailure || why == NoFileFailure) return systemWords;
  return FailureInWords(why, true);
}

// The usual header ends with the compression code; a file that stops
// before it holds no header a reader could use, by either rule.
const int64_t UsualHeaderEnd = CompressionCodeOffset + 4;

// Why a file could not be read: it is empty or too short to hold a header,
// or a read failed.
static TextId CannotReadInWords(const FileReport& r) {
  if (r.Size == 0) return TextEmptyFile;
  if (r.Size > 0 && r.Size < UsualHeaderEnd) return TextTooShort;
  return TextCannotRead;
}

// The same, with the system's reason for a read that failed.
static std::string CannotReadInFull(const FileReport& r) {
  TextId why = CannotReadInWords(r);
  bool known = r.Found.Why != NoFileFailure && r.Found.Why != OtherFileFailure;
  return why == TextCannotRead && known ? FailureInWords(r.Found.Why, false) : Text(why);
}

static std::string StatusInWords(const FileReport& r) {
  const HeaderFindings& found = r.Found;
  WriteRule rule = r.Rule;
  switch (found.Status) {
    case Done: return Text(TextUnknownCodec);
    case NotFound:
    case CannotWrite: return NotOpenedInWords(found);
    case CannotRead: return CannotReadInFull(r);
    case NotAvi: return Text(TextNotAvi);
    case NotWritten:
      if (rule == FixedOffsets) return Text(TextNotUsualLayout);
      return Text(rule == UndoLog ? TextNoLongerAsLogged : TextChangedMeanwhile);
    case BrokenHeader: return Text(TextBrokenHeader);
    case HeaderTooLong: return Text(TextHeaderTooLong);
    case FirstStreamNotVideo: return Text(TextFirstStreamNotVideo);
    case Replaced: return Text(TextReplaced);
    case HeaderStatusCount: break;
  }
  return "";
}

// The reason a path could not be used, as one stable word for JSON; null
// where there is none to give.
static const char* ReasonName(const FileReport& r) {
  if (r.Action == NotRegularFile || r.Action == Skipped) {
    switch (r.Kind) {
      case PipeFile: return "pipe";
      case LinkedFile: return "symlink";
      case RunLog: return "log-file";
      default: return "device";
    }
  }
  if (r.Action == FolderWithoutWalk) return "folder";
  if (FileWasRead(r.Action) && r.Found.Status == Replaced) return FailureName(FileReplaced);
  if (r.Action == NotWrittenFile && r.Found.Status == Done) {
    for (const VideoStream& v : r.Found.Video) {
      if (v.Verdict == StreamFamilyUntold) return "family-untold";
      if (v.Verdict == StreamMendWorse) return "mend-worse";
      if (v.Verdict != StreamUndecodable) continue;
      if (v.Frame.ByCodes.Outcome == PictureSizeRefused) return "picture-size";
      return v.Frame.ByCodes.Outcome == DecoderNotOpened ? "decoder-not-opened" : "decode-failed";
    }
    return "no-decoder";
  }
  if (FileWasRead(r.Action) && r.Found.Status == CannotRead) {
    TextId why = CannotReadInWords(r);
    return why == TextEmptyFile ? "empty" : why == TextTooShort ? "too-short" : "read-failed";
  }
  bool opened = r.Action == UnreadableFolder ||
                (FileWasRead(r.Action) && (r.Found.Status == NotFound || r.Found.Status == CannotWrite));
  if (!opened) return nullptr;
  // A write that failed is write-failed whatever the system said: the
  // message gives its reason.
  if (r.Found.Status == CannotWrite && r.Found.WriteFailed) return "write-failed";
  if (r.Found.Why != NoFileFailure) return FailureName(r.Found.Why);
  if (r.Action == UnreadableFolder) return "other";
  return r.Found.Status == CannotWrite ? "write-failed" : "not-found";
}

static std::string ActionMessage(const FileReport& r) {
  switch (r.Action) {
    case AlreadyThere:
      if (r.Rule == UndoLog) return Text(TextAlreadyAsBefore);
      return StreamsMessage(r);
    case Shown:
    case Switched:
    case Refused:
    case Restored: return StreamsMessage(r);
    case WouldSwitch:
    case WouldRestore: return StreamsMessage(r) + " (" + Text(TextDryRun) + ")";
    case Failed:
      if (r.Found.Status != Done) return StatusInWords(r);
      return NoVideo(r) ? Text(TextNoVideoStream) : StreamsMessage(r);
    case NotWrittenFile:
      if (r.Log == LogFailed) return Text(TextNotLogged);
      // Read whole, but no stream had a codec to become (--to playable).
      if (r.Found.Status == Done) return StreamsMessage(r);
      return StatusInWords(r);
    case NotRegularFile:
    case Skipped:
      return Text(r.Kind == LinkedFile ? TextSymbolicLink
                  : r.Kind == RunLog   ? TextTheRunsLog
                                       : TextNotRegularFile);
    case FolderWithoutWalk: return Text(TextFolderWithoutWalk);
    case UnreadableFolder: return Text(TextUnreadableFolder);
    case ActionCount: break;
  }
  return "";
}

// What became of the file, and of its read-only attribute where it was
// lifted for a write and could not be put back.
static std::string Message(const FileReport& r) {
  std::string message = ActionMessage(r);
  if (FileWasRead(r.Action) && r.Found.ReadOnlyLost) message += std::string("; ") + Text(TextReadOnlyLost);
  return message;
}

std::string ReportLine(const FileReport& r) { return r.Path + ": " + Message(r); }

// Each result's name in JSON and its words in the summary.
struct ActionRow {
  FileAction Id;
  const char* Name;
  TextId Label;
};

static constexpr ActionRow Actions[] = {
    {Shown, "shown", TextShown},
    {Switched, SwitchedResult, TextSwitched},
    {WouldSwitch, "would-switch", TextWouldSwitch},
    {AlreadyThere, "unchanged", TextUnchanged},
    {Refused, "refused", TextRefused},
    {Failed, "failed", TextFailed},
    {NotWrittenFile, "not-written", TextNotWritten},
    {Restored, RestoredResult, TextRestored},
    {WouldRestore, "would-restore", TextWouldRestore},
    {NotRegularFile, "not-a-file", TextNotAFile},
    {Skipped, "skipped", TextSkipped},
    {FolderWithoutWalk, "folder", TextFolder},
    {UnreadableFolder, "unreadable-folder", TextUnreadable},
};
static_assert(RowsInOrder(Actions, ActionCount), "one row for each FileAction, in order");

const char* ActionName(FileAction a) { return Actions[a].Name; }

const char* ActionLabel(FileAction a) { return Text(Actions[a].Label); }

// The status's name as the code spells it, for JSON.
static const char* StatusName(HeaderStatus status) {
  switch (status) {
    case Done: return "Done";
    case NotFound: return "NotFound";
    case CannotRead: return "CannotRead";
    case CannotWrite: return "CannotWrite";
    case NotAvi: return "NotAvi";
    case NotWritten: return "NotWritten";
    case BrokenHeader: return "BrokenHeader";
    case HeaderTooLong: return "HeaderTooLong";
    case FirstStreamNotVideo: return "FirstStreamNotVideo";
    case Replaced: return "Replaced";
    case HeaderStatusCount: break;
  }
  return "?";
}

static std::string JsonCode(bool has, const FourCC& code) {
  return has ? JsonString(CodeForOutput(code)) : std::string("null");
}

// A stream's two codes as a JSON pair, a missing one null.
static std::string JsonCodes(const StreamCodes& codes) {
  return "[" + JsonCode(codes.HasHandler, codes.Handler) + "," +
         JsonCode(codes.HasCompression, codes.Compression) + "]";
}

static std::string JsonOffset(bool has, uint32_t offset) { return has ? std::to_string(offset) : "null"; }

// A number the header gives, or null where it gives none (0).
static std::string JsonNumber(double n) { return n > 0 ? Decimal(n) : "null"; }

// A stream's result: the file's result it stands for, or "unknown" for a
// codec of none of the table's rows, which no file's result says alone.
static const char* StreamResult(const FileReport& r, const VideoStream& v) {
  static const char Unknown[] = "unknown";
  switch (v.Verdict) {
    case StreamShown: return IsKnownCodec(v.Codec) ? ActionName(Shown) : Unknown;
    case StreamToWrite:
    case StreamRestored: return ActionName(r.Action);
    case StreamAlready: return ActionName(AlreadyThere);
    case StreamRefused: return ActionName(Refused);
    case StreamUnknown: return Unknown;
    case StreamContradicted: return ActionName(Refused);
    case StreamUnusualLayout:
    case StreamNoTarget:
    case StreamFamilyUntold:
    case StreamUndecodable:
    case StreamMendWorse: return ActionName(NotWrittenFile);
  }
  return "";
}

static std::string StreamJson(const FileReport& r, const VideoStream& v) {
  StreamCodes now = CodesNow(r, v);
  CodecId codec = CodecNow(r, v);
  std::string json = "{\"stream\":" + std::to_string(v.Codes.Number);
  json += ",\"codec\":" + (IsKnownCodec(codec) ? JsonString(Name(codec)) : "null");
  json += ",\"by\":" + std::string(!IsKnownCodec(v.Codec) ? "null"
                                   : v.ByCompression      ? "\"format\""
                                                          : "\"handler\"");
  json += ",\"codes\":" + JsonCodes(now);
  json += ",\"offsets\":[" + JsonOffset(now.HasHandler, now.HandlerOffset) + "," +
          JsonOffset(now.HasCompression, now.CompressionOffset) + "]";
  // Only a stream of the family its codes say plays under them, as the
  // players pick by its format code, and not where the decoder they select
  // failed on it or could not be asked (a decode of codes the run replaced
  // says nothing of the new ones).
  if (IsKnownCodec(codec)) {
    bool written = StreamWritten(r, v);
    CodecId playedAs = written ? v.Becomes : CodecPlayersPick(v);
    bool failed = !PlaysAsDecoded(v.Frame) && !written;
    bool plays = PlaysHere(playedAs) && !CodesContradictStream(playedAs, v.Frame) && !failed;
    json += ",\"plays_here\":" + std::string(plays ? "true" : "false");
  }
  Picture picture = PictureOf(v);
  json += ",\"width\":" + JsonNumber(picture.Width) + ",\"height\":" + JsonNumber(picture.Height) +
          ",\"fps\":" + JsonNumber(picture.Fps) + ",\"duration_s\":" + JsonNumber(picture.Seconds);
  json += BitstreamMember(v.Frame);
  return json + ",\"result\":" + JsonString(StreamResult(r, v)) + "}";
}

// What became of the file, which its record and its --log line begin with.
static RecordOutcome OutcomeOf(const FileReport& r) {
  return {r.Path, ActionName(r.Action), Succeeded(r),
          FileWasRead(r.Action) ? StatusName(r.Found.Status) : nullptr, ReasonName(r)};
}

void AppendOutcomeLine(std::string* out, const FileReport& r) { AppendOutcomeLine(out, OutcomeOf(r)); }

std::string ReportJson(const FileReport& r) {
  std::string json;
  AppendOutcomeMembers(&json, OutcomeOf(r));
  bool read = FileWasRead(r.Action);
  json += ",\"message\":" + JsonString(LossyUtf8(Message(r)));

  // The file's codec is its first video stream's.
  const VideoStream* first = read && !r.Found.Video.empty() ? &r.Found.Video[0] : nullptr;
  CodecId now = first ? CodecNow(r, *first) : (CodecId)NoCodec;
  if (IsKnownCodec(now)) {
    json += ",\"codec\":" + JsonString(Name(now)) + ",\"handler\":" + JsonString(HandlerText(now)) +
            ",\"family\":" + JsonString(FamilyName(now));
  } else {
    json += ",\"codec\":null,\"handler\":null,\"family\":null";
  }
  json += ",\"offers\":[";
  if (IsKnownCodec(now)) {
    FamilyList offers = FamilyOffers(now);
    for (int i = 0; i < offers.Count; i++) json += (i ? "," : "") + JsonString(Name(offers.Ids[i]));
  }
  json += "]";
  if (first) {
    StreamCodes codes = CodesNow(r, *first);
    json += ",\"codes\":" + JsonCodes(codes);
  } else {
    json += ",\"codes\":null";
  }
  if (first && StreamWritten(r, *first) && IsKnownCodec(first->Codec)) {
    json += ",\"previous\":" + JsonString(Name(first->Codec));
  }
  json += ",\"streams\":[";
  if (read) {
    for (size_t i = 0; i < r.Found.Video.size(); i++)
      json += (i ? "," : "") + StreamJson(r, r.Found.Video[i]);
  }
  json += "]";
  // Where decoders are looked up, a show gives the decoders of each
  // stream's codec and of the codecs it may become.
  if (r.Action == Shown || (r.Action == Failed && r.Asked == NoCodec && r.Rule != UndoLog)) {
    std::vector<CodecId> codecs;
    for (const VideoStream& v : r.Found.Video) {
      codecs.push_back(v.Codec);
      if (!IsKnownCodec(v.Codec)) continue;
      FamilyList offers = FamilyOffers(v.Codec);
      codecs.insert(codecs.end(), offers.Ids, offers.Ids + offers.Count);
    }
    json += DecodersMember(codecs);
  }
  // What a switch or an undo wrote, exactly: --undo takes it from here.
  if (WroteFile(r)) AppendChanges(&json, r.Found.Changes);
  return json + "}";
}
