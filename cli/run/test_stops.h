// A seam for the tests of a stopped run: "WHERE:FILE:HOW", which the tests'
// own build of the program is told (test_switches.h), stops the run at a
// chosen point of the FILE-th file given (counted from 0), as the system's
// own signal, console event or kill would (platform.h, StopAsTestSays).
// WHERE is
//   opened  once the file is open, before it is read;
//   appended  once its line is appended to the --log file, before it is
//           flushed to storage;
//   logged  between its line in the --log file reaching storage and its
//           first written byte;
//   held    while its result waits for an earlier file's to be printed
//           (with -j: the file before it holds back until then);
//   printed once its record is on standard output.
// HOW may be given twice ("INT,INT") for a second signal right after the
// first; "OUTPUT-CLOSED" stops nothing but waits there until standard
// output's reader has gone (a test that closes the pipe after the first
// record). Unarmed, none of this costs more than a comparison.
#pragma once

#include <stdint.h>

#include <string>

enum TestStopPoint { StopOnceOpened, StopOnceAppended, StopOnceLogged, StopWhileHeld, StopOncePrinted };

// Arms the seam as `stop` says; at the start of a run. "" arms nothing.
void ArmTestStop(const std::string& stop);

// Whether the seam has anything to do for the file: only then are its
// hooks needed.
bool TestStopConcerns(uint64_t file);

// The file has reached `where`: stops the run if this is the chosen point.
// For "held", the file before the chosen one is held back here, once open,
// until the chosen one's result waits (a few seconds at the most).
void AtTestStop(TestStopPoint where, uint64_t file);

// A worker is about to start the file. One after the chosen file waits
// here until the chosen one has reached its point (a few seconds at the
// most), so the files under way at the stop are at most the workers'
// count, however the threads are scheduled: on a busy machine the chosen
// file's worker could otherwise fall behind until every file had started.
void BeforeWorkerStarts(uint64_t file);
