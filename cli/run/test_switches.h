// What the tests tell their own build of the program, to stop, slow or
// blind a run at a point they choose: the tests' build reads it from its
// environment (tests/cli/test_switches.cpp). The program users get is
// linked with a reader that tells it nothing (run/no_test_switches.cpp), so
// that it obeys no test switch whatever its environment holds.
#pragma once

#include <functional>
#include <string>

#include "system/platform.h"

struct TestSwitches {
  std::string Stop;           // where to stop the run, and how (run/test_stops.h); "" for nowhere
  bool ClockStands = false;   // the trial of workers' clock stands still: no file proves slow
  bool NoLibavcodec = false;  // as on a machine without libavcodec
  // Where given, how the --log file is appended to instead of AppendToLog:
  // the tests' build also hands each line to a pipe the test reads when it
  // chooses, which holds the log's flushes, and so the run's writes, still.
  std::function<bool(LogHandle log, const std::string& bytes)> LogAppend;
};

// What this build of the program is told; at the start of a run.
void ReadTestSwitches(TestSwitches* switches);
