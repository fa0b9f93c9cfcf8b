// The order a --log run keeps, watched in the program's own process: no
// file is written before the log's line about it is on storage, however the
// log's flushes and the files' work interleave, and one at a time the run
// plans further files while a flush is under way rather than waiting for
// it. The log's storage is the test's: it keeps what it was given, marks
// what a flush put on storage, counts the flushes and holds each of them
// for a while, so that a write that comes too early comes while the flush
// it needs is still held, every time.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "faulty_files.h"
#include "logs/write_ahead_log.h"
#include "report/text_encoding.h"
#include "riff_builder.h"
#include "run/file_work.h"
#include "run/run.h"
#include "run_program.h"
#include "test_files.h"

namespace {

class HeldStorage {
 public:
  // The first flush is held until `opens` files are open, at most 10 s;
  // every other one until a file is written meanwhile, at most 100 ms.
  explicit HeldStorage(int opens) : opensToWaitFor_(opens) {}

  LogStorage Storage() {
    LogStorage s;
    s.Append = [this](LogHandle, const std::string& bytes) {
      std::lock_guard<std::mutex> hold(lock_);
      given_ += bytes;
      return true;
    };
    s.Sync = [this](LogHandle) {
      std::unique_lock<std::mutex> hold(lock_);
      size_t upTo = given_.size();
      int writesBefore = writes_;
      if (syncs_ == 0 && opensToWaitFor_ > 0) {
        changed_.wait_for(hold, std::chrono::seconds(10), [&] { return opens_ >= opensToWaitFor_; });
      } else {
        changed_.wait_for(hold, std::chrono::milliseconds(100), [&] { return writes_ != writesBefore; });
      }
      if (given_.substr(synced_, upTo - synced_).find("\"result\":\"writing\"") != std::string::npos)
        intentSyncs_++;
      synced_ = upTo;
      syncs_++;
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
    std::string intent = "{\"path\":" + JsonString(paths_[file]) + ",\"result\":\"writing\"";
    if (given_.substr(0, synced_).find(intent) == std::string::npos) early_.push_back(paths_[file]);
    writes_++;
    changed_.notify_all();
  }

  std::vector<std::string> WrittenEarly() {
    std::lock_guard<std::mutex> hold(lock_);
    return early_;
  }
  // Flushes that put a line about a file to be written on storage.
  int IntentSyncs() {
    std::lock_guard<std::mutex> hold(lock_);
    return intentSyncs_;
  }

 private:
  int opensToWaitFor_;
  std::mutex lock_;
  std::condition_variable changed_;
  std::string given_;  // handed to storage
  size_t synced_ = 0;  // of it, on storage
  int syncs_ = 0;
  int intentSyncs_ = 0;
  int opens_ = 0;
  int writes_ = 0;
  std::map<FileHandle, std::string> paths_;
  std::vector<std::string> early_;  // files written before their line was on storage
};

struct OrderCase {
  const char* Name;
  int Jobs;  // 0: the default, one at a time
  bool HoldFirstFlushUntilAllOpen;
  int MostIntentFlushes;  // of the files' lines; 0: any number
};

}  // namespace

TEST(LogOrder, NoFileIsWrittenBeforeItsLineIsOnStorage) {
  const int Files = 40;
  // One at a time, every file is planned while the first flush is held,
  // and their lines go to storage together: a flush for the first file's
  // line, one for the others (the hold ends once the last file is open,
  // which may be just before its line is appended: then one more for it).
  const OrderCase cases[] = {
      {"one at a time", 0, true, 3},
      {"-j 8, waiting in Commit", 8, false, 0},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::string folder = std::string("log-order-") + (c.Jobs ? "j" : "one");
    MakeFolder(folder);
    std::vector<std::string> paths;
    for (int i = 0; i < Files; i++) {
      paths.push_back(MakeFile(folder + "/f" + std::to_string(100 + i) + ".avi", AviHeader("div3", "DIV3")));
    }

    HeldStorage storage(c.HoldFirstFlushUntilAllOpen ? Files : 0);
    FileFaults faults;
    faults.AfterOpen = [&](const char* path, FileHandle file) { storage.Opened(path, file); };
    faults.BeforeWrite = [&](FileHandle file) { storage.Writing(file); };
    InjectFileFaults inject(&faults);

    RunState run;
    run.Settings.Quiet = true;
    run.Settings.Jobs = c.Jobs;
    run.Settings.Request.Target = MsMpeg4V3;
    // No workers tried: under an emulator every file is slow enough to try
    // them, and they would wait for the log in Commit.
    run.Trial.Decided = true;
    run.Log.reset(new WriteAheadLog(storage.Storage()));
    ASSERT_TRUE(run.Log->Open(NativePath(ScratchDir() + "/" + folder + ".log")));
    StartJobs(&run);
    SwitchRequest request = run.Settings.Request;
    for (const std::string& path : paths) {
      Submit(&run, path, [path, request](const FileHooks& hooks) {
        return ProcessFile(path, request, RegularFile, hooks);
      });
    }
    EndJobs(&run);
    EXPECT_TRUE(run.Log->Close());

    EXPECT_EQ(run.Counts[Switched], Files);
    for (const std::string& path : paths) EXPECT_EQ(CodeAt(ReadAll(path), 112), "mp43") << path;
    EXPECT_EQ(storage.WrittenEarly(), std::vector<std::string>())
        << "written before their line was on storage";
    if (c.MostIntentFlushes) {
      EXPECT_LE(storage.IntentSyncs(), c.MostIntentFlushes);
    }
  }
}
