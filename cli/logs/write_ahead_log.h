// --log FILE: a record, on storage, of every write before it is made, so
// that a run stopped any way at all (killed, crashed, the power cut) can be
// undone. Before a file's first byte is written its planned changes are
// appended and flushed to storage; after the write, the file's result is
// appended.
//
// The flushes are the log's own thread's: while one is under way, lines go
// on being appended, and the next flush takes every one of them (a group
// commit). So the run need not wait for its log: it plans the next files
// while the lines of the last ones go to storage, and writes each file once
// its own line is there. A thread that waits in Commit shares the flushes
// the same way.
#pragma once

#include <stdint.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "system/platform.h"

// The log file's two calls, for the tests to watch or hold them: the
// platform's by default.
struct LogStorage {
  std::function<bool(LogHandle log, const std::string& bytes)> Append = AppendToLog;
  std::function<bool(LogHandle log)> Sync = SyncLog;
};

class WriteAheadLog {
 public:
  explicit WriteAheadLog(LogStorage storage = LogStorage());
  WriteAheadLog(const WriteAheadLog&) = delete;
  WriteAheadLog& operator=(const WriteAheadLog&) = delete;
  // Closes the file if Close did not.
  ~WriteAheadLog();

  // Opens `path` to append to, making it if missing. Answers false, and
  // why, if it cannot be opened.
  bool Open(const std::string& path, OpenFailure* why = nullptr);
  // Writes what is left and flushes it; answers whether every line reached
  // the file.
  bool Close();

  // A line's number among those appended, from 1.
  typedef uint64_t Ticket;

  // Appends `line` (without its line end: each line gets one here) and
  // answers its ticket, at once. A line about a file to be written is
  // `awaited`: a flush starts for it as soon as none is under way. Any other
  // line (a file's result) goes to storage with the next flush, or at the
  // end: a flush of such lines alone would cost the run and protect nothing.
  Ticket Append(const std::string& line, bool awaited = false);

  // The same with the line made on the log's own thread, when its batch
  // goes to storage: the run goes on meanwhile.
  typedef std::function<std::string()> LineMaker;
  Ticket Append(LineMaker line, bool awaited = false);

  // Whether the line and every line before it are on storage, or the log
  // has failed (then Written says so). Returns at once.
  bool Settled(Ticket ticket);

  // Waits until the line and every line before it are on storage; answers
  // false if the log could not be written, and then the file the line is
  // about must not be written.
  bool Written(Ticket ticket);

  // Append, awaited, then Written.
  bool Commit(const std::string& line) { return Written(Append(line, true)); }

 private:
  void Flush();  // the log's thread

  LogStorage storage_;
  LogHandle file_ = NoLog;
  std::thread flusher_;
  std::mutex lock_;
  std::condition_variable appendedTo_;  // for the flusher: lines waiting, or the end
  std::condition_variable flushed_;     // for those waiting: a batch on storage, or failed
  std::vector<LineMaker> waiting_;      // appended, not yet handed to storage
  uint64_t appended_ = 0;               // lines appended so far
  uint64_t awaited_ = 0;                // the last line appended that a flush is due for
  uint64_t durable_ = 0;                // of them, those on storage
  bool failed_ = false;
  bool closing_ = false;
};
