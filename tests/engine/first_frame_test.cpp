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

// Packing is said by DivX's string alone, by its last letter: DivX writes
// "DivX503b1393p" where its B-frames are packed, "DivX503b1393" where they
// are not, and Xvid writes DivX's string after its own where it packs them.
TEST(Bitstream, SaysPackedOnlyWhereDivXsStringEndsInP) {
  struct Case {
    std::vector<const char*> UserData;  // each its own unit, in order
    const char* Writer;
    Trait Packed;
  };
  const Case cases[] = {
      {{"DivX503b1393p"}, "DivX503b1393p", Present},
      {{"DivX503b1393"}, "DivX503b1393", Absent},
      {{"XviD0069", "DivX503b1393p"}, "XviD0069", Present},
      {{"XviD0069"}, "XviD0069", Absent},
      {{"Lavc59.37.100"}, "Lavc59.37.100", Absent},
  };
  // ffmpeg's sequence, object and layer; the user data; the frame's VOP.
  const Bytes layer = Hex("000001b001000001b58913000001000000012000c48d8800cd05040f1443");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.UserData.back()) + ", " + std::to_string(c.UserData.size()) + " units");
    Bytes frame = layer;
    for (const char* text : c.UserData) frame = Cat({frame, Hex("000001b2"), BytesOf(text)});
    frame = Cat({frame, Hex("000001b650f0230a")});
    BitstreamFacts facts;
    ReadBitstream(frame.data(), frame.size(), &facts);
    EXPECT_EQ(facts.Kind, Part2Frame);
    EXPECT_STREQ(facts.Writer, c.Writer);
    EXPECT_EQ(facts.Packed, c.Packed);
  }
}

namespace {
// A bitstream's fields, most significant bit first.
class BitWriter {
 public:
  void Put(uint32_t value, int count) {
    for (int i = count - 1; i >= 0; i--) bits_.push_back(value >> i & 1);
  }
  // The unit's bytes, ended as before the next start code: a zero bit, then
  // ones to the byte's end.
  Bytes Stuffed() {
    Put(0, 1);
    while (bits_.size() % 8) Put(1, 1);
    Bytes bytes(bits_.size() / 8);
    for (size_t i = 0; i < bits_.size(); i++) bytes[i / 8] |= bits_[i] << (7 - i % 8);
    return bytes;
  }

