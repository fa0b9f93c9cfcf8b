#include "run/folder_walk.h"

#include <algorithm>

#include "codec_table.h"

// The files a walk takes, by their name's end in any letter case.
static const char AviExtension[] = ".avi";

static bool IsAviName(const std::string& name) {
  size_t length = sizeof AviExtension - 1;
  return name.size() >= length && SameTextIgnoringCase(name.c_str() + name.size() - length, AviExtension);
}

void FolderWalk::Start(const std::string& folder) { toList_.push_back(folder); }

bool FolderWalk::ListNext() {
  for (;;) {
    if (StopSignal()) return false;
    if (!toList_.empty()) {
      Listed next = {std::move(toList_.back()), {}, 0};
      toList_.pop_back();
      FileFailure why = NoFileFailure;
      if (!ListFolder(next.Folder, &next.Entries, &why)) {
        visit_.Unreadable(next.Folder, why);
      } else {
        std::sort(next.Entries.begin(), next.Entries.end(),
                  [](const FolderEntry& a, const FolderEntry& b) { return a.Name < b.Name; });
        listed_.push_back(std::move(next));
      }
      return true;
    }
    if (listed_.empty()) return false;
    // The innermost folder's entries, up to its next subfolder, which is
    // listed next; a folder done goes back to the one around it.
    Listed& at = listed_.back();
    if (at.Next == at.Entries.size()) {
      listed_.pop_back();
      continue;
    }
    while (at.Next < at.Entries.size() && !StopSignal()) {
      const FolderEntry& e = at.Entries[at.Next++];
      std::string path = JoinPath(at.Folder, e.Name);
      if (e.Kind == FolderItself) {
        toList_.push_back(std::move(path));
        break;
      }
      if (e.Kind == OtherEntry && IsAviName(e.Name)) visit_.File(path, e.Reaches);
    }
  }
}
