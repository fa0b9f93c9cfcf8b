#include "switch_file.h"

#include <string.h>

#include "platform.h"

bool CodecFromName(const std::string& name, CodecId* id) {
  for (CodecId c = MsMpeg4V1; c <= AngelPotionV2; c++) {
    if (name == DisplayName(c) || name == HandlerText(c)) {
      *id = c;
      return true;
    }
  }
  return false;
}

FileReport ProcessFile(const std::string& path, CodecId target) {
  FileReport r = {path, Shown, Done, NoCodec, NoCodec, target};
  switch (ClassifyPath(path)) {
    case Folder: r.Action = FolderWithoutWalk; return r;
    case OtherFile: r.Action = NotRegularFile; return r;
    case RegularFile:
    case MissingPath: break;  // a missing file is the engine's to report
  }

  ProcessHeader(path.c_str(), NoCodec);
  r.Status = HeaderOutcome.Status;
  if (r.Status == Done) r.Codec = HeaderOutcome.Codec;
  if (target == NoCodec) return r;

  if (!Succeeded(r)) {
    r.Action = Failed;
  } else if (r.Codec == target) {
    r.Action = AlreadyThere;
  } else if (!IsOffered(r.Codec, target)) {
    r.Action = Refused;
  } else {
    ProcessHeader(path.c_str(), target);
    r.Status = HeaderOutcome.Status;
    // The patch reads the header again before it writes; what it found there
    // is what the file declared before.
    if (r.Status == Done) {
      r.Action = Switched;
      r.Previous = HeaderOutcome.Codec;
      r.Codec = target;
    } else {
      r.Action = r.Status == NotWritten ? NotWrittenFile : Failed;
      r.Codec = HeaderOutcome.Codec;
    }
  }
  return r;
}
