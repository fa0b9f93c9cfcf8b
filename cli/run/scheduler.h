// How the files of a run are done: one at a time, or by workers (-j N, or
// without -j once files prove slow, while they pay: workers_trial.h), each
// through the write-ahead pipeline where a log is kept. Their results go
// out in the order the files were given, whichever way they were done.
#pragma once

#include <stdint.h>

#include <functional>
#include <memory>

#include "run/job_pool.h"
#include "run/workers_trial.h"
#include "run/write_ahead_pipeline.h"
#include "system/platform.h"

class Scheduler {
 public:
  struct Settings {
    int Jobs = 0;                  // -j; 0 when not given
    WriteAheadLog* Log = nullptr;  // --log
    // The run puts back an earlier run's writes (write_ahead_pipeline.h,
    // rule 6).
    bool Undo = false;
    // Whether to start no more files: asked before each is started.
    std::function<bool()> Stopping = [] { return StopSignal() != 0; };
    // The time, by which the trial of workers judges files slow (the
    // tests' own clock, or the system's).
    std::function<WorkersTrial::Clock::time_point()> Now = WorkersTrial::Clock::now;
  };

  // `report` gets each file's result, in the order given, one at a time.
  Scheduler(const Settings& settings, std::function<void(FileReport)> report);
  // Ends the run's work as End does.
  ~Scheduler();

  // Does a file's work, at once or on a worker. Once the run is to stop,
  // no file is started.
  void Submit(FileWork work);

  // Waits until every file given is done and reported.
  void End();

  // Whether workers do the files now; for the tests of the trial.
  bool HasWorkers() const { return pool_ != nullptr; }
  bool TrialDecided() const { return trial_.IsDecided(); }

 private:
  FileHooks HooksFor(uint64_t number, const OpenedHook& opened) const;
  void StartWorkers(int workers);

  Settings settings_;
  std::function<void(FileReport)> report_;
  WorkersTrial trial_;
  WriteAheadPipeline pipeline_;
  std::unique_ptr<JobPool> pool_;
  uint64_t given_ = 0;      // files given so far: the next one's number
  uint64_t poolFirst_ = 0;  // the number of the pool's first file
};
