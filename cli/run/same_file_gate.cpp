/*
 * Orders jobs on one file under one lock: Enter waits first until every lower-numbered job has
 * entered or left, then until it is the lowest unended job on its file, and Leave wakes every
 * waiter.
 */
#include "run/same_file_gate.h"

void SameFileGate::Known(uint64_t seq) {
  if (seq < allKnownBelow_) return;
  knownAbove_.insert(seq);
  // With allKnownBelow_ 2 and {3, 5} above it, seq 2 makes {2, 3, 5}, and the loop moves the bound
  // to 4, leaving {5}.
  while (!knownAbove_.empty() && *knownAbove_.begin() == allKnownBelow_) {
    knownAbove_.erase(knownAbove_.begin());
    allKnownBelow_++;
  }
}

void SameFileGate::Enter(uint64_t seq, const FileIdentity* file) {
  std::unique_lock<std::mutex> hold(lock_);
  Known(seq);
  FileKey key;
  if (file) {
    key = {file->Volume, file->Index};
    entered_[key].insert(seq);
    fileOf_[seq] = key;
  }
  changed_.notify_all();
  changed_.wait(hold, [&] { return allKnownBelow_ > seq; });
  if (file) changed_.wait(hold, [&] { return *entered_[key].begin() == seq; });
}

void SameFileGate::Leave(uint64_t seq) {
  std::lock_guard<std::mutex> hold(lock_);
  Known(seq);
  auto entered = fileOf_.find(seq);
  if (entered != fileOf_.end()) {
    auto jobs = entered_.find(entered->second);
    jobs->second.erase(seq);
    if (jobs->second.empty()) entered_.erase(jobs);
    fileOf_.erase(entered);
  }
  changed_.notify_all();
}
