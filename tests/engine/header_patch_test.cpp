#include "header_patch.h"

#include <gtest/gtest.h>
#include <string.h>

#include <algorithm>
#include <string>

#include "engine_printers.h"
#include "faulty_files.h"
#include "file_access.h"
#include "fixed_offsets.h"
#include "test_files.h"

#ifdef _WIN32
#include <windows.h>
#endif

// Codec is written only by a probe that reads through to the handler code;
// this value shows when it was left alone.
const CodecId Untouched = AngelPotionV2;

static HeaderResult Process(const std::string& path, CodecId target) {
  HeaderOutcome.Status = Done;
  HeaderOutcome.Codec = Untouched;
  ProcessHeader(path.c_str(), target);
  return HeaderOutcome;
}

// Every byte but the two codes is as before, and the codes are the new ones.
static void ExpectOnlyCodesChanged(const Bytes& before, const Bytes& after, const char* handler,
                                   const char* compression) {
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(CodeAt(after, HandlerCodeOffset), handler);
  EXPECT_EQ(CodeAt(after, CompressionCodeOffset), compression);
  for (size_t i = 0; i < before.size(); i++) {
    bool inCodes = (i >= 112 && i < 116) || (i >= 188 && i < 192);
    if (!inCodes && after[i] != before[i]) {
      ADD_FAILURE() << "byte " << i << " changed";
      return;
    }
  }
}

struct ProbeCase {
  const char* What;
  Bytes File;
  HeaderStatus Status;
  CodecId Codec;  // Untouched unless the probe reached the handler code
};

// Runs each case with `target` and checks the outcome and that the file was
// not written.
template <size_t N>
static void ExpectOutcomesWithoutWriting(const ProbeCase (&cases)[N], CodecId target) {
  for (const ProbeCase& c : cases) {
    SCOPED_TRACE(c.What);
    std::string path = MakeFile("case.avi", c.File);
    HeaderResult r = Process(path, target);
    EXPECT_EQ(r.Status, c.Status);
    EXPECT_EQ(r.Codec, c.Codec);
    EXPECT_EQ(ReadAll(path), c.File);
  }
}

TEST(ProbeHeader, ReportsWhatTheHeaderDeclares) {
  Bytes riffWave = BytesOf(std::string("RIFF\x04\0\0\0WAVEfmt ", 16), 200);
  Bytes riffAvi = BytesOf(std::string("RIFF\x10\0\0\0AVI ", 12), 100);
  const ProbeCase cases[] = {
      {"empty file", {}, CannotRead, Untouched},
      {"three bytes", BytesOf("RIF"), CannotRead, Untouched},
      {"four bytes, not RIFF", BytesOf("ABCD"), NotAvi, Untouched},
      {"signature in lower case", With(AviHeader("div3", "DIV3"), 0, "riff"), NotAvi, Untouched},
      {"long file, not RIFF", BytesOf("MZ\x90", 4096), NotAvi, Untouched},
      {"RIFF of form WAVE", riffWave, NotAvi, Untouched},
      {"RIFF, eight bytes", BytesOf(std::string("RIFF\0\0\0\0", 8)), CannotRead, Untouched},
      {"RIFF, eleven bytes", BytesOf(std::string("RIFF\0\0\0\0AVI", 11)), CannotRead, Untouched},
      {"AVI signature, 100 bytes", riffAvi, CannotRead, Untouched},
      {"AVI of 115 bytes", Prefix(AviHeader("div3", "DIV3"), 115), CannotRead, Untouched},
      {"AVI of 116 bytes", Prefix(AviHeader("div3", "DIV3"), 116), Done, DivxV3Low},
      {"form in lower case", BytesOf(std::string("RIFF\0\0\0\0avi ", 12), 200), NotAvi, Untouched},
      {"mpg4", AviHeader("mpg4", "MPG4"), Done, MsMpeg4V1},
      {"div4 with DIV3", AviHeader("div4", "DIV3"), Done, DivxV3Fast},
      {"ap42", AviHeader("ap42", "AP42"), Done, AngelPotionV2},
      {"compression code is not looked at", AviHeader("mp43", "XXXX"), Done, MsMpeg4V3},
      {"upper-case DIV3 handler", AviHeader("DIV3", "DIV3"), Done, UnknownCodec},
      {"upper-case MP43 handler", AviHeader("MP43", "MP43"), Done, UnknownCodec},
      {"zero handler", AviHeader("\0\0\0\0", "DIV3"), Done, UnknownCodec},
      // The command line's further codecs, in their own writers' codes:
      // none of the dialog's nine.
      {"Xvid", AviHeader("xvid", "XVID"), Done, UnknownCodec},
      {"DivX 5", AviHeader("divx", "DX50"), Done, UnknownCodec},
      {"H.264", AviHeader("H264", "H264"), Done, UnknownCodec},
      {"a further V3 code", AviHeader("div5", "DIV5"), Done, UnknownCodec},
  };
  ExpectOutcomesWithoutWriting(cases, NoCodec);
}

