#include "run/run.h"

#include <stdlib.h>

#include "report/failure_words.h"
#include "report/messages.h"
#include "system/platform.h"

// Standard output failed: the records after this one are lost too.
static void RecordsLostAt(RunState* run) {
  if (!run->RecordsLost) run->RecordsLostWhy = OutputFailure();
  run->OutputFailed = true;
  run->RecordsLost = true;
}

bool Stopping(const RunState* run) { return StopSignal() != 0 || run->RecordsLost; }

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
  run->Progress.reset(new ProgressLine(!run->Settings.Quiet && ErrorIsTerminal(), terminal));
}

void Report(RunState* run, FileReport report) {
  run->Counts[report.Action]++;
  bool ok = Succeeded(report);
  if (!ok) run->AllSucceeded = false;
  if (run->Progress) run->Progress->Done(report.Action == Switched || report.Action == Restored, !ok);
  if (!run->Settings.Quiet || !ok) {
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
  // For the tests of a run one at a time: a clock that stands still, by
  // which no file proves slow, so the trial never starts workers whatever
  // the machine's load.
  if (getenv("MPEG4SWITCH_TEST_CLOCK_STANDS"))
    settings.Now = [] { return WorkersTrial::Clock::time_point(); };
  run->Work.reset(new Scheduler(settings, [run](FileReport r) { Report(run, std::move(r)); }));
}

void Submit(RunState* run, FileWork work) { run->Work->Submit(std::move(work)); }

void EndJobs(RunState* run) {
  if (run->Work) run->Work->End();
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
  int skipped = run->SkippedLogLines;
  if (!stopped && (run->Settings.Quiet || (total < 2 && !skipped))) return;
  std::string summary = std::string(Text(TextTotal)) + ": " + Grouped(total);
  if (!counts.empty()) summary += " (" + counts + ")";
  if (skipped) summary += std::string("; ") + Text(TextSkippedLines) + ": " + Grouped(skipped);
  if (stopped) summary += std::string("; ") + Text(TextInterrupted);
  Print(run, stderr, summary + "\n");
}

int Finish(RunState* run, int code) {
  if (run->Progress) run->Progress->End();
  // Buffered output that cannot be written shows only when it is flushed.
  if (!run->RecordsLost && !FlushText(stdout)) RecordsLostAt(run);
  if (!run->OutputFailed) return code;
  if (run->RecordsLost && run->RecordsLostWhy == PipeClosed) EndPipeClosed();
  std::string said = Text(TextCannotWriteOutput);
  if (run->RecordsLost) {
    std::string why = FailureAlone(run->RecordsLostWhy);
    if (!why.empty()) said += ": " + why;
  }
  if (run->Unrecorded) {
    said += "; " + Filled(run->Unrecorded == 1 ? TextUnrecordedOne : TextUnrecordedMany,
                          {Grouped((uint64_t)run->Unrecorded), run->FirstUnrecorded});
  }
  WriteText(stderr, Complaint(said));
  return 3;
}
