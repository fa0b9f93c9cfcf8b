// One run of the command line: its settings, what it prints, and what it
// has reported so far, which decide its summary and its exit code. How
// its files are done is the scheduler's (scheduler.h).
#pragma once

#include <stdio.h>

#include <atomic>
#include <memory>
#include <string>

#include "logs/write_ahead_log.h"
#include "report/file_report.h"
#include "report/progress_line.h"
#include "run/scheduler.h"
#include "run/settings.h"

struct RunState {
  RunSettings Settings;
  int Counts[ActionCount] = {};
  bool AllSucceeded = true;
  // Some output could not be written: the run ends with 3. Set by whoever
  // prints, the workers' reports among them.
  std::atomic<bool> OutputFailed{false};
  // Standard output, where the records go, could not be written: no file is
  // started from then on, since its record would be lost. Set by whoever
  // prints, read by the scheduler.
  std::atomic<bool> RecordsLost{false};
  FileFailure RecordsLostWhy = NoFileFailure;  // why, as the system said at the first failure
  int Unrecorded = 0;                          // files changed whose record could not be written
  std::string FirstUnrecorded;                 // the first of them
  int SkippedLogLines = 0;                     // lines of the --undo log that are no record
  std::unique_ptr<WriteAheadLog> Log;          // --log
  // Which file the log is, so that no run takes it for a film.
  bool LogIdentified = false;
  FileIdentity LogIdentity = {};
  std::unique_ptr<Scheduler> Work;         // the files' work; set by StartJobs
  std::unique_ptr<ProgressLine> Progress;  // on a terminal; set by StartProgress
  bool OutputOnTerminal = false;           // standard output is the status line's terminal
  // For the tests of a run one at a time (test_switches.h): a clock that
  // stands still, by which no file proves slow, so that the trial never
  // starts workers whatever the machine's load.
  bool ClockStands = false;
};

// The status line, where standard error is a terminal and the run is not
// quiet.
void StartProgress(RunState* run);

// Makes ready to do files: the workers -j asks for, the write-ahead log's
// pipeline.
void StartJobs(RunState* run);

// Does the work on a file (given its hooks) and reports its result, in the
// order given; see Scheduler::Submit.
void Submit(RunState* run, FileWork work);

// Waits until every file given is done and reported.
void EndJobs(RunState* run);

// Prints a file's line (or JSON object) at once, and counts it. Called for
// one file at a time, in order.
void Report(RunState* run, FileReport report);

// Writes to stdout or stderr; a failure makes the run end with code 3.
void Print(RunState* run, FILE* stream, const std::string& text);

// Whether the run is to start no more files: a stop was asked for,
// standard output failed, or the --log file did, so that nothing more
// could be recorded.
bool Stopping(const RunState* run);

// The files this run wrote: switched, or put back.
int FilesChanged(const RunState* run);

// The summary to standard error after more than one file; quiet, only
// where files were changed. After a stop or a failed --log, always, saying
// so. Nothing where the records' pipe closed.
void PrintSummary(RunState* run);

// The exit code: `code`, unless the output could not be written (3),
// which is said, with how many files the run changed, whose records may
// not have reached the reader, and where they are kept. Where standard
// output is a pipe whose reader has gone, the program ends here
// (EndPipeClosed), after saying so only where files were changed.
int Finish(RunState* run, int code);
