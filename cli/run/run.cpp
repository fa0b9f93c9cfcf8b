#include "run/run.h"

#include "report/messages.h"
#include "run/test_stops.h"
#include "system/platform.h"

void Print(RunState* run, FILE* stream, const std::string& text) {
  if (!WriteText(stream, text)) run->OutputFailed = true;
}

void Report(RunState* run, const FileReport& report) {
  run->Counts[report.Action]++;
  bool ok = Succeeded(report);
  if (!ok) run->AllSucceeded = false;
  if (report.Log.Logged) run->Log->Append(ReportJson(report));
  if (run->Settings.Quiet && ok) return;
  Print(run, stdout, (run->Settings.Json ? ReportJson(report) : ReportLine(report)) + "\n");
  // Out at once: a run stopped any way loses no record of a file it wrote.
  if (fflush(stdout) != 0) run->OutputFailed = true;
}

FileHooks HooksFor(RunState* run, uint64_t number, const std::string& path, const OpenedHook& opened,
                   LogMarks* marks) {
  FileHooks hooks;
  bool seam = TestStopConcerns(number);
  if (seam) {
    hooks.Opened = [&opened, number](FileHandle file) {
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

static void StartWorkers(RunState* run, int workers) {
  run->Pool.reset(new JobPool(
      workers, [run](const FileReport& r) { Report(run, r); }, [] { return StopSignal() != 0; }));
  run->PoolFirst = run->Given;
  run->Pool->WhenHeld = [run](uint64_t job) { AtTestStop(StopWhileHeld, run->PoolFirst + job); };
}

void StartJobs(RunState* run) {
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

void EndJobs(RunState* run) { run->Pool.reset(); }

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
  // Buffered output that cannot be written shows only when it is flushed.
  if (fflush(stdout) != 0 || ferror(stdout)) run->OutputFailed = true;
  if (run->OutputFailed) {
    WriteText(stderr, std::string("mpeg4switch-cli: ") + Text(TextCannotWriteOutput) + "\n");
    return 3;
  }
  return code;
}
