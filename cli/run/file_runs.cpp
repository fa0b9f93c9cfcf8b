#include "run/file_runs.h"

#include <stdio.h>

#include <set>
#include <string>

#include "logs/undo_log.h"
#include "report/failure_words.h"
#include "report/messages.h"
#include "run/file_work.h"
#include "run/walk_ahead.h"
#include "system/platform.h"

// Puts back what the log's records say was written, last record first. A
// line cut off (the run that wrote it was killed) is said and skipped.
int UndoAll(RunState* run) {
  const RunSettings& s = run->Settings;
  bool fromStdin = s.UndoLog == "-";
  // A device is no log: /dev/zero or /dev/urandom never end, and hold none.
  // A pipe may hold one (--undo <(...)), and is read as long as it goes.
  PathKind kind = fromStdin ? RegularFile : ClassifyPath(s.UndoLog);
  if (kind == DeviceFile) {
    Print(run, stderr, Complaint(s.UndoLog + ": " + Text(TextCannotReadLog) + ": " + Text(TextLogIsDevice)));
    return 2;
  }
  FILE* file = fromStdin ? stdin : OpenFile(s.UndoLog, "rb");
  FileFailure why = file ? NoFileFailure : FailureOfSystemError(LastSystemError());
  LogLines log;
  bool read = file && ReadLogLines(file, &log, [] { return StopSignal() != 0; });
  if (file && !read) why = FailureOfSystemError(LastSystemError());
  if (file && !fromStdin) fclose(file);
  // A stop ends a wait for the log (a FIFO, standard input): the run ends
  // as stopped, without a word of the log.
  if (!read && StopSignal()) return 1;
  if (!read) {
    Print(run, stderr,
          Complaint(s.UndoLog + ": " + Text(TextCannotReadLog) + ": " + FailureInWords(why, false)));
    return 2;
  }
  // A log with no record at all is not what --undo takes (a text output,
  // say): nothing would be undone, and the user must hear it.
  if (log.Records.empty()) {
    Print(run, stderr,
          Complaint(std::string(Text(TextNoRecordsIn)) + " " + s.UndoLog + ": " + Text(TextWithJson)));
    return 1;
  }
  run->SkippedLogLines = log.OtherLines + (int)log.DamagedLines.size();
  for (int line : log.DamagedLines) {
    Print(run, stderr, Complaint(s.UndoLog + ": " + Text(TextDamagedLine) + " " + std::to_string(line)));
  }
  bool dryRun = s.Request.DryRun;
  std::vector<LoggedWrite> writes = WritesToUndo(log.Records);
  // Records there are, of runs that wrote nothing (a show's --json, say):
  // nothing is put back, which is said rather than left to silence.
  if (writes.empty()) {
    std::set<std::string> named;
    for (const LogRecord& r : log.Records) named.insert(r.Write.Path);
    Print(run, stderr, Complaint(Filled(TextNothingToPutBack, {Grouped(named.size())})));
    return 0;
  }
  if (run->Progress) {
    for (size_t i = 0; i < writes.size(); i++) run->Progress->Found();
    run->Progress->FoundAll();
  }
  for (LoggedWrite& w : writes) {
    Submit(run, [w = std::move(w), dryRun](const FileHooks& hooks) {
      FilePlace place = PlaceOf(w.Path);
      PathKind kind = ClassifyPath(place.Path, &place.Identity, &place.Identified);
      return UndoFile(place, w.Changes, dryRun, kind, hooks);
    });
  }
  return 0;
}

// The files and folders given, found ahead of the work (walk_ahead.h).
void SwitchAll(RunState* run) {
  const RunSettings& s = run->Settings;
  SwitchRequest request = s.Request;
  ProgressLine* progress = run->Progress.get();
  WalkAhead::Settings walk;
  walk.Recursive = s.Recursive;
  WalkAhead found(
      s.Paths, walk,
      [progress] {
        if (progress) progress->Found();
      },
      [progress] {
        if (progress) progress->FoundAll();
      });
  for (FoundPath next; !Stopping(run) && found.Next(&next);) {
    const std::string& path = next.Place.Path;
    switch (next.How) {
      case FoundPath::NothingUnder: Print(run, stderr, Complaint(Filled(TextNoAviUnder, {path}))); break;
      case FoundPath::UnreadableFolder: {
        FileReport report = FolderNotRead(path, request.Target, next.Why);
        Submit(run, [report](const FileHooks&) { return report; });
        break;
      }
      case FoundPath::Given:
      case FoundPath::Walked: {
        // Where the path was not looked at yet, the look is part of the
        // file's work, done beside the others'.
        bool looked = s.Recursive, walked = next.How == FoundPath::Walked;
        PathKind kind = next.Kind;
        bool logged = run->LogIdentified;
        FileIdentity log = run->LogIdentity;
        Submit(run, [place = std::move(next.Place), request, looked, walked, kind, logged,
                     log](const FileHooks& hooks) {
          FilePlace at = place;
          PathKind is = looked ? kind : ClassifyPath(at.Path, &at.Identity, &at.Identified);
          // The run's own log, where the run meets it among its files, is
          // left alone.
          if (logged && at.Identified && at.Identity.Volume == log.Volume && at.Identity.Index == log.Index)
            is = RunLog;
          return ProcessFile(at, request, is, hooks, walked);
        });
        break;
      }
    }
  }
}
