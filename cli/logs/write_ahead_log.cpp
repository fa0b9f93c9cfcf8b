#include "logs/write_ahead_log.h"

WriteAheadLog::WriteAheadLog(LogStorage storage, std::chrono::microseconds linger,
                             std::function<Clock::time_point()> now)
    : storage_(std::move(storage)), linger_(linger), now_(std::move(now)) {}

WriteAheadLog::~WriteAheadLog() {
  if (file_ != NoLog) Close();
}

bool WriteAheadLog::Open(const std::string& path, FileFailure* why, std::string* systemWords) {
  FileFailure failure = NoFileFailure;
  std::string words;
  file_ = OpenLogFile(path, &failure, &words);
  if (why) *why = failure;
  if (systemWords) *systemWords = words;
  if (file_ == NoLog) return false;
  flusher_ = std::thread([this] { Flush(); });
  return true;
}

bool WriteAheadLog::Close() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    closing_ = true;
  }
  flusherWakes_.notify_one();
  if (flusher_.joinable()) flusher_.join();
  CloseLog(file_);
  file_ = NoLog;
  return !failed_;
}

WriteAheadLog::Ticket WriteAheadLog::Appended(bool awaited, bool* wake) {
  if (!failed_) pending_ += '\n';
  Ticket ticket = ++appended_;
  if (awaited) awaited_ = ticket;
  // Only an idle flusher is woken for a line; one that lingers takes it
  // when its time comes.
  // Rule 2: an outcome wakes nobody.
  *wake = awaited && flusherIdle_;
  return ticket;
}

void WriteAheadLog::Flush() {
  std::string batch;
  // Until the first flush there is nothing to linger after. (A steady
  // clock counts from the machine's boot: its zero is no "long ago", and on
  // a machine up for less than a linger a wait from it lasts that long.)
  bool flushedBefore = false;
  Clock::time_point lastFlushed;
  std::unique_lock<std::mutex> hold(lock_);
  for (;;) {
    // A group commit: a flush starts no sooner than the linger after the last
    // one ended, and takes every line that came meanwhile; a stream of
    // lines costs one wake-up a flush. Where a flush takes longer than that
    // (a slow disk) the next starts at once, and so does the first after
    // the log was idle. Whoever waits for a line, or will soon (Hurry), ends
    // the wait, so it costs a run nothing it would not wait for anyway.
    lingering_ = true;
    if (flushedBefore) {
      flusherWakes_.wait_for(hold, lastFlushed + linger_ - now_(),
                             [&] { return waiters_ > 0 || hurried_ || closing_; });
    }
    lingering_ = false;
    if (awaited_ <= durable_ && !closing_) {
      flusherIdle_ = true;
      flushed_.notify_all();  // for WaitUntilIdle
      flusherWakes_.wait(hold, [&] { return awaited_ > durable_ || closing_; });
      flusherIdle_ = false;
    }
    if (pending_.empty()) return;  // closing, with everything flushed
    // The batch is every line appended now; the lines appended while it
    // goes to storage wait for the next one. Both texts keep their room.
    batch.swap(pending_);
    pending_.clear();
    hurried_ = false;
    uint64_t upTo = appended_;
    hold.unlock();
    bool written = storage_.Append(file_, batch) && storage_.Sync(file_);
    FileFailure why = written ? NoFileFailure : FailureOfSystemError(LastSystemError());
    hold.lock();
    if (!written) {
      // Rule 7: a log that failed takes no more lines: every wait for one,
      // now or later, answers that it is not on storage, and its file is
      // not written.
      failed_ = true;
      failure_ = why;
      pending_.clear();
      pending_.shrink_to_fit();
      flushed_.notify_all();
      return;
    }
    // Rule 1: only now, with the batch on storage, may the files it is
    // about be written.
    durable_ = upTo;
    lastFlushed = now_();
    flushedBefore = true;
    flushed_.notify_all();
  }
}

void WriteAheadLog::Hurry() {
  bool wake;
  {
    std::lock_guard<std::mutex> hold(lock_);
    wake = lingering_ && !hurried_;
    hurried_ = true;
  }
  if (wake) flusherWakes_.notify_one();
}

bool WriteAheadLog::IsFlushed(Ticket ticket) {
  std::lock_guard<std::mutex> hold(lock_);
  return durable_ >= ticket || failed_;
}

bool WriteAheadLog::WaitUntilFlushed(Ticket ticket) {
  std::unique_lock<std::mutex> hold(lock_);
  if (durable_ < ticket && !failed_) {
    waiters_++;
    flushed_.notify_all();  // for WaitUntilWaitedFor
    if (lingering_) flusherWakes_.notify_one();
    flushed_.wait(hold, [&] { return durable_ >= ticket || failed_; });
    waiters_--;
  }
  return durable_ >= ticket;
}

FileFailure WriteAheadLog::Failure() {
  std::lock_guard<std::mutex> hold(lock_);
  return failure_;
}

size_t WriteAheadLog::PendingBytes() {
  std::lock_guard<std::mutex> hold(lock_);
  return pending_.size();
}

void WriteAheadLog::WaitUntilIdle() {
  std::unique_lock<std::mutex> hold(lock_);
  flushed_.wait(hold, [&] { return (flusherIdle_ && awaited_ <= durable_) || failed_; });
}

void WriteAheadLog::WaitUntilWaitedFor() {
  std::unique_lock<std::mutex> hold(lock_);
  flushed_.wait(hold, [&] { return waiters_ > 0 || failed_; });
}
