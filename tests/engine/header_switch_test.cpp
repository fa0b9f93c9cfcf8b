#include "header_switch.h"

#include <gtest/gtest.h>

#include <stdio.h>
#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <string>

#include "engine_printers.h"
#include "faulty_files.h"
#include "file_access.h"
#include "riff_builder.h"
#include "test_files.h"

// By the dialog's rules (--strict): the fixed offsets, exact case.
static HeaderFindings Switch(const std::string& path, CodecId target, bool dryRun = false) {
  HeaderFindings found;
  SwitchHeader(path.c_str(), SwitchRequest{target, true, false, dryRun, nullptr, nullptr}, &found);
  return found;
}

// The usual case costs one open and no look at the attributes.
TEST(SwitchStrict, WritableFileIsSwitchedThroughOneOpen) {
  Bytes original = AviHeader("div3", "DIV3");
  std::string path = MakeFile("one-open.avi", original);
  uint32_t attributes = RawAttributes(path);
  FileFaults faults;
  InjectFileFaults inject(&faults);

  HeaderFindings found = Switch(path, MsMpeg4V3);
  EXPECT_EQ(found.Status, Done);
  ASSERT_EQ(found.Video.size(), 1u);
  EXPECT_EQ(found.Video[0].Codec, DivxV3Low);
  EXPECT_EQ(found.Video[0].Verdict, StreamToWrite);
  EXPECT_EQ(CodeText(found.Video[0].Codes.Handler), "div3");
  EXPECT_EQ(CodeText(found.Video[0].Codes.Compression), "DIV3");
  EXPECT_EQ(found.Changes.size(), 2u);
  EXPECT_EQ(ReadAll(path), With(With(original, 112, "mp43"), 188, "MP43"));
  EXPECT_EQ(faults.Opens, 1);
  EXPECT_EQ(faults.GetAttributesCalls + faults.SetAttributesCalls, 0);
  EXPECT_EQ(RawAttributes(path), attributes);
}

// Showing needs no write access: it never opens for writing (a file another
// program holds for reading only stays readable), and even a read-only file
// keeps its attributes untouched (on POSIX its change time too).
TEST(SwitchStrict, ShowingOpensForReadingAndTouchesNoAttributes) {
  for (bool strict : {true, false}) {
    for (bool readOnly : {true, false}) {
      SCOPED_TRACE(std::string(strict ? "strict" : "walked") + (readOnly ? ", read-only" : ""));
      std::string path = MakeFile("show-ro.avi", AviHeader("div3", "DIV3"));
      SetReadOnly(path, readOnly);
      FileFaults faults;
      InjectFileFaults inject(&faults);
      HeaderFindings found;
      SwitchHeader(path.c_str(), SwitchRequest{NoCodec, strict, false, false, nullptr, nullptr}, &found);
      EXPECT_EQ(found.Status, Done);
      EXPECT_EQ(found.Video[0].Codec, DivxV3Low);
      EXPECT_EQ(faults.ReadWriteOpens, 0);
      EXPECT_EQ(faults.GetAttributesCalls + faults.SetAttributesCalls, 0);
      SetReadOnly(path, false);
    }
  }
}

