#include "header_switch.h"

#include <gtest/gtest.h>

#include <string>

#include "faulty_files.h"
#include "file_access.h"
#include "outcome_text.h"
#include "test_files.h"

static HeaderFindings Switch(const std::string& path, CodecId target, bool dryRun = false) {
  HeaderFindings found;
  SwitchHeader(path.c_str(), SwitchRequest{target, false, dryRun}, &found);
  return found;
}

// The usual case costs one open and no look at the attributes.
TEST(SwitchHeader, WritableFileIsSwitchedThroughOneOpen) {
  Bytes original = AviHeader("div3", "DIV3");
  std::string path = MakeFile("one-open.avi", original);
  uint32_t attributes = RawAttributes(path);
  FileFaults faults;
  InjectFileFaults inject(&faults);

  HeaderFindings found = Switch(path, MsMpeg4V3);
  EXPECT_EQ(found.Status, Done);
  EXPECT_EQ(found.Codec, DivxV3Low);
  EXPECT_EQ(CodeText(found.Handler), "div3");
  EXPECT_EQ(CodeText(found.Compression), "DIV3");
  EXPECT_EQ(ReadAll(path), With(With(original, 112, "mp43"), 188, "MP43"));
  EXPECT_EQ(faults.Opens, 1);
  EXPECT_EQ(faults.GetAttributesCalls + faults.SetAttributesCalls, 0);
  EXPECT_EQ(RawAttributes(path), attributes);
}

// Showing needs no write access, so even a read-only file keeps its
// attributes untouched (on POSIX its change time too).
TEST(SwitchHeader, ShowingTouchesNoAttributes) {
  std::string path = MakeFile("show-ro.avi", AviHeader("div3", "DIV3"));
  SetReadOnly(path, true);
  FileFaults faults;
  InjectFileFaults inject(&faults);
  HeaderFindings found = Switch(path, NoCodec);
  EXPECT_EQ(found.Status, Done);
  EXPECT_EQ(found.Codec, DivxV3Low);
  EXPECT_EQ(faults.GetAttributesCalls + faults.SetAttributesCalls, 0);
}

// The seam refuses to open a read-only file for writing, as Windows does.
TEST(SwitchHeader, ReadOnlyFileIsSwitchedAndStaysReadOnly) {
  Bytes original = AviHeader("div3", "DIV3");
  std::string path = MakeFile("switch-ro.avi", original);
  SetReadOnly(path, true);
  uint32_t attributes = RawAttributes(path);
  FileFaults faults;
  InjectFileFaults inject(&faults);

  EXPECT_EQ(Switch(path, MsMpeg4V3, true).Status, Done) << "a dry run sees it could";
  EXPECT_EQ(ReadAll(path), original);
  EXPECT_EQ(faults.SetAttributesCalls, 0) << "a dry run lifts nothing";

  EXPECT_EQ(Switch(path, MsMpeg4V3).Status, Done);
  EXPECT_EQ(CodeAt(ReadAll(path), 112), "mp43");
  EXPECT_EQ(RawAttributes(path), attributes);
}

TEST(SwitchHeader, FileThatWillNotOpenForWritingIsCannotWrite) {
  Bytes original = AviHeader("div3", "DIV3");
  std::string path = MakeFile("no-write.avi", original);
  FileFaults faults;
  faults.FailOpenReadWrite = true;
  InjectFileFaults inject(&faults);
  EXPECT_EQ(Switch(path, MsMpeg4V3).Status, CannotWrite);
  EXPECT_EQ(Switch(path, DivxV3Low).Status, Done) << "already the target: nothing to write";
  EXPECT_EQ(Switch(path, MsMpeg4V2).Status, NotWritten) << "another family: nothing to write";
  EXPECT_EQ(faults.SetAttributesCalls, 0);
  EXPECT_EQ(ReadAll(path), original);
}

TEST(SwitchHeader, FailedWriteLeavesTheFileAsItWas) {
  for (int failing : {1, 2}) {
    SCOPED_TRACE(failing);
    Bytes original = AviHeader("div3", "DIV3");
    std::string path = MakeFile("write-fault.avi", original);
    FileFaults faults;
    faults.FailWriteNumber = failing;
    InjectFileFaults inject(&faults);
    EXPECT_EQ(Switch(path, MsMpeg4V3).Status, CannotWrite);
    EXPECT_EQ(ReadAll(path), original);
  }
}

TEST(SwitchHeader, WritesOnlyAUsualHeaderOfTheTargetsFamily) {
  struct Case {
    const char* What;
    Bytes File;
    HeaderStatus Status;
  };
  Bytes usual = AviHeader("div3", "DIV3");
  const Case cases[] = {
      {"usual", usual, Done},
      {"192 bytes", Prefix(usual, 192), Done},
      {"191 bytes", Prefix(usual, 191), NotWritten},
      {"stream header of 64 bytes", AviHeaderLaidOut("vids", 64, "div3", "DIV3"), NotWritten},
      {"audio first stream", AviHeaderLaidOut("auds", 56, "div3", "DIV3"), NotWritten},
      {"no stream format chunk", With(usual, 164, "JUNK"), NotWritten},
      {"another family", AviHeader("mp42", "MP42"), NotWritten},
      {"unknown codec", AviHeader("XVID", "XVID"), NotWritten},
      {"not RIFF", With(usual, 0, "riff"), NotAvi},
      {"100 bytes", Prefix(usual, 100), CannotRead},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    std::string path = MakeFile("switch-layout.avi", c.File);
    EXPECT_EQ(Switch(path, MsMpeg4V3).Status, c.Status);
    Bytes after = ReadAll(path);
    if (c.Status == Done) {
      EXPECT_EQ(after, With(With(c.File, 112, "mp43"), 188, "MP43"));
    } else {
      EXPECT_EQ(after, c.File);
    }
  }
}
