#include "run/folder_walk.h"

#include <algorithm>

#include "codec_table.h"

// The files a walk takes, by their name's end in any letter case.
static const char AviExtension[] = ".avi";

static bool IsAviName(const std::string& name) {
  size_t length = sizeof AviExtension - 1;
  return name.size() >= length && SameTextIgnoringCase(name.c_str() + name.size() - length, AviExtension);
}

void FolderWalk::Start(const std::string& folder) { toList_.push_back({folder, ""}); }

bool FolderWalk::ListNext() {
  for (;;) {
    if (StopSignal()) return false;
    if (!toList_.empty()) {
      ToList next = std::move(toList_.back());
      toList_.pop_back();
      bool given = next.Name.empty();
      FileFailure why = NoFileFailure;
      std::shared_ptr<HeldFolder> held =
          given ? OpenFolderToWalk(next.Path, &why)
                : OpenFolderBeneath(*listed_.back().Held, listed_.back().Folder, next.Name, &why);
      Listed listing = {std::move(next.Path), std::move(held), {}, 0};
      if (!listing.Held || !ListFolder(*listing.Held, listing.Folder, &listing.Entries, &why)) {
        visit_.Unreadable(listing.Folder, why);
        return true;
      }
      if (given) {
        root_ = listing.Held;
        const std::string& root = listing.Folder;
        beneathAt_ = JoinPath(root, "x").size() - 1;
      }
      std::sort(listing.Entries.begin(), listing.Entries.end(),
                [](const FolderEntry& a, const FolderEntry& b) { return a.Name < b.Name; });
      listed_.push_back(std::move(listing));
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
        toList_.push_back({std::move(path), e.Name});
        break;
      }
      if (e.Kind != OtherEntry || !IsAviName(e.Name)) continue;
      // Which file it is, its link not followed, as the work will open it.
      FilePlace place;
      place.Path = std::move(path);
      place.Folder = root_;
      place.BeneathAt = beneathAt_;
      place.Walked = true;
      PathKind kind = e.Reaches;
      place.Identified =
          LookAtEntry(*at.Held, at.Folder, e.Name, &kind, &place.Identity) && kind == RegularFile;
      visit_.File(std::move(place), kind);
    }
  }
}
