// mpeg4switch-cli: shows or switches the MPEG-4 codec AVI files declare, for
// scripts and machines without a desktop.
#include <stdio.h>

#include <string>
#include <vector>

#include "file_access.h"
#include "file_work.h"
#include "folder_walk.h"
#include "messages.h"
#include "options.h"
#include "platform.h"
#include "run.h"
#include "undo_log.h"
#include "version.h"

// Puts back what the log's records say was written, last record first.
static bool Undo(RunState* run) {
  const RunSettings& s = run->Settings;
  bool fromStdin = s.UndoLog == "-";
  FILE* log = fromStdin ? stdin : OpenFile(s.UndoLog, "rb");
  std::vector<LoggedWrite> writes;
  bool read = log && ReadWriteLog(log, &writes);
  if (log && !fromStdin) fclose(log);
  if (!read) {
    Print(run, stderr, "mpeg4switch-cli: " + s.UndoLog + ": " + Text(TextCannotReadLog) + "\n");
    return false;
  }
  bool dryRun = s.Request.DryRun;
  for (LoggedWrite& w : writes) {
    Submit(run, [w = std::move(w), dryRun](const OpenedHook& opened) {
      return UndoFile(w.Path, w.Changes, dryRun, ClassifyPath(w.Path), opened);
    });
  }
  return true;
}

int CommandLineMain(int argc, char** argv) {
  UseUtf8Paths();
  RunLanguage = LanguageOfArguments(argc, argv);
  RunState run;
  std::string problem;
  switch (ParseOptions(argc, argv, &run.Settings, &problem)) {
    case ShowHelp: Print(&run, stdout, Usage(CodecList(), DefaultJobs)); return Finish(&run, 0);
    case ShowVersion:
      Print(&run, stdout, "mpeg4switch-cli " MPEG4SWITCH_VERSION "\n");
      return Finish(&run, 0);
    case UsageProblem:
      Print(&run, stderr, "mpeg4switch-cli: " + problem + "\n" + Text(TextTryHelp) + "\n");
      return Finish(&run, 2);
    case RunFiles: break;
  }

  const RunSettings& s = run.Settings;
  StartJobs(&run);
  if (!s.UndoLog.empty() && !Undo(&run)) return Finish(&run, 1);
  for (const std::string& path : s.Paths) {
    // Only -r needs to know here whether a path is a folder; otherwise the
    // look at the path is part of the file's work, done beside the others'.
    bool looked = s.Recursive;
    PathKind kind = looked ? ClassifyPath(path) : MissingPath;
    if (looked && kind == Folder) {
      Walk(&run, path);
      continue;
    }
    SwitchRequest request = s.Request;
    Submit(&run, [path, request, looked, kind](const OpenedHook& opened) {
      return ProcessFile(path, request, looked ? kind : ClassifyPath(path), opened);
    });
  }
  EndJobs(&run);
  PrintSummary(&run);
  return Finish(&run, run.AllSucceeded ? 0 : 1);
}
