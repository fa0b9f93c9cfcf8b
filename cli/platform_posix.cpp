/*
 * Implements the platform interface on POSIX. Paths are classified with stat, which follows links.
 * Folders are read with readdir, and a link to a folder is marked as such rather than walked.
 * Paths are joined with '/', and output bytes are written unconverted.
 */
#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

#include "platform.h"

PathKind ClassifyPath(const std::string& path) {
  struct stat st;
  // stat follows links, so a link to a file counts as RegularFile; any failure, such as a dangling
  // link or a denied lookup, counts as MissingPath.
  if (stat(path.c_str(), &st) != 0) return MissingPath;
  if (S_ISREG(st.st_mode)) return RegularFile;
  if (S_ISDIR(st.st_mode)) return Folder;
  return OtherFile;
}

// What an entry is, from the type the folder listing gives where the file
// system keeps one; else from the entry itself.
static FolderEntry Entry(const std::string& folder, const struct dirent* e) {
  std::string name = e->d_name;
  switch (e->d_type) {
    case DT_DIR: return {name, FolderItself, MissingPath};
    case DT_REG: return {name, OtherEntry, RegularFile};
    case DT_LNK:
    // Links and types the file system does not record fall through to lstat below.
    case DT_UNKNOWN: break;
    default: return {name, OtherEntry, OtherFile};
  }
  std::string full = JoinPath(folder, name);
  struct stat st;
  if (lstat(full.c_str(), &st) != 0) return {name, OtherEntry, MissingPath};
  if (S_ISDIR(st.st_mode)) return {name, FolderItself, MissingPath};
  if (!S_ISLNK(st.st_mode)) return {name, OtherEntry, S_ISREG(st.st_mode) ? RegularFile : OtherFile};
  // ClassifyPath stats through the link, so a link to a folder becomes LinkToFolder and is not
  // walked.
  PathKind target = ClassifyPath(full);
  return {name, target == Folder ? LinkToFolder : OtherEntry, target};
}

bool ListFolder(const std::string& path, std::vector<FolderEntry>* entries) {
  DIR* dir = opendir(path.c_str());
  if (!dir) return false;
  while (struct dirent* e = readdir(dir)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    entries->push_back(Entry(path, e));
  }
  closedir(dir);
  return true;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  // "a/" and "a" both give "a/b"; an empty folder gives "/b".
  if (!folder.empty() && folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

FILE* OpenFile(const std::string& path, const char* mode) { return fopen(path.c_str(), mode); }

bool WriteText(FILE* stream, const std::string& utf8) {
  return fwrite(utf8.data(), 1, utf8.size(), stream) == utf8.size();
}

Language UserLanguage() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = getenv(name);
    // An empty variable is skipped like an unset one, and the first set one wins, so LC_ALL="C"
    // gives English whatever LANG says.
    if (value && *value) return LanguageOfLocale(value);
  }
  return English;
}
