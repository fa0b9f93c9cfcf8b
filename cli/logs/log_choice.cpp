#include "logs/log_choice.h"

#include <stdio.h>

TextId LogRefused(const std::string& path) {
  PathKind kind = ClassifyPath(path);
  if (kind == MissingPath) return TextCount;
  if (kind != RegularFile) return TextLogNotAFile;
  // A log's lines are JSON objects; anything else was not written as one.
  FILE* file = OpenFile(path, "rb");
  if (!file) return TextCount;  // the open for appending says why
  int c;
  while ((c = getc(file)) == ' ' || c == '\t' || c == '\r' || c == '\n') {
  }
  fclose(file);
  return c == EOF || c == '{' ? TextCount : TextLogHoldsOther;
}

TextId LogRefusedOnceOpen(LogHandle log, const std::vector<std::string>& given, FileIdentity* identity) {
  // The name may have become another file since the look above.
  if (!LogIsRegularFile(log, identity)) return TextLogNotAFile;
  for (const std::string& path : given) {
    FileIdentity file;
    bool identified = false;
    if (ClassifyPath(path, &file, &identified) == RegularFile && identified &&
        file.Volume == identity->Volume && file.Index == identity->Index)
      return TextLogIsGiven;
  }
  return TextCount;
}