TEST(ProbeHeader, MissingFileOrFolderIsNotFoundAndLeavesAttributesAlone) {
  const std::string paths[] = {ScratchDir() + "/no such file.avi", ScratchDir() + "/no folder/x.avi",
                               ScratchDir(), ""};
  for (const std::string& path : paths) {
    for (CodecId target : {NoCodec, MsMpeg4V3}) {
      SCOPED_TRACE(path + " target " + std::to_string(target));
      FileFaults faults;
      InjectFileFaults inject(&faults);
      HeaderResult r = Process(path, target);
      EXPECT_EQ(r.Status, NotFound);
      EXPECT_EQ(r.Codec, Untouched);
      EXPECT_EQ(faults.GetAttributesCalls + faults.SetAttributesCalls, 0);
      EXPECT_EQ(faults.Writes, 0);
    }
  }
}

TEST(PatchHeader, ChangesExactlyTheTwoCodesAndSwitchesBack) {
  for (CodecId from = MsMpeg4V1; from <= AngelPotionV2; from++) {
    OfferList offers = Offers(from);
    for (int i = 0; i < offers.Count; i++) {
      CodecId to = offers.Ids[i];
      SCOPED_TRACE(std::string(DisplayName(from)) + " -> " + DisplayName(to));
      CodecCodes fromCodes = CodesFor(from), toCodes = CodesFor(to);
      Bytes original =
          AviHeader(CodeText(fromCodes.Handler).c_str(), CodeText(fromCodes.Compression).c_str(), 1000);
      std::string path = MakeFile("patch.avi", original);

      HeaderResult r = Process(path, to);
      EXPECT_EQ(r.Status, Done);
      EXPECT_EQ(r.Codec, from) << "the patch reports what the file declared before";
      ExpectOnlyCodesChanged(original, ReadAll(path), CodeText(toCodes.Handler).c_str(),
                             CodeText(toCodes.Compression).c_str());
      r = Process(path, NoCodec);
      EXPECT_EQ(r.Status, Done);
      EXPECT_EQ(r.Codec, to);

      r = Process(path, from);
      EXPECT_EQ(r.Status, Done);
      EXPECT_EQ(ReadAll(path), original);
    }
  }
}

TEST(PatchHeader, DivxV3FastWritesDiv4AndDIV3) {
  std::string path = MakeFile("fast.avi", AviHeader("mp43", "MP43"));
  Process(path, DivxV3Fast);
  Bytes after = ReadAll(path);
  EXPECT_EQ(CodeAt(after, 112), "div4");
  EXPECT_EQ(CodeAt(after, 188), "DIV3");
}

struct WriteFault {
  const char* What;
  int FailWriteNumber;
  int PartialWriteNumber;  // the write puts its first byte, then fails
};

// Both codes go in one write, of the 80 bytes from the one to the other as
// just read: a process stopped at any point leaves both or neither. A write
// that fails, even in part, is put back.
TEST(PatchHeader, WritesBothCodesInOneWrite) {
  std::string path = MakeFile("one-write.avi", AviHeader("div3", "DIV3"));
  FileFaults faults;
  InjectFileFaults inject(&faults);
  EXPECT_EQ(Process(path, MsMpeg4V3).Status, Done);
  EXPECT_EQ(faults.Writes, 1);
}

TEST(PatchHeader, FailedWriteIsCannotWriteAndLeavesTheFileAsItWas) {
  const WriteFault faults[] = {
      {"the write fails", 1, 0},
      {"the write lands in part", 0, 1},
  };
  for (const WriteFault& f : faults) {
    SCOPED_TRACE(f.What);
    Bytes original = AviHeader("div3", "DIV3");
    std::string path = MakeFile("fault.avi", original);
    SetReadOnly(path, true);
    uint32_t attributes = RawAttributes(path);
    FileFaults injected;
    injected.FailWriteNumber = f.FailWriteNumber;
    injected.PartialWriteNumber = f.PartialWriteNumber;
    {
      InjectFileFaults inject(&injected);
      EXPECT_EQ(Process(path, MsMpeg4V3).Status, CannotWrite);
    }
    EXPECT_EQ(ReadAll(path), original);
    EXPECT_EQ(RawAttributes(path), attributes);
    EXPECT_EQ(Process(path, NoCodec).Codec, DivxV3Low);
  }
}

