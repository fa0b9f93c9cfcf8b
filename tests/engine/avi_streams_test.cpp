/*
 * Tests ReadStreams, which walks an AVI file's RIFF chunks and fills an AviStreams with a status
 * and, for each stream, its number, type, handler and compression codes and the file offsets of
 * those codes. Each test builds a file in memory with the riff_builder helpers, writes it to disk
 * with MakeFile, opens it through the Files table and calls ReadStreams on the handle. The table
 * test covers writers' layouts, damaged or oversized header lists and input that is not AVI. The
 * other tests inject a failing read, or swap Files for a copy whose ReadAt counts the bytes asked
 * for, to bound how much is read; Files is set back to PlatformFiles before the next case.
 */
#include "avi_streams.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "engine_printers.h"
#include "faulty_files.h"
#include "file_access.h"
#include "riff_builder.h"
#include "test_files.h"

// A file whose header list, padded with JUNK, ends `end` bytes from the start.
static Bytes HeaderListEndingAt(uint32_t end) {
  // The header list's end is set by sizing the JUNK chunk: the list's length minus the fixed
  // headers and the stream list. For example, a 100-byte stream list and an end of 2000 leave 2000
  // - 132 = 1868 bytes of JUNK; end must not be below the fixed part.
  Bytes streams = VideoList("div3", "DIV3");
  // RIFF, LIST and JUNK headers, the form and list types.
  size_t fixed = 12 + 12 + 8 + streams.size();
  return Riff({List("hdrl", {Chunk("JUNK", Bytes(end - fixed, 0)), streams})});
}

// Writes the bytes to a file, reads its streams through the current Files table and closes the
// handle before returning what was found.
static AviStreams Read(const Bytes& file) {
  std::string path = MakeFile("walk.avi", file);
  FileHandle handle = Files->Open(path.c_str(), ReadOnly);
  AviStreams streams;
  ReadStreams(handle, &streams);
  Files->Close(handle);
  return streams;
}

// One stream as a case expects it; the codes are compared as four-character text.
struct StreamExpected {
  int Number;
  const char* Type;
  const char* Handler;      // "" for none
  const char* Compression;  // "" for none
};

