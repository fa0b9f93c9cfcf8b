// mpeg4switch-cli: shows or switches the MPEG-4 codec AVI files declare, for
// scripts and machines without a desktop.
#include <stdio.h>

#include <string>
#include <vector>

#include "report/decoder_report.h"
#include "decoders.h"
#include "file_access.h"
#include "run/file_work.h"
#include "run/folder_walk.h"
#include "report/messages.h"
#include "options.h"
#include "system/platform.h"
#include "run/run.h"
#include "run/test_stops.h"
#include "logs/undo_log.h"
#include "version.h"

// Puts back what the log's records say was written, last record first. A
// line cut off (the run that wrote it was killed) is said and skipped.
static bool Undo(RunState* run) {
  const RunSettings& s = run->Settings;
  bool fromStdin = s.UndoLog == "-";
  FILE* file = fromStdin ? stdin : OpenFile(s.UndoLog, "rb");
  LogLines log;
  bool read = file && ReadLogLines(file, &log);
  if (file && !fromStdin) fclose(file);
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
    std::string path = w.Path;
    Submit(run, path, [w = std::move(w), dryRun](const FileHooks& hooks) {
      return UndoFile(w.Path, w.Changes, dryRun, ClassifyPath(w.Path), hooks);
    });
  }
  return true;
}

// The files and folders given.
static void SwitchAll(RunState* run) {
  const RunSettings& s = run->Settings;
  for (const std::string& path : s.Paths) {
    if (StopSignal()) return;
    // Only -r needs to know here whether a path is a folder; otherwise the
    // look at the path is part of the file's work, done beside the others'.
    bool looked = s.Recursive;
    PathKind kind = looked ? ClassifyPath(path) : MissingPath;
    if (looked && kind == Folder) {
      Walk(run, path);
      continue;
    }
    SwitchRequest request = s.Request;
    Submit(run, path, [path, request, looked, kind](const FileHooks& hooks) {
      return ProcessFile(path, request, looked ? kind : ClassifyPath(path), hooks);
    });
  }
}

int CommandLineMain(int argc, char** argv) {
  RunLanguage = LanguageOfArguments(argc, argv);
  RunState run;
  std::string problem;
  switch (ParseOptions(argc, argv, &run.Settings, &problem)) {
    case ShowHelp: Print(&run, stdout, Usage()); return Finish(&run, 0);
    case ShowVersion:
      Print(&run, stdout, "mpeg4switch-cli " MPEG4SWITCH_VERSION "\n");
      return Finish(&run, 0);
    case UsageProblem:
      Print(&run, stderr, "mpeg4switch-cli: " + problem + "\n" + Text(TextTryHelp) + "\n");
      return Finish(&run, 2);
    case RunFiles: break;
  }

  const RunSettings& s = run.Settings;
  if (s.ListDecoders) {
    for (CodecId id = FirstCodec; id <= LastCodec; id++) {
      Print(&run, stdout, (s.Json ? DecodersJson(id) : DecodersLine(id)) + "\n");
    }
    return Finish(&run, 0);
  }
  // Each codec's decoders are looked up here, once for the whole run.
  if (s.Playable) {
    PlayableTargets(run.Settings.PlayableTargets);
    run.Settings.Request.TargetByCodec = run.Settings.PlayableTargets;
  }
  // The log is opened before any file is touched: a run that cannot keep
  // it does not start.
  if (!s.LogPath.empty()) {
    run.Log.reset(new WriteAheadLog);
    if (!run.Log->Open(s.LogPath)) {
      Print(&run, stderr,
            "mpeg4switch-cli: " + std::string(Text(TextCannotOpenLog)) + " '" + s.LogPath + "'\n" +
                Text(TextTryHelp) + "\n");
      return Finish(&run, 2);
    }
  }
  CatchStopSignals();
  ReadTestStop();
  StartJobs(&run);
  bool undone = s.UndoLog.empty() || Undo(&run);
  if (undone) SwitchAll(&run);
  EndJobs(&run);
  int code = !undone ? 1 : run.AllSucceeded ? 0 : 1;
  if (run.Log && !run.Log->Close()) {
    Print(&run, stderr, "mpeg4switch-cli: " + s.LogPath + ": " + Text(TextCannotWriteLog) + "\n");
    code = 1;
  }
  if (undone) PrintSummary(&run);
  code = Finish(&run, code);
  if (int signal = StopSignal()) EndStopped(signal);
  return code;
}
