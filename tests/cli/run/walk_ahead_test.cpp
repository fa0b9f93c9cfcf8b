// The walk that finds a run's paths ahead of the work: how many bytes of
// paths it lets wait, and that the work gets them as they are found.
#include "run/walk_ahead.h"

#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "test_files.h"

namespace {
// A walk of a folder of the scratch folder with -r, on a thread of its own
// from the start (no head start: a head start lists a folder whole), whose
// events the test waits for: the paths it found, how many when it first
// waited for the work to take some, and whether it found them all.
class WatchedWalk {
 public:
  WatchedWalk(const std::string& folder, size_t mostWaiting) {
    WalkAhead::Settings settings;
    settings.Recursive = true;
    settings.MostWaiting = mostWaiting;
    settings.HeadStart = 0;
    settings.WhenFull = [this] {
      std::lock_guard<std::mutex> hold(lock_);
      if (foundWhenFull_ < 0) foundWhenFull_ = found_;
      changed_.notify_all();
    };
    walk_.reset(new WalkAhead(
        {NativePath(ScratchDir() + "/" + folder)}, settings,
        [this] {
          std::lock_guard<std::mutex> hold(lock_);
          found_++;
        },
        [this] {
          std::lock_guard<std::mutex> hold(lock_);
          allFound_ = true;
          changed_.notify_all();
        }));
  }

  // Until the walk first waits for room, or has found every path: false
  // where neither came within `most`.
  bool WaitUntilFullOrAllFound(std::chrono::minutes most) {
    std::unique_lock<std::mutex> hold(lock_);
    return changed_.wait_for(hold, most, [&] { return foundWhenFull_ >= 0 || allFound_; });
  }

  int Found() {
    std::lock_guard<std::mutex> hold(lock_);
    return found_;
  }
  int FoundWhenFull() {  // -1: it never waited
    std::lock_guard<std::mutex> hold(lock_);
    return foundWhenFull_;
  }
  bool AllFound() {
    std::lock_guard<std::mutex> hold(lock_);
    return allFound_;
  }
  WalkAhead& Walk() { return *walk_; }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  int found_ = 0, foundWhenFull_ = -1;
  bool allFound_ = false;
  std::unique_ptr<WalkAhead> walk_;  // last, so that it ends first
};
}  // namespace

// The walk stops once the bytes of the paths waiting reach its bound, in
// the middle of a folder, and goes on as the work takes them: every path
// comes through, in order, however many times the bound is reached.
TEST(WalkAhead, LetsNoMoreBytesOfPathsWaitThanItsBound) {
  const int Files = 600;
  MakeFolder("walk-bound");
  std::vector<std::string> paths;
  for (int i = 0; i < Files; i++) {
    paths.push_back(MakeFile("walk-bound/f" + std::to_string(1000 + i) + ".avi", Bytes(1)));
  }
  const size_t PathBytes = paths[0].size();

  WatchedWalk watched("walk-bound", 20 * PathBytes);
  WalkAhead& walk = watched.Walk();
  ASSERT_TRUE(walk.HasThread());
  // Nothing is taken yet: the walk waits for the work, or (at fault) finds
  // everything.
  EXPECT_TRUE(watched.WaitUntilFullOrAllFound(std::chrono::minutes(1)));
  EXPECT_GE(watched.FoundWhenFull(), 0)
      << "the walk found all " << watched.Found() << " paths with none taken";
  // The bound, and the batch of paths found after it was reached.
  EXPECT_LE(watched.FoundWhenFull(), 20 + 2 * 64);

  // Taken, on a thread of the test's: a walk that never found room again
  // would hold it for ever, and the test ends it after a minute instead.
  std::vector<std::string> taken;
  std::mutex takenLock;
  std::condition_variable done;
  bool ended = false;
  std::thread taker([&] {
    for (FoundPath p; walk.Next(&p);) taken.push_back(p.Place.Path);
    std::lock_guard<std::mutex> hold(takenLock);
    ended = true;
    done.notify_all();
  });
  {
    std::unique_lock<std::mutex> hold(takenLock);
    if (!done.wait_for(hold, std::chrono::minutes(1), [&] { return ended; })) {
      ADD_FAILURE() << "the walk stopped for good after " << taken.size() << " paths";
      fflush(stdout);
      _Exit(1);
    }
  }
  taker.join();
  EXPECT_EQ(taken, paths);
}

// With a run's bound, hundreds of files are found before the work takes
// any: a long run knows every file, and its time left, early. A walk that
// kept only a few hundred paths ahead of the work would wait for it here.
// (The walk is on its thread at once, as in a tree past its head start.)
TEST(WalkAhead, FindsHundredsOfFilesAheadOfTheWork) {
  const int Files = 600;
  MakeFolder("walk-whole");
  for (int i = 0; i < Files; i++) MakeFile("walk-whole/f" + std::to_string(1000 + i) + ".avi", Bytes(1));

  WatchedWalk watched("walk-whole", WalkAhead::Settings().MostWaiting);
  // A walk that neither ends nor waits for room fails after a minute.
  EXPECT_TRUE(watched.WaitUntilFullOrAllFound(std::chrono::minutes(1)))
      << "the walk neither ended nor waited, after " << watched.Found() << " paths";
  EXPECT_LT(watched.FoundWhenFull(), 0)
      << "the walk waited for the work after " << watched.FoundWhenFull() << " paths";
  EXPECT_TRUE(watched.AllFound());
  EXPECT_EQ(watched.Found(), Files);
}
