#include "run/run.h"

#include "report/messages.h"
#include "system/platform.h"

void Print(RunState* run, FILE* stream, const std::string& text) {
  auto print = [&] {
    if (!WriteText(stream, text)) run->OutputFailed = true;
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
    Print(run, stdout, (run->Settings.Json ? ReportJson(report) : ReportLine(report)) + "\n");
    // Out at once: a run stopped any way loses no record of a file it wrote.
    if (!FlushText(stdout)) run->OutputFailed = true;
  }
}

void StartJobs(RunState* run) {
  Scheduler::Settings settings;
  settings.Jobs = run->Settings.Jobs;
  settings.Log = run->Log.get();
  settings.PlanAhead = run->Settings.UndoLog.empty();
  run->Files.reset(new Scheduler(settings, [run](FileReport r) { Report(run, std::move(r)); }));
}

void Submit(RunState* run, FileWork work) { run->Files->Submit(std::move(work)); }

void EndJobs(RunState* run) {
  if (run->Files) run->Files->End();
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
  if (!FlushText(stdout)) run->OutputFailed = true;
  if (run->OutputFailed) {
    WriteText(stderr, std::string("mpeg4switch-cli: ") + Text(TextCannotWriteOutput) + "\n");
    return 3;
  }
  return code;
}
