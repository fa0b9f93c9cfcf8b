// The JSON lines of an earlier run, read back for --undo.
#pragma once

#include <stdio.h>

#include <string>
#include <vector>

#include "header_switch.h"

struct LoggedWrite {
  std::string Path;  // as the platform takes it
  std::vector<CodeChange> Changes;
};

// The records of `log` that say what was written to a file (a switch's, or
// an undo's, which can be undone in turn), last first: a log of several
// runs then unwinds from its end. Lines that are no such record are
// skipped. Answers false if the log cannot be read.
bool ReadWriteLog(FILE* log, std::vector<LoggedWrite>* writes);
