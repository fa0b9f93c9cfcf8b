// What the command line did with one path, and how it says so.
#pragma once

#include <string>

#include "codec_table.h"
#include "header_switch.h"

enum FileAction {
  Shown,              // read; Found tells what it declares
  Switched,           // Found.Codec became Asked
  WouldSwitch,        // a dry run: it would have been switched
  AlreadyThere,       // it declares the asked codec already
  Refused,            // its codec does not offer the asked one; left alone
  Failed,             // reading or writing failed; Found.Status tells why
  NotWrittenFile,     // its header is not laid out as usual; left alone
  NotRegularFile,     // a device, a pipe or the like; left alone
  FolderWithoutWalk,  // a folder given without -r
  UnreadableFolder,   // a folder that -r could not list
  ActionCount
};

struct FileReport {
  std::string Path;
  FileAction Action;
  HeaderFindings Found;  // what the engine found, for the actions up to NotWrittenFile
  CodecId Asked;         // the target, or NoCodec
};

bool KnownCodec(CodecId id);

// The codec's handler code as text, for ids 1 to 9.
std::string HandlerText(CodecId id);

// Shown with one of the nine codecs, switched (or would be), or already there.
bool Succeeded(const FileReport& report);

// The action's name in JSON ("shown", "switched", ...).
const char* ActionName(FileAction action);

// The action in words of the run's language, for the summary.
const char* ActionLabel(FileAction action);

// One line of text, UTF-8, without the line end.
std::string ReportLine(const FileReport& report);

// One JSON object, UTF-8, on one line, without the line end.
std::string ReportJson(const FileReport& report);
