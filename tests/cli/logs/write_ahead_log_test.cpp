// The --log file written by many workers at once: every line whole, in one
// piece, whoever flushed it.
#include "logs/write_ahead_log.h"

#include <gtest/gtest.h>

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
