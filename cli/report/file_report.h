// What the command line did with one path, and how it says so.
#pragma once

#include <string>

#include "codec_table.h"
#include "header_switch.h"
#include "system/platform.h"

enum FileAction {
  Shown,              // read, with a codec of the table
  Switched,           // at least one video stream became the target
  WouldSwitch,        // a dry run: it would have been switched
  AlreadyThere,       // it declares the asked codec already
  Refused,            // its codec does not offer the asked one; left alone
  Failed,             // reading or writing failed, or no codec of the table
  NotWrittenFile,     // left alone for safety; Rule says which safety
  Restored,           // an undo put the codes back
  WouldRestore,       // a dry run of an undo
  NotRegularFile,     // a device, a pipe or the like; left alone
  Skipped,            // met by -r and left alone on purpose: a link, a device, a pipe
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

// Where a file stands in the write-ahead log (--log).
enum LogStanding : uint8_t {
  NotInLog,   // nothing of it went there: no write was due, or no log is kept
  InLog,      // its planned changes are on storage there; its outcome follows them
  LogFailed,  // they could not be put there, so the file was not written
};

struct FileReport {
  std::string Path;
  FileAction Action;
  HeaderFindings Found;  // what the engine found, for the actions that opened the file
  CodecId Asked;         // the target, or NoCodec
  WriteRule Rule;
  LogStanding Log = NotInLog;
  PathKind Kind = RegularFile;  // what the path is, where it was looked at
  int64_t Size = -1;            // for CannotRead: the file's size, where known
};

// Whether the engine looked into the file, so Found tells what it holds.
bool FileWasRead(FileAction action);

// Whether the run wrote the file: switched it, or put its codes back.
bool WroteFile(const FileReport& report);

// Shown with a codec of the table, switched (or would be), restored, or
// already there.
bool Succeeded(const FileReport& report);

// The action's name in JSON ("shown", "switched", ...).
const char* ActionName(FileAction action);

// The action in words of the run's language, for the summary.
const char* ActionLabel(FileAction action);

// Why the --log file would not open, in words: ours where we know it (its
// folder missing, as `folderThere` says), else the system's.
std::string LogNotOpenedInWords(FileFailure why, bool folderThere, const std::string& systemWords);

// One line of text, UTF-8, without the line end.
std::string ReportLine(const FileReport& report);

// One JSON object, UTF-8, on one line, without the line end.
std::string ReportJson(const FileReport& report);

// The write-ahead log's line for a file once done (log_record.h),
// appended to `out`.
void AppendOutcomeLine(std::string* out, const FileReport& report);
