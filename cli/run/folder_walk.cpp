#include "run/folder_walk.h"

#include <algorithm>
#include <vector>

#include "codec_table.h"

// The files a walk takes, by their name's end in any letter case.
static const char AviExtension[] = ".avi";

static bool IsAviName(const std::string& name) {
  size_t length = sizeof AviExtension - 1;
  return name.size() >= length && SameTextIgnoringCase(name.c_str() + name.size() - length, AviExtension);
}

void Walk(const std::string& folder, const FolderVisitor& visit) {
  std::vector<FolderEntry> entries;
  OpenFailure why = NoOpenFailure;
  if (!ListFolder(folder, &entries, &why)) {
    visit.Unreadable(folder, why);
    return;
  }
  std::sort(entries.begin(), entries.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.Name < b.Name; });
  for (const FolderEntry& e : entries) {
    if (StopSignal()) return;
    std::string path = JoinPath(folder, e.Name);
    if (e.Kind == FolderItself) {
      Walk(path, visit);
    } else if (e.Kind == OtherEntry && IsAviName(e.Name)) {
      visit.File(path, e.Reaches);
    }
  }
}
