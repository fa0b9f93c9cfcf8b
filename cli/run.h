// One run of the command line: its settings and what it has reported so
// far, which decide its summary and its exit code.
#pragma once

#include <stdio.h>

#include <string>

#include "file_report.h"
#include "options.h"

struct Run {
  RunSettings Settings;
  int Counts[ActionCount] = {};
  bool AllSucceeded = true;
  bool OutputFailed = false;
};

// Writes to stdout or stderr; a failure makes the run end with code 3.
void Print(Run* run, FILE* stream, const std::string& text);

// Prints a file's line (or JSON object) and counts it.
void Report(Run* run, const FileReport& report);

// The summary to standard error after more than one file, unless quiet.
void PrintSummary(Run* run);

// The exit code: `code`, unless the output could not be written (3).
int Finish(Run* run, int code);
