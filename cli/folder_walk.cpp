/*
 * Walks a folder tree for -r: subfolders are walked in turn and each entry named .avi is processed
 * and reported, all in name order.
 */
#include "folder_walk.h"

#include <algorithm>
#include <vector>

#include "file_work.h"
#include "platform.h"

// Lowered first, so "CLIP.AVI" matches; a name shorter than four bytes never does.
static bool IsAviName(const std::string& name) {
  if (name.size() < 4) return false;
  std::string ext = name.substr(name.size() - 4);
  for (char& c : ext) c = LowerAscii(c);
  return ext == ".avi";
}

void Walk(Run* run, const std::string& folder) {
  const RunSettings& s = run->Settings;
  std::vector<FolderEntry> entries;
  // One UnreadableFolder report stands for the whole folder.
  if (!ListFolder(folder, &entries)) {
    Report(run, FileReport{folder, UnreadableFolder, {NotFound, {}, {}}, s.Request.Target, WalkedHeader});
    return;
  }
  // Byte-wise name order keeps the output the same from run to run.
  std::sort(entries.begin(), entries.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.Name < b.Name; });
  for (const FolderEntry& e : entries) {
    std::string path = JoinPath(folder, e.Name);
    if (e.Kind == FolderItself) {
      Walk(run, path);
    } else if (e.Kind == OtherEntry && IsAviName(e.Name)) {
      Report(run, ProcessFile(path, s.Request, e.Path));
    }
  }
}
