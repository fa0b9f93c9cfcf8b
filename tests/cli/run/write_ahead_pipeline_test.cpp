// The write-ahead pipeline's rules (run/write_ahead_pipeline.h), each
// watched where it can break. In the program's own process, with a log
// storage of the test's that keeps what it is given, marks what a flush put
// on storage and holds flushes at will, so that a write that comes too
// early comes while the flush it needs is still held, every time; and the
// program itself, with a --log that takes no more lines, to count the files
// it keeps open.
#include "run/write_ahead_pipeline.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <string.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "faulty_files.h"
#include "logs/json_text.h"
#include "logs/undo_log.h"
#include "riff_builder.h"
#include "run/file_work.h"
#include "run/job_pool.h"
#include "run/scheduler.h"
#include "run_program.h"
#include "test_files.h"

namespace {

const char IntentMark[] = "\"result\":\"writing\"";

// A log's storage of the test's: it keeps the lines it is given, marks
// what each flush put on storage, and holds flushes as the test asks, so
// that a write that comes too early comes while the flush it needs is still
// held, every time.
class HeldStorage {
 public:
  enum Hold {
    NoHold,          // no flush waits
    UntilWaitedFor,  // the first until someone waits for a line (Log)
    // The first until `opens` files are open, at most 10 s; every other
    // one until a file is written meanwhile, at most 100 ms.
    UntilOpened,
  };
  explicit HeldStorage(Hold hold, int opens = 0) : hold_(hold), opensToWaitFor_(opens) {}

  WriteAheadLog* Log = nullptr;  // for UntilWaitedFor, once it is made

  LogStorage Storage() {
    LogStorage s;
    s.Append = [this](LogHandle, const std::string& bytes) {
      std::lock_guard<std::mutex> hold(lock_);
      given_ += bytes;
      return true;
    };
    s.Sync = [this](LogHandle) {
      if (hold_ == UntilWaitedFor && Syncs() == 0) Log->WaitUntilWaitedFor();
      std::unique_lock<std::mutex> hold(lock_);
      size_t upTo = given_.size();
      int writesBefore = writes_;
      if (hold_ == UntilOpened && syncs_ == 0 && opensToWaitFor_ > 0) {
        changed_.wait_for(hold, std::chrono::seconds(10), [&] { return opens_ >= opensToWaitFor_; });
      } else if (hold_ == UntilOpened) {
        changed_.wait_for(hold, std::chrono::milliseconds(100), [&] { return writes_ != writesBefore; });
      }
      bool intents = given_.substr(synced_, upTo - synced_).find(IntentMark) != std::string::npos;
      intentSyncs_ += intents;
      outcomeOnlySyncs_ += !intents;
      synced_ = upTo;
      syncs_++;
      changed_.notify_all();
      return true;
    };
    return s;
  }

  // For the file layer's seam.
  void Opened(const char* path, FileHandle file) {
    std::lock_guard<std::mutex> hold(lock_);
    paths_[file] = path;
    opens_++;
    changed_.notify_all();
  }
  void Writing(FileHandle file) {
    std::lock_guard<std::mutex> hold(lock_);
    std::string intent = "{\"path\":" + JsonString(paths_[file]) + "," + IntentMark;
    if (given_.substr(0, synced_).find(intent) == std::string::npos) early_.push_back(paths_[file]);
    writes_++;
    changed_.notify_all();
  }

  std::vector<std::string> WrittenEarly() {
    std::lock_guard<std::mutex> hold(lock_);
    return early_;
  }
  std::string Given() {
    std::lock_guard<std::mutex> hold(lock_);
    return given_;
  }
  int Syncs() {
    std::lock_guard<std::mutex> hold(lock_);
    return syncs_;
  }
  // Flushes that put a line about a file to be written on storage, and
  // those that put only outcomes there.
  int IntentSyncs() {
    std::lock_guard<std::mutex> hold(lock_);
    return intentSyncs_;
  }
  int OutcomeOnlySyncs() {
    std::lock_guard<std::mutex> hold(lock_);
    return outcomeOnlySyncs_;
  }
  // Waits for the `count`th flush: at most a minute, so that a run that
  // would wait for ever fails instead.
  bool WaitForSyncs(int count) {
    std::unique_lock<std::mutex> hold(lock_);
    return changed_.wait_for(hold, std::chrono::minutes(1), [&] { return syncs_ >= count; });
  }

