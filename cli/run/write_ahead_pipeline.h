// The steps between a file's plan and its write, and the order they keep,
// when a run keeps a write-ahead log (--log). The engine plans a file's
// changes and holds its write (FileHooks::Hold); here the file's line goes
// to the log, and the write is made once that line is on storage. Every
// place that keeps one of these rules names its number:
//
//  1. A file's line (its planned changes, "writing") is on storage before
//     any byte of the file is written: however the run ends (a kill, a
//     crash, a power cut), its log names every write it may have made, and
//     --undo can put each back. There is one way to it: the engine holds the
//     write, the line is appended, and the write is made once the log says
//     the line is flushed.
//  2. A file's outcome line is appended after its write, and no flush is
//     started or waited for on its account: it only settles the line before
//     it, which alone protects the file, so it goes to storage with the next
//     flush. A flush of its own would double the flushes and protect nothing.
//  3. Results are reported in the order the files were given, as one at a
//     time reports them.
//  4. No more files wait at once, each holding its file open, than the
//     process may keep open: a slow log must not cost a run its
//     descriptors. One at a time, the pipeline keeps the bound itself: at
//     most MostWaiting files are planned ahead (256, half what the process
//     may open where that is less, and 1 for -j 1, which asks for one file
//     at a time). On workers each worker holds one file while it waits for
//     its line (Now), so -j bounds them, at most MostJobs.
//  5. A write that waited and finds its codes changed since they were
//     planned is done again, once every file before it is done: another
//     name of the same file (a hard link, "a/./x.avi"), planned before it
//     and written while it waited, changed them, and one at a time would
//     have planned it on the codes as that write left them. Its outcome
//     line settles its first line whichever way it goes. A name given
//     again while a write to it waits is not planned until that write is
//     done: --undo pairs a file's lines by its name, each "writing" with
//     the record after it, so that one name's lines never interleave.
//  6. An undo plans no file ahead (PlansAhead): each waits for its own line
//     alone. Its log names a file once for each run that wrote it, and each
//     of those undos is planned on the codes the one before it left;
//     planned ahead, it would find neither what its run wrote nor what was
//     there before, which is a verdict (left unchanged) and not a write
//     that could be done again (rule 5).
//  7. A log that fails means no write: the file's held write is dropped and
//     the file reported as not written.
//
// Without a log, a write is held only where the tests' stop seam asks to
// stop a run between a file's plan and its write (run/test_stops.h).
#pragma once

#include <stdint.h>

#include <deque>
#include <functional>

#include "header_switch.h"
#include "logs/write_ahead_log.h"
#include "report/file_report.h"

// A file's work, given its hooks: what became of it, with its write held
// in hooks.Hold where the hooks ask for that and one is due.
typedef std::function<FileReport(const FileHooks& hooks)> FileWork;

class WriteAheadPipeline {
 public:
  // The files' lines go to `log`, or nowhere where it is null; `undo` says
  // the run puts back an earlier run's writes. `report` gets the results of
  // the files done by Ahead, in order.
  WriteAheadPipeline(WriteAheadLog* log, size_t mostWaiting, bool undo,
                     std::function<void(FileReport)> report);

  // Rule 4: the files that may wait for the log at once, one at a time, in
  // a run of `jobs` (-j; 0 when not given).
  static size_t MostWaiting(int jobs);

  // Whether files are planned ahead one at a time (Ahead), or each done
  // whole (Now): only with a log, and never for an undo (rule 6).
  bool PlansAhead() const { return log_ && !undo_; }
  // Every file ahead must be finished first (FinishAhead).
  ~WriteAheadPipeline() = default;

  // Does file `number`'s work whole, its write made once the file's line is
  // on storage, and answers what became of it. For a worker of -j, which
  // waits for its own file's line while others do theirs, and for a run
  // that plans nothing ahead.
  FileReport Now(uint64_t number, FileHooks hooks, const FileWork& work);

  // One at a time: does file `number`'s work up to its write and appends
  // its line; the file then waits while the next files are done.
  void Ahead(uint64_t number, FileHooks hooks, FileWork work);

  // Writes and reports, in order, the files ahead whose lines are on
  // storage, and the first of them, waiting for its line, while too many
  // wait.
  void ReportReady();

  // Writes and reports every file ahead, waiting for their lines.
  void FinishAhead();

 private:
  struct Waiting {
    uint64_t Number;
    FileReport Report;
    HeldWrite Write;
    WriteAheadLog::Ticket Ticket = 0;
    FileWork Work;  // for a file ahead, to do it again (rule 5)
    FileHooks Hooks;
  };

  bool Holds(uint64_t number) const;
  bool WriteAheadTo(const std::string& path) const;
  void PlanWrite(Waiting* w, const FileWork& work);
  void AppendLine(Waiting* w);
  void DoUpToTheWrite(Waiting* w, const FileWork& work);
  void MakeHeldWrite(Waiting* w);
  void AppendOutcome(const Waiting& w);
  void Settle(Waiting* w);
  void Finish(size_t atLeast);

  WriteAheadLog* log_;
  size_t mostWaiting_;
  bool undo_;
  std::function<void(FileReport)> report_;
  std::deque<Waiting> ahead_;  // in the order given
};
