#include "run/walk_ahead.h"

#include "run/folder_walk.h"

WalkAhead::WalkAhead(std::vector<std::string> paths, bool recursive, std::function<void()> found,
                     std::function<void()> allFound)
    : paths_(std::move(paths)),
      recursive_(recursive),
      found_(std::move(found)),
      allFound_(std::move(allFound)) {
  // Without -r every path is known already, and whether it is a folder
  // is part of its file's work, done beside the others': there is nothing
  // to walk, and a thread would cost a short run more than its file.
  if (!recursive_) {
    for (std::string& path : paths_) {
      taking_.push_back({std::move(path), FoundPath::Given, MissingPath, NoOpenFailure});
      if (found_) found_();
    }
    ended_ = true;
    if (allFound_ && !StopSignal()) allFound_();
    return;
  }
  walker_ = std::thread([this] { Find(); });
}

WalkAhead::~WalkAhead() {
  if (!walker_.joinable()) return;
  {
    std::lock_guard<std::mutex> hold(lock_);
    quit_ = true;
  }
  taken_.notify_all();
  walker_.join();
}

// Paths handed over at once.
const size_t BatchSize = 64;

void WalkAhead::Add(FoundPath path) {
  batch_.push_back(std::move(path));
  if (found_) found_();
  if (batch_.size() >= BatchSize) Hand();
}

void WalkAhead::Hand() {
  if (batch_.empty()) return;
  size_t bytes = 0;
  for (const FoundPath& p : batch_) bytes += p.Path.size();
  std::unique_lock<std::mutex> hold(lock_);
  taken_.wait(hold, [&] { return waitingBytes_ < MostWaiting || quit_; });
  if (!quit_) {
    waitingBytes_ += bytes;
    for (FoundPath& p : batch_) waiting_.push_back(std::move(p));
  }
  hold.unlock();
  batch_.clear();
  added_.notify_one();
}

void WalkAhead::Find() {
  FolderVisitor visit;
  visit.File = [this](const std::string& path, PathKind kind) {
    Add({path, FoundPath::Walked, kind, NoOpenFailure});
  };
  visit.Unreadable = [this](const std::string& folder, OpenFailure why) {
    Add({folder, FoundPath::UnreadableFolder, Folder, why});
  };
  for (const std::string& path : paths_) {
    if (StopSignal()) break;
    {
      std::lock_guard<std::mutex> hold(lock_);
      if (quit_) break;
    }
    PathKind kind = ClassifyPath(path);
    if (kind == Folder) {
      Walk(path, visit);
      // A folder's files go to work as soon as it is walked.
      Hand();
    } else {
      Add({path, FoundPath::Given, kind, NoOpenFailure});
    }
  }
  Hand();
  {
    std::lock_guard<std::mutex> hold(lock_);
    ended_ = true;
  }
  added_.notify_all();
  if (allFound_ && !StopSignal()) allFound_();
}

bool WalkAhead::Next(FoundPath* path) {
  if (taking_.empty()) {
    std::unique_lock<std::mutex> hold(lock_);
    added_.wait(hold, [&] { return !waiting_.empty() || ended_; });
    if (waiting_.empty()) return false;
    taking_.swap(waiting_);
    waitingBytes_ = 0;
    hold.unlock();
    taken_.notify_one();
  }
  *path = std::move(taking_.front());
  taking_.pop_front();
  return true;
}
