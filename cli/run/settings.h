// A run's settings, as the command line's options give them (options.h).
#pragma once

#include <string>
#include <vector>

#include "header_switch.h"

// Files worked on at once by default, once they prove slow (the trial of
// workers, workers_trial.h): on network storage, where each file operation
// waits for a round trip, enough to keep the waits side by side.
const int DefaultJobs = 16;
const int MostJobs = 256;

struct RunSettings {
  bool Json = false;
  bool Recursive = false;
  bool Quiet = false;
  int Jobs = 0;               // -j: files worked on at once; 0 when not given
  std::string UndoLog;        // --undo: the log to undo, "-" for standard input
  std::string LogPath;        // --log: the write-ahead log, appended to
  bool ListDecoders = false;  // --decoders
  bool Playable = false;      // --to playable
  // --decode, --no-decode: whether decoders are asked about every stream's
  // first frame, or none; else about those whose bytes cannot tell the
  // family a show or a switch needs (header_switch.h, DecodeWhereNeeded).
  enum { DecodeByDefault, DecodeAll, DecodeNone } Decoding = DecodeByDefault;
  // For --to playable: what each codec becomes (Request.TargetByCodec).
  CodecId PlayableTargets[CodecCount] = {};
  // For --to playable: what a stream whose first frame contradicts its
  // codes becomes, by the family the frame says (Request.TargetByFamily).
  CodecId PlayableByFamily[FamilyCount] = {};
  SwitchRequest Request = {NoCodec, false, false, false, nullptr, nullptr};
  std::vector<std::string> Paths;
};
