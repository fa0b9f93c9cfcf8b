#include <dirent.h>
#include <sys/stat.h>

#include "platform.h"

PathKind ClassifyPath(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return MissingPath;
  if (S_ISREG(st.st_mode)) return RegularFile;
  if (S_ISDIR(st.st_mode)) return Folder;
  return OtherFile;
}

bool ListFolder(const std::string& path, std::vector<FolderEntry>* entries) {
  DIR* dir = opendir(path.c_str());
  if (!dir) return false;
  while (struct dirent* e = readdir(dir)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    std::string full = JoinPath(path, name);
    struct stat st;
    EntryKind kind = OtherEntry;
    if (lstat(full.c_str(), &st) == 0) {
      if (S_ISDIR(st.st_mode)) {
        kind = FolderItself;
      } else if (S_ISLNK(st.st_mode) && stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        kind = LinkToFolder;
      }
    }
    entries->push_back({name, kind});
  }
  closedir(dir);
  return true;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (!folder.empty() && folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

// File names on Linux are bytes; they are printed as they are.
std::string PathForOutput(const std::string& path) { return path; }

void WriteText(FILE* stream, const std::string& utf8) { fwrite(utf8.data(), 1, utf8.size(), stream); }
