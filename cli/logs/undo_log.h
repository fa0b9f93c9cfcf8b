// The JSON lines of an earlier run, read back for --undo: its --json output
// or its --log file, even one cut off by a run that was killed. Reading the
// lines and deciding what to put back are two steps.
#pragma once

#include <stdio.h>

#include <functional>
#include <string>
#include <vector>

#include "header_switch.h"

struct LoggedWrite {
  std::string Path;  // as the platform takes it
  std::vector<CodeChange> Changes;
};

// A line of the log that is a record of a file.
struct LogRecord {
  std::string Result;
  LoggedWrite Write;  // the file's path always; the changes where HasWrite
  bool HasWrite;      // it says what was, or was about to be, written
};

struct LogLines {
  std::vector<LogRecord> Records;  // in the log's order
  std::vector<int> DamagedLines;   // lines that start a JSON object but are cut off or broken
  int OtherLines = 0;              // lines that are none of these (text, blank lines aside)
};

// A line of a log holds one file's record: a path (its bytes in hex where it
// is no text) and a few changes, some kilobytes at most. A longer one is no
// record; it is read past, and not kept.
const size_t MostLogLine = 1 << 20;

// Reads every line of `log`, each bounded (MostLogLine) and read as bytes,
// NUL bytes and all, looking at `stopped` between reads. Answers false if
// the log cannot be read, or once `stopped` says so.
bool ReadLogLines(FILE* log, LogLines* lines, const std::function<bool()>& stopped);

// What to put back, last first, so that a log of several runs unwinds from
// its end. A switch's or an undo's record gives what was written (an
// undo's can be undone in turn); a --log line "writing" gives what was
// about to be written, unless a later record of the same file tells how it
// went: then that record does, with the line's changes where it gives
// none of its own (a --log file's outcome). The writes are moved out of
// `records`.
std::vector<LoggedWrite> WritesToUndo(std::vector<LogRecord>& records);
