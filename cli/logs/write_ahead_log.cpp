#include "logs/write_ahead_log.h"

WriteAheadLog::WriteAheadLog(LogStorage storage) : storage_(std::move(storage)) {}

WriteAheadLog::~WriteAheadLog() {
  if (file_ != NoLog) Close();
}

bool WriteAheadLog::Open(const std::string& path, OpenFailure* why) {
  OpenFailure failure = NoOpenFailure;
  file_ = OpenLogFile(path, &failure);
  if (why) *why = failure;
  if (file_ == NoLog) return false;
  flusher_ = std::thread([this] { Flush(); });
  return true;
}

bool WriteAheadLog::Close() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    closing_ = true;
  }
  appendedTo_.notify_one();
  if (flusher_.joinable()) flusher_.join();
  CloseLog(file_);
  file_ = NoLog;
  return !failed_;
}

void WriteAheadLog::Flush() {
  std::unique_lock<std::mutex> hold(lock_);
  for (;;) {
    appendedTo_.wait(hold, [&] { return awaited_ > durable_ || closing_; });
    if (waiting_.empty()) return;  // closing, with everything flushed
    // The batch is every line waiting now; the lines appended while it goes
    // to storage wait for the next one.
    std::vector<LineMaker> lines;
    lines.swap(waiting_);
    uint64_t upTo = appended_;
    hold.unlock();
    std::string batch;
    for (const LineMaker& line : lines) {
      batch += line();
      batch += '\n';
    }
    bool written = !failed_ && storage_.Append(file_, batch) && storage_.Sync(file_);
    hold.lock();
    // Only now, with the batch on storage, may the files it is about be
    // written.
    if (written) {
      durable_ = upTo;
    } else {
      failed_ = true;
    }
    flushed_.notify_all();
  }
}

WriteAheadLog::Ticket WriteAheadLog::Append(const std::string& line, bool awaited) {
  return Append([line] { return line; }, awaited);
}

WriteAheadLog::Ticket WriteAheadLog::Append(LineMaker line, bool awaited) {
  Ticket ticket;
  {
    std::lock_guard<std::mutex> hold(lock_);
    waiting_.push_back(std::move(line));
    ticket = ++appended_;
    if (awaited) awaited_ = ticket;
  }
  if (awaited) appendedTo_.notify_one();
  return ticket;
}

bool WriteAheadLog::Settled(Ticket ticket) {
  std::lock_guard<std::mutex> hold(lock_);
  return durable_ >= ticket || failed_;
}

bool WriteAheadLog::Written(Ticket ticket) {
  std::unique_lock<std::mutex> hold(lock_);
  flushed_.wait(hold, [&] { return durable_ >= ticket || failed_; });
  return durable_ >= ticket;
}
