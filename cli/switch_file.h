// The command line's work on one file, by the dialog's rules.
#pragma once

#include <string>

#include "file_report.h"

// target == NoCodec shows what the file declares. Otherwise the file is
// switched to `target` only if its own codec offers it, as the dialog's list
// would; anything else is reported and the file left alone.
FileReport ProcessFile(const std::string& path, CodecId target);

// A codec from its display name or its handler code, exactly as written;
// only the nine known codecs.
bool CodecFromName(const std::string& name, CodecId* id);
