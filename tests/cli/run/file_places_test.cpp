// A run writes only the files it found, whatever another user does to their
// names meanwhile: between the walk that finds a file and the work that
// opens it, and between a write's plan and the write held for the log. The
// other user's steps are taken while the run is held still at the point
// (the walk's callback, the write held), never raced.
#include <gtest/gtest.h>

#include <stdio.h>

#include <functional>
#include <string>
#include <vector>

#include "header_switch.h"
#include "run/file_work.h"
#include "run/folder_walk.h"
#include "system/platform.h"
#include "test_files.h"

namespace {

const Bytes V3 = AviHeader("mp43", "MP43");

// What a swap does, in the folder the run walks, `shared`, beside a
// folder it does not, `outside`, which holds a victim.avi and a film.avi
// of its own.
enum Swap {
  Unchanged,
  FileForLink,         // shared/zz.avi becomes a link to outside/victim.avi
  FolderForLink,       // shared/sub becomes a link to outside
  FileForAnotherFile,  // shared/zz.avi is renamed away, outside/victim.avi renamed into its place
};

std::string Path(const std::string& base, const std::string& name) { return base + "/" + name; }

void Take(Swap swap, const std::string& shared, const std::string& outside) {
  switch (swap) {
    case Unchanged: break;
    case FileForLink:
      ASSERT_EQ(remove(NativePath(Path(shared, "zz.avi")).c_str()), 0);
      ASSERT_TRUE(MakeLink("../outside/victim.avi", NativePath(Path(shared, "zz.avi"))));
      break;
    case FolderForLink:
      ASSERT_EQ(rename(NativePath(Path(shared, "sub")).c_str(), NativePath(Path(shared, "gone")).c_str()), 0);
      ASSERT_TRUE(MakeLink("../outside", NativePath(Path(shared, "sub"))));
      break;
    case FileForAnotherFile:
      ASSERT_EQ(
          rename(NativePath(Path(shared, "zz.avi")).c_str(), NativePath(Path(shared, "zz.old")).c_str()), 0);
      ASSERT_EQ(
          rename(NativePath(Path(outside, "victim.avi")).c_str(), NativePath(Path(shared, "zz.avi")).c_str()),
          0);
      break;
  }
}

}  // namespace

// The walk finds shared/a.avi, shared/sub/film.avi and shared/zz.avi; then
// another user swaps a name, before the work opens the files. Each file
// whose name now leads elsewhere is reported as changed and left, and no
// file outside the folder is written.
TEST(FilePlaces, AWalkWritesOnlyTheFilesItFoundWhateverTakesTheirPlace) {
  struct Case {
    const char* What;
    Swap Swapped;
    const char* Replaced;  // the file reported as replaced; null: none
  };
  std::vector<Case> cases = {
      {"nothing changed", Unchanged, nullptr},
      {"a file renamed into the place of one found", FileForAnotherFile, "zz.avi"},
#ifndef _WIN32
      {"a file swapped for a link", FileForLink, "zz.avi"},
      {"a folder swapped for a link", FolderForLink, "sub/film.avi"},
#endif
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    std::string root = "places-" + std::to_string(n++);
    MakeFolder(root);
    std::string shared = ForwardSlashes(MakeFolder(root + "/shared"));
    std::string outside = ForwardSlashes(MakeFolder(root + "/outside"));
    MakeFolder(root + "/shared/sub");
    for (const char* name :
         {"shared/a.avi", "shared/sub/film.avi", "shared/zz.avi", "outside/victim.avi", "outside/film.avi"})
      MakeFile(root + "/" + name, V3);

    std::vector<FilePlace> found;
    FolderWalk walk({[&](FilePlace place, PathKind kind) {
                       EXPECT_EQ(kind, RegularFile) << place.Path;
                       found.push_back(std::move(place));
                     },
                     [&](const std::string& folder, FileFailure) { ADD_FAILURE() << folder; }});
    walk.Start(NativePath(shared));
    while (walk.ListNext()) {
    }
    ASSERT_EQ(found.size(), 3u);
    Take(c.Swapped, shared, outside);

    SwitchRequest request = {DivxV3Low, false, false, false, nullptr, nullptr};
    for (const FilePlace& place : found) {
      FileReport r = ProcessFile(place, request, RegularFile, {}, true);
      bool replaced = c.Replaced && ForwardSlashes(place.Path) == Path(shared, c.Replaced);
      EXPECT_EQ(r.Action, replaced ? NotWrittenFile : Switched) << place.Path;
      EXPECT_EQ(r.Found.Status, replaced ? Replaced : Done) << place.Path;
      if (replaced) {
        EXPECT_EQ(ReportLine(r),
                  place.Path +
                      ": changed while the run went on: another file or a link took its place; left alone");
      }
    }
    // Outside, nothing; the victim renamed into the folder is left too.
    EXPECT_EQ(ReadAll(NativePath(Path(outside, "film.avi"))), V3);
    if (c.Swapped == FileForAnotherFile) {
      EXPECT_EQ(ReadAll(NativePath(Path(shared, "zz.avi"))), V3);
      EXPECT_EQ(ReadAll(NativePath(Path(shared, "zz.old"))), V3) << "the file found, renamed away, is left";
    } else {
      EXPECT_EQ(ReadAll(NativePath(Path(outside, "victim.avi"))), V3);
    }
  }
}