 private:
  Hold hold_;
  int opensToWaitFor_;
  std::mutex lock_;
  std::condition_variable changed_;
  std::string given_;  // handed to storage
  size_t synced_ = 0;  // of it, on storage
  int syncs_ = 0;
  int intentSyncs_ = 0;
  int outcomeOnlySyncs_ = 0;
  int opens_ = 0;
  int writes_ = 0;
  std::map<FileHandle, std::string> paths_;
  std::vector<std::string> early_;  // files written before their line was on storage
};

// DivX V3 Low files to switch, in a folder of their own.
std::vector<std::string> FilesToSwitch(const std::string& folder, int count) {
  MakeFolder(folder);
  std::vector<std::string> paths;
  for (int i = 0; i < count; i++) {
    paths.push_back(MakeFile(folder + "/f" + std::to_string(100 + i) + ".avi", AviHeader("div3", "DIV3")));
  }
  return paths;
}

FileWork SwitchTo(const std::string& path, CodecId target) {
  SwitchRequest request = {target, false, false, false, nullptr, nullptr};
  return [path, request](const FileHooks& hooks) {
    return ProcessFile(PlaceOf(path), request, RegularFile, hooks);
  };
}

// Gives each file to the pipeline as the run does, one at a time ahead of
// the log (`jobs` 0) or on `jobs` workers; answers the paths reported, in
// the order reported.
std::vector<std::string> RunThrough(WriteAheadPipeline* pipeline, std::vector<std::string>* reported,
                                    int jobs, const std::vector<std::string>& paths) {
  if (jobs == 0) {
    for (size_t i = 0; i < paths.size(); i++) {
      pipeline->Ahead(i, {}, SwitchTo(paths[i], MsMpeg4V3));
      pipeline->ReportReady();
    }
    pipeline->FinishAhead();
  } else {
    JobPool pool(
        jobs, [reported](FileReport r) { reported->push_back(r.Path); }, [] { return false; });
    for (size_t i = 0; i < paths.size(); i++) {
      FileWork work = SwitchTo(paths[i], MsMpeg4V3);
      pool.Add([pipeline, i, work](const OpenedHook& opened) {
        FileHooks hooks;
        hooks.Opened = opened;
        return pipeline->Now(i, hooks, work);
      });
    }
  }
  return *reported;
}

// The most files the program had open at once while this lives, counted
// through the file layer's seam.
class OpenFilesCounted {
 public:
  OpenFilesCounted() {
    faults_.AfterOpen = [this](const char*, FileHandle) {
      int now = ++open_;
      for (int most = most_; now > most && !most_.compare_exchange_weak(most, now);) {
      }
    };
    faults_.BeforeClose = [this](FileHandle) { open_--; };
  }
  int Most() const { return most_; }

 private:
  std::atomic<int> open_{0}, most_{0};
  FileFaults faults_;
  InjectFileFaults inject_{&faults_};
};

// The names whose last "writing" line no record after it settles: what
// --undo would take for writes a run may have made and never said.
std::vector<std::string> UnsettledNames(const std::string& logText) {
  std::map<std::string, bool> waiting;
  size_t from = 0;
  for (size_t end; (end = logText.find('\n', from)) != std::string::npos; from = end + 1) {
    std::string line = logText.substr(from, end - from);
    size_t start = line.find("\"path\":\"") + 8;
    std::string name = line.substr(start, line.find('"', start) - start);
    waiting[name] = line.find(IntentMark) != std::string::npos;
  }
  std::vector<std::string> names;
  for (const auto& n : waiting) {
    if (n.second) names.push_back(n.first);
  }
  return names;
}

CodeChange Change(uint32_t offset, const char* before, const char* after) {
  CodeChange c = {offset, {}, {}};
  memcpy(c.Before.Bytes, before, 4);
  memcpy(c.After.Bytes, after, 4);
  return c;
}

// Puts back every write `logText` records, as --undo does.
void UndoEveryWrite(const std::string& logText, const std::string& name) {
  std::string path = MakeFile(name, Bytes(logText.begin(), logText.end()));
  FILE* f = fopen(path.c_str(), "rb");
  ASSERT_TRUE(f);
  LogLines lines;
  ASSERT_TRUE(ReadLogLines(f, &lines, [] { return false; }));
  fclose(f);
  for (const LoggedWrite& w : WritesToUndo(lines.Records)) {
    FileReport r = UndoFile(PlaceOf(w.Path), w.Changes, false, RegularFile, FileHooks());
    EXPECT_TRUE(r.Action == Restored || r.Action == AlreadyThere) << ReportLine(r);
  }
}

struct OrderCase {
  const char* Name;
  int Jobs;  // 0: one at a time, ahead of the log
  bool HoldFirstFlushUntilAllOpen;
  int MostIntentFlushes;  // of the files' lines; 0: any number
};

}  // namespace

