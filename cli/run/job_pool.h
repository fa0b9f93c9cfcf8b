// Works on several files at once and reports their results in the order
// the files were given (with --log, the write-ahead pipeline's rule 3), as
// they come: a result waits only for those before it, and its worker waits
// with it, so that each worker has at most one file done or under way whose
// result is not out. Memory stays bounded: the one giving jobs waits while
// a few times as many as there are workers are given but not yet reported.
// Once the run is to stop, no job is started any more: those waiting are
// let go, those under way finish and are reported, in order.
#pragma once

#include <stdint.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "header_switch.h"
#include "report/file_report.h"
#include "run/same_file_gate.h"

// A file's work. The engine calls `opened` once the file is open.
typedef std::function<FileReport(const OpenedHook& opened)> FileJob;

class JobPool {
 public:
  // Up to `workers` work at once. `report` gets each result, in the order
  // the jobs were given, one call at a time. `stopping` says whether the
  // run is to stop; it is asked before each job is started.
  JobPool(int workers, std::function<void(FileReport)> report, std::function<bool()> stopping);
  // Waits for every job given, and reports the rest.
  ~JobPool();

  void Add(FileJob job);

  // Waits until every job given is reported, or let go for a stop.
  void Drain();

  // Called with a job's number (from 0, in the order given) when its result
  // has to wait for an earlier one's; for the tests of a stop.
  std::function<void(uint64_t job)> WhenHeld;

  // For the tests: called when Add waits for room, and how many workers
  // have been started.
  std::function<void()> WhenFull;
  size_t Workers();

 private:
  void Work();
  // Reports the results that are next in order, while this worker holds the
  // turn to print; the others go back to work meanwhile.
  void ReportReady(std::unique_lock<std::mutex>* hold);
  // Lets the waiting jobs go, once the run is to stop.
  void LetWaitingGo();

  std::function<void(FileReport)> report_;
  std::function<bool()> stopping_;
  size_t window_;
  size_t mostWorkers_;
  SameFileGate gate_;

  std::mutex lock_;
  std::condition_variable jobGiven_;     // for workers: a job, or the end
  std::condition_variable jobReported_;  // for Add and Drain: a job reported
  std::deque<FileJob> queue_;
  uint64_t given_ = 0;                       // jobs given so far; the next job's number
  uint64_t taken_ = 0;                       // jobs taken by workers
  uint64_t reported_ = 0;                    // jobs whose results were reported
  uint64_t letGo_ = 0;                       // jobs never started, for a stop
  std::map<uint64_t, FileReport> finished_;  // results waiting for earlier ones
  size_t idle_ = 0;                          // workers waiting for a job, not yet woken
  bool printing_ = false;
  bool ending_ = false;
  std::vector<std::thread> workers_;
};