 private:
  std::vector<uint8_t> bits_;
};

struct LayerCase {
  const char* What;
  uint32_t ObjectVerid;  // visual_object_verid; 0: the visual object gives none
  uint32_t LayerVerid;   // video_object_layer_verid; 0: the layer gives none
  uint32_t SpriteEnable;
  bool QuarterSample, Interlaced;
  bool After;  // every bit after sprite_enable that is no field of the case's
};

// A sequence, a visual object, a video object, then a rectangular 176x144
// layer of the case's, field by field as its syntax lists them, and a VOP.
Bytes LayerFrame(const LayerCase& c) {
  uint32_t verid = c.LayerVerid ? c.LayerVerid : c.ObjectVerid ? c.ObjectVerid : 1;
  BitWriter object;
  object.Put(c.ObjectVerid != 0, 1);  // is_visual_object_identifier
  if (c.ObjectVerid) object.Put(c.ObjectVerid, 4), object.Put(1, 3);
  object.Put(1, 4);  // visual_object_type: video
  object.Put(0, 1);  // video_signal_type

  BitWriter layer;
  layer.Put(0, 1);                   // random_accessible_vol
  layer.Put(0x11, 8);                // video_object_type_indication: Advanced Simple
  layer.Put(c.LayerVerid != 0, 1);  // is_object_layer_identifier
  if (c.LayerVerid) layer.Put(c.LayerVerid, 4), layer.Put(1, 3);
  layer.Put(1, 4);                     // aspect_ratio_info: square
  layer.Put(0, 1);                     // vol_control_parameters
  layer.Put(0, 2);                     // video_object_layer_shape: rectangular
  layer.Put(1, 1), layer.Put(25, 16);  // marker, vop_time_increment_resolution
  layer.Put(1, 1), layer.Put(0, 1);    // marker, fixed_vop_rate
  layer.Put(1, 1), layer.Put(176, 13), layer.Put(1, 1), layer.Put(144, 13), layer.Put(1, 1);
  layer.Put(c.Interlaced, 1);
  layer.Put(1, 1);  // obmc_disable
  layer.Put(c.SpriteEnable, verid == 1 ? 1 : 2);
  if (c.SpriteEnable == 1) {  // a static sprite: its size and place
    for (uint32_t value : {176u, 144u, 0u, 0u}) layer.Put(value, 13), layer.Put(1, 1);
  }
  if (c.SpriteEnable != 0) {
    layer.Put(2, 6);                            // no_of_sprite_warping_points
    layer.Put(c.After ? 3 : 0, 2);              // sprite_warping_accuracy
    layer.Put(c.After, 1);                      // sprite_brightness_change
    if (c.SpriteEnable == 1) layer.Put(c.After, 1);  // low_latency_sprite_enable
  }
  layer.Put(c.After, 1);  // not_8_bit
  if (c.After) layer.Put(5, 4), layer.Put(8, 4);  // quant_precision, bits_per_pixel
  layer.Put(0, 1);                                // quant_type
  if (verid != 1) layer.Put(c.QuarterSample, 1);
  layer.Put(c.After ? 0xFFFF : 0, 16);  // complexity_estimation_disable and on

  return Cat({Hex("000001b0f5000001b5"), object.Stuffed(), Hex("00000100 00000120"), layer.Stuffed(),
              Hex("000001b650f0230a")});
}
}  // namespace

// The layer's fields depend on the layer's version: a layer of version 1
// has a sprite_enable of one bit and no quarter_sample; its version is the
// visual object's unless the layer names its own. Each field the facts come
// from is read from its own bits, whatever the bits around it hold.
TEST(Bitstream, ReadsEachFieldOfAVideoObjectLayerFromItsOwnBits) {
  const LayerCase cases[] = {
      {"version 1, no sprite", 0, 0, 0, false, false, false},
      {"version 1, no sprite, the bits after set", 0, 0, 0, false, true, true},
      {"version 1, a static sprite", 0, 0, 1, false, false, false},
      {"version 1, a static sprite, the bits after set", 1, 0, 1, false, true, true},
      {"version 1 by the layer, over the object's 2", 2, 1, 1, false, false, true},
      {"version 2 by the object, quarter-pixel, interlaced", 2, 0, 0, true, true, false},
      {"version 2 by the layer, GMC", 0, 2, 2, false, false, true},
      {"version 2, GMC, quarter-pixel, interlaced", 2, 2, 2, true, true, false},
      {"version 2, GMC, quarter-pixel, the bits after set", 2, 0, 2, true, false, true},
      {"version 2, a static sprite, quarter-pixel", 0, 2, 1, true, false, true},
      {"version 2, a static sprite, the bits after clear", 2, 0, 1, false, true, false},
  };
  for (const LayerCase& c : cases) {
    SCOPED_TRACE(c.What);
    uint32_t verid = c.LayerVerid ? c.LayerVerid : c.ObjectVerid ? c.ObjectVerid : 1;
    Bytes frame = LayerFrame(c);
    BitstreamFacts facts;
    ReadBitstream(frame.data(), frame.size(), &facts);
    ASSERT_EQ(facts.Kind, Part2Frame);
    EXPECT_EQ(facts.Interlaced, c.Interlaced ? Present : Absent);
    EXPECT_EQ(facts.Gmc, c.SpriteEnable == 2 ? Present : Absent);
    EXPECT_EQ(facts.Qpel, verid != 1 && c.QuarterSample ? Present : Absent);
    EXPECT_EQ(facts.Width, 176u);
    EXPECT_EQ(facts.Height, 144u);
    EXPECT_STREQ(facts.Profile, "Advanced Simple@L5");
  }
}
