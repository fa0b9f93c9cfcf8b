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
#include "run/settings.h"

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

// A clock of the test's own, which jobs move on as their files take time.
struct FakeClock {
  std::mutex Lock;
  WorkersTrial::Clock::time_point Now;
  WorkersTrial::Clock::time_point Read() {
    std::lock_guard<std::mutex> hold(Lock);
    return Now;
  }
  void Pass(std::chrono::microseconds time) {
    std::lock_guard<std::mutex> hold(Lock);
    Now += time;
  }
};

}  // namespace

// With N workers, no more than 4 x N files are given out before their
// results are reported: the one giving them waits.
TEST(JobPool, HandsOutAtMostFourTimesItsWorkersAhead) {
  HeldJobs held;
  std::vector<std::string> reported;
  std::atomic<int> added{0};
  std::mutex lock;
  std::condition_variable changed;
  bool waits = false, allGiven = false;
  {
    JobPool pool(
        2, [&](FileReport r) { reported.push_back(r.Path); }, [] { return false; });
    pool.WhenFull = [&] {
      std::lock_guard<std::mutex> hold(lock);
      waits = true;
      changed.notify_all();
    };
    std::thread giver([&] {
      for (int i = 0; i < 9; i++) {
        pool.Add(held.Job(i));
        added++;
      }
      std::lock_guard<std::mutex> hold(lock);
      allGiven = true;
      changed.notify_all();
    });
    {
      // Whichever comes first: the giver waits for room, or gives all.
      std::unique_lock<std::mutex> hold(lock);
      changed.wait(hold, [&] { return waits || allGiven; });
    }
    EXPECT_TRUE(waits) << "the ninth waits for a result";
    EXPECT_EQ(added, 8);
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
    // Workers are started as files are given: none after the twelfth.
    for (int i = 0; i < 12; i++) pool.Add(held.Job(i));
    ASSERT_TRUE(held.WaitForRunning(3));
    EXPECT_EQ(pool.Workers(), 3u);
    held.Release();
  }
  EXPECT_EQ(reported, 12);
  EXPECT_EQ(held.MostAtOnce, 3);
}

static FileReport AShownFile() {
  return FileReport{"f", Shown, {Done, {}, {}, NoFileFailure}, NoCodec, WalkedHeader, {}};
}

// Without -j, slow files start a trial of workers; with -j given, never:
// -j 1 stays one at a time however slow the files are.
TEST(JobPool, TheDefaultTriesWorkersOnlyWithoutJ) {
  for (int jobs : {0, 1}) {
    SCOPED_TRACE(jobs);
    FakeClock clock;
    Scheduler::Settings settings;
    settings.Jobs = jobs;
    settings.Now = [&] { return clock.Read(); };
    Scheduler files(settings, [](FileReport) {});
    EXPECT_FALSE(files.HasWorkers());
    for (int i = 0; i < 5; i++) {
      files.Submit([&](const FileHooks&) {
        clock.Pass(std::chrono::milliseconds(2));
        return AShownFile();
      });
    }
    EXPECT_EQ(files.HasWorkers(), jobs == 0);
    files.End();
  }
}

// The default's trial keeps its workers only where they pay: files on
// storage that answers many at once (each takes 20 ms, sixteen side by
// side: the clock moves on by a sixteenth of it a file) keep them; files
// that wait one after another (as under an emulator, where the time is the
// processor's: 20 ms a file, whoever does it) let them go.
TEST(JobPool, TheTrialKeepsWorkersOnlyWhereTheyPay) {
  for (bool sideBySide : {true, false}) {
    SCOPED_TRACE(sideBySide ? "waits side by side" : "waits one after another");
    FakeClock clock;
    Scheduler::Settings settings;
    settings.Now = [&] { return clock.Read(); };
    Scheduler files(settings, [](FileReport) {});
    // A file is done by a worker where it is not done on this thread: the
    // scheduler's own state is the main thread's to change meanwhile.
    std::thread::id main = std::this_thread::get_id();
    for (int i = 0; i < 80; i++) {
      files.Submit([&](const FileHooks&) {
        bool byWorker = std::this_thread::get_id() != main;
        clock.Pass(std::chrono::microseconds(sideBySide && byWorker ? 20000 / DefaultJobs : 20000));
        return AShownFile();
      });
    }
    EXPECT_TRUE(files.TrialDecided());
    EXPECT_EQ(files.HasWorkers(), sideBySide);
    files.End();
  }
}
