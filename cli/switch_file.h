// The command line's work on one file, by the dialog's rules.
#pragma once

#include <string>

#include "file_report.h"
#include "platform.h"

// request.Target == NoCodec shows what the file declares. Otherwise the
// file is switched to the target only if its own codec offers it, as the
// dialog's list would; anything else is reported and the file left alone.
// `kind` is what the path is, as the caller found it (ClassifyPath, or a
// folder listing).
FileReport ProcessFile(const std::string& path, const SwitchRequest& request, PathKind kind);

// A codec from its display name or its handler code, in any letter case;
// only the nine known codecs.
bool CodecFromName(const std::string& name, CodecId* id);
