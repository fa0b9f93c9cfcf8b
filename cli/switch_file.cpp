#include "switch_file.h"

static char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c; }

// ASCII letters only: the names and codes are ASCII, and whatever else a
// user types must match exactly.
static bool SameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

bool CodecFromName(const std::string& name, CodecId* id) {
  for (CodecId c = MsMpeg4V1; c <= AngelPotionV2; c++) {
    if (SameIgnoringCase(name, DisplayName(c)) || SameIgnoringCase(name, HandlerText(c))) {
      *id = c;
      return true;
    }
  }
  return false;
}

FileReport ProcessFile(const std::string& path, const SwitchRequest& request, PathKind kind) {
  FileReport r = {path, Shown, {}, request.Target};
  switch (kind) {
    case Folder: r.Action = FolderWithoutWalk; return r;
    case OtherFile: r.Action = NotRegularFile; return r;
    case RegularFile:
    case MissingPath: break;  // a missing file is the engine's to report
  }

  SwitchHeader(path.c_str(), request, &r.Found);
  HeaderFindings& found = r.Found;
  if (request.Target == NoCodec) return r;
  if (found.Status == NotWritten && !IsOffered(found.Codec, request.Target)) {
    // The header was read without fault; it is the codec that does not fit.
    found.Status = Done;
    r.Action = KnownCodec(found.Codec) ? Refused : Failed;
  } else if (found.Status == NotWritten) {
    r.Action = NotWrittenFile;
  } else if (found.Status != Done) {
    r.Action = Failed;
  } else if (found.Codec == request.Target) {
    r.Action = AlreadyThere;
  } else {
    r.Action = request.DryRun ? WouldSwitch : Switched;
  }
  return r;
}
