#include "stream_switch.h"

#include <gtest/gtest.h>

#include <stdio.h>

#include <string>

#include "avi_fixture.h"
#include "faulty_files.h"
#include "file_access.h"
#include "outcome_text.h"
#include "test_files.h"

void PrintTo(HeaderStatus s, std::ostream* os);

// Two DivX V3 Low streams: the usual header with a second stream list
// appended to the header list, its codes at SecondHandler and
// SecondCompression.
static const uint32_t SecondHandler = 244 + 24, SecondCompression = 244 + 100;

static Bytes TwoVideoStreams() {
  Bytes first = AviHeader("div3", "DIV3", 256);
  // The first stream list ends at 212, the header list with it; a second
  // list of the same shape follows at 244, after a JUNK chunk of 24 bytes.
  Bytes file(first.begin(), first.begin() + 212);
  Bytes junk = {'J', 'U', 'N', 'K', 24, 0, 0, 0};
  junk.resize(32, 0);
  file.insert(file.end(), junk.begin(), junk.end());
  Bytes second(first.begin() + 88, first.begin() + 212);  // LIST strl, as in the first
  file.insert(file.end(), second.begin(), second.end());
  uint32_t headerList = (uint32_t)file.size() - 20;
  for (int i = 0; i < 4; i++) file[16 + i] = (uint8_t)(headerList >> (8 * i));
  Bytes movie = {'L', 'I', 'S', 'T', 4, 0, 0, 0, 'm', 'o', 'v', 'i'};
  file.insert(file.end(), movie.begin(), movie.end());
  uint32_t riff = (uint32_t)file.size() - 8;
  for (int i = 0; i < 4; i++) file[4 + i] = (uint8_t)(riff >> (8 * i));
  return file;
}

static Bytes Switched(Bytes file) {
  for (uint32_t offset : {112u, SecondHandler}) file = With(file, offset, "mp43");
  for (uint32_t offset : {188u, SecondCompression}) file = With(file, offset, "MP43");
  return file;
}

static StreamFindings Switch(const std::string& path, CodecId target, bool dryRun = false) {
  StreamFindings found;
  SwitchStreams(path.c_str(), SwitchRequest{target, true, dryRun}, &found);
  return found;
}

TEST(SwitchStreams, WritesBothStreamsThroughOneOpenAndSaysWhatItChanged) {
  Bytes original = TwoVideoStreams();
  ASSERT_EQ(CodeAt(original, SecondHandler), "div3");
  ASSERT_EQ(CodeAt(original, SecondCompression), "DIV3");
  std::string path = MakeFile("two-streams.avi", original);
  FileFaults faults;
  InjectFileFaults inject(&faults);

  StreamFindings found = Switch(path, MsMpeg4V3);
  EXPECT_EQ(found.Status, Done);
  EXPECT_EQ(ReadAll(path), Switched(original));
  EXPECT_EQ(faults.Opens, 1);
  EXPECT_EQ(faults.GetAttributesCalls + faults.SetAttributesCalls, 0);
  ASSERT_EQ(found.Changes.size(), 4u);
  EXPECT_EQ(found.Changes[2].Offset, SecondHandler);
  EXPECT_EQ(CodeText(found.Changes[2].Before), "div3");
  EXPECT_EQ(CodeText(found.Changes[2].After), "mp43");

  StreamFindings undone;
  RestoreCodes(path.c_str(), found.Changes, false, &undone);
  EXPECT_EQ(undone.Status, Done);
  EXPECT_EQ(ReadAll(path), original);
}

// Whichever of the four writes fails, every code goes back.
TEST(SwitchStreams, FailedWriteLeavesEveryCodeAsItWas) {
  for (int failing = 1; failing <= 4; failing++) {
    SCOPED_TRACE(failing);
    Bytes original = TwoVideoStreams();
    std::string path = MakeFile("two-streams-fail.avi", original);
    FileFaults faults;
    faults.FailWriteNumber = failing;
    InjectFileFaults inject(&faults);
    EXPECT_EQ(Switch(path, MsMpeg4V3).Status, CannotWrite);
    EXPECT_EQ(ReadAll(path), original);
  }
}

// The codes are read again through the same handle before the write; if
// they changed since the walk, nothing is written.
TEST(SwitchStreams, CodesChangedAfterTheWalkAreNotOverwritten) {
  Bytes original = TwoVideoStreams();
  std::string path = MakeFile("two-streams-changed.avi", original);
  Bytes changed = With(original, SecondCompression, "XVID");
  FileFaults faults;
  // Another program writes the file in place meanwhile.
  faults.AfterFirstRead = [&] {
    FILE* f = fopen(path.c_str(), "r+b");
    ASSERT_TRUE(f);
    fseek(f, SecondCompression, SEEK_SET);
    fwrite("XVID", 1, 4, f);
    fclose(f);
  };
  InjectFileFaults inject(&faults);
  EXPECT_EQ(Switch(path, MsMpeg4V3).Status, NotWritten);
  EXPECT_EQ(ReadAll(path), changed);
}

TEST(SwitchStreams, ReadOnlyFileIsSwitchedAndStaysReadOnly) {
  Bytes original = TwoVideoStreams();
  std::string path = MakeFile("two-streams-ro.avi", original);
  SetReadOnly(path, true);
  uint32_t attributes = RawAttributes(path);
  FileFaults faults;
  InjectFileFaults inject(&faults);

  EXPECT_EQ(Switch(path, MsMpeg4V3, true).Status, Done) << "a dry run sees it could";
  EXPECT_EQ(ReadAll(path), original);
  EXPECT_EQ(faults.SetAttributesCalls, 0);
  EXPECT_EQ(Switch(path, MsMpeg4V3).Status, Done);
  EXPECT_EQ(ReadAll(path), Switched(original));
  EXPECT_EQ(RawAttributes(path), attributes);
}

// An undo writes only where a video stream's codes stand, even where the
// bytes elsewhere match what the log says.
TEST(RestoreCodes, WritesOnlyAtTheCodesOfVideoStreams) {
  Bytes original = With(TwoVideoStreams(), 228, "mp43");  // inside the JUNK chunk
  std::string path = MakeFile("restore-elsewhere.avi", original);
  FourCC div3 = {{'d', 'i', 'v', '3'}}, mp43 = {{'m', 'p', '4', '3'}};
  struct Case {
    const char* What;
    std::vector<CodeChange> Changes;
  };
  const Case cases[] = {
      {"a JUNK chunk", {{228, div3, mp43}}},
      {"a code that no longer holds the log's bytes", {{112, div3, mp43}}},
      {"one good change and one bad", {{228, div3, mp43}, {112, mp43, div3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    StreamFindings found;
    RestoreCodes(path.c_str(), c.Changes, false, &found);
    EXPECT_EQ(found.Status, NotWritten);
    EXPECT_EQ(ReadAll(path), original);
  }
}
