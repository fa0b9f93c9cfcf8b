#include "run/run.h"

#include <algorithm>

#include "report/messages.h"
#include "run/file_work.h"
#include "run/test_stops.h"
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

void AllFound(RunState* run) {
  if (run->Progress) run->Progress->FoundAll();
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
  // Its outcome, made on the log's thread.
  if (report.Log.Logged) run->Log->Append([report = std::move(report)] { return OutcomeJson(report); });
}

FileHooks HooksFor(RunState* run, uint64_t number, const std::string& path, const OpenedHook& opened,
                   LogMarks* marks) {
  FileHooks hooks;
  bool seam = TestStopConcerns(number);
  if (seam) {
    // A copy: the caller's hook may be a temporary that is gone by the time
    // the file is opened.
    hooks.Opened = [opened, number](FileHandle file) {
      if (opened) opened(file);
      AtTestStop(StopOnceOpened, number);
    };
  } else {
    hooks.Opened = opened;
  }
  if (run->Log || seam) {
    hooks.BeforeWrite = [run, number, &path, marks](const std::vector<CodeChange>& changes) {
      if (run->Log) {
        marks->Logged = run->Log->Commit(IntentJson(path, changes));
        marks->NotLogged = !marks->Logged;
        if (!marks->Logged) return false;
      }
      AtTestStop(StopOnceLogged, number);
      return true;
    };
  }
  return hooks;
}

// The file's work done again, now that every file before it is done, its
// write waiting for nothing but its own line: for a file whose held write
// found its codes changed since they were planned. Another name of the same
// file (a hard link, a name given twice) planned before it and written
// while it waited does that, and one at a time it would have found the
// codes as that write left them. A result is recorded in the log either
// way, so that the line about the write that was not made is settled.
static void DoAgain(RunState* run, WaitingFile* w) {
  LogMarks marks;
  std::string path = w->Report.Path;
  w->Report = ProcessFile(path, run->Settings.Request, ClassifyPath(path),
                          HooksFor(run, w->Number, path, nullptr, &marks));
  w->Report.Log = marks;
  w->Report.Log.Logged = !marks.NotLogged;
}

void WaitForLog(RunState* run, WaitingFile waiting) {
  if (waiting.Held != NoFile) {
    std::string path = waiting.Report.Path;
    std::vector<CodeChange> changes = waiting.Report.Found.Changes;
    waiting.Ticket = run->Log->Append([path, changes] { return IntentJson(path, changes); }, true);
    AtTestStop(StopOnceAppended, waiting.Number);
  }
  run->Waiting.push_back(std::move(waiting));
  // Once workers have taken over, this was the last file done here.
  FinishWaiting(run, run->Pool ? run->Waiting.size() : run->Waiting.size() >= run->MostWaiting ? 1 : 0);
}

void FinishWaiting(RunState* run, size_t atLeast) {
  for (size_t finished = 0; !run->Waiting.empty(); finished++) {
    WaitingFile& w = run->Waiting.front();
    if (w.Held != NoFile) {
      if (finished >= atLeast && !run->Log->Settled(w.Ticket)) return;
      bool logged = run->Log->Written(w.Ticket);
      if (logged) AtTestStop(StopOnceLogged, w.Number);
      FinishHeldFile(&w.Report, w.Held, logged);
      w.Report.Log.Logged = logged;
      w.Report.Log.NotLogged = !logged;
      if (logged && w.Report.Found.Status == NotWritten) DoAgain(run, &w);
    }
    Report(run, std::move(w.Report));
    run->Waiting.pop_front();
  }
}

static void StartWorkers(RunState* run, int workers) {
  // The files planned one at a time are done first, so the results stay in
  // order.
  FinishWaiting(run, run->Waiting.size());
  run->Pool.reset(new JobPool(
      workers, [run](FileReport r) { Report(run, std::move(r)); }, [] { return StopSignal() != 0; }));
  run->PoolFirst = run->Given;
  run->Pool->WhenHeld = [run](uint64_t job) { AtTestStop(StopWhileHeld, run->PoolFirst + job); };
}

// Files whose writes may wait for the log at once: each holds a file open,
// so some hundreds, within what the process may open.
const size_t MostWaitingForLog = 256;

void StartJobs(RunState* run) {
  // -j 1 asks for one file at a time.
  run->MostWaiting = run->Settings.Jobs == 1 ? 1 : std::min(MostWaitingForLog, FilesToKeepOpen());
  if (run->Settings.Jobs > 1) StartWorkers(run, run->Settings.Jobs);
}

// A file's work that takes this long waits on its storage, mostly: a local
// disk with the header cached answers in some microseconds, a round trip
// over a network alone takes a tenth of a millisecond or more, and a file
// needs about six.
const auto SlowFile = std::chrono::microseconds(500);
const int SlowFilesToStart = 3;
// The workers' trial: enough files for each of them to do a few, which on
// network storage takes some three files' time. They are kept if they did
// a file, on the whole, in half the time or less the slow ones took each.
const int TrialFiles = 3 * DefaultJobs;

void TimeTaken(RunState* run, std::chrono::steady_clock::duration time) {
  WorkersTrial& t = run->Trial;
  if (run->Settings.Jobs != 0 || t.Decided) return;
  if (time < SlowFile) {
    t = WorkersTrial{};
    return;
  }
  t.SlowInARow++;
  t.SlowTime += time;
  if (t.SlowInARow < SlowFilesToStart) return;
  t.Started = std::chrono::steady_clock::now();
  StartWorkers(run, DefaultJobs);
}

void GivenToWorkers(RunState* run) {
  WorkersTrial& t = run->Trial;
  if (run->Settings.Jobs != 0 || t.Decided || ++t.Given < TrialFiles) return;
  run->Pool->Drain();
  auto perFile = (std::chrono::steady_clock::now() - t.Started) / TrialFiles;
  t.Decided = true;
  if (perFile * 2 > t.SlowTime / t.SlowInARow) run->Pool.reset();
}

void EndJobs(RunState* run) {
  FinishWaiting(run, run->Waiting.size());
  run->Pool.reset();
}

// "files: 3 (switched: 2, refused: 1)", in the run's language.
void PrintSummary(RunState* run) {
  int total = 0;
  std::string counts;
  for (int a = 0; a < ActionCount; a++) {
    if (!run->Counts[a]) continue;
    total += run->Counts[a];
    counts += std::string(counts.empty() ? "" : ", ") + ActionLabel((FileAction)a) + ": " +
              std::to_string(run->Counts[a]);
  }
  if (run->Progress) run->Progress->End();
  bool stopped = StopSignal() != 0;
  int skipped = run->SkippedLogLines;
  if (!stopped && (run->Settings.Quiet || (total < 2 && !skipped))) return;
  std::string summary = std::string(Text(TextTotal)) + ": " + std::to_string(total);
  if (!counts.empty()) summary += " (" + counts + ")";
  if (skipped) summary += std::string("; ") + Text(TextSkippedLines) + ": " + std::to_string(skipped);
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
