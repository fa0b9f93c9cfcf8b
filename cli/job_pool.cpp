/*
 * Runs file jobs on up to `workers` threads and hands their reports to report_ in the order Add
 * received them. Add waits while 4 × workers jobs are given but not yet reported; Work numbers
 * each job as it takes it, runs it with a hook that passes the opened file's identity to gate_,
 * and files the result in finished_ by number. ReportReady prints the unbroken run of results from
 * reported_ on.
 */
#include "job_pool.h"

JobPool::JobPool(int workers, std::function<void(const FileReport&)> report)
    : report_(std::move(report)), window_(4 * (size_t)workers), mostWorkers_((size_t)workers) {}

JobPool::~JobPool() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    // Set under the lock so no worker misses it between its check and its wait; workers still
    // empty the queue before returning.
    ending_ = true;
  }
  jobGiven_.notify_all();
  for (std::thread& w : workers_) w.join();
}

void JobPool::Add(FileJob job) {
  std::unique_lock<std::mutex> hold(lock_);
  // With 2 workers the window is 8, so the ninth Add waits until the first report is out.
  jobReported_.wait(hold, [&] { return given_ - reported_ < window_; });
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

void JobPool::Drain() {
  std::unique_lock<std::mutex> hold(lock_);
  jobReported_.wait(hold, [&] { return reported_ == given_; });
}

void JobPool::Work() {
  std::unique_lock<std::mutex> hold(lock_);
  for (;;) {
    idle_++;
    jobGiven_.wait(hold, [&] { return !queue_.empty() || ending_; });
    idle_--;
    if (queue_.empty()) return;
    FileJob job = std::move(queue_.front());
    queue_.pop_front();
    // Numbered under the lock in queue order, which is Add's order, so reports come out in that
    // order.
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
    ReportReady(&hold);
  }
}

void JobPool::ReportReady(std::unique_lock<std::mutex>* hold) {
  // One thread prints at a time; a worker finishing meanwhile only files its result, which this
  // loop finds when it rereads finished_.begin().
  if (printing_) return;
  printing_ = true;
  for (auto next = finished_.begin(); next != finished_.end() && next->first == reported_;
       next = finished_.begin()) {
    FileReport result = std::move(next->second);
    finished_.erase(next);
    // report_ runs without the lock so other workers can keep filing results.
    hold->unlock();
    report_(result);
    hold->lock();
    reported_++;
    jobReported_.notify_one();
  }
  printing_ = false;
}
