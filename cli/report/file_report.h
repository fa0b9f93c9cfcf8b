// What the command line did with one path, and how it says so.
#pragma once

#include <string>

#include "codec_table.h"
#include "header_switch.h"
#include "system/platform.h"

enum FileAction {
  Shown,              // read, with one of the nine codecs
  Switched,           // at least one video stream became the target
  WouldSwitch,        // a dry run: it would have been switched
  AlreadyThere,       // it declares the asked codec already
  Refused,            // its codec does not offer the asked one; left alone
  Failed,             // reading or writing failed, or no codec of the nine
  NotWrittenFile,     // left alone for safety; Rule says which safety
  Restored,           // an undo put the codes back
  WouldRestore,       // a dry run of an undo
  NotRegularFile,     // a device, a pipe or the like; left alone
  FolderWithoutWalk,  // a folder given without -r
  UnreadableFolder,   // a folder that -r could not list
  ActionCount
};

// How a file was read and written.
enum WriteRule {
  WalkedHeader,  // its header's chunks walked, every video stream
  FixedOffsets,  // --strict: the dialog's rules, the first stream at 112 and 188
  UndoLog,       // --undo: codes put back from a log
};

// How a file's changes went to the write-ahead log (--log).
struct LogMarks {
  bool Logged = false;     // they are in it, on storage
  bool NotLogged = false;  // they could not be put there, so the file was not written
};

struct FileReport {
  std::string Path;
  FileAction Action;
  HeaderFindings Found;  // what the engine found, for the actions that opened the file
  CodecId Asked;         // the target, or NoCodec
  WriteRule Rule;
  LogMarks Log;
  PathKind Kind = RegularFile;  // what the path is, where it was looked at
  int64_t Size = -1;            // for CannotRead: the file's size, where known
};

// Whether the engine looked into the file, so Found tells what it holds.
bool FileWasRead(FileAction action);

// Shown with one of the nine codecs, switched (or would be), restored, or
// already there.
bool Succeeded(const FileReport& report);

// The action's name in JSON ("shown", "switched", ...).
const char* ActionName(FileAction action);

// Whether a record of this result gives the changes written: a switch's,
// an undo's, or the write-ahead log's line for a file about to be written
// (IntentResult).
bool ResultCarriesChanges(const std::string& result);

// The action in words of the run's language, for the summary.
const char* ActionLabel(FileAction action);

// Why the --log file would not open, in words; "" where that is not known.
std::string LogNotOpenedInWords(OpenFailure why);

// One line of text, UTF-8, without the line end.
std::string ReportLine(const FileReport& report);

// One JSON object, UTF-8, on one line, without the line end.
std::string ReportJson(const FileReport& report);

// The write-ahead log's line for a file once done: the first members of its
// JSON record, which say what became of it (path, result, ok, status,
// reason), and the changes written, which --undo reads.
std::string OutcomeJson(const FileReport& report);

// The write-ahead log's line for a file about to be written: its path and
// the changes, as a record gives them, with the result "writing".
std::string IntentJson(const std::string& path, const std::vector<CodeChange>& changes);

// The result of a line that says a file is being written.
extern const char IntentResult[];