#ifndef _WIN32
// A subfolder swapped for a link after its folder was listed and before
// the walk goes into it is not walked: the walk says it changed.
TEST(FilePlaces, AFolderSwappedBeforeTheWalkGoesInIsNotListed) {
  MakeFolder("places-listing");
  std::string shared = MakeFolder("places-listing/shared");
  std::string outside = MakeFolder("places-listing/outside");
  MakeFolder("places-listing/shared/sub");
  MakeFile("places-listing/shared/a.avi", V3);
  MakeFile("places-listing/shared/sub/film.avi", V3);
  MakeFile("places-listing/outside/film.avi", V3);
  std::vector<std::string> files, unreadable;
  std::vector<FileFailure> why;
  FolderWalk walk({[&](FilePlace place, PathKind) {
                     files.push_back(place.Path);
                     // The walk holds still here, between the listing of
                     // shared/ and that of shared/sub.
                     if (files.size() == 1) Take(FolderForLink, shared, outside);
                   },
                   [&](const std::string& folder, FileFailure failure) {
                     unreadable.push_back(folder);
                     why.push_back(failure);
                   }});
  walk.Start(shared);
  while (walk.ListNext()) {
  }
  EXPECT_EQ(files, std::vector<std::string>{shared + "/a.avi"});
  EXPECT_EQ(unreadable, std::vector<std::string>{shared + "/sub"});
  EXPECT_EQ(why, std::vector<FileFailure>{FileReplaced});
}
#endif

// A write held for the log is made only where the file's name still leads
// to the file planned on, and its streams' first frames are as planned: a
// file renamed away and another put in its place is left, and said so; a
// frame written over since the plan leaves the file unwritten too.
TEST(FilePlaces, AHeldWriteIsMadeOnlyOnTheFileAndTheFramesPlanned) {
  Bytes original = ReadAll(std::string(REAL_AVI_FOLDER) + "/ffmpeg-mp43.avi");
  const size_t FrameAt = 5762;  // the first 00dc's data
  ASSERT_EQ(original[FrameAt - 8], '0');
  struct Case {
    const char* What;
    std::function<void(const std::string& path)> Meanwhile;
    HeaderStatus Status;
  };
  const std::vector<Case> cases = {
      {"nothing changed", [](const std::string&) {}, Done},
#ifndef _WIN32
      // (Windows renames no file held open for writing without sharing its
      // deletion, as a held write's is.)
      {"renamed away, another file put in its place",
       [&](const std::string& path) {
         ASSERT_EQ(rename(path.c_str(), (path + ".old").c_str()), 0);
         FILE* f = fopen(path.c_str(), "wb");
         ASSERT_TRUE(f);
         fwrite(original.data(), 1, original.size(), f);
         fclose(f);
       },
       Replaced},
#endif
      {"its first frame written over",
       [&](const std::string& path) {
         FILE* f = fopen(path.c_str(), "r+b");
         ASSERT_TRUE(f);
         fseek(f, (long)FrameAt, SEEK_SET);
         fputc(original[FrameAt] ^ 0xFF, f);
         fclose(f);
       },
       NotWritten},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    std::string path = MakeFile("held-" + std::to_string(n++) + ".avi", original);
    HeldWrite held;
    FileHooks hooks;
    hooks.Hold = &held;
    HeaderFindings found;
    SwitchHeader(path.c_str(), SwitchRequest{DivxV3Low, false, false, false, nullptr, nullptr}, &found,
                 hooks);
    ASSERT_NE(held.File, NoFile);
    c.Meanwhile(path);
    Bytes before = ReadAll(path);
    FinishHeldWrite(&held, true, &found);
    EXPECT_EQ(found.Status, c.Status);
    if (c.Status == Done) {
      EXPECT_EQ(CodeAt(ReadAll(path), 112), "div3");
    } else {
      EXPECT_EQ(ReadAll(path), before) << "nothing written at the path";
      if (c.Status == Replaced) {
        EXPECT_EQ(ReadAll(path + ".old"), original) << "nor to the file renamed away";
      }
    }
  }
}

#ifndef _WIN32
// A file a walk found is opened beneath the folder given, following no link
// on the way, even where nothing else would tell (a place of no identity):
// a link met is a link refused.
TEST(FilePlaces, AreOpenedBeneathTheirFolderFollowingNoLink) {
  MakeFolder("beneath");
  std::string shared = MakeFolder("beneath/shared");
  MakeFolder("beneath/shared/sub");
  MakeFolder("beneath/outside");
  MakeFile("beneath/shared/sub/film.avi", V3);
  MakeFile("beneath/outside/film.avi", V3);
  ASSERT_TRUE(MakeLink("../outside/film.avi", shared + "/link.avi"));
  ASSERT_TRUE(MakeLink("../outside", shared + "/away"));
  FileFailure why;
  std::shared_ptr<HeldFolder> folder = OpenFolderToWalk(shared, &why);
  ASSERT_TRUE(folder);
  struct Case {
    const char* Beneath;
    bool Opens;
  };
  for (const Case& c : {Case{"sub/film.avi", true}, Case{"link.avi", false}, Case{"away/film.avi", false}}) {
    SCOPED_TRACE(c.Beneath);
    FilePlace place;
    place.Path = shared + "/" + c.Beneath;
    place.Folder = folder;
    place.BeneathAt = shared.size() + 1;
    place.Walked = true;
    FileHandle file = OpenPlace(place, ReadOnly, &why);
    EXPECT_EQ(file != NoFile, c.Opens);
    if (file != NoFile) Files->Close(file);
    if (!c.Opens) {
      EXPECT_EQ(why, FileReplaced);
    }
  }
}
#endif