// Each case gives the status and the streams in file order; every case whose status is not Done
// expects no streams at all.
TEST(ReadStreams, WalksTheChunksAsWritersLayThemOut) {
  struct Case {
    const char* What;
    Bytes File;
    HeaderStatus Status;
    std::vector<StreamExpected> Streams;
  };
  // A 20000-byte JUNK inside the header list pushes the stream lists past what the first read
  // fetches, so a second read is needed.
  const Bytes junk20k = Chunk("JUNK", Bytes(20000, 0));
  const Case cases[] = {
      {"usual",
       Riff({List("hdrl", {MainHeader(), VideoList("div3", "DIV3")}), Movie()}),
       Done,
       {{0, "vids", "div3", "DIV3"}}},
      {"JUNK, odd-sized strn and its pad byte, indx and vprp skipped",
       Riff({List("hdrl", {MainHeader(), Chunk("JUNK", Bytes(7, 0)),
                           VideoList("mp42", "MP42",
                                     {Chunk("strn", BytesOf("clip")), Chunk("indx", Bytes(24, 0)),
                                      Chunk("vprp", Bytes(68, 0))}),
                           AudioList()}),
             Movie()}),
       Done,
       {{0, "vids", "mp42", "MP42"}, {1, "auds", "\x01\0\0\0", ""}}},
      {"audio first",
       Riff({List("hdrl", {MainHeader(), AudioList(), VideoList("Mp43", "MP43")}), Movie()}),
       Done,
       {{0, "auds", "\x01\0\0\0", ""}, {1, "vids", "Mp43", "MP43"}}},
      {"two video streams",
       Riff({List("hdrl", {MainHeader(), VideoList("div3", "DIV3"), VideoList("mp42", "MP42")}), Movie()}),
       Done,
       {{0, "vids", "div3", "DIV3"}, {1, "vids", "mp42", "MP42"}}},
      {"RIFF size 0, written through a pipe",
       Riff({List("hdrl", {MainHeader(), VideoList("div3", "DIV3")}), Movie()}, 0),
       Done,
       {{0, "vids", "div3", "DIV3"}}},
      {"RIFF size 0xFFFFFFFF",
       Riff({List("hdrl", {MainHeader(), VideoList("div3", "DIV3")}), Movie()}, 0xFFFFFFFF),
       Done,
       {{0, "vids", "div3", "DIV3"}}},
      {"JUNK before the header list",
       Riff({Chunk("JUNK", Bytes(9, 0)), List("hdrl", {VideoList("div3", "DIV3")})}),
       Done,
       {{0, "vids", "div3", "DIV3"}}},
      {"header list beyond the first read",
       Riff({List("hdrl", {MainHeader(), junk20k, VideoList("div3", "DIV3")}), Movie()}),
       Done,
       {{0, "vids", "div3", "DIV3"}}},
      {"stream header of 8 bytes, format of 19",
       Riff({List("hdrl", {List("strl", {StreamHeader("vids", "div3", 8), VideoFormat("DIV3", 19)})})}),
       Done,
       {{0, "vids", "div3", ""}}},
      {"stream header of 4 bytes",
       Riff({List("hdrl", {List("strl", {StreamHeader("vids", "div3", 4), VideoFormat("DIV3")})})}),
       Done,
       {{0, "vids", "", "DIV3"}}},
      {"header list runs past the file",
       Prefix(Riff({List("hdrl", {MainHeader(), VideoList("div3", "DIV3")}), Movie()}), 150),
       BrokenHeader,
       {}},
      {"stream header runs past its list",
       Riff({List("hdrl", {List("strl", {Chunk("strh", Cat({BytesOf("vidsdiv3"), Bytes(48, 0)}), 200)}),
                           VideoList("mp42", "MP42")}),
             Movie()}),
       BrokenHeader,
       {}},
      {"header list runs past the RIFF size",
       Riff({List("hdrl", {MainHeader(), VideoList("div3", "DIV3")}), Movie()}, 100),
       BrokenHeader,
       {}},
      {"movie data before any header list",
       Riff({Movie(), List("hdrl", {VideoList("div3", "DIV3")})}),
       BrokenHeader,
       {}},
      {"header list past 1 MiB",
       Riff({List("hdrl", {MainHeader(), Chunk("JUNK", Bytes(1 << 20, 0)), VideoList("div3", "DIV3")})}),
       HeaderTooLong,
       {}},
      {"format of exactly 20 bytes: the compression code is its last four",
       Riff({List("hdrl", {List("strl", {StreamHeader("vids", "div3"), VideoFormat("DIV3", 20)})})}),
       Done,
       {{0, "vids", "div3", "DIV3"}}},
      {"a second stream header and format in one list: the first ones count",
       Riff({List("hdrl", {VideoList("div3", "DIV3", {StreamHeader("vids", "mp42"), VideoFormat("MP42")})})}),
       Done,
       {{0, "vids", "div3", "DIV3"}}},
      {"RIFF size 0xFFFFFFFF, the header list running to the end",
       Riff({List("hdrl", {MainHeader(), VideoList("div3", "DIV3")})}, 0xFFFFFFFF),
       Done,
       {{0, "vids", "div3", "DIV3"}}},
      // Up to the end, as a pipe writes it: a chunk that says it runs some
      // 4 GiB on takes the header list past what is read, not past the file.
      {"RIFF size 0xFFFFFFFF, a chunk of 0xFFFFFFF4 bytes before the header list",
       Riff({Chunk("JUNK", Bytes(8, 0), 0xFFFFFFF4), List("hdrl", {VideoList("div3", "DIV3")})}, 0xFFFFFFFF),
       HeaderTooLong,
       {}},
      {"2 MiB of JUNK before the header list",
       Riff({Chunk("JUNK", Bytes(2 << 20, 0)), List("hdrl", {VideoList("div3", "DIV3")})}),
       HeaderTooLong,
       {}},
      {"header list ending at 1 MiB exactly",
       HeaderListEndingAt(HeaderReadLimit),
       Done,
       {{0, "vids", "div3", "DIV3"}}},
      {"header list ending two bytes past 1 MiB", HeaderListEndingAt(HeaderReadLimit + 2), HeaderTooLong, {}},
      {"the index before any header list",
       Riff({Chunk("idx1", Bytes(16, 0)), List("hdrl", {VideoList("div3", "DIV3")})}),
       BrokenHeader,
       {}},
      // A LIST with no room for its type holds no stream list, whatever
      // follows it ("strl" is the next chunk's id here).
      {"a LIST shorter than its type",
       Riff({List("hdrl",
                  {MainHeader(), Chunk("LIST", {}), Chunk("strl", Bytes(4, 0)), VideoList("div3", "DIV3")})}),
       Done,
       {{0, "vids", "div3", "DIV3"}}},
      {"RIFF WAVE", With(Riff({List("hdrl", {VideoList("div3", "DIV3")})}), 8, "WAVE"), NotAvi, {}},
      {"no RIFF", BytesOf("just text", 300), NotAvi, {}},
      {"10 bytes", Prefix(Riff({List("hdrl", {VideoList("div3", "DIV3")})}), 10), CannotRead, {}},
  };
  // SCOPED_TRACE labels any failure with the case's description.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    AviStreams found = Read(c.File);
    EXPECT_EQ(found.Status, c.Status);
    // This is an ASSERT so that the loop below never indexes past the streams that were found.
    ASSERT_EQ(found.Streams.size(), c.Streams.size());
    for (size_t i = 0; i < c.Streams.size(); i++) {
      const StreamExpected& e = c.Streams[i];
      const StreamCodes& s = found.Streams[i];
      EXPECT_EQ(s.Number, e.Number);
      EXPECT_EQ(CodeText(s.Type), e.Type);
      // An empty expected handler means the stream must report no handler.
      EXPECT_EQ(s.HasHandler, *e.Handler != 0);
      if (s.HasHandler) {
        // The length of 4 keeps the NUL bytes of the audio handler "\x01\0\0\0", which a plain
        // C-string comparison would stop at.
        EXPECT_EQ(CodeText(s.Handler), std::string(e.Handler, 4));
      }
      // Offsets are checked only for video handlers; the expected offset is wherever Find locates
      // the code's text in the built file.
      if (*e.Handler && strcmp(e.Type, "vids") == 0) {
        EXPECT_EQ(s.HandlerOffset, Find(c.File, e.Handler));
      }
      EXPECT_EQ(s.HasCompression, *e.Compression != 0);
      if (s.HasCompression) {
        EXPECT_EQ(CodeText(s.Compression), e.Compression);
        EXPECT_EQ(s.CompressionOffset, Find(c.File, e.Compression));
      }
    }
  }
}

