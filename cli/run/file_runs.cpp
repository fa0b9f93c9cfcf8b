#include "run/file_runs.h"

#include <stdio.h>

#include <string>

#include "logs/undo_log.h"
#include "report/messages.h"
#include "run/file_work.h"
#include "run/folder_walk.h"
#include "system/platform.h"

// Puts back what the log's records say was written, last record first. A
// line cut off (the run that wrote it was killed) is said and skipped.
bool UndoAll(RunState* run) {
  const RunSettings& s = run->Settings;
  bool fromStdin = s.UndoLog == "-";
  FILE* file = fromStdin ? stdin : OpenFile(s.UndoLog, "rb");
  LogLines log;
  bool read = file && ReadLogLines(file, &log);
  if (file && !fromStdin) fclose(file);
  // A stop ends a wait for the log (a FIFO, standard input): the run ends
  // as stopped, without a word of the log.
  if (!read && StopSignal()) return false;
  if (!read) {
    Print(run, stderr, "mpeg4switch-cli: " + s.UndoLog + ": " + Text(TextCannotReadLog) + "\n");
    return false;
  }
  // A log with no record at all is not what --undo takes (a text output,
  // say): nothing would be undone, and the user must hear it.
  if (log.Records.empty()) {
    Print(run, stderr,
          "mpeg4switch-cli: " + std::string(Text(TextNoRecordsIn)) + " " + s.UndoLog + ": " +
              Text(TextWithJson) + "\n");
    return false;
  }
  run->SkippedLogLines = log.OtherLines + (int)log.DamagedLines.size();
  for (int line : log.DamagedLines) {
    Print(run, stderr,
          "mpeg4switch-cli: " + s.UndoLog + ": " + Text(TextDamagedLine) + " " + std::to_string(line) + "\n");
  }
  bool dryRun = s.Request.DryRun;
  for (LoggedWrite& w : WritesToUndo(std::move(log.Records))) {
    Submit(run, [w = std::move(w), dryRun](const FileHooks& hooks) {
      return UndoFile(w.Path, w.Changes, dryRun, ClassifyPath(w.Path), hooks);
    });
  }
  return true;
}

// A file to switch or show. `looked`: what the path reaches is known
// (`kind`); else the look is part of the file's work, done beside the
// others'.
static void SubmitFile(RunState* run, const std::string& path, bool looked, PathKind kind) {
  SwitchRequest request = run->Settings.Request;
  Submit(run, [path, request, looked, kind](const FileHooks& hooks) {
    return ProcessFile(path, request, looked ? kind : ClassifyPath(path), hooks);
  });
}

// The files and folders given.
void SwitchAll(RunState* run) {
  const RunSettings& s = run->Settings;
  FolderVisitor visit;
  visit.File = [run](const std::string& path, PathKind kind) { SubmitFile(run, path, true, kind); };
  visit.Unreadable = [run](const std::string& folder, OpenFailure why) {
    FileReport report = FolderNotRead(folder, run->Settings.Request.Target, why);
    Submit(run, [report](const FileHooks&) { return report; });
  };
  for (const std::string& path : s.Paths) {
    if (StopSignal()) return;
    // Only -r needs to know here whether a path is a folder.
    if (s.Recursive) {
      PathKind kind = ClassifyPath(path);
      if (kind == Folder) {
        Walk(path, visit);
      } else {
        SubmitFile(run, path, true, kind);
      }
    } else {
      SubmitFile(run, path, false, MissingPath);
    }
  }
}
