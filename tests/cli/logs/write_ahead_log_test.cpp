// The --log file written by many workers at once: every line whole, in one
// piece, whoever flushed it; and once its storage fails, no more lines.
#include "logs/write_ahead_log.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <errno.h>
#endif

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "run_program.h"
#include "test_files.h"

TEST(WriteAheadLog, KeepsEveryLineOfManyWritersWhole) {
  std::string path = NativePath(ScratchDir() + "/many-writers.log");
  WriteAheadLog log;
  ASSERT_TRUE(log.Open(path));
  std::vector<std::thread> writers;
  for (int w = 0; w < 8; w++) {
    writers.emplace_back([&log, w] {
      for (int i = 0; i < 50; i++) {
        std::string line = "{\"writer\":" + std::to_string(w) + ",\"line\":" + std::to_string(i) + "}";
        auto write = [&line](std::string* out) { *out += line; };
        EXPECT_TRUE(log.WaitUntilFlushed(log.AppendAwaited(write)));
        log.AppendUnawaited([&line](std::string* out) { *out += "result " + line; });
      }
    });
  }
  for (std::thread& w : writers) w.join();
  EXPECT_TRUE(log.Close());

  Bytes bytes = ReadAll(path);
  std::vector<std::string> lines = Lines(std::string(bytes.begin(), bytes.end()));
  EXPECT_EQ(lines.size(), 800u);
  std::set<std::string> distinct(lines.begin(), lines.end());
  EXPECT_EQ(distinct.size(), 800u) << "each line once, none cut";
  for (const std::string& line : lines) EXPECT_EQ(line.back(), '}') << line;
}

// A log whose storage failed takes no more lines: nothing would take them
// to storage, and a run over many files must not keep them all. Every wait
// for a line answers at once that it is not on storage, and the log says
// why, as the system said.
TEST(WriteAheadLog, ALogThatFailedKeepsNoMoreLinesAndSaysWhy) {
  LogStorage full;
  full.Append = [](LogHandle, const std::string&) {
#ifdef _WIN32
    SetLastError(ERROR_DISK_FULL);
#else
    errno = ENOSPC;
#endif
    return false;
  };
  WriteAheadLog log(full);
  ASSERT_TRUE(log.Open(NativePath(ScratchDir() + "/full.log")));
  auto line = [](std::string* out) { *out += "{\"path\":\"a file's line, some hundred bytes long\"}"; };
  EXPECT_FALSE(log.WaitUntilFlushed(log.AppendAwaited(line)));
  EXPECT_TRUE(log.HasFailed());
  EXPECT_EQ(log.Failure(), StorageFull);
  int onStorage = 0;
  for (int i = 0; i < 10000; i++) {
    onStorage += log.WaitUntilFlushed(log.AppendAwaited(line));
    log.AppendUnawaited(line);
  }
  EXPECT_EQ(onStorage, 0);
  EXPECT_EQ(log.PendingBytes(), 0u);
  EXPECT_FALSE(log.Close());
}