// Windows refuses to open a read-only file for writing, whoever asks; the
// tests run as root too, whom the platform lets through, so the seam
// refuses instead. The patch must lift the attribute to get in, whatever
// the name: one the ANSI code page lacks, or one it holds only as
// Windows-1251 holds Cyrillic (whose UTF-8 bytes an ANSI call would take for
// other letters). The test reads the attribute with a call of its own.
TEST(Attributes, ReadOnlyFileIsProbedAndPatchedAndStaysReadOnly) {
  for (const std::string& name :
       {std::string("readonly.avi"), U8("Фильм только для чтения.avi"), U8("Grüße.avi")}) {
    SCOPED_TRACE(name);
    std::string path = MakeFileUtf8(name, AviHeader("div3", "DIV3"));
    SetReadOnlyUtf8(path, true);
    FileFaults faults;
    InjectFileFaults inject(&faults);
    ASSERT_EQ(Files->Open(path.c_str(), ReadWrite), NoFile) << "the seam refuses as Windows would";

    EXPECT_EQ(Process(path, NoCodec).Status, Done);
    EXPECT_TRUE(IsReadOnlyUtf8(path));

    EXPECT_EQ(Process(path, MsMpeg4V3).Status, Done);
    EXPECT_EQ(CodeAt(ReadAllUtf8(path), 112), "mp43");
    EXPECT_TRUE(IsReadOnlyUtf8(path));
    SetReadOnlyUtf8(path, false);
  }
}

// Only a set read-only attribute is touched: a writable file keeps exactly
// the attributes it had, and they are not even set again.
TEST(Attributes, WritableFileIsLeftAlone) {
  std::string path = MakeFile("writable.avi", AviHeader("div3", "DIV3"));
  uint32_t attributes = RawAttributes(path);
  ASSERT_FALSE(IsReadOnly(path));
  FileFaults faults;
  InjectFileFaults inject(&faults);
  for (CodecId target : {NoCodec, MsMpeg4V3}) {
    SCOPED_TRACE(target);
    EXPECT_EQ(Process(path, target).Status, Done);
    EXPECT_EQ(RawAttributes(path), attributes);
    EXPECT_EQ(faults.SetAttributesCalls, 0);
  }
}

TEST(Attributes, RestoredWhenTheFileCannotBeOpenedForWriting) {
  Bytes original = AviHeader("mp42", "MP42");
  std::string path = MakeFile("nowrite.avi", original);
  SetReadOnly(path, true);
  uint32_t attributes = RawAttributes(path);
  FileFaults faults;
  faults.FailOpenReadWrite = true;
  {
    InjectFileFaults inject(&faults);
    HeaderResult r = Process(path, DivxV2);
    EXPECT_EQ(r.Status, CannotWrite);
    EXPECT_EQ(r.Codec, Untouched);
  }
  EXPECT_EQ(RawAttributes(path), attributes);
  EXPECT_EQ(ReadAll(path), original);
}

TEST(Attributes, UnreadableAttributesAreNeitherClearedNorSet) {
  std::string path = MakeFile("noattributes.avi", AviHeader("div3", "DIV3"));
  FileFaults faults;
  faults.FailGetAttributes = true;
  InjectFileFaults inject(&faults);
  EXPECT_EQ(Process(path, NoCodec).Status, Done);
  EXPECT_EQ(Process(path, MsMpeg4V3).Status, Done);
  EXPECT_EQ(faults.SetAttributesCalls, 0);
}

#ifdef _WIN32
// Another program holding the file without sharing writing: the probe still
// reads it, the patch cannot open it.
TEST(Sharing, FileHeldWithoutWriteSharingCannotBeWritten) {
  Bytes original = AviHeader("div3", "DIV3");
  std::string path = MakeFile("held.avi", original);
  SetReadOnly(path, true);
  uint32_t attributes = RawAttributes(path);
  HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);

  HeaderResult r = Process(path, NoCodec);
  EXPECT_EQ(r.Status, Done);
  EXPECT_EQ(r.Codec, DivxV3Low);
  r = Process(path, MsMpeg4V3);
  EXPECT_EQ(r.Status, CannotWrite);
  EXPECT_EQ(r.Codec, Untouched);
  EXPECT_EQ(RawAttributes(path), attributes);
  CloseHandle(held);
  EXPECT_EQ(ReadAll(path), original);
}

// A player that has the file open and lets others read and write it does
// not keep the file from being probed or switched.
TEST(Sharing, FileHeldWithBothSharingFlagsIsProbedAndSwitched) {
  std::string path = MakeFile("shared.avi", AviHeader("div3", "DIV3"));
  HANDLE held = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            NULL, OPEN_EXISTING, 0, NULL);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  HeaderResult r = Process(path, NoCodec);
  EXPECT_EQ(r.Status, Done);
  EXPECT_EQ(r.Codec, DivxV3Low);
  EXPECT_EQ(Process(path, MsMpeg4V3).Status, Done);
  CloseHandle(held);
  EXPECT_EQ(CodeAt(ReadAll(path), 112), "mp43");
}

TEST(Sharing, FileHeldWithoutReadSharingIsNotFound) {
  std::string path = MakeFile("locked.avi", AviHeader("div3", "DIV3"));
  HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_EQ(Process(path, NoCodec).Status, NotFound);
  CloseHandle(held);
}
#endif
