// The status line's text and when it is drawn, apart from any terminal: a
// clock the test moves and a width it sets.
#include "report/progress_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "report/messages.h"

using std::chrono::milliseconds;
using std::chrono::seconds;

namespace {

struct TextCase {
  Language In;
  uint64_t Done, Found;
  bool FoundAll;
  uint64_t Switched, Failed;
  int ElapsedSeconds;
  int Columns;
  const char* Expected;
};

ProgressCounts Counts(const TextCase& c) {
  ProgressCounts counts;
  counts.Done = c.Done;
  counts.Found = c.Found;
  counts.FoundAll = c.FoundAll;
  counts.Switched = c.Switched;
  counts.Failed = c.Failed;
  counts.Elapsed = seconds(c.ElapsedSeconds);
  return counts;
}

// Characters, as the terminal counts them.
size_t Columns(const std::string& utf8) {
  size_t n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace

TEST(ProgressLine, SaysHowFarTheRunHasComeInTheWidthThereIs) {
  const TextCase cases[] = {
      // The walk goes on: found so far, with a "+".
      {English, 1204, 3000, false, 1100, 3, 12, 80,
       "1,204 of 3,000+ found, switched: 1,100, failed: 3, 0:12"},
      // Every file known: the time left, from the pace so far.
      {English, 1000, 3000, true, 990, 10, 30, 80,
       "1,000 of 3,000, switched: 990, failed: 10, 0:30, about 1:00 left"},
      {English, 100, 100, true, 100, 0, 3725, 80, "100 of 100, switched: 100, failed: 0, 1:02:05"},
      // Narrow: the counts of results go before the times.
      {English, 1000, 3000, true, 990, 10, 30, 40, "1,000 of 3,000, 0:30, about 1:00 left"},
      {English, 1000, 3000, true, 990, 10, 30, 20, "1,000 of 3,000"},
      // Narrower than the first part: cut, the last column left free.
      {English, 1204, 3000, false, 1100, 3, 12, 10, "1,204 of "},
      {Russian, 1204, 3000, false, 1100, 3, 12, 80,
       "1 204 из 3 000+ найдено, переключено: 1 100, не удалось: 3, 0:12"},
      {Russian, 1000, 3000, true, 990, 10, 30, 80,
       "1 000 из 3 000, переключено: 990, не удалось: 10, 0:30, осталось около 1:00"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.Expected);
    RunLanguage = c.In;
    std::string text = ProgressText(Counts(c), c.Columns);
    EXPECT_EQ(text, c.Expected);
    EXPECT_LT(Columns(text), (size_t)c.Columns) << "never in the last column, so it never wraps";
  }
  RunLanguage = English;
  // A dry run switches nothing: it says what would be.
  ProgressCounts dry;
  dry.Done = dry.Found = dry.Switched = 20000;
  dry.FoundAll = dry.DryRun = true;
  EXPECT_EQ(ProgressText(dry, 80), "20,000 of 20,000, would be switched: 20,000, failed: 0, 0:00");
}

namespace {
struct FakeTerminal {
  static const int Columns = 60;
  ProgressLine::Clock::time_point Now = ProgressLine::Clock::time_point() + seconds(1000);
  std::vector<std::string> Written;
  ProgressLine::Terminal Terminal() {
    ProgressLine::Terminal t;
    t.Write = [this](const std::string& text) { Written.push_back(text); };
    t.Columns = [] { return Columns; };
    t.Now = [this] { return Now; };
    return t;
  }
};
}  // namespace

TEST(ProgressLine, DrawsOnlyAfterHalfASecondAndAtMostTenTimesASecond) {
  FakeTerminal terminal;
  ProgressLine line(true, terminal.Terminal());
  for (int i = 0; i < 3; i++) line.Found();
  terminal.Now += milliseconds(400);
  line.Done(true, false);
  EXPECT_TRUE(terminal.Written.empty()) << "a short run shows nothing";

  terminal.Now += milliseconds(200);
  line.Done(false, true);
  ASSERT_EQ(terminal.Written.size(), 1u);
  EXPECT_EQ(terminal.Written[0], "\r2 of 3+ found, switched: 1, failed: 1, 0:00");
  terminal.Now += milliseconds(50);
  line.Done(true, false);
  EXPECT_EQ(terminal.Written.size(), 1u) << "not again within a tenth of a second";

  // Anything else printed: the line goes first, and comes back only with
  // an event once its interval is over.
  terminal.Now += milliseconds(60);
  line.PrintOver([&] { terminal.Written.push_back("record\n"); });
  ASSERT_EQ(terminal.Written.size(), 3u);
  EXPECT_EQ(terminal.Written[1], "\r" + std::string(59, ' ') + "\r") << "the whole line but its last column";
  EXPECT_EQ(terminal.Written[2], "record\n");
  line.FoundAll();
  ASSERT_EQ(terminal.Written.size(), 4u);
  EXPECT_EQ(terminal.Written[3], "\r3 of 3, switched: 2, failed: 1, 0:00");

  line.End();
  EXPECT_EQ(terminal.Written.back(), "\r" + std::string(59, ' ') + "\r");
  size_t ended = terminal.Written.size();
  terminal.Now += seconds(1);
  line.Done(true, false);
  line.PrintOver([] {});
  EXPECT_EQ(terminal.Written.size(), ended) << "nothing after the end";
}

TEST(ProgressLine, ShowsNothingWhereItIsNotToBeShown) {
  FakeTerminal terminal;
  ProgressLine line(false, terminal.Terminal());
  for (int i = 0; i < 5; i++) {
    terminal.Now += seconds(1);
    line.Found();
    line.Done(true, false);
    line.PrintOver([] {});
  }
  line.End();
  EXPECT_TRUE(terminal.Written.empty());
}

namespace {
// What a terminal shows of its last line after `written`, a column for each
// character: a carriage return goes back to the line's start, anything else
// is drawn over what was there. `widest` is how many columns were reached.
std::string Shown(const std::vector<std::string>& written, size_t* widest) {
  std::vector<std::string> cells;
  size_t column = 0;
  *widest = 0;
  for (const std::string& text : written) {
    for (size_t i = 0; i < text.size(); i++) {
      if (text[i] == '\r') {
        column = 0;
        continue;
      }
      size_t length = 1;
      while (i + length < text.size() && ((unsigned char)text[i + length] & 0xC0) == 0x80) length++;
      if (cells.size() <= column) cells.resize(column + 1, " ");
      cells[column++] = text.substr(i, length);
      *widest = std::max(*widest, column);
      i += length - 1;
    }
  }
  while (!cells.empty() && cells.back() == " ") cells.pop_back();
  std::string line;
  for (const std::string& cell : cells) line += cell;
  return line;
}
}  // namespace

// A draw shorter than the one before covers it whole; an erase takes what
// the terminal echoed past the line too; and neither reaches the last
// column, counted in characters (a Russian letter is two bytes).
TEST(ProgressLine, ADrawOrAnEraseLeavesNothingOfWhatWasThere) {
  struct Case {
    Language In;
    const char* Walking;   // 763 of 1,000+ files done
    const char* FoundAll;  // and then every file found
  };
  const Case cases[] = {
      {English, "763 of 1,000+ found, switched: 763, failed: 0, 0:01",
       "763 of 1,000, switched: 763, 0:01, about 0:00 left"},
      // Narrower in Russian: the count of switches goes first, and the
      // line with the time left is longer than the one it covers.
      {Russian, "763 из 1 000+ найдено, не удалось: 0, 0:01",
       "763 из 1 000, переключено: 763, 0:01, осталось около 0:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Walking);
    RunLanguage = c.In;
    FakeTerminal terminal;
    ProgressLine line(true, terminal.Terminal());
    for (int i = 0; i < 1000; i++) line.Found();
    for (int i = 0; i < 762; i++) line.Done(true, false);
    terminal.Now += seconds(1);
    line.Done(true, false);
    size_t widest = 0;
    EXPECT_EQ(Shown(terminal.Written, &widest), c.Walking);
    // Every file found: the time left comes, and the count of failures goes
    // for want of room, which leaves a shorter line.
    terminal.Now += milliseconds(200);
    line.FoundAll();
    EXPECT_EQ(Shown(terminal.Written, &widest), c.FoundAll);
    terminal.Written.push_back("^C");  // the terminal's echo of Ctrl+C, past the line
    line.End();
    EXPECT_EQ(Shown(terminal.Written, &widest), "");
    EXPECT_LT(widest, (size_t)FakeTerminal::Columns) << "a line that reaches the last column wraps";
  }
  RunLanguage = English;
}
