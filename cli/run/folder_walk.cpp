#include "run/folder_walk.h"

#include <algorithm>
#include <vector>

#include "run/file_work.h"
#include "system/platform.h"

static bool IsAviName(const std::string& name) {
  if (name.size() < 4) return false;
  std::string ext = name.substr(name.size() - 4);
  for (char& c : ext) c = LowerAscii(c);
  return ext == ".avi";
}

void Walk(RunState* run, const std::string& folder) {
  const RunSettings& s = run->Settings;
  std::vector<FolderEntry> entries;
  if (!ListFolder(folder, &entries)) {
    FileReport unreadable = {folder,           UnreadableFolder, {NotFound, {}, {}, NoOpenFailure},
                             s.Request.Target, WalkedHeader,     {}};
    Submit(run, folder, [unreadable](const FileHooks&) { return unreadable; });
    return;
  }
  std::sort(entries.begin(), entries.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.Name < b.Name; });
  for (const FolderEntry& e : entries) {
    if (StopSignal()) return;
    std::string path = JoinPath(folder, e.Name);
    if (e.Kind == FolderItself) {
      Walk(run, path);
    } else if (e.Kind == OtherEntry && IsAviName(e.Name)) {
      SwitchRequest request = s.Request;
      PathKind kind = e.Reaches;
      Submit(run, path, [path, request, kind](const FileHooks& hooks) {
        return ProcessFile(path, request, kind, hooks);
      });
    }
  }
}
