// The two runs over files: the files and folders given, switched or shown,
// or the writes of an earlier run's log put back.
#pragma once

#include "run/run.h"

// Switches or shows each path given; with -r, the *.avi files in folders.
void SwitchAll(RunState* run);

// Puts back what the --undo log's records say was written, last record
// first. A line cut off (the run that wrote it was killed) is said and
// skipped. Answers 0; or, having said why, the exit code the run ends with:
// 2 where the log cannot be read (as where a --log file cannot be opened),
// 1 where it holds no record.
int UndoAll(RunState* run);
