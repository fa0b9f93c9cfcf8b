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

struct Run {
  RunSettings Settings;
  int Counts[ActionCount] = {};
  bool AllSucceeded = true;
  bool OutputFailed = false;
  std::unique_ptr<JobPool> Pool;  // with more than one job at a time
  int SlowInARow = 0;             // files, each slow, up to the last one
};

// Starts the workers -j asks for. Without -j, none yet: see Submit.
void StartJobs(Run* run);

// A file done at once took `time`: without -j, starts the workers when
// files prove slow.
void TimeTaken(Run* run, std::chrono::steady_clock::duration time);

// Does a file's work and reports its result, in the order given: at once
// with one job at a time, else on the run's workers. Without -j the work is
// done at once until a few files in a row each take long, as every file
// does on network storage; then DefaultJobs workers take over. On a local
// disk a file takes some microseconds, less than handing it to a worker
// would cost.
template <typename Job>
void Submit(Run* run, Job job) {
  if (run->Pool) {
    run->Pool->Add(FileJob(std::move(job)));
    return;
  }
  auto start = std::chrono::steady_clock::now();
  Report(run, job(nullptr));
  TimeTaken(run, std::chrono::steady_clock::now() - start);
}

// Waits until every job given is done and reported.
void EndJobs(Run* run);

// Writes to stdout or stderr; a failure makes the run end with code 3.
void Print(Run* run, FILE* stream, const std::string& text);

// Prints a file's line (or JSON object) and counts it. Called for one file
// at a time, in order.
void Report(Run* run, const FileReport& report);

// The summary to standard error after more than one file, unless quiet.
void PrintSummary(Run* run);

// The exit code: `code`, unless the output could not be written (3).
int Finish(Run* run, int code);
