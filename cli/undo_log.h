// The JSON lines of an earlier run, read back for --undo: its --json output
// or its --log file, even one cut off by a run that was killed.
#pragma once

#include <stdio.h>

#include <string>
#include <vector>

#include "header_switch.h"

struct LoggedWrite {
  std::string Path;  // as the platform takes it
  std::vector<CodeChange> Changes;
};

struct WriteLog {
  // What was written, or (a --log line with no result after it) was about
  // to be, last first: a log of several runs then unwinds from its end.
  std::vector<LoggedWrite> Writes;
  int Records = 0;                // lines that are a record of a file
  std::vector<int> DamagedLines;  // lines that start a JSON object but are cut off or broken
  int OtherLines = 0;             // lines that are none of these (text, blank lines aside)
};

// Reads every line of `log`. A switch's or an undo's record gives what was
// written (an undo's can be undone in turn); a --log line "writing" gives
// what was about to be written, unless a later record of the same file
// tells how it went. Answers false if the log cannot be read.
bool ReadWriteLog(FILE* log, WriteLog* contents);
