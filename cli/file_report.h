// What the command line did with one path, and how it says so.
#pragma once

#include <string>

#include "codec_table.h"
#include "header_patch.h"

enum FileAction {
  Shown,              // probed; Status and Codec tell what it declares
  Switched,           // Previous became Codec
  AlreadyThere,       // it declares the asked codec already
  Refused,            // its codec does not offer the asked one; left alone
  Failed,             // probing or switching failed; Status tells why
  NotWrittenFile,     // the patch found the header otherwise than expected; left alone
  NotRegularFile,     // a device, a pipe or the like; left alone
  FolderWithoutWalk,  // a folder given without -r
  UnreadableFolder,   // a folder that -r could not list
};

struct FileReport {
  std::string Path;
  FileAction Action;
  HeaderStatus Status;  // of the last probe or patch, where one ran
  CodecId Codec;        // what the file declares now: 1 to 9, UnknownCodec, or NoCodec if not read
  CodecId Previous;     // for Switched
  CodecId Asked;        // for Refused
};

bool KnownCodec(CodecId id);

// The codec's handler code as text, for ids 1 to 9.
std::string HandlerText(CodecId id);

// Shown with one of the nine codecs, switched, or already there.
bool Succeeded(const FileReport& report);

// One line of text, UTF-8, without the line end.
std::string ReportLine(const FileReport& report);

// One JSON object, UTF-8, on one line, without the line end.
std::string ReportJson(const FileReport& report);
