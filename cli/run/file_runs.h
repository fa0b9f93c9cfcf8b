// The two runs over files: the files and folders given, switched or shown,
// or the writes of an earlier run's log put back.
#pragma once

#include "run/run.h"

// Switches or shows each path given; with -r, the *.avi files in folders.
void SwitchAll(RunState* run);

// Puts back what the --undo log's records say was written, last record
// first. A line cut off (the run that wrote it was killed) is said and
// skipped. Answers false, having said why, if the log cannot be read or
// holds no record.
bool UndoAll(RunState* run);