// The seam refuses to open a read-only file for writing, as Windows does.
TEST(SwitchStrict, ReadOnlyFileIsSwitchedAndStaysReadOnly) {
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

TEST(SwitchStrict, FileThatWillNotOpenForWritingIsCannotWrite) {
  Bytes original = AviHeader("div3", "DIV3");
  std::string path = MakeFile("no-write.avi", original);
  FileFaults faults;
  faults.FailOpenReadWrite = true;
  InjectFileFaults inject(&faults);
  EXPECT_EQ(Switch(path, MsMpeg4V3).Status, CannotWrite);
  EXPECT_EQ(Switch(path, DivxV3Low).Status, Done) << "already the target: nothing to write";
  HeaderFindings other = Switch(path, MsMpeg4V2);
  EXPECT_EQ(other.Status, Done) << "another family: nothing to write";
  EXPECT_EQ(other.Video[0].Verdict, StreamRefused);
  EXPECT_EQ(faults.SetAttributesCalls, 0);
  EXPECT_EQ(ReadAll(path), original);
}

// A read-only file whose attribute cannot be lifted, or that will not open
// for writing even then, is not written, and keeps its attributes.
TEST(SwitchStrict, ReadOnlyFileThatCannotBeMadeWritableIsCannotWrite) {
  for (bool failLift : {true, false}) {
    SCOPED_TRACE(failLift ? "the attribute cannot be lifted" : "no open for writing");
    Bytes original = AviHeader("div3", "DIV3");
    std::string path = MakeFile("ro-stuck.avi", original);
    SetReadOnly(path, true);
    uint32_t attributes = RawAttributes(path);
    FileFaults faults;
    faults.FailSetAttributes = failLift;
    faults.FailOpenReadWrite = !failLift;
    InjectFileFaults inject(&faults);
    EXPECT_EQ(Switch(path, MsMpeg4V3).Status, CannotWrite);
    EXPECT_EQ(ReadAll(path), original);
    EXPECT_EQ(RawAttributes(path), attributes);
  }
}

TEST(SwitchStrict, FailedWriteLeavesTheFileAsItWas) {
  for (int failing : {1, -1}) {
    SCOPED_TRACE(failing);  // negative: written in part
    Bytes original = AviHeader("div3", "DIV3");
    std::string path = MakeFile("write-fault.avi", original);
    FileFaults faults;
    (failing > 0 ? faults.FailWriteNumber : faults.PartialWriteNumber) = failing > 0 ? failing : -failing;
    InjectFileFaults inject(&faults);
    EXPECT_EQ(Switch(path, MsMpeg4V3).Status, CannotWrite);
    EXPECT_EQ(ReadAll(path), original);
  }
}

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

// By the walk of the chunks.
static HeaderFindings SwitchWalked(const std::string& path, CodecId target, bool dryRun = false) {
  HeaderFindings found;
  SwitchHeader(path.c_str(), SwitchRequest{target, false, false, dryRun, nullptr, nullptr}, &found);
  return found;
}

TEST(SwitchWalked, WritesBothStreamsThroughOneOpenAndSaysWhatItChanged) {
  Bytes original = TwoVideoStreams();
  ASSERT_EQ(CodeAt(original, SecondHandler), "div3");
  ASSERT_EQ(CodeAt(original, SecondCompression), "DIV3");
  std::string path = MakeFile("two-streams.avi", original);
  FileFaults faults;
  InjectFileFaults inject(&faults);

  HeaderFindings found = SwitchWalked(path, MsMpeg4V3);
  EXPECT_EQ(found.Status, Done);
  EXPECT_EQ(ReadAll(path), Switched(original));
  EXPECT_EQ(faults.Opens, 1);
  EXPECT_EQ(faults.GetAttributesCalls + faults.SetAttributesCalls, 0);
  ASSERT_EQ(found.Changes.size(), 4u);
  EXPECT_EQ(found.Changes[2].Offset, SecondHandler);
  EXPECT_EQ(CodeText(found.Changes[2].Before), "div3");
  EXPECT_EQ(CodeText(found.Changes[2].After), "mp43");

  HeaderFindings undone;
  RestoreCodes(path.c_str(), found.Changes, false, &undone);
  EXPECT_EQ(undone.Status, Done);
  EXPECT_EQ(ReadAll(path), original);
}

// A stream is given only the codes it has: a stream header too short for a
// handler code, or a format too short for a compression code, gets only the
// other one, and nothing else is written.
TEST(SwitchWalked, WritesOnlyTheCodesAStreamHas) {
  struct Case {
    const char* What;
    Bytes File;
    const char* Written[2];  // the handler and compression code after the switch, "" for none
  };
  const Case cases[] = {
      {"stream header of 4 bytes, told by its format",
       Riff({List("hdrl", {List("strl", {StreamHeader("vids", "div3", 4), VideoFormat("DIV3")})})}),
       {"", "MP43"}},
      {"format of 19 bytes",
       Riff({List("hdrl", {List("strl", {StreamHeader("vids", "div3"), VideoFormat("DIV3", 19)})})}),
       {"mp43", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    std::string path = MakeFile("some-codes.avi", c.File);
    HeaderFindings found = SwitchWalked(path, MsMpeg4V3);
    EXPECT_EQ(found.Status, Done);
    Bytes expected = c.File;
    if (*c.Written[0]) expected = With(expected, Find(c.File, "div3"), c.Written[0]);
    if (*c.Written[1]) expected = With(expected, Find(c.File, "DIV3"), c.Written[1]);
    EXPECT_EQ(ReadAll(path), expected);
    EXPECT_EQ(found.Changes.size(), 1u);
  }
}

// A stream of the very codec asked whose codes are not the table's gets the
// table's, those that differ only; one whose codes are the table's is left.
// With a target for each codec (to the one that plays), a stream of its
// own target keeps its codes.
TEST(SwitchWalked, GivesAStreamOfTheCodecAskedTheTablesCodes) {
  static const CodecId StayDivx3Low[CodecCount] = {NoCodec,       MsMpeg4V1,     MsMpeg4V2, MsMpeg4V3,
                                                   DivxV1,        DivxV2,        DivxV3Low, DivxV3Fast,
                                                   AngelPotionV1, AngelPotionV2, NoCodec};
  struct Case {
    const char* Handler;
    const char* Compression;
    const CodecId* ByCodec;
    StreamVerdict Verdict;
    const char* Now[2];  // the handler and compression code after it
    size_t Changes;
  };
  const Case cases[] = {
      {"DIV3", "DIV3", nullptr, StreamToWrite, {"div3", "DIV3"}, 1},  // ffmpeg's capitals
      {"3VID", "DIV3", nullptr, StreamToWrite, {"div3", "DIV3"}, 1},  // VLC's reversed handler
      {"div3", "div3", nullptr, StreamToWrite, {"div3", "DIV3"}, 1},
      {"\0\0\0\0", "div3", nullptr, StreamToWrite, {"div3", "DIV3"}, 2},  // no handler, told by the format
      {"div3", "DIV3", nullptr, StreamAlready, {"div3", "DIV3"}, 0},
      {"DIV3", "DIV3", StayDivx3Low, StreamAlready, {"DIV3", "DIV3"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Handler) + "/" + c.Compression +
                 (c.ByCodec ? ", a target for each codec" : ""));
    Bytes original = Riff({List("hdrl", {MainHeader(), VideoList(c.Handler, c.Compression)}), Movie()});
    std::string path = MakeFile("table-codes.avi", original);
    HeaderFindings found;
    SwitchHeader(path.c_str(), SwitchRequest{DivxV3Low, false, false, false, c.ByCodec, nullptr}, &found);
    EXPECT_EQ(found.Status, Done);
    ASSERT_EQ(found.Video.size(), 1u);
    EXPECT_EQ(found.Video[0].Verdict, c.Verdict);
    EXPECT_EQ(found.Changes.size(), c.Changes);
    Bytes now = ReadAll(path);
    EXPECT_EQ(CodeAt(now, found.Video[0].Codes.HandlerOffset), c.Now[0]);
    EXPECT_EQ(CodeAt(now, found.Video[0].Codes.CompressionOffset), c.Now[1]);
    HeaderFindings undone;
    RestoreCodes(path.c_str(), found.Changes, false, &undone);
    EXPECT_EQ(ReadAll(path), original) << "undone exactly";
  }
}

// Streams whose codes lie within 4 KiB of each other are written in one
// write; these two lie further apart, in two writes. Whichever fails, even
// in part, every code goes back.
static Bytes StreamsFarApart() {
  return Riff({List("hdrl", {MainHeader(), VideoList("div3", "DIV3"), Chunk("JUNK", Bytes(5000, 0)),
                             VideoList("ap41", "AP41")}),
               Movie()});
}

TEST(SwitchWalked, WritesEachSpanOfCodesInOneWrite) {
  struct Case {
    const char* What;
    Bytes File;
    int Writes;
  };
  const Case cases[] = {
      {"two streams close together", TwoVideoStreams(), 1},
      {"two streams 5000 bytes apart", StreamsFarApart(), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    std::string path = MakeFile("spans.avi", c.File);
    FileFaults faults;
    InjectFileFaults inject(&faults);
    HeaderFindings found = SwitchWalked(path, MsMpeg4V3);
    EXPECT_EQ(found.Status, Done);
    EXPECT_EQ(found.Changes.size(), 4u);
    EXPECT_EQ(faults.Writes, c.Writes);
  }
}

TEST(SwitchWalked, FailedWriteLeavesEveryCodeAsItWas) {
  for (int failing : {1, 2, -1, -2}) {
    SCOPED_TRACE(failing);  // negative: written in part
    Bytes original = StreamsFarApart();
    std::string path = MakeFile("two-streams-fail.avi", original);
    FileFaults faults;
    (failing > 0 ? faults.FailWriteNumber : faults.PartialWriteNumber) = failing > 0 ? failing : -failing;
    faults.FailWith = StorageFull;
    InjectFileFaults inject(&faults);
    HeaderFindings found = SwitchWalked(path, MsMpeg4V3);
    EXPECT_EQ(found.Status, CannotWrite);
    // The failed write's reason, not the one of the writes that put it back.
    EXPECT_EQ(found.Why, StorageFull);
    EXPECT_TRUE(found.WriteFailed);
    EXPECT_EQ(ReadAll(path), original);
  }
}

// The codes are read again through the same handle before the write; if
// they changed since the walk, nothing is written.
TEST(SwitchWalked, CodesChangedAfterTheWalkAreNotOverwritten) {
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
  EXPECT_EQ(SwitchWalked(path, MsMpeg4V3).Status, NotWritten);
  EXPECT_EQ(ReadAll(path), changed);
}

// Whatever the name (here one whose UTF-8 bytes an ANSI call would take for
// other letters); the test reads the attribute with a call of its own.
TEST(SwitchWalked, ReadOnlyFileIsSwitchedAndStaysReadOnly) {
  Bytes original = TwoVideoStreams();
  std::string path = MakeFileUtf8(U8("два потока, только чтение.avi"), original);
  SetReadOnlyUtf8(path, true);
  FileFaults faults;
  InjectFileFaults inject(&faults);

  EXPECT_EQ(SwitchWalked(path, MsMpeg4V3, true).Status, Done) << "a dry run sees it could";
  EXPECT_EQ(ReadAllUtf8(path), original);
  EXPECT_EQ(faults.SetAttributesCalls, 0);
  HeaderFindings found = SwitchWalked(path, MsMpeg4V3);
  EXPECT_EQ(found.Status, Done);
  EXPECT_FALSE(found.ReadOnlyLost);
  EXPECT_EQ(ReadAllUtf8(path), Switched(original));
  EXPECT_TRUE(IsReadOnlyUtf8(path));
  SetReadOnlyUtf8(path, false);
}

// A write held for the caller (a write-ahead log's) is held whichever way
// the file opened: a read-only file keeps its attribute lifted, and open,
// until the write is made or dropped, and gets it back either way.
TEST(SwitchWalked, AHeldWriteIsMadeOrDroppedAndPutsTheAttributeBack) {
  for (bool readOnly : {false, true}) {
    for (bool write : {true, false}) {
      SCOPED_TRACE(std::string(readOnly ? "read-only" : "writable") + (write ? ", made" : ", dropped"));
      Bytes original = TwoVideoStreams();
      std::string path = MakeFile("held-write.avi", original);
      SetReadOnly(path, readOnly);
      uint32_t attributes = RawAttributes(path);
      FileFaults faults;
      InjectFileFaults inject(&faults);
      HeldWrite held;
      FileHooks hooks;
      hooks.Hold = &held;
      HeaderFindings found;
      SwitchHeader(path.c_str(), {MsMpeg4V3, false, false, false, nullptr, nullptr}, &found, hooks);
      ASSERT_NE(held.File, NoFile) << "the write is held";
      EXPECT_EQ(faults.Writes, 0);
      EXPECT_EQ(ReadAll(path), original);
      EXPECT_EQ(found.Changes.size(), 4u);

      FinishHeldWrite(&held, write, &found);
      EXPECT_EQ(held.File, NoFile);
      EXPECT_EQ(found.Status, write ? Done : NotWritten);
      EXPECT_EQ(ReadAll(path), write ? Switched(original) : original);
      EXPECT_EQ(RawAttributes(path), attributes);
      EXPECT_FALSE(found.ReadOnlyLost);
      SetReadOnly(path, false);
    }
  }
}

// The attribute lifted for the write cannot be put back: the file is
// written, and the caller hears that it is read-only no more.
TEST(SwitchWalked, ReadOnlyAttributeThatCannotBePutBackIsReported) {
  Bytes original = TwoVideoStreams();
  std::string path = MakeFile("two-streams-ro-lost.avi", original);
  SetReadOnly(path, true);
  FileFaults faults;
  faults.FailSetAttributesNumber = 2;  // the lift works, the put-back fails
  InjectFileFaults inject(&faults);
  HeaderFindings found = SwitchWalked(path, MsMpeg4V3);
  EXPECT_EQ(found.Status, Done);
  EXPECT_TRUE(found.ReadOnlyLost);
  EXPECT_EQ(ReadAll(path), Switched(original));
  SetReadOnly(path, false);
}

// An undo writes only where a video stream's codes stand, even where the
// bytes elsewhere match what the log says.
// Stand-in decoders, so that what a switch does with what they say is seen
// apart from what any decoder says: the codes' decoder and the one of the
// stream's own family read the frame as set here.
static FrameReading CodesReading, FamilyReading;
static FrameReading ReadByCode(const FourCC&, const FrameToDecode&) { return CodesReading; }
static FrameReading ReadByFamily(CodecFamily, const FrameToDecode&) { return FamilyReading; }

// A write across codes a stream's first frame contradicts is made only
// where codes of the stream's family decode that frame at least as well
// as its own codes: an MPEG-4 Part 2 stream under DivX V3's codes, to
// FFmpeg MPEG-4's.
TEST(SwitchWalked, AcrossAContradictionWritesOnlyCodesThatDecodeTheFrameAsWell) {
  static const FrameDecoders StandIns = {ReadByCode, ReadByFamily};
  Bytes part2 = ReadAll(std::string(REAL_AVI_FOLDER) + "/ffmpeg-fmp4.avi");
  Bytes relabelled = With(With(part2, 112, "div3"), 188, "DIV3");
  struct Case {
    const char* What;
    FrameReading ByCodes, ByFamily;
    StreamVerdict Verdict;
  };
  const Case cases[] = {
      {"its own family's decoder reads it whole",
       {FrameNotDecoded, 0},
       {FrameDecoded, WholeExtent},
       StreamToWrite},
      {"its codes' decoder reads it better",
       {FrameDecoded, WholeExtent},
       {FrameNotDecoded, 100},
       StreamMendWorse},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    CodesReading = c.ByCodes;
    FamilyReading = c.ByFamily;
    std::string path = MakeFile("mend.avi", relabelled);
    SwitchRequest request = {FfmpegMpeg4, false, false, false, nullptr, nullptr};
    request.Decoders = &StandIns;
    request.Decode = DecodeWhereNeeded;
    HeaderFindings found;
    SwitchHeader(path.c_str(), request, &found);
    ASSERT_EQ(found.Video.size(), 1u);
    EXPECT_EQ(found.Video[0].Verdict, c.Verdict);
    EXPECT_EQ(ReadAll(path),
              c.Verdict == StreamToWrite ? With(With(relabelled, 112, "FMP4"), 188, "FMP4") : relabelled);
  }
}

TEST(RestoreCodes, WritesOnlyAtTheCodesOfVideoStreams) {
  Bytes original = With(TwoVideoStreams(), 228, "mp43");  // inside the JUNK chunk
  std::string path = MakeFile("restore-elsewhere.avi", original);
  FourCC div3 = {{'d', 'i', 'v', '3'}}, mp43 = {{'m', 'p', '4', '3'}}, mp42 = {{'m', 'p', '4', '2'}};
  struct Case {
    const char* What;
    std::vector<CodeChange> Changes;
  };
  const Case cases[] = {
      {"a JUNK chunk", {{228, div3, mp43}}},
      {"a code that holds neither the log's before nor its after", {{112, mp42, mp43}}},
      {"one good change and one bad", {{228, div3, mp43}, {112, mp43, div3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    HeaderFindings found;
    RestoreCodes(path.c_str(), c.Changes, false, &found);
    EXPECT_EQ(found.Status, NotWritten);
    EXPECT_EQ(ReadAll(path), original);
  }
}

// A run stopped between its log line and its writes, or between two spans,
// leaves some codes written and some not: each code holding what was
// written gets what was there before, and one holding that already is left.
TEST(RestoreCodes, PutsBackEachCodeThatHoldsWhatWasWritten) {
  Bytes original = TwoVideoStreams();
  FourCC div3 = {{'d', 'i', 'v', '3'}}, mp43 = {{'m', 'p', '4', '3'}};
  FourCC DIV3 = {{'D', 'I', 'V', '3'}}, MP43 = {{'M', 'P', '4', '3'}};
  std::vector<CodeChange> planned = {
      {112, div3, mp43}, {188, DIV3, MP43}, {SecondHandler, div3, mp43}, {SecondCompression, DIV3, MP43}};
  struct Case {
    const char* What;
    Bytes Now;
    HeaderStatus Status;
    size_t Restored;  // changes written back
  };
  const Case cases[] = {
      {"nothing written yet", original, Done, 0},
      {"the first stream written", With(With(original, 112, "mp43"), 188, "MP43"), Done, 2},
      {"one code of a stream written", With(original, SecondHandler, "mp43"), Done, 1},
      {"everything written", Switched(original), Done, 4},
      {"a code changed since", With(Switched(original), 188, "XVID"), NotWritten, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    std::string path = MakeFile("restore-part.avi", c.Now);
    HeaderFindings found;
    RestoreCodes(path.c_str(), planned, false, &found);
    EXPECT_EQ(found.Status, c.Status);
    EXPECT_EQ(found.Changes.size(), c.Restored);
    EXPECT_EQ(ReadAll(path), c.Status == Done ? original : c.Now);
  }
}

// The hook sees the file once, through the handle that will read it, before
// anything is read; a file that will not open is never announced.
TEST(SwitchWalked, TellsOnceTheFileIsOpenBeforeReadingIt) {
  Bytes original = AviHeader("div3", "DIV3");
  std::string writable = MakeFile("opened-rw.avi", original);
  std::string readOnly = MakeFile("opened-ro.avi", original);
  std::string other = MakeFile("opened-other.avi", original);
  SetReadOnly(readOnly, true);
  struct Case {
    const char* What;
    std::string Path;
    CodecId Target;
    int Calls;
  };
  const Case cases[] = {
      {"switched through one open", writable, MsMpeg4V3, 1},
      {"read-only, opened three times", readOnly, MsMpeg4V3, 1},
      {"only shown", writable, NoCodec, 1},
      {"missing", writable + ".gone", MsMpeg4V3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    FileFaults faults;
    InjectFileFaults inject(&faults);
    int calls = 0, readsBefore = -1;
    FileIdentity seen = {}, expected = {}, another = {};
    OpenedHook opened = [&](FileHandle file) {
      calls++;
      readsBefore = faults.Reads;
      EXPECT_TRUE(IdentifyFile(file, &seen));
    };
    HeaderFindings found;
    SwitchHeader(c.Path.c_str(), SwitchRequest{c.Target, false, false, false, nullptr, nullptr}, &found,
                 {opened, nullptr});
    EXPECT_EQ(calls, c.Calls);
    if (!c.Calls) continue;
    EXPECT_EQ(found.Status, Done);
    EXPECT_EQ(readsBefore, 0);
    // The identity is the file's, whichever handle gave it.
    FileHandle again = Files->Open(c.Path.c_str(), ReadOnly);
    FileHandle elsewhere = Files->Open(other.c_str(), ReadOnly);
    ASSERT_TRUE(IdentifyFile(again, &expected) && IdentifyFile(elsewhere, &another));
    Files->Close(again);
    Files->Close(elsewhere);
    EXPECT_TRUE(seen.Volume == expected.Volume && seen.Index == expected.Index);
    EXPECT_FALSE(another.Volume == expected.Volume && another.Index == expected.Index);
  }
}

#ifndef _WIN32
// A FIFO named like a video file must not hold the program up: opening one
// for reading would wait for a writer that never comes.
TEST(SwitchWalked, AFifoIsNotWaitedFor) {
  std::string path = ScratchDir() + "/fifo.avi";
  ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
  alarm(20);  // a wait that never ends fails the test program
  for (CodecId target : {NoCodec, MsMpeg4V3}) {
    HeaderFindings found = SwitchWalked(path, target);
    EXPECT_EQ(found.Status, CannotRead) << (int)target;
  }
  alarm(0);
}

// A write that puts fewer bytes than asked (the file size limit cut it) is
// a failed write: the file is left as it was, not half-switched.
TEST(SwitchWalked, AShortWriteIsAFailedWrite) {
  Bytes original = AviHeader("div3", "DIV3");
  std::string path = MakeFile("short-write.avi", original);
  struct sigaction ignore = {}, before;
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &before);
  struct rlimit limit, cut;
  getrlimit(RLIMIT_FSIZE, &limit);
  cut = limit;
  cut.rlim_cur = 190;  // the compression code at 188 gets two of its four bytes
  setrlimit(RLIMIT_FSIZE, &cut);
  HeaderFindings found = SwitchWalked(path, MsMpeg4V3);
  setrlimit(RLIMIT_FSIZE, &limit);
  sigaction(SIGXFSZ, &before, nullptr);
  EXPECT_EQ(found.Status, CannotWrite);
  EXPECT_EQ(ReadAll(path), original);
}
#endif
