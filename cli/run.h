// One run of the command line: its settings and what it has reported so
// far, which decide its summary and its exit code.
#pragma once

#include <stdio.h>

#include <chrono>
#include <memory>
#include <string>

#include "file_report.h"
#include "job_pool.h"
#include "options.h"

// Without -j, whether workers pay is found out: they are tried once files
// prove slow, and kept only if they do files faster (run.cpp).
struct WorkersTrial {
  int SlowInARow = 0;                              // files that took long, one after another
  std::chrono::steady_clock::duration SlowTime{};  // their time, together
  std::chrono::steady_clock::time_point Started;   // of the trial
  int Given = 0;                                   // files given to workers on trial
  bool Decided = false;
};

struct RunState {
  RunSettings Settings;
  int Counts[ActionCount] = {};
  bool AllSucceeded = true;
  bool OutputFailed = false;
  std::unique_ptr<JobPool> Pool;  // with more than one job at a time
  WorkersTrial Trial;             // without -j
};

// Starts the workers -j asks for. Without -j, none yet: see Submit.
void StartJobs(RunState* run);

// A file done at once took `time`: without -j, starts the trial of workers
// when files prove slow.
void TimeTaken(RunState* run, std::chrono::steady_clock::duration time);

// A file was given to the workers: without -j, ends their trial once it has
// had enough files.
void GivenToWorkers(RunState* run);

// Does a file's work and reports its result, in the order given: at once
// with one job at a time, else on the run's workers. Without -j the work is
// done at once until a few files in a row each take long, as every file
// does on network storage; then DefaultJobs workers are tried, and kept
// only if they pay. On a local disk a file takes some microseconds, less
// than handing it to a worker would cost; under an emulator a file takes
// long for want of processor time, which workers do not add.
template <typename Job>
void Submit(RunState* run, Job job) {
  if (run->Pool) {
    run->Pool->Add(FileJob(std::move(job)));
    GivenToWorkers(run);
    return;
  }
  auto start = std::chrono::steady_clock::now();
  Report(run, job(nullptr));
  TimeTaken(run, std::chrono::steady_clock::now() - start);
}

// Waits until every job given is done and reported.
void EndJobs(RunState* run);

// Writes to stdout or stderr; a failure makes the run end with code 3.
void Print(RunState* run, FILE* stream, const std::string& text);

// Prints a file's line (or JSON object) and counts it. Called for one file
// at a time, in order.
void Report(RunState* run, const FileReport& report);

// The summary to standard error after more than one file, unless quiet.
void PrintSummary(RunState* run);

// The exit code: `code`, unless the output could not be written (3).
int Finish(RunState* run, int code);
