// --log FILE: a record, on storage, of every write before it is made, so
// that a run stopped any way at all (killed, crashed, the power cut) can be
// undone. The run appends a file's planned changes and waits until they are
// on storage before it writes the file; after the write it appends the
// file's outcome. The rules of that order are numbered in
// run/write_ahead_pipeline.h; the log keeps three of them, and names them
// where it does: 1 (a line is on storage only once its flush has ended), 2
// (an outcome line starts no flush) and 7 (a log that failed takes no
// more lines, and no wait for one answers that it is on storage).
//
// The flushes are the log's own thread's: while one is under way, lines go
// on being appended, and the next flush takes every one of them (a group
// commit). A flush starts only for a line someone will wait for, and waits
// a little for more of them unless someone waits already, so that on a fast
// disk one flush takes the lines of many files rather than of a few.
#pragma once

#include <stdint.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "system/platform.h"

// The log file's two calls, for the tests to watch or hold them: the
// platform's by default.
struct LogStorage {
  std::function<bool(LogHandle log, const std::string& bytes)> Append = AppendToLog;
  std::function<bool(LogHandle log)> Sync = SyncLog;
};

class WriteAheadLog {
 public:
  typedef std::chrono::steady_clock Clock;

  // How long after a flush the next waits for more lines, unless someone
  // waits for one already, or will soon: some hundreds of files' work on a
  // local disk, so that a flush takes the lines of many. The tests make it
  // long, so that only those end it.
  static constexpr std::chrono::microseconds DefaultLinger{3000};

  // `now` tells the time the linger is counted by (the tests' own clock,
  // or the system's).
  explicit WriteAheadLog(LogStorage storage = LogStorage(), std::chrono::microseconds linger = DefaultLinger,
                         std::function<Clock::time_point()> now = Clock::now);
  WriteAheadLog(const WriteAheadLog&) = delete;
  WriteAheadLog& operator=(const WriteAheadLog&) = delete;
  // Closes the file if Close did not.
  ~WriteAheadLog();

  // Opens `path` to append to, making it if missing. Answers false, and
  // why (and what the system says of it), if it cannot be opened.
  bool Open(const std::string& path, FileFailure* why = nullptr, std::string* systemWords = nullptr);
  // The file opened, to look at (log_choice.h).
  LogHandle Handle() const { return file_; }
  // Writes what is left and flushes it; answers whether every line reached
  // the file.
  bool Close();

  // A line's number among those appended, from 1.
  typedef uint64_t Ticket;

  // Appends a line that someone will wait for (a file's planned changes):
  // a flush starts for it (rule 1). `write` appends the line, without its end, to
  // the text it is given, under the log's lock, so that no line is copied
  // or allocated on its own. Answers the line's ticket at once. Once the
  // log has failed, the line is dropped (rule 7): nothing would ever take
  // it to storage, and the lines of the files left must not pile up.
  template <typename WriteLine>
  Ticket AppendAwaited(const WriteLine& write) {
    bool wake;
    Ticket ticket;
    {
      std::lock_guard<std::mutex> hold(lock_);
      if (!failed_) write(&pending_);
      ticket = Appended(true, &wake);
    }
    // Woken once the lock is free, so that it does not wait for it at once.
    if (wake) flusherWakes_.notify_one();
    return ticket;
  }

  // Appends any other line (a file's outcome): it goes to storage with the
  // next flush, or at the end, and starts none of its own (rule 2).
  template <typename WriteLine>
  void AppendUnawaited(const WriteLine& write) {
    bool wake;
    std::lock_guard<std::mutex> hold(lock_);
    if (!failed_) write(&pending_);
    Appended(false, &wake);
  }

  // Someone will soon wait for the lines appended so far: a flush that
  // waits for more of them starts now.
  void Hurry();

  // Whether the line and every line before it are on storage, or the log
  // has failed, so that they never will be. Returns at once.
  bool IsFlushed(Ticket ticket);

  // Waits until the line and every line before it are on storage; answers
  // false if the log could not be written (rule 7).
  bool WaitUntilFlushed(Ticket ticket);

  // Whether the log could not be written: then no more files are to be
  // started, since none of them could be written. Returns at once, from
  // any thread.
  bool HasFailed() const { return failed_; }
  // Why, as the system said when its storage failed.
  FileFailure Failure();

  // For the tests, which wait for the log's state rather than for time:
  // until its flusher waits for a line with none due (every line someone
  // waits for is on storage), or the log has failed; and until someone
  // waits for a line.
  void WaitUntilIdle();
  void WaitUntilWaitedFor();
  // For the tests: the bytes of the lines appended and not yet handed to
  // storage.
  size_t PendingBytes();

 private:
  // With lock_ held: the line's end, its ticket, and whether the flusher
  // is to be woken for it.
  Ticket Appended(bool awaited, bool* wake);
  void Flush();  // the log's thread

  LogStorage storage_;
  std::chrono::microseconds linger_;
  std::function<Clock::time_point()> now_;
  LogHandle file_ = NoLog;
  std::thread flusher_;
  std::mutex lock_;
  std::condition_variable flusherWakes_;  // lines awaited, someone waiting, or the end
  std::condition_variable flushed_;       // for those waiting: a batch on storage, or failed
  std::string pending_;                   // lines appended, not yet handed to storage
  uint64_t appended_ = 0;                 // lines appended so far
  uint64_t awaited_ = 0;                  // the last line appended that a flush is due for
  uint64_t durable_ = 0;                  // of them, those on storage
  int waiters_ = 0;                       // threads in WaitUntilFlushed
  bool hurried_ = false;                  // Hurry since the last flush began
  bool flusherIdle_ = false;              // waiting for a line to flush
  bool lingering_ = false;                // waiting for the time of the next flush
  std::atomic<bool> failed_{false};       // set with lock_ held
  FileFailure failure_ = NoFileFailure;   // why, once failed_
  bool closing_ = false;
};
