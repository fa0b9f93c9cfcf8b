#include "run/run.h"

#include "report/failure_words.h"
#include "report/messages.h"
#include "system/platform.h"

// Standard output failed: the records after this one are lost too.
static void RecordsLostAt(RunState* run) {
  if (!run->RecordsLost) run->RecordsLostWhy = OutputFailure();
  run->OutputFailed = true;
  run->RecordsLost = true;
}

bool Stopping(const RunState* run) {
  return StopSignal() != 0 || run->RecordsLost || (run->Log && run->Log->HasFailed());
}

int FilesChanged(const RunState* run) { return run->Counts[Switched] + run->Counts[Restored]; }

// -q leaves out what went as asked: files shown, switched in text,
// already as asked. A file written keeps its record in JSON, whatever
// else is asked: it is the way back (--undo).
static bool Printed(const RunSettings& s, const FileReport& report, bool ok) {
  return !s.Quiet || !ok || (s.Json && WroteFile(report));
}

void Print(RunState* run, FILE* stream, const std::string& text) {
  auto print = [&] {
    if (WriteText(stream, text)) return;
    if (stream == stdout) RecordsLostAt(run);
    run->OutputFailed = true;
  };
  if (run->Progress && (stream == stderr || run->OutputOnTerminal)) {
    run->Progress->PrintOver(print);
  } else {
    print();
  }
}

void StartProgress(RunState* run) {
  ProgressLine::Terminal terminal;
  terminal.Write = [](const std::string& text) { WriteText(stderr, text); };
  terminal.Columns = TerminalColumns;
  run->OutputOnTerminal = OutputIsSameTerminal();
  run->Progress.reset(
      new ProgressLine(!run->Settings.Quiet && ErrorIsTerminal(), terminal, run->Settings.Request.DryRun));
}

void Report(RunState* run, FileReport report) {
  run->Counts[report.Action]++;
  bool ok = Succeeded(report);
  if (!ok) run->AllSucceeded = false;
  if (run->Progress) {
    FileAction a = report.Action;
    run->Progress->Done(a == Switched || a == Restored || a == WouldSwitch || a == WouldRestore, !ok);
  }
  if (Printed(run->Settings, report, ok)) {
    bool lostBefore = run->RecordsLost;
    Print(run, stdout, (run->Settings.Json ? ReportJson(report) : ReportLine(report)) + "\n");
    // Out at once: a run stopped any way loses no record of a file it wrote.
    if (!run->RecordsLost && !FlushText(stdout)) RecordsLostAt(run);
    // A file written whose record is lost, and not kept in the log either,
    // cannot be undone from the output: it is counted, and said.
    if ((run->RecordsLost || lostBefore) && WroteFile(report) && report.Log != InLog) {
      if (!run->Unrecorded++) run->FirstUnrecorded = report.Path;
    }
  }
}

void StartJobs(RunState* run) {
  Scheduler::Settings settings;
  settings.Jobs = run->Settings.Jobs;
  settings.Log = run->Log.get();
  settings.Undo = !run->Settings.UndoLog.empty();
  settings.Stopping = [run] { return Stopping(run); };
  if (run->ClockStands) settings.Now = [] { return WorkersTrial::Clock::time_point(); };
  run->Work.reset(new Scheduler(settings, [run](FileReport r) { Report(run, std::move(r)); }));
}

void Submit(RunState* run, FileWork work) { run->Work->Submit(std::move(work)); }

void EndJobs(RunState* run) {
  if (run->Work) run->Work->End();
}

// "cannot write the log file run.log: no room left on the storage".
static std::string LogFailureInWords(const RunState* run) {
  std::string why = FailureAlone(run->Log->Failure());
  return Filled(TextCannotWriteLogFile, {run->Settings.LogPath}) + (why.empty() ? "" : ": " + why);
}

// "files: 3 (switched: 2, refused: 1)", in the run's language.
void PrintSummary(RunState* run) {
  int total = 0;
  std::string counts;
  for (int a = 0; a < ActionCount; a++) {
    if (!run->Counts[a]) continue;
    total += run->Counts[a];
    counts +=
        std::string(counts.empty() ? "" : ", ") + ActionLabel((FileAction)a) + ": " + Grouped(run->Counts[a]);
  }
  if (run->Progress) run->Progress->End();
  if (run->RecordsLost && run->RecordsLostWhy == PipeClosed) return;
  bool stopped = StopSignal() != 0;
  bool logFailed = run->Log && run->Log->HasFailed();
  int skipped = run->SkippedLogLines;
  // Quiet, it is said only where files were changed: how many, since
  // nothing else said so.
  bool wanted = run->Settings.Quiet ? FilesChanged(run) > 0 : total >= 2 || skipped;
  if (!stopped && !logFailed && !wanted) return;
  std::string summary = std::string(Text(TextTotal)) + ": " + Grouped(total);
  if (!counts.empty()) summary += " (" + counts + ")";
  if (skipped) summary += std::string("; ") + Text(TextSkippedLines) + ": " + Grouped(skipped);
  if (stopped) summary += std::string("; ") + Text(TextInterrupted);
  if (logFailed) summary += "; " + Filled(TextNoFileAfter, {LogFailureInWords(run)});
  Print(run, stderr, summary + "\n");
}

// "2 files changed have no record here, the first: a.avi".
static std::string UnrecordedNote(const RunState* run) {
  return Filled(run->Unrecorded == 1 ? TextUnrecordedOne : TextUnrecordedMany,
                {Grouped((uint64_t)run->Unrecorded), run->FirstUnrecorded});
}

// What a run whose output failed has changed, where its records may not
// have reached the reader: how many files, and where the records are kept
// whatever becomes of the output.
static std::string ChangesAtRisk(const RunState* run) {
  int changed = FilesChanged(run);
  std::string n = Grouped((uint64_t)changed);
  if (run->Log)
    return Filled(changed == 1 ? TextChangedInLogOne : TextChangedInLogMany, {n, run->Settings.LogPath});
  std::string said = Filled(changed == 1 ? TextChangedLostOne : TextChangedLostMany, {n});
  if (run->Unrecorded) said += "; " + UnrecordedNote(run);
  return said + "; " + Text(TextLogKeepsRecords);
}

int Finish(RunState* run, int code) {
  if (run->Progress) run->Progress->End();
  // Buffered output that cannot be written shows only when it is flushed.
  if (!run->RecordsLost && !FlushText(stdout)) RecordsLostAt(run);
  if (!run->OutputFailed) return code;
  bool pipeClosed = run->RecordsLost && run->RecordsLostWhy == PipeClosed;
  bool changed = run->RecordsLost && FilesChanged(run) > 0;
  // A reader that had read enough (| head) ends a run that changed nothing
  // as quietly as it ends the system's tools.
  if (pipeClosed && !changed) EndPipeClosed();
  std::string said = Text(TextCannotWriteOutput);
  if (run->RecordsLost) {
    std::string why = FailureAlone(run->RecordsLostWhy);
    if (!why.empty()) said += ": " + why;
  }
  if (changed) {
    said += "; " + ChangesAtRisk(run);
  } else if (run->Unrecorded) {
    said += "; " + UnrecordedNote(run);
  }
  WriteText(stderr, Complaint(said));
  if (pipeClosed) EndPipeClosed();
  return 3;
}
