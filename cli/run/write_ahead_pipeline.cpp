#include "run/write_ahead_pipeline.h"

#include <algorithm>

#include "logs/log_record.h"
#include "run/file_work.h"
#include "run/test_stops.h"
#include "system/platform.h"

WriteAheadPipeline::WriteAheadPipeline(WriteAheadLog* log, size_t mostWaiting, bool undo,
                                       std::function<void(FileReport)> report)
    : log_(log), mostWaiting_(mostWaiting > 0 ? mostWaiting : 1), undo_(undo), report_(std::move(report)) {}

// Rule 4: some hundreds of files, within what the process may open.
size_t WriteAheadPipeline::MostWaiting(int jobs) {
  const size_t MostWaitingForLog = 256;
  return jobs == 1 ? 1 : std::min(MostWaitingForLog, FilesToKeepOpen());
}

bool WriteAheadPipeline::Holds(uint64_t number) const { return log_ || TestStopConcerns(number); }

// The work up to the write, which the engine holds.
void WriteAheadPipeline::PlanWrite(Waiting* w, const FileWork& work) {
  FileHooks hooks = w->Hooks;
  if (Holds(w->Number)) hooks.Hold = &w->Write;
  w->Report = work(hooks);
}

// The file's line, for its held write (rule 1).
void WriteAheadPipeline::AppendLine(Waiting* w) {
  if (w->Write.File == NoFile || !log_) return;
  const FileReport& r = w->Report;
  w->Ticket = log_->AppendAwaited([&r](std::string* out) { AppendIntentLine(out, r.Path, r.Found.Changes); });
  AtTestStop(StopOnceAppended, w->Number);
}

// Makes the held write once its line is on storage (rule 1), or drops it
// if the log failed (rule 7).
void WriteAheadPipeline::MakeHeldWrite(Waiting* w) {
  bool onStorage = !log_ || log_->WaitUntilFlushed(w->Ticket);
  if (onStorage) AtTestStop(StopOnceLogged, w->Number);
  FinishHeldFile(&w->Report, &w->Write, onStorage);
  if (log_) w->Report.Log = onStorage ? InLog : LogFailed;
}

// The file's outcome, after its write, awaited by no one (rule 2).
void WriteAheadPipeline::AppendOutcome(const Waiting& w) {
  if (w.Report.Log != InLog) return;
  const FileReport& r = w.Report;
  log_->AppendUnawaited([&r](std::string* out) { AppendOutcomeLine(out, r); });
}

FileReport WriteAheadPipeline::Now(uint64_t number, FileHooks hooks, const FileWork& work) {
  if (!Holds(number)) return work(hooks);
  Waiting w = {number, {}, {}, 0, nullptr, hooks};
  DoUpToTheWrite(&w, work);
  if (w.Write.File != NoFile) MakeHeldWrite(&w);
  AppendOutcome(w);
  return std::move(w.Report);
}

void WriteAheadPipeline::DoUpToTheWrite(Waiting* w, const FileWork& work) {
  PlanWrite(w, work);
  AppendLine(w);
}

bool WriteAheadPipeline::WriteAheadTo(const std::string& path) const {
  for (const Waiting& w : ahead_) {
    if (w.Write.File != NoFile && w.Report.Path == path) return true;
  }
  return false;
}

void WriteAheadPipeline::Ahead(uint64_t number, FileHooks hooks, FileWork work) {
  Waiting w = {number, {}, {}, 0, std::move(work), hooks};
  PlanWrite(&w, w.Work);
  // Rule 5: a name given again while a write to it waits ahead is planned
  // again once that write is done, before its line is appended.
  if (w.Write.File != NoFile && log_ && WriteAheadTo(w.Report.Path)) {
    FinishHeldFile(&w.Report, &w.Write, false);
    FinishAhead();
    PlanWrite(&w, w.Work);
  }
  AppendLine(&w);
  ahead_.push_back(std::move(w));
}

// The first file ahead, now that every file before it is done.
void WriteAheadPipeline::Settle(Waiting* w) {
  if (w->Write.File != NoFile) {
    MakeHeldWrite(w);
    // Rule 5: its codes changed while it waited; every file before it is
    // done now, and it is done again on the codes they left. Its first
    // line stays in the log, and the outcome below settles it.
    if (w->Report.Log == InLog && w->Report.Found.Status == NotWritten) {
      DoUpToTheWrite(w, w->Work);
      if (w->Write.File != NoFile) MakeHeldWrite(w);
      if (w->Report.Log == NotInLog) w->Report.Log = InLog;
    }
  }
  AppendOutcome(*w);
}

void WriteAheadPipeline::Finish(size_t atLeast) {
  for (size_t finished = 0; !ahead_.empty(); finished++) {
    Waiting& w = ahead_.front();
    bool waitsForItsLine = w.Write.File != NoFile && log_ && !log_->IsFlushed(w.Ticket);
    if (finished >= atLeast && waitsForItsLine) return;
    Settle(&w);
    report_(std::move(w.Report));  // rule 3: in the order given
    ahead_.pop_front();
  }
}

// Rule 4: while the most wait, the first is finished, its line awaited.
// Once half of them wait, the log is hurried, so that their lines are on
// storage before the rest fill up behind them and the run waits.
void WriteAheadPipeline::ReportReady() {
  if (log_ && ahead_.size() == mostWaiting_ / 2 + 1) log_->Hurry();
  Finish(ahead_.size() >= mostWaiting_ ? 1 : 0);
}

void WriteAheadPipeline::FinishAhead() { Finish(ahead_.size()); }
