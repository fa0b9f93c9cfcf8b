// AVI files made by real writers (tests/data/real, made by
// scripts/make-real-avis.sh): what the command line finds in each, that a
// switch writes only the codes it reports, and that --undo gives every file
// back byte for byte.
#include <gtest/gtest.h>

#include <string.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "run_program.h"
#include "test_files.h"

using nlohmann::json;

struct StreamSeen {
  int Number;
  const char* Codec;
  bool ByFormat;  // told by the compression code: the handler code names no codec
  uint32_t HandlerOffset, CompressionOffset;
};

struct RealFile {
  const char* Name;
  std::vector<StreamSeen> Video;
};

// Where the codes stand, as read off each file with a hex viewer.
static const RealFile RealFiles[] = {
    {"ffmpeg-mp43.avi", {{0, "Microsoft MPEG4 V3", false, 112, 188}}},
    {"ffmpeg-mp42.avi", {{0, "Microsoft MPEG4 V2", false, 112, 188}}},
    {"ffmpeg-div3-lower.avi", {{0, "DivX V3 Low", false, 112, 188}}},
    {"ffmpeg-div4.avi", {{0, "DivX V3 Fast", false, 112, 188}}},
    // Audio first: the video stream's codes lie after the audio stream's
    // header, its index space and its format.
    {"ffmpeg-audio-first.avi", {{1, "DivX V3 Low", false, 4340, 4416}}},
    {"ffmpeg-two-video.avi",
     {{0, "Microsoft MPEG4 V3", false, 112, 188}, {1, "Microsoft MPEG4 V2", false, 4440, 4516}}},
    {"ffmpeg-two-video-same.avi",
     {{0, "DivX V3 Low", false, 112, 188}, {1, "DivX V3 Low", false, 4440, 4516}}},
    // RIFF size 0xFFFFFFFF: written through a pipe.
    {"ffmpeg-pipe.avi", {{0, "Microsoft MPEG4 V2", false, 112, 188}}},
    // The first 16 KiB of a file of over 1 GiB: an "odml" list, super indexes.
    {"ffmpeg-opendml-head.avi", {{0, "DivX V3 Low", false, 112, 188}}},
    {"gst-mp43.avi", {{0, "Microsoft MPEG4 V3", false, 112, 188}}},
    {"gst-mp42-sound.avi", {{0, "Microsoft MPEG4 V2", false, 112, 188}}},
    {"mencoder-mp42.avi", {{0, "Microsoft MPEG4 V2", false, 112, 188}}},
    {"mencoder-div3.avi", {{0, "DivX V3 Low", false, 112, 188}}},
    // VLC writes the handler code byte-reversed: "3VID", "2VID".
    {"vlc-div3.avi", {{0, "DivX V3 Low", true, 112, 188}}},
    {"vlc-mp42.avi", {{0, "DivX V2", true, 112, 188}}},
    {"opencv-div3.avi", {{0, "DivX V3 Low", false, 112, 188}}},
    // MPEG-4 Part 2 and H.264 as today's writers put them: ffmpeg's libxvid
    // xvid/xvid, MEncoder's Xvid XVID/XVID, GStreamer DIVX/DIVX, MEncoder's
    // x264 h264/h264.
    {"ffmpeg-xvid.avi", {{0, "Xvid", false, 112, 188}}},
    {"ffmpeg-fmp4.avi", {{0, "FFmpeg MPEG-4", false, 112, 188}}},
    {"ffmpeg-dx50.avi", {{0, "DivX 5", false, 112, 188}}},
    {"ffmpeg-divx.avi", {{0, "DivX 4", false, 112, 188}}},
    {"ffmpeg-h264.avi", {{0, "H.264", false, 112, 188}}},
    {"mencoder-xvid.avi", {{0, "Xvid", false, 112, 188}}},
    {"mencoder-x264.avi", {{0, "H.264", false, 112, 188}}},
    {"mencoder-fmp4.avi", {{0, "FFmpeg MPEG-4", false, 112, 188}}},
    {"gst-mpeg4.avi", {{0, "DivX 4", false, 112, 188}}},
    {"gst-h264.avi", {{0, "H.264", false, 112, 188}}},
};

// The codec of its family each file is switched to, one that none of the
// files declares already, and its codes.
struct Target {
  const char* Codec;
  const char* Codes;  // handler, then compression
};

static Target TargetFor(const std::string& codec) {
  if (codec.find("V2") != std::string::npos) return {"Angel Potion V2", "ap42AP42"};
  if (codec.find("V3") != std::string::npos) return {"Angel Potion V1", "ap41AP41"};
  if (codec == "H.264") return {"x264", "x264X264"};
  return {"3ivx D4",
          "3iv2"
          "3IV2"};
}

TEST(RealFiles, AreRecognisedSwitchedInTheirCodesOnlyAndUndoneExactly) {
  MakeFolder("real");
  for (const RealFile& real : RealFiles) {
    SCOPED_TRACE(real.Name);
    Bytes original = ReadAll(std::string(REAL_AVI_FOLDER) + "/" + real.Name);
    ASSERT_FALSE(original.empty());
    std::string file = MakeFile(std::string("real/") + real.Name, original);

    ProgramRun shown = Cli({"--json", file});
    EXPECT_EQ(shown.ExitCode, 0) << shown.Out;
    json found = json::parse(shown.Out);
    EXPECT_EQ(found["result"], "shown");
    ASSERT_EQ(found["streams"].size(), real.Video.size()) << shown.Out;
    for (size_t i = 0; i < real.Video.size(); i++) {
      const StreamSeen& expected = real.Video[i];
      const json& stream = found["streams"][i];
      EXPECT_EQ(stream["stream"], expected.Number);
      EXPECT_EQ(stream["codec"], expected.Codec);
      EXPECT_EQ(stream["by"], expected.ByFormat ? "format" : "handler");
      EXPECT_EQ(stream["offsets"], json::array({expected.HandlerOffset, expected.CompressionOffset}));
    }

    Target target = TargetFor(real.Video[0].Codec);
    ProgramRun switched = Cli({"--json", "--to", target.Codec, file});
    EXPECT_EQ(switched.ExitCode, 0) << switched.Out;
    json record = json::parse(switched.Out);
    EXPECT_EQ(record["result"], "switched");
    EXPECT_EQ(record["codec"], target.Codec);
    // Only the codes of the streams that could become the target changed.
    Bytes now = ReadAll(file);
    ASSERT_EQ(now.size(), original.size());
    Bytes expected = original;
    for (const StreamSeen& stream : real.Video) {
      if (strcmp(TargetFor(stream.Codec).Codec, target.Codec) != 0) continue;
      memcpy(&expected[stream.HandlerOffset], target.Codes, 4);
      memcpy(&expected[stream.CompressionOffset], target.Codes + 4, 4);
    }
    EXPECT_EQ(now, expected);

    std::string log = MakeFile("real/switch.log", Bytes(switched.Out.begin(), switched.Out.end()));
    ProgramRun undone = Cli({"--undo", log});
    EXPECT_EQ(undone.ExitCode, 0) << undone.Out;
    EXPECT_EQ(ReadAll(file), original) << "undo gives back every byte";
  }
}
