// The record of a file as a JSON line: what a run's --json output and its
// --log file hold, and what --undo reads back from either. Written by the
// report and the write-ahead pipeline, read by the undo log; the keys and
// the results that carry changes are stated here once.
#pragma once

#include <string>
#include <vector>

#include "header_switch.h"

const char KeyPath[] = "path";
const char KeyPathBytes[] = "path_bytes";  // a name that is not UTF-8, as hex
const char KeyResult[] = "result";
const char KeyChanges[] = "changes";
const char KeyOffset[] = "offset";
const char KeyBefore[] = "before";
const char KeyAfter[] = "after";

// The results whose records give the changes written: a switch's and an
// undo's, and the --log line of a file about to be written.
const char SwitchedResult[] = "switched";
const char RestoredResult[] = "restored";
const char IntentResult[] = "writing";
bool ResultCarriesChanges(const char* result);

// What a record begins with: what became of the file.
struct RecordOutcome {
  const std::string& Path;
  const char* Result;
  bool Ok;
  const char* Status;  // or null
  const char* Reason;  // or null
};

// `{"path":...,"result":...,"ok":...,"status":...,"reason":...`, a record's
// first members, appended to `out`. A name that is not UTF-8 stands as text
// with U+FFFD for each bad byte, and as its bytes in `path_bytes`.
void AppendOutcomeMembers(std::string* out, const RecordOutcome& outcome);

// `,"changes":[...]`: each 4-byte write, its offset and its bytes before
// and after, which --undo reads.
void AppendChanges(std::string* out, const std::vector<CodeChange>& changes);

// The --log line of a file about to be written: its path, the result
// "writing", and the changes planned.
void AppendIntentLine(std::string* out, const std::string& path, const std::vector<CodeChange>& changes);

// The --log line of a file once done: its record's first members. The
// changes it made are those of its "writing" line before it, so they are
// not given again.
void AppendOutcomeLine(std::string* out, const RecordOutcome& outcome);
