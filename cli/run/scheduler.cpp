#include "run/scheduler.h"

#include "run/settings.h"
#include "run/test_stops.h"
#include "system/platform.h"

// The results go out in order, so the n-th reported is file n: the test
// stop seam's "printed" point comes after it.
static std::function<void(FileReport)> ReportingTo(std::function<void(FileReport)> report) {
  auto reported = std::make_shared<uint64_t>(0);
  return [report = std::move(report), reported](FileReport r) {
    report(std::move(r));
    AtTestStop(StopOncePrinted, (*reported)++);
  };
}

Scheduler::Scheduler(const Settings& settings, std::function<void(FileReport)> report)
    : settings_(settings),
      report_(ReportingTo(std::move(report))),
      trial_(settings.Jobs, settings.Now),
      pipeline_(settings.Log, WriteAheadPipeline::MostWaiting(settings.Jobs), settings.Undo, report_) {
  if (settings_.Jobs > 1) StartWorkers(settings_.Jobs);
}

Scheduler::~Scheduler() { End(); }

FileHooks Scheduler::HooksFor(uint64_t number, const OpenedHook& opened) const {
  FileHooks hooks;
  if (!TestStopConcerns(number)) {
    hooks.Opened = opened;
    return hooks;
  }
  // A copy: the caller's hook may be a temporary that is gone by the time
  // the file is opened.
  hooks.Opened = [opened, number](FileHandle file) {
    if (opened) opened(file);
    AtTestStop(StopOnceOpened, number);
  };
  return hooks;
}

void Scheduler::StartWorkers(int workers) {
  // The files planned one at a time are done first, so the results stay in
  // order (the pipeline's rule 3).
  pipeline_.FinishAhead();
  pool_.reset(new JobPool(workers, report_, settings_.Stopping));
  poolFirst_ = given_;
  pool_->WhenHeld = [this](uint64_t job) { AtTestStop(StopWhileHeld, poolFirst_ + job); };
}

void Scheduler::Submit(FileWork work) {
  if (settings_.Stopping()) return;
  uint64_t number = given_++;
  if (pool_) {
    pool_->Add([this, number, work](const OpenedHook& opened) {
      BeforeWorkerStarts(number);
      return pipeline_.Now(number, HooksFor(number, opened), work);
    });
    if (trial_.HadEnough()) {
      pool_->Drain();
      if (!trial_.Keep()) pool_.reset();
    }
    return;
  }
  auto start = settings_.Now();
  bool ahead = pipeline_.PlansAhead();
  if (ahead) {
    pipeline_.Ahead(number, HooksFor(number, nullptr), std::move(work));
  } else {
    report_(pipeline_.Now(number, HooksFor(number, nullptr), work));
  }
  // The file's own time, without the wait for the log of those ahead of
  // it: a wait for a flush says nothing of whether workers pay.
  auto time = settings_.Now() - start;
  if (ahead) pipeline_.ReportReady();
  if (trial_.StartAfter(time)) StartWorkers(DefaultJobs);
}

void Scheduler::End() {
  pipeline_.FinishAhead();
  pool_.reset();
}
