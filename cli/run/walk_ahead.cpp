/*
 * Walks on the caller's thread for HeadStart listings, and moves to a thread only where folders
 * are left then. Found paths gather in batch_, are handed over under lock_ into waiting_, and Next
 * swaps them whole into taking_, which it reads without the lock. waitingBytes_ bounds what is
 * handed over: the thread waits on taken_ until Next empties waiting_, while the head start
 * returns early instead. End marks the walk over and wakes Next; the destructor sets quit_ so that
 * a waiting walker drops its batch and returns.
 */
#include "run/walk_ahead.h"

WalkAhead::WalkAhead(std::vector<std::string> paths, const Settings& settings, std::function<void()> found,
                     std::function<void()> allFound)
    : paths_(std::move(paths)),
      settings_(settings),
      found_(std::move(found)),
      allFound_(std::move(allFound)),
      folders_({[this](FilePlace place, PathKind kind) {
                  Add({std::move(place), FoundPath::Walked, kind, NoFileFailure});
                },
                [this](const std::string& folder, FileFailure why) {
                  Add({PlaceOf(folder), FoundPath::UnreadableFolder, Folder, why});
                }}) {
  // Without -r every path is known already, and whether it is a folder
  // is part of its file's work, done beside the others': there is nothing
  // to walk.
  if (!settings_.Recursive) {
    for (std::string& path : paths_) {
      // Kind stays MissingPath: without -r nothing is looked at before the work.
      taking_.push_back({PlaceOf(path), FoundPath::Given, MissingPath, NoFileFailure});
      if (found_) found_();
    }
    End();
    return;
  }
  // True when the walk ended within the head start, a stop included, so no thread is started.
  if (Walk(settings_.HeadStart)) {
    End();
    return;
  }
  threaded_ = true;
  walker_ = std::thread([this] {
    Walk(-1);
    End();
  });
}

WalkAhead::~WalkAhead() {
  // No thread was started, so there is nothing to stop.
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
  foundUnder_++;
  batch_.push_back(std::move(path));
  if (found_) found_();
  if (batch_.size() >= BatchSize) DeliverBatch();
}

void WalkAhead::DeliverBatch() {
  if (batch_.empty()) return;
  size_t bytes = 0;
  for (const FoundPath& p : batch_) bytes += p.Place.Path.size();
  std::unique_lock<std::mutex> hold(lock_);
  // Before the walk has a thread, nobody takes a path meanwhile: the head
  // start stops at the bound instead (Walk).
  auto room = [&] { return waitingBytes_ < settings_.MostWaiting || quit_; };
  if (threaded_ && !room()) {
    if (settings_.WhenFull) settings_.WhenFull();
    taken_.wait(hold, room);
  }
  // Once quit_ is set the batch is dropped, since nobody will take it.
  if (!quit_) {
    waitingBytes_ += bytes;
    for (FoundPath& p : batch_) waiting_.push_back(std::move(p));
  }
  hold.unlock();
  batch_.clear();
  added_.notify_one();
}

bool WalkAhead::Walk(int listings) {
  bool headStart = listings >= 0;
  for (;;) {
    if (StopSignal()) return true;
    {
      std::lock_guard<std::mutex> hold(lock_);
      if (quit_) return true;
      if (headStart && waitingBytes_ >= settings_.MostWaiting) return false;
    }
    if (inFolder_) {
      // With HeadStart 16, sixteen listings are made, and the seventeenth returns false with
      // inFolder_ still set, for Walk(-1) on the thread to resume; at -1 the count never reaches
      // 0.
      if (headStart && listings-- == 0) return false;
      inFolder_ = folders_.ListNext();
      if (inFolder_) continue;
      // A given folder that yielded nothing and was not cut short by a stop is reported once; it
      // skips Add, so found_ is not called for it, and nextPath_ already points past it.
      if (foundUnder_ == 0 && !StopSignal()) {
        batch_.push_back({PlaceOf(paths_[nextPath_ - 1]), FoundPath::NothingUnder, Folder, NoFileFailure});
      }
      // A folder's files go to work as soon as it is walked.
      DeliverBatch();
      continue;
    }
    if (nextPath_ == paths_.size()) break;
    const std::string& path = paths_[nextPath_++];
    FoundPath given = {PlaceOf(path), FoundPath::Given, MissingPath, NoFileFailure};
    // Only a Folder is walked; anything else goes to the work as given, with the identity
    // ClassifyPath filled in.
    given.Kind = ClassifyPath(path, &given.Place.Identity, &given.Place.Identified);
    if (given.Kind == Folder) {
      folders_.Start(path);
      inFolder_ = true;
      foundUnder_ = 0;
    } else {
      Add(std::move(given));
    }
  }
  DeliverBatch();
  return true;
}

void WalkAhead::End() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    ended_ = true;
  }
  added_.notify_all();
  // After a stop, allFound_ is not called.
  if (allFound_ && !StopSignal()) allFound_();
}

bool WalkAhead::Next(FoundPath* path) {
  if (taking_.empty()) {
    std::unique_lock<std::mutex> hold(lock_);
    added_.wait(hold, [&] { return !waiting_.empty() || ended_; });
    if (waiting_.empty()) return false;
    // Taking every waiting path at once resets the bound, so the walker waits at most once per
    // handover; taking_ is the run's alone.
    taking_.swap(waiting_);
    waitingBytes_ = 0;
    hold.unlock();
    taken_.notify_one();
  }
  *path = std::move(taking_.front());
  taking_.pop_front();
  return true;
}
