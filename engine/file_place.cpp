#include "file_place.h"

HeldFolder::~HeldFolder() {
  if (folder_ != NoFile) PlatformFiles.Close(folder_);
}

FilePlace PlaceOf(const std::string& path) {
  FilePlace place;
  place.Path = path;
  return place;
}

// The folder the place is opened beneath, and the path from there.
static FileHandle Beneath(const FilePlace& place, const char** path) {
#ifdef _WIN32
  // Windows opens nothing beneath a folder's handle by these calls: the
  // folder held keeps the way from being renamed, and the identity tells
  // the file.
  FileHandle folder = NoFile;
#else
  FileHandle folder = place.Walked && place.Folder ? place.Folder->Handle() : NoFile;
#endif
  *path = place.Path.c_str() + (folder != NoFile ? place.BeneathAt : 0);
  return folder;
}

static bool SameIdentity(const FileIdentity& a, const FileIdentity& b) {
  return a.Volume == b.Volume && a.Index == b.Index;
}

FileHandle OpenPlace(const FilePlace& place, FileMode mode, FileFailure* why) {
  const char* path;
  FileHandle folder = Beneath(place, &path);
  FileHandle file = place.Walked ? Files->OpenNoLinks(folder, path, mode) : Files->Open(path, mode);
  if (file == NoFile) {
    FileFailure failure = Files->WhyFailed();
    // A name that became a link, where none is followed.
    *why = place.Walked && failure == LinkLoop ? FileReplaced : failure;
    return NoFile;
  }
  FileIdentity now;
  if (place.Identified && (!IdentifyFile(file, &now) || !SameIdentity(now, place.Identity))) {
    Files->Close(file);
    *why = FileReplaced;
    return NoFile;
  }
  *why = NoFileFailure;
  return file;
}

bool PlaceStillLeadsTo(const FilePlace& place, FileHandle file) {
  const char* path;
  FileHandle folder = Beneath(place, &path);
  FileIdentity opened, named;
  return IdentifyFile(file, &opened) && Files->IdentifyPath(folder, path, place.Walked, &named) &&
         SameIdentity(opened, named);
}
