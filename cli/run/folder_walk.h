// -r: the *.avi files of a folder and its subfolders, in name order. The
// walk only finds them; what is done with each is the caller's. It goes a
// folder listing at a time, so that it can stop between two and go on
// later, on another thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "system/platform.h"

struct FolderVisitor {
  // A file to take: its path, and what the path reaches.
  std::function<void(const std::string& path, PathKind kind)> File;
  // A folder that could not be listed, and why.
  std::function<void(const std::string& folder, FileFailure why)> Unreadable;
};

class FolderWalk {
 public:
  explicit FolderWalk(FolderVisitor visit) : visit_(std::move(visit)) {}

  // Walks `folder` next, after what is left of the walk so far.
  void Start(const std::string& folder);

  // Goes on to the next folder's listing, visiting the files before it in
  // name order, a subfolder's walked whole where it stands among them.
  // Answers false once nothing is left to list, or the run is to stop.
  bool ListNext();

 private:
  // A folder listed, and the next of its entries to visit.
  struct Listed {
    std::string Folder;
    std::vector<FolderEntry> Entries;
    size_t Next;
  };

  FolderVisitor visit_;
  std::vector<std::string> toList_;  // folders to list first, the next last
  std::vector<Listed> listed_;       // the folders under way, the innermost last
};
