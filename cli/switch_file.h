// The command line's work on one file.
#pragma once

#include <string>
#include <vector>

#include "file_report.h"
#include "platform.h"

// request.Target == NoCodec shows what the file declares. Otherwise every
// video stream whose codec offers the target is switched to it; anything
// else is reported and left alone. With `strict`, the dialog's rules
// instead: the first stream's codes at the fixed offsets, written only in a
// header of the usual layout, and (unless request.AnyCase) recognised only
// in the table's letter case. `kind` is what the path is, as the caller
// found it (ClassifyPath, or a folder listing).
FileReport ProcessFile(const std::string& path, const SwitchRequest& request, bool strict, PathKind kind);

// Puts back the bytes an earlier switch replaced, as its log records them.
FileReport UndoFile(const std::string& path, const std::vector<CodeChange>& changes, bool dryRun,
                    PathKind kind);

// A codec from its display name or its handler code, in any letter case;
// only the nine known codecs.
bool CodecFromName(const std::string& name, CodecId* id);