// Rules 1 and 3: no file is written before its line is on storage, however
// the flushes and the files' work interleave, and the results come in the
// order given. One at a time the pipeline plans further files while a flush
// is under way rather than waiting for it: every file is planned while the
// first flush is held, and their lines go to storage together.
TEST(WriteAheadPipeline, NoFileIsWrittenBeforeItsLineIsOnStorage) {
  const int Files = 40;
  // A flush for the first file's line, one for the others (the hold ends
  // once the last file is open, which may be just before its line is
  // appended: then one more for it).
  const OrderCase cases[] = {
      {"one at a time", 0, true, 3},
      {"-j 8, each waiting for its own line", 8, false, 0},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<std::string> paths = FilesToSwitch(std::string("log-order-") + (c.Jobs ? "j" : "one"), Files);

    HeldStorage storage(HeldStorage::UntilOpened, c.HoldFirstFlushUntilAllOpen ? Files : 0);
    FileFaults faults;
    faults.AfterOpen = [&](const char* path, FileHandle file) { storage.Opened(path, file); };
    faults.BeforeWrite = [&](FileHandle file) { storage.Writing(file); };
    InjectFileFaults inject(&faults);

    WriteAheadLog log(storage.Storage());
    ASSERT_TRUE(log.Open(NativePath(ScratchDir() + "/log-order-" + std::to_string(c.Jobs) + ".log")));
    std::vector<std::string> reported;
    WriteAheadPipeline pipeline(&log, 256, false, [&](FileReport r) {
      EXPECT_EQ(r.Action, Switched) << r.Path;
      reported.push_back(r.Path);
    });
    RunThrough(&pipeline, &reported, c.Jobs, paths);
    EXPECT_TRUE(log.Close());

    EXPECT_EQ(reported, paths) << "each reported once, in the order given";
    for (const std::string& path : paths) EXPECT_EQ(CodeAt(ReadAll(path), 112), "mp43") << path;
    EXPECT_EQ(storage.WrittenEarly(), std::vector<std::string>())
        << "written before their line was on storage";
    if (c.MostIntentFlushes) {
      EXPECT_LE(storage.IntentSyncs(), c.MostIntentFlushes);
    }
  }
}

// Rule 2: a file's outcome line starts no flush: it goes to storage with
// the next line that someone waits for, or when the log is closed.
TEST(WriteAheadPipeline, AnOutcomeLineStartsNoFlush) {
  for (int jobs : {0, 4}) {
    SCOPED_TRACE(jobs);
    std::vector<std::string> paths = FilesToSwitch("outcomes-" + std::to_string(jobs), 30);
    HeldStorage storage(HeldStorage::UntilOpened);
    WriteAheadLog log(storage.Storage());
    ASSERT_TRUE(log.Open(NativePath(ScratchDir() + "/outcomes-" + std::to_string(jobs) + ".log")));
    std::vector<std::string> reported;
    WriteAheadPipeline pipeline(&log, 256, false, [&](FileReport r) { reported.push_back(r.Path); });
    RunThrough(&pipeline, &reported, jobs, paths);
    // Once its flusher is idle, a flush an outcome started has ended.
    log.WaitUntilIdle();
    EXPECT_EQ(storage.OutcomeOnlySyncs(), 0) << "a flush of outcomes alone";
    EXPECT_TRUE(log.Close());
    EXPECT_EQ(storage.OutcomeOnlySyncs(), 1) << "the last outcomes go with the log's closing";
  }
}

