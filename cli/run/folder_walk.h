// -r: the *.avi files of a folder and its subfolders, in name order. The
// walk only finds them; what is done with each is the caller's. It goes a
// folder listing at a time, so that it can stop between two and go on
// later, on another thread. It never leaves the folder given: each folder
// is opened beneath the one it was listed in, following no link, and each
// file found is handed on with the folder given held open and which file
// it was, so that the file worked on is the one found (file_place.h).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "file_place.h"
#include "system/platform.h"

struct FolderVisitor {
  // A file to take: where it is, and what its name reaches.
  std::function<void(FilePlace place, PathKind kind)> File;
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
  // A folder to list: a folder given, or one met in the innermost folder
  // under way, by its name there.
  struct ToList {
    std::string Path;
    std::string Name;  // "" for a folder given
  };
  // A folder listed, held open, and the next of its entries to visit.
  struct Listed {
    std::string Folder;
    std::shared_ptr<HeldFolder> Held;
    std::vector<FolderEntry> Entries;
    size_t Next;
  };

  FolderVisitor visit_;
  std::vector<ToList> toList_;  // folders to list first, the next last
  std::vector<Listed> listed_;  // the folders under way, the innermost last
  // The folder given whose walk is under way, which its files are opened
  // beneath, and where their paths beneath it start.
  std::shared_ptr<const HeldFolder> root_;
  size_t beneathAt_ = 0;
};
