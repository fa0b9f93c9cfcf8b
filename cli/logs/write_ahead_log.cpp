#include "logs/write_ahead_log.h"

bool WriteAheadLog::Open(const std::string& path) {
  file_ = OpenLogFile(path);
  return file_ != NoLog;
}

WriteAheadLog::~WriteAheadLog() {
  if (file_ != NoLog) CloseLog(file_);
}

bool WriteAheadLog::Close() {
  std::unique_lock<std::mutex> hold(lock_);
  flushed_.wait(hold, [&] { return !flushing_; });
  if (!waiting_.empty() && !(AppendToLog(file_, waiting_) && SyncLog(file_))) failed_ = true;
  waiting_.clear();
  CloseLog(file_);
  file_ = NoLog;
  return !failed_;
}

bool WriteAheadLog::Commit(const std::string& line) {
  std::unique_lock<std::mutex> hold(lock_);
  waiting_ += line + "\n";
  uint64_t mine = ++appended_;
  while (durable_ < mine && !failed_) {
    if (flushing_) {
      flushed_.wait(hold);
      continue;
    }
    // This thread writes and flushes everything waiting, its own line and
    // whatever others appended, while they wait for it.
    flushing_ = true;
    std::string batch;
    batch.swap(waiting_);
    uint64_t upTo = appended_;
    hold.unlock();
    bool written = AppendToLog(file_, batch) && SyncLog(file_);
    hold.lock();
    flushing_ = false;
    if (written) {
      durable_ = upTo;
    } else {
      failed_ = true;
    }
    flushed_.notify_all();
  }
  return !failed_;
}

void WriteAheadLog::Append(const std::string& line) {
  std::lock_guard<std::mutex> hold(lock_);
  waiting_ += line + "\n";
  appended_++;
}