// Rule 5: one at a time, a file met again under another name, or under
// its own, while its write waits is switched as if each were done in turn,
// and its log puts every write back.
TEST(WriteAheadPipeline, AFileMetAgainWhileItsWriteWaitsIsDoneInTurn) {
  struct Case {
    const char* Name;
    std::vector<std::string> Names;  // of f.avi in the case's folder
    std::vector<CodecId> Targets;
    std::vector<FileAction> Actions;
    const char* Codes;  // at the end: the handler's and the compression code
  };
  const Case cases[] = {
      {"the name given three times",
       {"f.avi", "f.avi", "f.avi"},
       {MsMpeg4V3, DivxV3Fast, DivxV3Fast},
       {Switched, Switched, AlreadyThere},
       "div4DIV3"},
      {"two names of it", {"f.avi", "./f.avi"}, {MsMpeg4V3, DivxV3Fast}, {Switched, Switched}, "div4DIV3"},
      // Done again, the second finds nothing left to write.
      {"two names, one codec",
       {"f.avi", "./f.avi"},
       {MsMpeg4V3, MsMpeg4V3},
       {Switched, AlreadyThere},
       "mp43MP43"},
  };
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::string folder = "met-again" + std::to_string(round++);
    MakeFolder(folder);
    Bytes original = AviHeader("div3", "DIV3");
    std::string file = MakeFile(folder + "/f.avi", original);

    HeldStorage storage(HeldStorage::UntilWaitedFor);
    WriteAheadLog log(storage.Storage());
    storage.Log = &log;
    ASSERT_TRUE(log.Open(file + ".log"));
    std::vector<FileAction> actions;
    WriteAheadPipeline pipeline(&log, 256, false, [&](FileReport r) { actions.push_back(r.Action); });
    for (size_t i = 0; i < c.Names.size(); i++) {
      std::string path = NativePath(ScratchDir() + "/" + folder + "/" + c.Names[i]);
      SwitchRequest request = {c.Targets[i], false, false, false, nullptr, nullptr};
      pipeline.Ahead(i, {}, [path, request](const FileHooks& hooks) {
        return ProcessFile(PlaceOf(path), request, RegularFile, hooks);
      });
      pipeline.ReportReady();
    }
    pipeline.FinishAhead();
    EXPECT_TRUE(log.Close());

    EXPECT_EQ(actions, c.Actions);
    Bytes now = ReadAll(file);
    EXPECT_EQ(CodeAt(now, 112) + CodeAt(now, 188), c.Codes);
    EXPECT_EQ(UnsettledNames(storage.Given()), std::vector<std::string>()) << storage.Given();
    UndoEveryWrite(storage.Given(), folder + ".log-text");
    now = ReadAll(file);
    EXPECT_EQ(CodeAt(now, 112) + CodeAt(now, 188), "div3DIV3") << "its log puts back every write";
    EXPECT_EQ(now, original);
  }
}

// Rule 6: an undo plans nothing ahead. A file two runs wrote is put back
// by two undos, the later run's first; the earlier run's undo is planned on
// the codes the first undo leaves, not on those before it.
TEST(WriteAheadPipeline, AnUndoIsPlannedOnTheCodesTheUndoBeforeLeft) {
  Bytes original = AviHeader("div3", "DIV3");
  std::string file = MakeFile("undone-twice.avi", With(With(original, 112, "div4"), 188, "DIV3"));
  // The first run switched it to mp43, the second from there to div4.
  const std::vector<CodeChange> runs[] = {
      {Change(112, "mp43", "div4"), Change(188, "MP43", "DIV3")},
      {Change(112, "div3", "mp43"), Change(188, "DIV3", "MP43")},
  };
  HeldStorage storage(HeldStorage::UntilWaitedFor);
  WriteAheadLog log(storage.Storage());
  storage.Log = &log;
  ASSERT_TRUE(log.Open(file + ".log"));
  std::vector<FileAction> actions;
  {
    Scheduler::Settings settings;
    settings.Log = &log;
    settings.Undo = true;
    settings.Stopping = [] { return false; };
    settings.Now = [] { return WorkersTrial::Clock::time_point(); };  // never slow: no workers
    Scheduler files(settings, [&](FileReport r) { actions.push_back(r.Action); });
    for (const std::vector<CodeChange>& changes : runs) {
      files.Submit([file, changes](const FileHooks& hooks) {
        return UndoFile(PlaceOf(file), changes, false, RegularFile, hooks);
      });
    }
  }
  EXPECT_TRUE(log.Close());
  EXPECT_EQ(actions, std::vector<FileAction>({Restored, Restored}));
  Bytes now = ReadAll(file);
  EXPECT_EQ(CodeAt(now, 112) + CodeAt(now, 188), "div3DIV3");
  EXPECT_EQ(now, original);
}

