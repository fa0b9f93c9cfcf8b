// The machinery of -j on its own: how many files it hands out ahead, how
// many workers it starts, and when the default tries workers at all.
#include "run/job_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "run/scheduler.h"

namespace {

// Jobs that wait until the test lets them go, counting how many run at once.
struct HeldJobs {
  std::mutex Lock;
  std::condition_variable Changed;
  bool Released = false;
  int Running = 0, MostAtOnce = 0;

  FileJob Job(int number) {
    return [this, number](const OpenedHook&) {
      std::unique_lock<std::mutex> hold(Lock);
      MostAtOnce = std::max(MostAtOnce, ++Running);
      Changed.notify_all();
      Changed.wait(hold, [&] { return Released; });
      Running--;
      return FileReport{std::to_string(number), Shown, {Done, {}, {}, NoFileFailure}, NoCodec,
                        WalkedHeader,           {}};
    };
  }
  void Release() {
    std::lock_guard<std::mutex> hold(Lock);
    Released = true;
    Changed.notify_all();
  }
  // Waits (a while at most) until `count` jobs run at once.
  bool WaitForRunning(int count) {
    std::unique_lock<std::mutex> hold(Lock);
    return Changed.wait_for(hold, std::chrono::seconds(30), [&] { return Running == count; });
  }
};

// Gives time to a thread that should not get on, to see that it does not.
void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(200)); }

}  // namespace

// With N workers, no more than 4 x N files are given out before their
// results are reported: the one giving them waits.
TEST(JobPool, HandsOutAtMostFourTimesItsWorkersAhead) {
  HeldJobs held;
  std::vector<std::string> reported;
  std::atomic<int> added{0};
  {
    JobPool pool(
        2, [&](FileReport r) { reported.push_back(r.Path); }, [] { return false; });
    std::thread giver([&] {
      for (int i = 0; i < 9; i++) {
        pool.Add(held.Job(i));
        added++;
      }
    });
    ASSERT_TRUE(held.WaitForRunning(2));
    for (int waited = 0; added < 8 && waited < 3000; waited++)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Pause();
    EXPECT_EQ(added, 8) << "the ninth waits for a result";
    held.Release();
    giver.join();
  }
  EXPECT_EQ(reported, (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8"}));
}

TEST(JobPool, StartsNoMoreWorkersThanAsked) {
  HeldJobs held;
  int reported = 0;
  {
    JobPool pool(
        3, [&](FileReport) { reported++; }, [] { return false; });
    for (int i = 0; i < 12; i++) pool.Add(held.Job(i));
    ASSERT_TRUE(held.WaitForRunning(3));
    Pause();
    EXPECT_EQ(held.MostAtOnce, 3);
    held.Release();
  }
  EXPECT_EQ(reported, 12);
  EXPECT_EQ(held.MostAtOnce, 3);
}

static FileReport AShownFile() { return FileReport{"f", Shown, {Done, {}, {}, NoFileFailure}, NoCodec, WalkedHeader, {}}; }

// Without -j, slow files start a trial of workers; with -j given, never:
// -j 1 stays one at a time however slow the files are.
TEST(JobPool, TheDefaultTriesWorkersOnlyWithoutJ) {
  for (int jobs : {0, 1}) {
    SCOPED_TRACE(jobs);
    Scheduler::Settings settings;
    settings.Jobs = jobs;
    Scheduler files(settings, [](FileReport) {});
    EXPECT_FALSE(files.HasWorkers());
    for (int i = 0; i < 5; i++) {
      files.Submit([](const FileHooks&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return AShownFile();
      });
    }
    EXPECT_EQ(files.HasWorkers(), jobs == 0);
    files.End();
  }
}

// The default's trial keeps its workers only where they pay: files on
// storage that answers many at once (each waits 20 ms, side by side) keep
// them; files that wait one after another (as under an emulator, where the
// time is the processor's) let them go. The margins are wide: sixteen
// workers do the first kind in a fifth of the time or less, even where
// starting a thread costs milliseconds (Wine under qemu), and the second in
// no less time than one.
TEST(JobPool, TheTrialKeepsWorkersOnlyWhereTheyPay) {
  std::mutex oneAtATime;
  for (bool sideBySide : {true, false}) {
    SCOPED_TRACE(sideBySide ? "waits side by side" : "waits one after another");
    Scheduler files(Scheduler::Settings(), [](FileReport) {});
    for (int i = 0; i < 80; i++) {
      files.Submit([&](const FileHooks&) {
        if (sideBySide) {
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } else {
          std::lock_guard<std::mutex> hold(oneAtATime);
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return AShownFile();
      });
    }
    EXPECT_TRUE(files.TrialDecided());
    EXPECT_EQ(files.HasWorkers(), sideBySide);
    files.End();
  }
}
