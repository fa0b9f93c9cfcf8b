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
static bool Undo(Run* run) {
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
  for (const LoggedWrite& w : writes) {
    Report(run, UndoFile(w.Path, w.Changes, s.Request.DryRun, ClassifyPath(w.Path)));
  }
  return true;
}

int CommandLineMain(int argc, char** argv) {
  UseUtf8Paths();
  RunLanguage = LanguageOfArguments(argc, argv);
  Run run;
  std::string problem;
  switch (ParseOptions(argc, argv, &run.Settings, &problem)) {
    case ShowHelp: Print(&run, stdout, Usage(CodecList())); return Finish(&run, 0);
    case ShowVersion:
      Print(&run, stdout, "mpeg4switch-cli " MPEG4SWITCH_VERSION "\n");
      return Finish(&run, 0);
    case UsageProblem:
      Print(&run, stderr, "mpeg4switch-cli: " + problem + "\n" + Text(TextTryHelp) + "\n");
      return Finish(&run, 2);
    case RunFiles: break;
  }

  const RunSettings& s = run.Settings;
  if (!s.UndoLog.empty() && !Undo(&run)) return Finish(&run, 1);
  for (const std::string& path : s.Paths) {
    PathKind kind = ClassifyPath(path);
    if (s.Recursive && kind == Folder) {
      Walk(&run, path);
    } else {
      Report(&run, ProcessFile(path, s.Request, kind));
    }
  }
  PrintSummary(&run);
  return Finish(&run, run.AllSucceeded ? 0 : 1);
}