// Rule 1: a file with nothing to write (its codes the target's already,
// or of another family) puts no line in the log, and costs no flush.
TEST(WriteAheadPipeline, AFileWithNothingToWriteIsNotLogged) {
  for (int jobs : {0, 4}) {
    SCOPED_TRACE(jobs);
    std::string folder = "nothing-to-write" + std::to_string(jobs);
    MakeFolder(folder);
    std::vector<std::string> paths = {MakeFile(folder + "/already.avi", AviHeader("mp43", "MP43")),
                                      MakeFile(folder + "/refused.avi", AviHeader("mp42", "MP42"))};
    HeldStorage storage(HeldStorage::NoHold);
    WriteAheadLog log(storage.Storage());
    storage.Log = &log;
    ASSERT_TRUE(log.Open(NativePath(ScratchDir() + "/" + folder + ".log")));
    std::vector<std::string> reported;
    WriteAheadPipeline pipeline(&log, 256, false, [&](FileReport r) { reported.push_back(r.Path); });
    RunThrough(&pipeline, &reported, jobs, paths);
    EXPECT_TRUE(log.Close());
    EXPECT_EQ(reported, paths);
    EXPECT_EQ(storage.Given(), "");
    EXPECT_EQ(storage.Syncs(), 0);
  }
}

// Rules 3 and 4: one at a time, a file whose line is on storage is written
// and reported at the next step, not held until the most that may wait do.
TEST(WriteAheadPipeline, AFileIsReportedOnceItsLineIsOnStorage) {
  std::vector<std::string> paths = FilesToSwitch("reported-at-once", 5);
  HeldStorage storage(HeldStorage::NoHold);
  WriteAheadLog log(storage.Storage());
  storage.Log = &log;
  ASSERT_TRUE(log.Open(NativePath(ScratchDir() + "/reported-at-once.log")));
  std::vector<std::string> reported;
  WriteAheadPipeline pipeline(&log, 256, false, [&](FileReport r) { reported.push_back(r.Path); });
  for (size_t i = 0; i < paths.size(); i++) {
    pipeline.Ahead(i, {}, SwitchTo(paths[i], MsMpeg4V3));
    log.WaitUntilIdle();
    pipeline.ReportReady();
    EXPECT_EQ(reported.size(), i + 1) << "reported by its step";
  }
  pipeline.FinishAhead();
  EXPECT_TRUE(log.Close());
  EXPECT_EQ(reported, paths);
}

// Rule 4: once half the files that may wait do, the log is hurried: their
// lines go to storage while the rest are planned, not once the run has to
// wait for them. The log here waits an hour after a flush for more lines,
// so only the hurry starts the second flush before anyone waits. Its clock
// stands a minute after the machine's boot, as on a machine just started:
// a first flush that lingered after the clock's zero would wait most of
// that hour, however long this machine has been up.
TEST(WriteAheadPipeline, HalfTheFilesWaitingHurryTheLog) {
  const size_t MostWaiting = 4;
  std::vector<std::string> paths = FilesToSwitch("hurried", MostWaiting - 1);
  HeldStorage storage(HeldStorage::NoHold);
  auto aMinuteAfterBoot = [] { return WriteAheadLog::Clock::time_point() + std::chrono::minutes(1); };
  WriteAheadLog log(storage.Storage(), std::chrono::hours(1), aMinuteAfterBoot);
  storage.Log = &log;
  ASSERT_TRUE(log.Open(NativePath(ScratchDir() + "/hurried.log")));
  std::vector<std::string> reported;
  WriteAheadPipeline pipeline(&log, MostWaiting, false, [&](FileReport r) { reported.push_back(r.Path); });
  // A first line is flushed at once, the log being idle; then the log
  // lingers. One file waits, two, and at three (half of four, and one) the
  // log is hurried.
  log.AppendAwaited([](std::string* out) { *out += "{}"; });
  ASSERT_TRUE(storage.WaitForSyncs(1));
  for (size_t i = 0; i < MostWaiting - 1; i++) {
    pipeline.Ahead(i, {}, SwitchTo(paths[i], MsMpeg4V3));
    pipeline.ReportReady();
  }
  EXPECT_TRUE(storage.WaitForSyncs(2)) << "no flush began once half the files that may wait did";
  pipeline.FinishAhead();
  EXPECT_TRUE(log.Close());
  EXPECT_EQ(reported, paths);
}

