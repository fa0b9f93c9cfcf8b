#include "run/file_work.h"

static bool AnyStream(const HeaderFindings& found, StreamVerdict verdict) {
  for (const VideoStream& v : found.Video) {
    if (v.Verdict == verdict) return true;
  }
  return false;
}

// The file's result from its streams' verdicts: written if any stream was.
static FileAction ActionOf(const HeaderFindings& found, bool switches, bool dryRun, WriteRule rule) {
  if (found.Status == NotWritten || found.Status == Replaced) return NotWrittenFile;
  if (found.Status != Done || found.Video.empty()) return Failed;
  if (rule == UndoLog) {
    if (!AnyStream(found, StreamRestored)) return AlreadyThere;
    return dryRun ? WouldRestore : Restored;
  }
  bool firstKnown = IsKnownCodec(found.Video[0].Codec);
  if (!switches) return firstKnown ? Shown : Failed;
  if (AnyStream(found, StreamToWrite)) return dryRun ? WouldSwitch : Switched;
  // A stream whose family has no codec wanted (--to playable: none plays),
  // whose family its frame leaves untold, that its decoder failed on, or
  // whose mend would decode worse.
  if (AnyStream(found, StreamNoTarget) || AnyStream(found, StreamFamilyUntold) ||
      AnyStream(found, StreamUndecodable) || AnyStream(found, StreamMendWorse))
    return NotWrittenFile;
  if (AnyStream(found, StreamAlready)) return AlreadyThere;
  return firstKnown ? Refused : Failed;
}

// Whether the path is a file to open; a missing one is the engine's to
// report.
static bool IsFileToOpen(PathKind kind) { return kind == RegularFile || kind == MissingPath; }

// What becomes of a path that is no file, reported without opening it. One
// a walk met is left alone on purpose, as find and rsync leave what they
// skip: no failure of the run.
static FileAction NoFileAction(PathKind kind, bool walked) {
  if (kind == Folder) return FolderWithoutWalk;
  return walked ? Skipped : NotRegularFile;
}

// A file that came short of a header: how short, to say why.
static void NoteSize(const std::string& path, FileReport* r) {
  uint64_t size;
  if (r->Found.Status == CannotRead && FileSize(path, &size)) r->Size = (int64_t)size;
}

FileReport ProcessFile(const FilePlace& place, const SwitchRequest& request, PathKind kind,
                       const FileHooks& hooks, bool walked) {
  WriteRule rule = request.Strict ? FixedOffsets : WalkedHeader;
  FileReport r = {place.Path, Shown, {NotFound, {}, {}, NoFileFailure}, request.Target, rule, {}};
  r.Kind = kind;
  if (!IsFileToOpen(kind)) {
    r.Action = NoFileAction(kind, walked);
    return r;
  }
  SwitchHeader(place, request, &r.Found, hooks);
  NoteSize(place.Path, &r);
  r.Action = ActionOf(r.Found, request.Switches(), request.DryRun, rule);
  return r;
}

FileReport UndoFile(const FilePlace& place, const std::vector<CodeChange>& changes, bool dryRun,
                    PathKind kind, const FileHooks& hooks) {
  FileReport r = {place.Path, Restored, {NotFound, {}, {}, NoFileFailure}, NoCodec, UndoLog, {}};
  r.Kind = kind;
  if (!IsFileToOpen(kind)) {
    r.Action = NoFileAction(kind, false);
    return r;
  }
  RestoreCodes(place, changes, dryRun, &r.Found, hooks);
  NoteSize(place.Path, &r);
  r.Action = ActionOf(r.Found, false, dryRun, UndoLog);
  return r;
}

FileReport FolderNotRead(const std::string& folder, CodecId asked, FileFailure why) {
  return {folder, UnreadableFolder, {NotFound, {}, {}, why}, asked, WalkedHeader, {}};
}

void FinishHeldFile(FileReport* r, HeldWrite* held, bool write) {
  FinishHeldWrite(held, write, &r->Found);
  // Only a switch or an undo holds a write, and never in a dry run.
  r->Action = ActionOf(r->Found, true, false, r->Rule);
}
