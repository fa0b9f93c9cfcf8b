// One run of the command line: its settings and what it has reported so
// far, which decide its summary and its exit code.
#pragma once

#include <stdio.h>

#include <chrono>
#include <deque>
#include <memory>
#include <string>

#include "logs/write_ahead_log.h"
#include "options.h"
#include "report/file_report.h"
#include "report/progress_line.h"
#include "run/job_pool.h"
#include "system/platform.h"

// Without -j, whether workers pay is found out: they are tried once files
// prove slow, and kept only if they do files faster (run.cpp).
struct WorkersTrial {
  int SlowInARow = 0;                              // files that took long, one after another
  std::chrono::steady_clock::duration SlowTime{};  // their time, together
  std::chrono::steady_clock::time_point Started;   // of the trial
  int Given = 0;                                   // files given to workers on trial
  bool Decided = false;
};

// A file one at a time planned whose write waits for its line in the --log
// file to reach storage, or that waits only for its turn to be reported
// (run.cpp).
struct WaitingFile {
  uint64_t Number;
  FileReport Report;
  FileHandle Held;               // its write, open; NoFile when there is none
  WriteAheadLog::Ticket Ticket;  // of its line in the log, for a write
};

struct RunState {
  RunSettings Settings;
  int Counts[ActionCount] = {};
  bool AllSucceeded = true;
  bool OutputFailed = false;
  uint64_t Given = 0;                      // files given so far: the next one's number
  std::unique_ptr<JobPool> Pool;           // with more than one job at a time
  uint64_t PoolFirst = 0;                  // the number of the pool's first file
  WorkersTrial Trial;                      // without -j
  std::unique_ptr<WriteAheadLog> Log;      // --log
  std::deque<WaitingFile> Waiting;         // with --log, one at a time: in the order given
  size_t MostWaiting = 1;                  // how many may wait at once
  int SkippedLogLines = 0;                 // lines of the --undo log that are no record
  std::unique_ptr<ProgressLine> Progress;  // on a terminal; set by StartProgress
  bool OutputOnTerminal = false;           // standard output is the status line's terminal
};

// The status line, where standard error is a terminal and the run is not
// quiet.
void StartProgress(RunState* run);

// Every file of the run is known: the status line can tell the time left.
void AllFound(RunState* run);

// Starts the workers -j asks for. Without -j, none yet: see Submit.
void StartJobs(RunState* run);

// A file done at once took `time`: without -j, starts the trial of workers
// when files prove slow.
void TimeTaken(RunState* run, std::chrono::steady_clock::duration time);

// A file was given to the workers: without -j, ends their trial once it has
// had enough files.
void GivenToWorkers(RunState* run);

// Prints a file's line (or JSON object) at once, and counts it; a file in
// the write-ahead log gets its result there too. Called for one file at a
// time, in order.
void Report(RunState* run, FileReport report);

// The hooks a file's work is given: `opened` (the workers' own, or none),
// and what the run adds: the write-ahead log, and the seam of the tests of
// a stopped run. The report is marked as the log's lines went.
FileHooks HooksFor(RunState* run, uint64_t number, const std::string& path, const OpenedHook& opened,
                   LogMarks* marks);

// Does file `number`'s work, `job(hooks)`, and marks whether it is in the log.
template <typename Job>
FileReport WorkOn(RunState* run, uint64_t number, const std::string& path, const Job& job,
                  const OpenedHook& opened) {
  LogMarks marks;
  FileReport report = job(HooksFor(run, number, path, opened, &marks));
  report.Log = marks;
  return report;
}

// With --log, one at a time: the file's work up to its write, which waits
// (WaitForLog) while the next files are planned.
template <typename Job>
WaitingFile WorkAhead(RunState* run, uint64_t number, const std::string& path, const Job& job) {
  WaitingFile waiting = {number, {}, NoFile, 0};
  LogMarks marks;
  FileHooks hooks = HooksFor(run, number, path, nullptr, &marks);
  hooks.Held = &waiting.Held;
  waiting.Report = job(hooks);
  waiting.Report.Log = marks;
  return waiting;
}
void WaitForLog(RunState* run, WaitingFile waiting);

// Writes and reports the files waiting for the log, in order: those whose
// lines are on storage, and at least the first `atLeast` (waiting for the
// log as needed).
void FinishWaiting(RunState* run, size_t atLeast);

// Does the work on the file at `path` (`job`, given its hooks) and reports
// its result, in the order given: at once with one job at a time, else on
// the run's workers. Without -j the work is done at once until a few files
// in a row each take long, as every file does on network storage; then
// DefaultJobs workers are tried, and kept only if they pay. On a local disk
// a file takes some microseconds, less than handing it to a worker would
// cost; under an emulator a file takes long for want of processor time,
// which workers do not add. With --log, one at a time, a file's write waits
// for its line to reach storage while the next files are planned: the log's
// flushes go on beside the work, each taking every line that came meanwhile.
// Once the run is to stop, no file is started.
template <typename Job>
void Submit(RunState* run, const std::string& path, Job job) {
  if (StopSignal()) return;
  uint64_t number = run->Given++;
  if (run->Progress) run->Progress->Found();
  if (run->Pool) {
    run->Pool->Add([run, number, path, job](const OpenedHook& opened) {
      return WorkOn(run, number, path, job, opened);
    });
    GivenToWorkers(run);
    return;
  }
  auto start = std::chrono::steady_clock::now();
  if (run->Log && run->Settings.UndoLog.empty()) {
    // The file's own time, not the log's: a wait for a flush says nothing
    // of whether workers would pay.
    WaitingFile waiting = WorkAhead(run, number, path, job);
    TimeTaken(run, std::chrono::steady_clock::now() - start);
    WaitForLog(run, std::move(waiting));
    return;
  }
  Report(run, WorkOn(run, number, path, job, nullptr));
  TimeTaken(run, std::chrono::steady_clock::now() - start);
}

// Waits until every job given is done and reported.
void EndJobs(RunState* run);

// Writes to stdout or stderr; a failure makes the run end with code 3.
void Print(RunState* run, FILE* stream, const std::string& text);

// The summary to standard error after more than one file, unless quiet;
// after a stop, always, saying so.
void PrintSummary(RunState* run);

// The exit code: `code`, unless the output could not be written (3).
int Finish(RunState* run, int code);