// Rules 3 and 4 in the scheduler: the files planned ahead are done and
// reported before the trial's workers report any, and -j 1 holds one file
// at a time.
TEST(WriteAheadPipeline, TheSchedulerKeepsTheOrderAndTheBoundOfItsJobs) {
  struct Case {
    const char* Name;
    int Jobs;
    std::chrono::microseconds FileTakes;  // on the test's clock
    bool Workers;                         // start
    int MostOpen;                         // 0: any number
  };
  const Case cases[] = {
      {"workers start after three slow files", 0, std::chrono::milliseconds(2), true, 0},
      {"-j 1", 1, std::chrono::microseconds(0), false, 1},
  };
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::string name = "scheduled" + std::to_string(round++);
    std::vector<std::string> paths = FilesToSwitch(name, 12);
    OpenFilesCounted opened;

    // The first flush waits until someone waits for a line: the files
    // planned ahead stay ahead until the run must finish them.
    HeldStorage storage(HeldStorage::UntilWaitedFor);
    WriteAheadLog log(storage.Storage());
    storage.Log = &log;
    ASSERT_TRUE(log.Open(NativePath(ScratchDir() + "/" + name + ".log")));
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::string> reported;
    std::mutex clockLock;
    WorkersTrial::Clock::time_point now;
    Scheduler::Settings settings;
    settings.Jobs = c.Jobs;
    settings.Log = &log;
    settings.Stopping = [] { return false; };
    settings.Now = [&] {
      std::lock_guard<std::mutex> hold(clockLock);
      return now;
    };
    Scheduler files(settings, [&](FileReport r) {
      std::lock_guard<std::mutex> hold(lock);
      reported.push_back(r.Path);
      changed.notify_all();
    });
    for (const std::string& path : paths) {
      FileWork work = SwitchTo(path, MsMpeg4V3);
      files.Submit([&, work](const FileHooks& hooks) {
        {
          std::lock_guard<std::mutex> hold(clockLock);
          now += c.FileTakes;
        }
        return work(hooks);
      });
    }
    EXPECT_EQ(files.HasWorkers(), c.Workers);
    {
      // Some of the workers' files reported, before the run's end finishes
      // whatever is left ahead.
      std::unique_lock<std::mutex> hold(lock);
      changed.wait_for(hold, std::chrono::minutes(1), [&] { return reported.size() > 4 || !c.Workers; });
      std::vector<std::string> first(reported.begin(),
                                     reported.begin() + std::min<size_t>(reported.size(), 5));
      EXPECT_EQ(first, std::vector<std::string>(paths.begin(), paths.begin() + first.size()));
    }
    files.End();
    EXPECT_TRUE(log.Close());
    EXPECT_EQ(reported, paths);
    if (c.MostOpen) {
      EXPECT_EQ(opened.Most(), c.MostOpen);
    }
    for (const std::string& path : paths) EXPECT_EQ(CodeAt(ReadAll(path), 112), "mp43") << path;
  }
}

