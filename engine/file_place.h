// Where a file is, as the caller found it, so that the file opened, and
// written, is the one it found: another user may swap a name for a link, or
// for another file, between a look and an open, or between a plan and its
// write. A file a walk met is opened beneath the folder the walk holds
// open, following no link on the way, and must be the file the listing saw
// (its identity); a file named by the user may be reached through links, and
// must be the file looked at.
#pragma once

#include <stdint.h>

#include <memory>
#include <string>

#include "file_access.h"

// A folder held open while files beneath it wait to be worked on.
class HeldFolder {
 public:
  explicit HeldFolder(FileHandle folder) : folder_(folder) {}
  ~HeldFolder();
  HeldFolder(const HeldFolder&) = delete;
  HeldFolder& operator=(const HeldFolder&) = delete;
  FileHandle Handle() const { return folder_; }

 private:
  FileHandle folder_;
};

struct FilePlace {
  std::string Path;  // as given, or as the walk joined it; what reports say
  // Where a walk met it: the folder it walked, held, and where in Path the
  // path beneath it starts. The file is opened from there, following no
  // link (on Windows, where a folder is not opened beneath another, its
  // own name is not followed).
  std::shared_ptr<const HeldFolder> Folder;
  size_t BeneathAt = 0;
  bool Walked = false;
  // Which file the caller saw there, where it looked.
  bool Identified = false;
  FileIdentity Identity = {};
};

// A place that is only a path, as given.
FilePlace PlaceOf(const std::string& path);

// Opens the file at `place`: Walked, beneath its folder without following a
// link, and, where Identified, only if it is the file seen. Answers NoFile
// on failure, with why in `why`: FileReplaced where a link was met or
// another file is there now.
FileHandle OpenPlace(const FilePlace& place, FileMode mode, FileFailure* why);

// Whether `place` still leads to the file `file` has open: the file a write
// was planned on, which another program may have renamed away and put
// another in its place.
bool PlaceStillLeadsTo(const FilePlace& place, FileHandle file);
