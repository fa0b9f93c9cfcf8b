// --log FILE: a record, on storage, of every write before it is made, so
// that a run stopped any way at all (killed, crashed, the power cut) can be
// undone. Before a file's first byte is written its planned changes are
// appended and flushed to storage; after the write, the file's result is
// appended. Workers share the flushes: one flush takes every line that was
// waiting meanwhile (a group commit), so many files at once cost about as
// many flushes as one at a time.
#pragma once

#include <stdint.h>

#include <condition_variable>
#include <mutex>
#include <string>

#include "system/platform.h"

class WriteAheadLog {
 public:
  WriteAheadLog() = default;
  WriteAheadLog(const WriteAheadLog&) = delete;
  WriteAheadLog& operator=(const WriteAheadLog&) = delete;
  // Closes the file if Close did not.
  ~WriteAheadLog();

  // Opens `path` to append to, making it if missing. Answers false if it
  // cannot be opened.
  bool Open(const std::string& path);
  // Writes what is left and flushes it; answers whether every line reached
  // the file.
  bool Close();

  // Appends `line` (without its line end: each line gets one here) and
  // returns once it is on storage, with every line appended before it.
  // Answers false if it could not be written: the file it is about must
  // then not be written.
  bool Commit(const std::string& line);

  // Appends `line`, which goes to storage with the next commit or at the end.
  void Append(const std::string& line);

 private:
  LogHandle file_ = NoLog;
  std::mutex lock_;
  std::condition_variable flushed_;
  std::string waiting_;    // appended, not yet written
  uint64_t appended_ = 0;  // lines appended so far
  uint64_t durable_ = 0;   // of them, those on storage
  bool flushing_ = false;  // a thread is writing and flushing a batch
  bool failed_ = false;
};
