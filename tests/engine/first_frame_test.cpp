// What a video stream's first frame says: where the walk finds it in the
// movie list, and what its bytes tell of the bitstream, in real writers'
// files and in the layouts they may take.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>
#include <vector>

#include "avi_streams.h"
#include "bitstream.h"
#include "file_access.h"
#include "first_frame_search.h"
#include "riff_builder.h"
#include "test_files.h"

// Bytes written as hex pairs, blanks between them ignored.
static Bytes Hex(const char* text) {
  Bytes bytes;
  for (const char* c = text; *c;) {
    if (*c == ' ') {
      c++;
      continue;
    }
    bytes.push_back((uint8_t)strtoul(std::string(c, 2).c_str(), nullptr, 16));
    c += 2;
  }
  return bytes;
}

static uint32_t BytesAsked;

static int32_t CountingReadAt(FileHandle file, uint32_t offset, uint8_t* bytes, uint32_t size) {
  BytesAsked += size;
  return PlatformFiles.ReadAt(file, offset, bytes, size);
}

// The file's streams and first frames, as a switch reads them, counting the
// bytes asked for.
// A file of tests/data/real, or of the copy the environment names: a user
// who may not reach the source tree (as_user_test.sh) is given one.
static std::string RealFile(const std::string& name) {
  const char* copy = getenv("MPEG4SWITCH_TEST_REAL_AVIS");
  return std::string(copy ? copy : REAL_AVI_FOLDER) + "/" + name;
}

static AviStreams ReadWithFrames(const Bytes& file) {
  std::string path = MakeFile("frames.avi", file);
  FileApi counting = PlatformFiles;
  counting.ReadAt = CountingReadAt;
  BytesAsked = 0;
  Files = &counting;
  FileHandle handle = Files->Open(path.c_str(), ReadOnly);
  AviStreams streams;
  ReadStreams(handle, &streams, true);
  Files->Close(handle);
  Files = &PlatformFiles;
  return streams;
}

// The first bytes of an MS-MPEG4 V3 intra picture, as ffmpeg writes one.
static const Bytes OldFrame = Hex("097bc0f34b06a00c81d03e83");

