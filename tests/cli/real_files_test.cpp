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

// A file's codes put in place of its own, where a stream's codes stand in
// ffmpeg's, MEncoder's and GStreamer's layout: 112 and 188.
static Bytes Relabelled(const Bytes& file, const char* handler, const char* compression) {
  Bytes relabelled = file;
  memcpy(&relabelled[112], handler, 4);
  memcpy(&relabelled[188], compression, 4);
  return relabelled;
}

// The first codec of a family, in the table's order, that plays here, as
// --decoders says; "" where none does.
static std::string FirstPlaying(const std::string& family) {
  ProgramRun listed = Cli({"--json", "--decoders"});
  for (const std::string& line : Lines(listed.Out)) {
    json codec = json::parse(line);
    if (codec["family"] == family && codec["plays"] == true) return codec["codec"];
  }
  return "";
}

// A relabelled stream is told by its first frame: shown as the family it
// is, never as playing; a switch that keeps codes it contradicts is
// refused; the stream's own family is written across its codes' family,
// --to playable choosing one that plays; every write undone exactly. An old
// MS-MPEG4 stream's bytes tell only that it is one of the three; which one,
// the decoder that decodes it tells, where there is one (libavcodec has
// each; Wine none).
TEST(RealFiles, UnderAnotherFamilysCodesAreToldByTheirStream) {
  struct Case {
    const char* File;
    const char* Handler;
    const char* Compression;
    const char* Family;   // as JSON says it; null where nothing here tells it
    std::string Shown;    // show mode's line begins so, in English
    const char* Refused;  // a --to that keeps codes the stream contradicts, which --decode lets be seen
    const char* Own;      // a codec of the stream's own family, which --decode lets be seen
  };
#ifdef _WIN32
  const std::string oldStream =
      "MPEG-4 V1, V2 or V3 (an old MS-MPEG4 stream, without start codes): it will not play as ";
#else
  const char* v2 = "MPEG-4 V2";
  const char* v3 = "MPEG-4 V3";
#endif
  std::vector<Case> cases = {
      {"ffmpeg-fmp4.avi", "div3", "DIV3", "MPEG-4 Part 2",
       "DivX V3 Low (codes div3, DIV3), but the stream is MPEG-4 Part 2 (Lavc59.37.100, Simple@L1): it will "
       "not "
       "play as DivX V3 Low; ",
       "mp43", "dx50"},
      {"ffmpeg-h264.avi", "XVID", "XVID", "H.264",
       "Xvid (codes XVID, XVID), but the stream is H.264 (x264 - core 164 r3095 baee400, High@L1.1): it will "
       "not "
       "play as Xvid; ",
       "dx50", "x264"},
      {"mencoder-xvid.avi", "H264", "H264", "MPEG-4 Part 2",
       "H.264 (codes H264, H264), but the stream is MPEG-4 Part 2 (XviD0069, Advanced Simple@L5): it will "
       "not "
       "play as H.264; ",
       "x264", "xvid"},
#ifdef _WIN32
      {"ffmpeg-mp43.avi", "XVID", "XVID", nullptr,
       "Xvid (codes XVID, XVID), but the stream is " + oldStream + "Xvid; ", "dx50", "mp43"},
#endif
  };
#ifndef _WIN32
  std::vector<Case> told = {
      {"ffmpeg-mp43.avi", "XVID", "XVID", v3,
       "Xvid (codes XVID, XVID), but the stream is MPEG-4 V3: it will not play as Xvid; ", "dx50", "mp43"},
      {"ffmpeg-mp42.avi", "H264", "H264", v2,
       "H.264 (codes H264, H264), but the stream is MPEG-4 V2: it will not play as H.264; ", "xvid", "mp42"},
      // One old family under another's codes: only a decoder tells.
      {"ffmpeg-mp42.avi", "div3", "DIV3", v2,
       "DivX V3 Low (codes div3, DIV3), but the stream is MPEG-4 V2: it will not play as DivX V3 Low; ",
       "mp43", "mp42"},
      {"ffmpeg-mp43.avi", "mp42", "MP42", v3,
       "Microsoft MPEG4 V2 (codes mp42, MP42), but the stream is MPEG-4 V3: it will not play as Microsoft "
       "MPEG4 V2; ",
       "div2", "div3"},
  };
  cases.insert(cases.end(), told.begin(), told.end());
#endif
  MakeFolder("relabelled");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.File) + " as " + c.Handler);
    Bytes relabelled =
        Relabelled(ReadAll(std::string(REAL_AVI_FOLDER) + "/" + c.File), c.Handler, c.Compression);
    std::string file = MakeFile(std::string("relabelled/") + c.File, relabelled);

    ProgramRun shown = Cli({"--json", file});
    EXPECT_EQ(shown.ExitCode, 0) << shown.Out;
    json stream = json::parse(shown.Out)["streams"][0];
    EXPECT_EQ(stream["plays_here"], false);
    EXPECT_EQ(stream["bitstream"]["family"], c.Family ? json(c.Family) : json(nullptr));
    EXPECT_EQ(json::parse(shown.Out)["message"].get<std::string>().rfind(c.Shown, 0), 0u) << shown.Out;

    ProgramRun refused = Cli({"--json", "--decode", "--to", c.Refused, file});
    EXPECT_EQ(refused.ExitCode, 1) << refused.Out;
    EXPECT_EQ(json::parse(refused.Out)["result"], "refused");
    EXPECT_EQ(ReadAll(file), relabelled) << "a refused switch writes nothing";

    // To the one that plays: a codec of the stream's family that plays
    // here; an old stream's family nothing here tells.
    std::string playable = c.Family ? FirstPlaying(c.Family) : "";
    ProgramRun played = Cli({"--json", "--to", "playable", file});
    json record = json::parse(played.Out);
    if (playable.empty()) {
      EXPECT_EQ(record["result"], "not-written") << played.Out;
      EXPECT_EQ(ReadAll(file), relabelled);
    } else {
      EXPECT_EQ(record["result"], "switched") << played.Out;
      EXPECT_EQ(record["codec"], playable);
      EXPECT_EQ(record["streams"][0]["plays_here"], true);
      std::string log = MakeFile("relabelled/playable.log", Bytes(played.Out.begin(), played.Out.end()));
      EXPECT_EQ(Cli({"--undo", log}).ExitCode, 0);
      EXPECT_EQ(ReadAll(file), relabelled) << "undo gives back every byte";
    }

    // A switch to a codec named asks no decoder unless told to.
    ProgramRun own = Cli({"--json", "--decode", "--to", c.Own, file});
    EXPECT_EQ(own.ExitCode, 0) << own.Out;
    EXPECT_EQ(json::parse(own.Out)["result"], "switched");
    std::string log = MakeFile("relabelled/own.log", Bytes(own.Out.begin(), own.Out.end()));
    EXPECT_EQ(Cli({"--undo", log}).ExitCode, 0);
    EXPECT_EQ(ReadAll(file), relabelled) << "undo gives back every byte";
  }
}

// A switch within MPEG-4 Part 2 of a stream with traits many players that
// take the new codes refuse is made, and says which.
TEST(RealFiles, SwitchWithinPart2SaysWhatPlayersMayRefuse) {
  std::string file =
      MakeFile("gmc.avi", ReadAll(std::string(REAL_AVI_FOLDER) + "/ffmpeg-xvid-gmc-qpel-packed.avi"));
  ProgramRun switched = Cli({"--to", "dx50", file});
  EXPECT_EQ(switched.ExitCode, 0);
  EXPECT_EQ(switched.Out, file +
                              ": Xvid -> DivX 5 (some players that take DX50 refuse what the stream has: "
                              "packed bitstream, quarter-pixel motion and GMC)\n");
}
