#include "switch_file.h"

static char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c; }

// ASCII letters only: the names and codes are ASCII, and whatever else a
// user types must match exactly.
static bool SameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

bool CodecFromName(const std::string& name, CodecId* id) {
  for (CodecId c = MsMpeg4V1; c <= AngelPotionV2; c++) {
    if (SameIgnoringCase(name, DisplayName(c)) || SameIgnoringCase(name, HandlerText(c))) {
      *id = c;
      return true;
    }
  }
  return false;
}

// What the dialog's rules found, told as a walk would tell it: the first
// stream, at the fixed offsets, as the file's one video stream.
static StreamFindings FromFixedOffsets(const HeaderFindings& header, CodecId target, bool dryRun) {
  StreamFindings found = {header.Status, {}, {}};
  if (!header.HasHandler) return found;
  StreamCodes codes = {0,
                       {{'v', 'i', 'd', 's'}},
                       true,
                       header.Handler,
                       HandlerCodeOffset,
                       header.HasCompression,
                       header.Compression,
                       CompressionCodeOffset};
  VideoStream video = {codes, header.Codec, false, StreamShown, NoCodec};
  if (target != NoCodec) {
    video.Verdict = VerdictFor(header.Codec, target);
    if (video.Verdict == StreamToWrite) video.Becomes = target;
  }
  // The engine folds a codec of another family into NotWritten with an
  // unusual layout; only the layout is a reason of its own.
  if (header.Status == NotWritten && video.Verdict != StreamToWrite) found.Status = Done;
  if (video.Verdict == StreamToWrite && found.Status == Done && !dryRun) {
    CodecCodes to = CodesFor(target);
    found.Changes.push_back({HandlerCodeOffset, header.Handler, to.Handler});
    if (header.HasCompression)
      found.Changes.push_back({CompressionCodeOffset, header.Compression, to.Compression});
  }
  found.Video.push_back(video);
  return found;
}

static bool AnyStream(const StreamFindings& found, StreamVerdict verdict) {
  for (const VideoStream& v : found.Video) {
    if (v.Verdict == verdict) return true;
  }
  return false;
}

// The file's result from its streams' verdicts: written if any stream was.
static FileAction ActionOf(const StreamFindings& found, CodecId target, bool dryRun, WriteRule rule) {
  if (found.Status == NotWritten) return NotWrittenFile;
  if (found.Status != Done || found.Video.empty()) return Failed;
  if (rule == UndoLog) return dryRun ? WouldRestore : Restored;
  bool firstKnown = KnownCodec(found.Video[0].Codec);
  if (target == NoCodec) return firstKnown ? Shown : Failed;
  if (AnyStream(found, StreamToWrite)) return dryRun ? WouldSwitch : Switched;
  if (AnyStream(found, StreamAlready)) return AlreadyThere;
  return firstKnown ? Refused : Failed;
}

// A path that is no file is reported without opening it; a missing file is
// the engine's to report.
static bool IsNoFile(PathKind kind, FileReport* r) {
  switch (kind) {
    case Folder: r->Action = FolderWithoutWalk; return true;
    case OtherFile: r->Action = NotRegularFile; return true;
    case RegularFile:
    case MissingPath: break;
  }
  return false;
}

FileReport ProcessFile(const std::string& path, const SwitchRequest& request, bool strict, PathKind kind) {
  WriteRule rule = strict ? FixedOffsets : WalkedHeader;
  FileReport r = {path, Shown, {NotFound, {}, {}}, request.Target, rule};
  if (IsNoFile(kind, &r)) return r;
  if (strict) {
    HeaderFindings header;
    SwitchHeader(path.c_str(), request, &header);
    r.Found = FromFixedOffsets(header, request.Target, request.DryRun);
  } else {
    SwitchStreams(path.c_str(), request, &r.Found);
  }
  r.Action = ActionOf(r.Found, request.Target, request.DryRun, rule);
  return r;
}

FileReport UndoFile(const std::string& path, const std::vector<CodeChange>& changes, bool dryRun,
                    PathKind kind) {
  FileReport r = {path, Restored, {NotFound, {}, {}}, NoCodec, UndoLog};
  if (IsNoFile(kind, &r)) return r;
  RestoreCodes(path.c_str(), changes, dryRun, &r.Found);
  r.Action = ActionOf(r.Found, NoCodec, dryRun, UndoLog);
  return r;
}