TEST(FirstFrames, AreFoundWhereWritersPutThem) {
  struct Case {
    const char* What;
    Bytes File;
    std::vector<FrameReach> Reach;  // each stream's, in order
  };
  const Bytes header = List("hdrl", {MainHeader(), VideoList("div3", "DIV3")});
  const Bytes audioThenVideo = List("hdrl", {MainHeader(), AudioList(), VideoList("div3", "DIV3")});
  const Bytes twoVideo = List("hdrl", {MainHeader(), VideoList("div3", "DIV3"), VideoList("mp42", "MP42")});
  const Bytes frame = Chunk("00dc", OldFrame);
  const Case cases[] = {
      {"right after the header list", Riff({header, List("movi", {frame})}), {FrameRead}},
      {"00db, as GStreamer stores compressed video",
       Riff({header, List("movi", {Chunk("00db", OldFrame)})}),
       {FrameRead}},
      {"after JUNK and LIST INFO",
       Riff({header, List("INFO", {Chunk("ISFT", BytesOf("x"))}), Chunk("JUNK", Bytes(1016, 0)),
             List("movi", {frame})}),
       {FrameRead}},
      {"inside LIST rec, after an index chunk",
       Riff({header, List("movi", {Chunk("ix00", Bytes(24, 0)), List("rec ", {frame})})}),
       {FrameRead}},
      {"the audio stream's chunks first",
       Riff({audioThenVideo, List("movi", {Chunk("00wb", Bytes(400, 1)), Chunk("01dc", OldFrame)})}),
       {FrameNotInReach, FrameRead}},
      {"two video streams",
       Riff({twoVideo, List("movi", {frame, Chunk("01dc", OldFrame)})}),
       {FrameRead, FrameRead}},
      {"a dropped frame first", Riff({header, List("movi", {Chunk("00dc", {}), frame})}), {FrameEmpty}},
      {"no movie list", Riff({header}), {FrameNotInReach}},
      {"the index before any movie list",
       Riff({header, Chunk("idx1", Bytes(16, 0)), List("movi", {frame})}),
       {FrameNotInReach}},
      {"a chunk running past the movie list",
       Riff({header, Chunk("LIST", Cat({Code("movi"), Chunk("00wb", Bytes(40, 0), 900)}))}),
       {FrameNotInReach}},
      {"past a MiB of JUNK",
       Riff({header, Chunk("JUNK", Bytes(1100000, 0)), List("movi", {frame})}),
       {FrameNotInReach}},
      {"past 900 KiB of JUNK, in one more read",
       Riff({header, Chunk("JUNK", Bytes(900000, 0)), List("movi", {frame})}),
       {FrameRead}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    AviStreams found = ReadWithFrames(c.File);
    ASSERT_EQ(found.Status, Done);
    ASSERT_EQ(found.Frames.size(), c.Reach.size());
    for (size_t i = 0; i < c.Reach.size(); i++) {
      EXPECT_EQ(found.Frames[i].Reach, c.Reach[i]) << "stream " << i;
      if (c.Reach[i] != FrameRead) continue;
      EXPECT_EQ(found.Frames[i].Facts.Kind, OldMsMpeg4Frame);
      EXPECT_EQ(found.Frames[i].Size, OldFrame.size());
    }
    // A few KiB a file at most, wherever the frames lie.
    EXPECT_LE(BytesAsked, 8192 + MostFrameReads * FrameBytesRead);
  }
}

// A chunk that claims gigabytes is not read whole: its first bytes tell.
TEST(FirstFrames, AreReadOnlyAsFarAsTheirHeaders) {
  Bytes part2Start = Hex("000001b001000001b58913000001000000012000c48d8800cd05040f1443");
  Bytes huge = Cat({Code("00dc"), Le32(0xC0000000), part2Start, Bytes(20000, 0x55)});
  Bytes file = Riff({List("hdrl", {MainHeader(), VideoList("div3", "DIV3")}),
                     Chunk("LIST", Cat({Code("movi"), huge}), 0xC0000010)},
                    0);
  AviStreams found = ReadWithFrames(file);
  ASSERT_EQ(found.Frames.size(), 1u);
  EXPECT_EQ(found.Frames[0].Reach, FrameRead);
  EXPECT_EQ(found.Frames[0].Facts.Kind, Part2Frame);
  EXPECT_STREQ(found.Frames[0].Facts.Profile, "Simple@L1");
  EXPECT_LE(BytesAsked, 8192 + FrameBytesRead);
}

struct RealStream {
  const char* File;
  FrameKind Kind;
  const char* Writer;
  const char* Profile;
  Trait Packed, Qpel, Gmc, Interlaced;  // NotRead where the bitstream has no such thing
  uint32_t Width, Height;               // the picture the stream codes; 0 for none
};

// What each real writer's first frame says, as ffprobe and the writers'
// options say it.
TEST(FirstFrames, SayWhatRealWritersWrote) {
  const Trait N = NotRead, A = Absent, P = Present;
  const RealStream cases[] = {
      {"ffmpeg-xvid.avi", Part2Frame, "XviD0069", "Simple@L3", A, A, A, A, 160, 120},
      {"mencoder-xvid.avi", Part2Frame, "XviD0069", "Advanced Simple@L5", A, A, A, A, 160, 120},
      // -gmc 1 -flags +qpel -bf 2: Xvid writes DivX's string too, with the
      // 'p' of its packed B-frames.
      {"ffmpeg-xvid-gmc-qpel-packed.avi", Part2Frame, "XviD0069", "Advanced Simple@L5", P, P, P, A, 160, 120},
      {"ffmpeg-fmp4.avi", Part2Frame, "Lavc59.37.100", "Simple@L1", A, A, A, A, 160, 120},
      {"ffmpeg-mpeg4-bitexact.avi", Part2Frame, "", "Simple@L1", A, A, A, A, 160, 120},
      {"ffmpeg-mpeg4-qpel.avi", Part2Frame, "Lavc59.37.100", "Advanced Simple@L1", A, P, A, A, 160, 120},
      {"ffmpeg-mpeg4-interlaced.avi", Part2Frame, "Lavc59.37.100", "Simple@L1", A, A, A, P, 160, 120},
      {"mencoder-fmp4.avi", Part2Frame, "Lavc59.37.100", "Simple@L1", A, A, A, A, 160, 120},
      {"gst-mpeg4.avi", Part2Frame, "Lavc59.37.100", "Simple@L1", A, A, A, A, 160, 120},
      // H.264 has no packed bitstream, quarter-pixel flag or GMC to read;
      // its SPS says whether frames may be fields.
      {"ffmpeg-h264.avi", H264Frame, "x264 - core 164 r3095 baee400", "High@L1.1", N, N, N, A, 160, 120},
      {"ffmpeg-h264-interlaced.avi", H264Frame, "x264 - core 164 r3095 baee400", "High@L2.1", N, N, N, P, 160,
       120},
      {"mencoder-x264.avi", H264Frame, "x264 - core 164 r3095 baee400", "High@L1.1", N, N, N, A, 160, 120},
      // An access unit delimiter first, in a "00db" chunk.
      {"gst-h264.avi", H264Frame, "x264 - core 164 r3095 baee400", "High 4:4:4 Predictive@L1.3", N, N, N, A,
       160, 120},
      {"ffmpeg-mp43.avi", OldMsMpeg4Frame, "", "", N, N, N, N, 0, 0},
      {"ffmpeg-mp42.avi", OldMsMpeg4Frame, "", "", N, N, N, N, 0, 0},
      {"opencv-div3.avi", OldMsMpeg4Frame, "", "", N, N, N, N, 0, 0},
      // Sound chunks first.
      {"mencoder-div3.avi", OldMsMpeg4Frame, "", "", N, N, N, N, 0, 0},
      {"gst-mp42-sound.avi", OldMsMpeg4Frame, "", "", N, N, N, N, 0, 0},
      // A frame that claims 268,006 bytes of a file cut at 16 KiB.
      {"ffmpeg-opendml-head.avi", OldMsMpeg4Frame, "", "", N, N, N, N, 0, 0},
  };
  for (const RealStream& c : cases) {
    SCOPED_TRACE(c.File);
    AviStreams found = ReadWithFrames(ReadAll(RealFile(c.File)));
    ASSERT_EQ(found.Status, Done);
    const FirstFrame* video = nullptr;
    for (size_t i = 0; i < found.Streams.size() && !video; i++) {
      if (IsVideo(found.Streams[i])) video = &found.Frames[i];
    }
    ASSERT_TRUE(video);
    EXPECT_EQ(video->Reach, FrameRead);
    const BitstreamFacts& f = video->Facts;
    EXPECT_EQ(f.Kind, c.Kind);
    EXPECT_STREQ(f.Writer, c.Writer);
    EXPECT_STREQ(f.Profile, c.Profile);
    EXPECT_EQ(f.Packed, c.Packed);
    EXPECT_EQ(f.Qpel, c.Qpel);
    EXPECT_EQ(f.Gmc, c.Gmc);
    EXPECT_EQ(f.Interlaced, c.Interlaced);
    EXPECT_EQ(f.Width, c.Width);
    EXPECT_EQ(f.Height, c.Height);
  }
}

// A first frame cut short inside its user data, as by the end of what is
// read of it: "DivX503b1393p" cut to "DivX5" names no writer and says
// nothing of packing; the layer before it, whole, still says the rest. The
// same user data whole, before the frame's VOP, says both.
TEST(FirstFrames, UserDataCutShortNamesNoWriter) {
  // A sequence, an object and a layer of ffmpeg's, then DivX's user data
  // ("DivX503b1393p"), then the VOP; cut, 6 bytes of the user data are left.
  Bytes whole =
      Hex("000001b001000001b58913000001000000012000c48d8800cd05040f1443"
          "000001b244697658353033623133393370000001b6");
  Bytes facts[2] = {whole, Prefix(whole, 40)};
  BitstreamFacts read[2];
  for (int i = 0; i < 2; i++) ReadBitstream(facts[i].data(), facts[i].size(), &read[i]);
  EXPECT_EQ(read[0].Kind, Part2Frame);
  EXPECT_STREQ(read[0].Writer, "DivX503b1393p");
  EXPECT_EQ(read[0].Packed, Present);
  EXPECT_EQ(read[1].Kind, Part2Frame);
  EXPECT_STREQ(read[1].Writer, "");
  EXPECT_EQ(read[1].Packed, NotRead);
  EXPECT_EQ(read[1].Interlaced, read[0].Interlaced) << "the layer before the cut is read whole";
  EXPECT_NE(read[1].Interlaced, NotRead);
}

// Where the start codes of MPEG-4 Part 2 and the NAL unit headers of H.264
// share their values, the syntax that follows tells them apart; and what
// tells nothing certain is said to.
TEST(Bitstream, TellsTheFamilyOnlyWhereTheBytesAreCertain) {
  struct Case {
    const char* What;
    const char* Bytes;
    FrameKind Kind;
  };
  const Case cases[] = {
      {"MPEG-4 Part 2: a visual object sequence", "000001b001000001b58913", Part2Frame},
      {"MPEG-4 Part 2: a VOP alone (the layer in the format)", "000001b650f0230a3c52", Part2Frame},
      {"MPEG-4 Part 2: video object 9, then its layer", "000001090000012000c48d8800cd05040f1443", Part2Frame},
      {"MPEG-4 Part 2: a layer alone, whole", "0000012000c48d8800cd05040f1443", Part2Frame},
      {"a layer cut short proves nothing", "0000012000c4", NoFrameKind},
      {"H.264: a delimiter first, which Part 2's object 9 is not followed by",
       "0000000109100000000167f4000d90d9b28508fc4e", H264Frame},
      {"H.264: a parameter set of a profile it has", "000000016764000bacd942847e5c0440", H264Frame},
      {"a parameter set of no profile H.264 has", "000000016707000bacd942847e5c0440", NoFrameKind},
      {"H.264: an IDR slice first", "0000000165888401", H264Frame},
      {"the same with forbidden_zero_bit set", "00000001e5888401", NoFrameKind},
      {"MS-MPEG4 V1: its picture start code, no layer after it", "000001001a2b3c4d5e6f", OldMsMpeg4Frame},
      {"MS-MPEG4 V2 or V3: an intra picture's header", "097bc0f34b06a00c", OldMsMpeg4Frame},
      {"a predicted picture first: nothing certain", "45fa5f0291", NoFrameKind},
      {"a quantiser of 0: nothing certain", "017bc0f3", NoFrameKind},
      {"zeros", "0000000000000000", NoFrameKind},
      {"nothing", "", NoFrameKind},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    Bytes bytes = Hex(c.Bytes);
    BitstreamFacts facts;
    ReadBitstream(bytes.data(), bytes.size(), &facts);
    EXPECT_EQ(facts.Kind, c.Kind);
  }
}