// Rule 4: one at a time, no more files wait for their lines, holding their
// files open, than the pipeline is given: here 5, while no flush ends.
TEST(WriteAheadPipeline, NoMoreFilesWaitThanItMay) {
  const int MostWaiting = 5;
  std::vector<std::string> paths = FilesToSwitch("most-waiting", 20);
  std::mutex lock;
  std::condition_variable released;
  bool flushesEnd = false;
  LogStorage storage;
  storage.Append = [](LogHandle, const std::string&) { return true; };
  storage.Sync = [&](LogHandle) {
    std::unique_lock<std::mutex> hold(lock);
    released.wait(hold, [&] { return flushesEnd; });
    return true;
  };
  OpenFilesCounted opened;

  WriteAheadLog log(storage);
  ASSERT_TRUE(log.Open(NativePath(ScratchDir() + "/most-waiting.log")));
  std::vector<std::string> reported;
  WriteAheadPipeline pipeline(&log, MostWaiting, false, [&](FileReport r) { reported.push_back(r.Path); });
  std::thread run([&] { RunThrough(&pipeline, &reported, 0, paths); });
  // The run waits for the first file's line, which no flush puts on
  // storage: whatever it opened before, it holds now.
  log.WaitUntilWaitedFor();
  EXPECT_EQ(opened.Most(), MostWaiting);
  {
    std::lock_guard<std::mutex> hold(lock);
    flushesEnd = true;
  }
  released.notify_all();
  run.join();
  EXPECT_TRUE(log.Close());
  EXPECT_EQ(reported, paths);
  EXPECT_EQ(opened.Most(), MostWaiting);
}

#ifndef _WIN32
// Rule 4 in the program as users run it: with a --log that takes no more
// lines (the tests' build hands them to a FIFO nobody reads, its buffer
// small, MPEG4SWITCH_TEST_LOG_PIPE), every file waits; 256 of
// them, or fewer where the process may open fewer files (ulimit -n), so
// that a run over a shared folder never fails for want of descriptors.
// The run stays one at a time: its trial of workers goes by a clock that
// stands still (files waiting for the log would prove slow on a loaded
// machine, and workers hold one file each).
TEST(WriteAheadPipeline, TheProgramKeepsOpenNoMoreFilesThanItMay) {
  struct Case {
    int OpenLimit;  // ulimit -n
    int MostOpen;   // files it may keep open waiting
    int LeastOpen;  // and at least
  };
  const Case cases[] = {{4096, 256, 256}, {100, 50, 1}};
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.OpenLimit);
    std::string name = "descriptors" + std::to_string(round++);
    std::vector<std::string> paths = FilesToSwitch(name, 700);
    std::string folder = NativePath(ScratchDir() + "/" + name);
    std::string fifo = folder + ".fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string command = "ulimit -n " + std::to_string(c.OpenLimit) +
                          " && export MPEG4SWITCH_TEST_CLOCK_STANDS=1 MPEG4SWITCH_TEST_LOG_PIPE='" + fifo +
                          "' && exec '" + TestCliPath() + "' -q --log '" + fifo + ".log' -r --to mp43 '" +
                          folder + "'";
    pid_t child = fork();
    if (child == 0) {
      int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      execl("/bin/sh", "sh", "-c", command.c_str(), (char*)nullptr);
      _exit(127);
    }
    int log = open(fifo.c_str(), O_RDONLY);
    ASSERT_GE(log, 0);
    // Room for a few lines: the log's flushes then wait for a reader.
    fcntl(log, F_SETPIPE_SZ, 4096);

    // The files the program holds open, once it holds as many as it will.
    auto openFiles = [&] {
      int count = 0;
      std::string fds = "/proc/" + std::to_string(child) + "/fd";
      DIR* dir = opendir(fds.c_str());
      while (struct dirent* e = dir ? readdir(dir) : nullptr) {
        char target[4096];
        ssize_t n = readlink((fds + "/" + e->d_name).c_str(), target, sizeof target);
        if (n > 4 && std::string(target + n - 4, 4) == ".avi") count++;
      }
      if (dir) closedir(dir);
      return count;
    };
    // As many as it should hold (or a minute gone), and then as many for
    // half a second: a run that opened more goes on past them meanwhile.
    int held = -1;
    for (int same = 0, tries = 0; (held < c.LeastOpen || same < 50) && tries < 6000; tries++) {
      int now = openFiles();
      same = now == held ? same + 1 : 0;
      held = now;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_LE(held, c.MostOpen);
    EXPECT_GE(held, c.LeastOpen);

    char buffer[65536];
    while (read(log, buffer, sizeof buffer) > 0) {
    }
    close(log);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "every file switched";
    for (const std::string& path : paths) EXPECT_EQ(CodeAt(ReadAll(path), 112), "mp43") << path;
  }
}
#endif
