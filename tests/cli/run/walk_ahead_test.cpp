// The walk that finds a run's paths ahead of the work: how many bytes of
// paths it lets wait, and that the work gets them as they are found.
#include "run/walk_ahead.h"

#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "test_files.h"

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

  std::mutex lock;
  std::condition_variable changed;
  int found = 0, foundWhenFull = -1;
  bool allFound = false;
  WalkAhead::Settings settings;
  settings.Recursive = true;
  settings.MostWaiting = 20 * PathBytes;
  settings.HeadStart = 0;  // the walk on its thread at once
  settings.WhenFull = [&] {
    std::lock_guard<std::mutex> hold(lock);
    if (foundWhenFull < 0) foundWhenFull = found;
    changed.notify_all();
  };
  WalkAhead walk(
      {NativePath(ScratchDir() + "/walk-bound")}, settings,
      [&] {
        std::lock_guard<std::mutex> hold(lock);
        found++;
      },
      [&] {
        std::lock_guard<std::mutex> hold(lock);
        allFound = true;
        changed.notify_all();
      });
  ASSERT_TRUE(walk.HasThread());
  {
    // Nothing is taken yet: the walk waits for the work, or (at fault)
    // finds everything.
    std::unique_lock<std::mutex> hold(lock);
    changed.wait(hold, [&] { return foundWhenFull >= 0 || allFound; });
    EXPECT_GE(foundWhenFull, 0) << "the walk found all " << found << " paths with none taken";
    // The bound, and the batch of paths found after it was reached.
    EXPECT_LE(foundWhenFull, 20 + 2 * 64);
  }

  // Taken, on a thread of the test's: a walk that never found room again
  // would hold it for ever, and the test ends it after a minute instead.
  std::vector<std::string> taken;
  std::mutex takenLock;
  std::condition_variable done;
  bool ended = false;
  std::thread taker([&] {
    for (FoundPath p; walk.Next(&p);) taken.push_back(p.Path);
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
// (The walk is on its thread at once, as in a tree past its head start: a
// head start lists a folder whole.)
TEST(WalkAhead, FindsHundredsOfFilesAheadOfTheWork) {
  const int Files = 600;
  MakeFolder("walk-whole");
  for (int i = 0; i < Files; i++) MakeFile("walk-whole/f" + std::to_string(1000 + i) + ".avi", Bytes(1));

  std::mutex lock;
  std::condition_variable changed;
  int found = 0;
  bool full = false, allFound = false;
  WalkAhead::Settings settings;
  settings.Recursive = true;
  settings.HeadStart = 0;
  settings.WhenFull = [&] {
    std::lock_guard<std::mutex> hold(lock);
    full = true;
    changed.notify_all();
  };
  WalkAhead walk(
      {NativePath(ScratchDir() + "/walk-whole")}, settings,
      [&] {
        std::lock_guard<std::mutex> hold(lock);
        found++;
      },
      [&] {
        std::lock_guard<std::mutex> hold(lock);
        allFound = true;
        changed.notify_all();
      });
  std::unique_lock<std::mutex> hold(lock);
  // A walk that neither ends nor waits for room fails after a minute.
  EXPECT_TRUE(changed.wait_for(hold, std::chrono::minutes(1), [&] { return full || allFound; }))
      << "the walk neither ended nor waited, after " << found << " paths";
  EXPECT_FALSE(full) << "the walk waited for the work after " << found << " paths";
  EXPECT_TRUE(allFound);
  EXPECT_EQ(found, Files);
}
