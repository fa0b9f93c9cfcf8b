// The status line a long run keeps up to date on a terminal: how many files
// are done of how many found so far, how many were switched and failed, the
// time so far and, once every file is known, an estimate of the time left.
// It is one line on standard error, redrawn in place at most ten times a
// second and erased before anything else is printed there, so the screen
// ends with the records and the summary only. A short run never shows it,
// and nor does one whose standard error is no terminal or that is quiet:
// scripts and logs see the same bytes as ever.
#pragma once

#include <stdint.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>

struct ProgressCounts {
  uint64_t Done = 0;      // files whose results are out
  uint64_t Found = 0;     // files found so far
  bool FoundAll = false;  // the walk is over: Found is every file
  uint64_t Switched = 0;  // or, in a dry run, would be
  uint64_t Failed = 0;
  bool DryRun = false;  // the run writes nothing: its switches are said as would-be ones
  std::chrono::steady_clock::duration Elapsed{};
};

// The line's text in the run's language, in fewer than `columns`
// characters (the terminal's last column is left free, so it never wraps):
// the least useful parts go first where it is narrow.
std::string ProgressText(const ProgressCounts& counts, int columns);

class ProgressLine {
 public:
  typedef std::chrono::steady_clock Clock;
  // Where the line goes, and what the terminal is like.
  struct Terminal {
    std::function<void(const std::string& text)> Write;  // to standard error, at once
    std::function<int()> Columns;
    std::function<Clock::time_point()> Now = Clock::now;
  };

  // Shows nothing unless `show`; of a dry run (-n), the files that would be
  // switched.
  ProgressLine(bool show, Terminal terminal, bool dryRun = false);

  // The run's events. Each may draw the line.
  void Found();
  void FoundAll();
  void Done(bool switched, bool failed);

  // Writes something else to the terminal (`print`): the line is erased
  // before it, and drawn again with an event once its interval has passed.
  void PrintOver(const std::function<void()>& print);

  // The run is over: the line is erased for good.
  void End();

 private:
  void Draw();   // with lock_ held, if it is time to
  void Erase();  // with lock_ held

  bool show_;
  Terminal terminal_;
  std::mutex lock_;
  ProgressCounts counts_;
  Clock::time_point start_;
  bool drawnBefore_ = false;
  Clock::time_point drawn_;  // when last drawn, where it was
  size_t shown_ = 0;         // characters on the terminal now
  bool ended_ = false;
};

// How long a run goes before the line first shows, and how often at most it
// is drawn.
const std::chrono::milliseconds ProgressDelay(500);
const std::chrono::milliseconds ProgressInterval(100);