// A read that fails is a read error, not a damaged header: the first read,
// or the one that fetches the rest of a long header list.
TEST(ReadStreams, AFailedReadIsCannotRead) {
  // The 20000 bytes of JUNK make the header list long enough that ReadStreams needs a second read
  // to fetch the rest of it.
  Bytes longList =
      Riff({List("hdrl", {MainHeader(), Chunk("JUNK", Bytes(20000, 0)), VideoList("div3", "DIV3")})});
  // Failing read 1 is the first read; failing read 2 is the one that fetches the rest of the long
  // list. Both must give CannotRead with the device error kept in ReadFailure.
  for (int failing : {1, 2}) {
    SCOPED_TRACE(failing);
    std::string path = MakeFile("walk-read-error.avi", longList);
    FileFaults faults;
    faults.FailReadNumber = failing;
    faults.FailWith = DeviceError;
    InjectFileFaults inject(&faults);
    FileHandle handle = Files->Open(path.c_str(), ReadOnly);
    AviStreams found;
    ReadStreams(handle, &found);
    Files->Close(handle);
    EXPECT_EQ(found.Status, CannotRead);
    EXPECT_EQ(found.ReadFailure, DeviceError);
    EXPECT_TRUE(found.Streams.empty());
  }
}

// This is a file-level counter because ReadAt is a plain function pointer, which cannot carry its
// own state.
static uint32_t BytesAsked;

static int32_t CountingReadAt(FileHandle file, uint32_t offset, uint8_t* bytes, uint32_t size) {
  BytesAsked += size;
  // Forwards to the platform read, so the walk sees the real file while the size asked for is
  // counted.
  return PlatformFiles.ReadAt(file, offset, bytes, size);
}

// What is read grows with the header list, never with the file.
TEST(ReadStreams, ReadsTheHeaderListOnly) {
  // Both files end with 300000 bytes of JUNK after the header list. Only large grows its header
  // list, by 50000 bytes, so the bound below follows the list and not the file.
  Bytes small =
      Riff({List("hdrl", {MainHeader(), VideoList("div3", "DIV3")}), Chunk("JUNK", Bytes(300000, 0))});
  Bytes large = Riff({List("hdrl", {MainHeader(), Chunk("JUNK", Bytes(50000, 0)), VideoList("div3", "DIV3")}),
                      Chunk("JUNK", Bytes(300000, 0))});
  FileApi counting = PlatformFiles;
  counting.ReadAt = CountingReadAt;
  for (const Bytes& file : {small, large}) {
    std::string path = MakeFile("walk-bounded.avi", file);
    BytesAsked = 0;
    // Files is swapped only around the open, read and close, and restored right after, so that
    // MakeFile and later tests use the platform table.
    Files = &counting;
    FileHandle handle = Files->Open(path.c_str(), ReadOnly);
    AviStreams found;
    ReadStreams(handle, &found);
    Files->Close(handle);
    Files = &PlatformFiles;
    EXPECT_EQ(found.Status, Done);
    // The 24 bytes past the compression code's offset are taken as the rest of the format chunk.
    // That chunk closes the header list, because the video list is the list's last member.
    uint32_t headerListEnd = Find(file, "DIV3") + 24;
    // A first read of up to 8192 bytes is allowed even when the list is shorter. The small file's
    // list ends under 8192, so its bound is 8192; the large file's list ends past 50000, so its
    // bound is that end, far below the file's more than 300000 bytes.
    EXPECT_LE(BytesAsked, headerListEnd < 8192 ? 8192 : headerListEnd);
  }
}
