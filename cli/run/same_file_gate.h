// Keeps the work on one file in the order it was given when several files
// are worked on at once: two names of one file (a hard link, "a/../a/x.avi",
// a name given twice) are read and written one after the other, the earlier
// first, exactly as with one file at a time. With --log this is how the
// workers keep the write-ahead pipeline's rule 5, which one at a time keeps
// by doing a write again.
#pragma once

#include <stdint.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <utility>

#include "file_access.h"

class SameFileGate {
 public:
  // Job `seq` (numbered from 0 in the order given) has opened its file,
  // which is `file`, or unknown when null. Waits until every earlier job
  // has opened its file or ended, then until the earlier ones on the same
  // file have ended. Every job up to `seq` must be running or done, so the
  // wait always ends.
  void Enter(uint64_t seq, const FileIdentity* file);

  // Job `seq` has ended, whether or not it entered.
  void Leave(uint64_t seq);

 private:
  typedef std::pair<uint64_t, uint64_t> FileKey;

  // Marks `seq` as having said which file it works on (or as ended).
  void Known(uint64_t seq);

  std::mutex lock_;
  std::condition_variable changed_;
  uint64_t allKnownBelow_ = 0;                     // every job below it has entered or ended
  std::set<uint64_t> knownAbove_;                  // the others at or above it that have
  std::map<FileKey, std::set<uint64_t>> entered_;  // file: its jobs not ended
  std::map<uint64_t, FileKey> fileOf_;             // entered job: its file
};
