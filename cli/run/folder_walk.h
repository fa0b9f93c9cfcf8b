// -r: the *.avi files of a folder and its subfolders, in name order. The
// walk only finds them; what is done with each is the caller's.
#pragma once

#include <functional>
#include <string>

#include "system/platform.h"

struct FolderVisitor {
  // A file to take: its path, and what the path reaches.
  std::function<void(const std::string& path, PathKind kind)> File;
  // A folder that could not be listed, and why.
  std::function<void(const std::string& folder, OpenFailure why)> Unreadable;
};

// Walks `folder`, and stops starting anything once the run is to stop.
void Walk(const std::string& folder, const FolderVisitor& visit);
