#include "run/job_pool.h"

JobPool::JobPool(int workers, std::function<void(FileReport)> report, std::function<bool()> stopping)
    : report_(std::move(report)),
      stopping_(std::move(stopping)),
      window_(4 * (size_t)workers),
      mostWorkers_((size_t)workers) {}

JobPool::~JobPool() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    ending_ = true;
  }
  jobGiven_.notify_all();
  for (std::thread& w : workers_) w.join();
}

void JobPool::Add(FileJob job) {
  std::unique_lock<std::mutex> hold(lock_);
  // A stop wakes nobody: this waits for the next result, which the jobs
  // under way give.
  auto room = [&] { return given_ - reported_ - letGo_ < window_ || stopping_(); };
  if (!room() && WhenFull) {
    hold.unlock();
    WhenFull();
    hold.lock();
  }
  jobReported_.wait(hold, room);
  if (stopping_()) return;
  queue_.push_back(std::move(job));
  given_++;
  // A worker is started only when the free ones are too few for the jobs
  // waiting, so a run of a few files starts only a few.
  if (queue_.size() > idle_ && workers_.size() < mostWorkers_) {
    workers_.emplace_back([this] { Work(); });
  } else {
    jobGiven_.notify_one();
  }
}

size_t JobPool::Workers() {
  std::lock_guard<std::mutex> hold(lock_);
  return workers_.size();
}

void JobPool::Drain() {
  std::unique_lock<std::mutex> hold(lock_);
  jobReported_.wait(hold, [&] { return reported_ + letGo_ == given_; });
}

void JobPool::LetWaitingGo() {
  letGo_ += queue_.size();
  queue_.clear();
  jobReported_.notify_all();
}

void JobPool::Work() {
  std::unique_lock<std::mutex> hold(lock_);
  for (;;) {
    idle_++;
    jobGiven_.wait(hold, [&] { return !queue_.empty() || ending_; });
    idle_--;
    // Jobs are taken in the order given, so those let go all come after
    // every one started: the results reported stay in order, with no gap.
    if (stopping_()) LetWaitingGo();
    if (queue_.empty()) {
      if (ending_) return;
      continue;
    }
    FileJob job = std::move(queue_.front());
    queue_.pop_front();
    uint64_t seq = taken_++;
    hold.unlock();

    OpenedHook opened = [this, seq](FileHandle file) {
      FileIdentity identity;
      gate_.Enter(seq, IdentifyFile(file, &identity) ? &identity : nullptr);
    };
    FileReport result = job(opened);
    gate_.Leave(seq);

    hold.lock();
    finished_.emplace(seq, std::move(result));
    if (seq != reported_ && WhenHeld) {
      hold.unlock();
      WhenHeld(seq);
      hold.lock();
    }
    ReportReady(&hold);
    // A worker takes its next file only once this one's result is out: a
    // file's record may be all that can undo it, so that however the
    // output fails, each worker has at most one file written whose record
    // is not out (and a stop finds at most one under way a worker).
    jobReported_.wait(hold, [&] { return reported_ > seq; });
    if (stopping_()) LetWaitingGo();
  }
}

void JobPool::ReportReady(std::unique_lock<std::mutex>* hold) {
  if (printing_) return;
  printing_ = true;
  for (auto next = finished_.begin(); next != finished_.end() && next->first == reported_;
       next = finished_.begin()) {
    FileReport result = std::move(next->second);
    finished_.erase(next);
    hold->unlock();
    report_(std::move(result));
    hold->lock();
    reported_++;
    jobReported_.notify_all();
  }
  printing_ = false;
}
