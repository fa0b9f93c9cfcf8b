// AVI files made by real writers (tests/data/real, made by
// scripts/make-real-avis.sh): what the command line finds in each, that a
// switch writes only the codes it reports, and that --undo gives every file
// back byte for byte.
#include <gtest/gtest.h>

#include <string.h>

#include <map>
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
    // From a YUV source VLC declares the height rounded up to a multiple of
    // 32: 144 as 160, a row of macroblocks more than the stream codes.
    {"vlc-div2-taller.avi", {{0, "DivX V2", true, 112, 188}}},
    {"vlc-div3-taller.avi", {{0, "DivX V3 Low", true, 112, 188}}},
    {"vlc-div2-yuv.avi", {{0, "DivX V2", true, 112, 188}}},
    {"vlc-div3-yuv.avi", {{0, "DivX V3 Low", true, 112, 188}}},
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

// Each step is one run over every file, as a user's run over a folder, so
// that the Windows program, whose every start under Wine takes seconds, is
// started a few times rather than a few times a file.
TEST(RealFiles, AreRecognisedSwitchedInTheirCodesOnlyAndUndoneExactly) {
  MakeFolder("real");
  std::vector<std::string> files;
  std::vector<Bytes> originals;
  for (const RealFile& real : RealFiles) {
    originals.push_back(ReadAll(std::string(REAL_AVI_FOLDER) + "/" + real.Name));
    ASSERT_FALSE(originals.back().empty()) << real.Name;
    files.push_back(MakeFile(std::string("real/") + real.Name, originals.back()));
  }
  // Eight workers show them, each asking the decoders about its files' first
  // frames while the others do.
  std::vector<std::string> show = {"-j", "8", "--json"};
  show.insert(show.end(), files.begin(), files.end());
  ProgramRun shown = Cli(show);
  EXPECT_EQ(shown.ExitCode, 0) << shown.Out;
  std::vector<std::string> records = Lines(shown.Out);
  ASSERT_EQ(records.size(), files.size()) << shown.Out;
  for (size_t f = 0; f < files.size(); f++) {
    const RealFile& real = RealFiles[f];
    SCOPED_TRACE(real.Name);
    json found = json::parse(records[f]);
    EXPECT_EQ(found["result"], "shown");
    ASSERT_EQ(found["streams"].size(), real.Video.size()) << records[f];
    for (size_t i = 0; i < real.Video.size(); i++) {
      const StreamSeen& expected = real.Video[i];
      const json& stream = found["streams"][i];
      EXPECT_EQ(stream["stream"], expected.Number);
      EXPECT_EQ(stream["codec"], expected.Codec);
      EXPECT_EQ(stream["by"], expected.ByFormat ? "format" : "handler");
      EXPECT_EQ(stream["offsets"], json::array({expected.HandlerOffset, expected.CompressionOffset}));
    }
  }

  // Every file to each family's target in turn: a file whose first stream
  // is of the target's family is switched, every other refused, and at the
  // end each stream holds its own family's target's codes, nothing else
  // changed.
  std::string log;
  for (const char* family : {"V2", "V3", "H.264", "Part 2"}) {
    Target target = TargetFor(family == std::string("Part 2") ? "Xvid" : family);
    std::vector<std::string> args = {"--json", "--to", target.Codec};
    args.insert(args.end(), files.begin(), files.end());
    ProgramRun switched = Cli(args);
    log += switched.Out;
    records = Lines(switched.Out);
    ASSERT_EQ(records.size(), files.size()) << switched.Out;
    for (size_t f = 0; f < files.size(); f++) {
      SCOPED_TRACE(std::string(RealFiles[f].Name) + " to " + target.Codec);
      json record = json::parse(records[f]);
      bool ofTarget = strcmp(TargetFor(RealFiles[f].Video[0].Codec).Codec, target.Codec) == 0;
      if (ofTarget) {
        EXPECT_EQ(record["result"], "switched");
        EXPECT_EQ(record["codec"], target.Codec);
      }
    }
  }
  for (size_t f = 0; f < files.size(); f++) {
    SCOPED_TRACE(RealFiles[f].Name);
    Bytes now = ReadAll(files[f]);
    ASSERT_EQ(now.size(), originals[f].size());
    Bytes expected = originals[f];
    for (const StreamSeen& stream : RealFiles[f].Video) {
      Target target = TargetFor(stream.Codec);
      memcpy(&expected[stream.HandlerOffset], target.Codes, 4);
      memcpy(&expected[stream.CompressionOffset], target.Codes + 4, 4);
    }
    EXPECT_EQ(now, expected);
  }

  ProgramRun undone = Cli({"--undo", MakeFile("real/switch.log", Bytes(log.begin(), log.end()))});
  EXPECT_EQ(undone.ExitCode, 0) << undone.Out;
  for (size_t f = 0; f < files.size(); f++)
    EXPECT_EQ(ReadAll(files[f]), originals[f]) << RealFiles[f].Name << ": undo gives back every byte";
}

// A file's codes put in place of its own, where a stream's codes stand in
// ffmpeg's, MEncoder's and GStreamer's layout: 112 and 188.
static Bytes Relabelled(const Bytes& file, const char* handler, const char* compression) {
  Bytes relabelled = file;
  memcpy(&relabelled[112], handler, 4);
  memcpy(&relabelled[188], compression, 4);
  return relabelled;
}

// A relabelled stream is told by its first frame: shown as the family it
// is, never as playing; a switch that keeps codes it contradicts is
// refused; the stream's own family is written across its codes' family,
// --to playable choosing one that plays, of MPEG-4 Part 2 its writer's;
// every write undone exactly. An old MS-MPEG4 stream's bytes tell only that
// it is one of the three; which one, the decoder that decodes it tells,
// where there is one (libavcodec has each; Wine none), and a switch to a
// codec of an old family asks it as a show does. --no-decode trusts the
// codes instead, and says where a decoder would have told.
TEST(RealFiles, UnderAnotherFamilysCodesAreToldByTheirStream) {
  // Each file is two frames of 160x120 at 25 a second.
  const std::string picture = "160x120, 25 fps, 0.08 s";
  struct Case {
    const char* File;
    const char* Handler;
    const char* Compression;
    const char* Family;   // as JSON says it; null where nothing here tells it
    std::string Shown;    // show mode's line begins so, in English
    const char* Refused;  // a --to that keeps codes the stream contradicts
    const char* Own;      // a codec of the stream's own family
    const char* Mended;   // what --to playable gives it where its family plays here: of Part 2, its writer's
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
       "DivX V3 Low (codes div3, DIV3; " + picture +
           "), but the stream is MPEG-4 Part 2 (Lavc59.37.100, Simple@L1): it will not play as DivX V3 Low; ",
       "mp43", "dx50", "FFmpeg MPEG-4"},
      {"ffmpeg-h264.avi", "XVID", "XVID", "H.264",
       "Xvid (codes XVID, XVID; " + picture +
           "), but the stream is H.264 (x264 - core 164 r3095 baee400, High@L1.1): it will not play as "
           "Xvid; ",
       "dx50", "x264", "H.264"},
      {"mencoder-xvid.avi", "H264", "H264", "MPEG-4 Part 2",
       "H.264 (codes H264, H264; " + picture +
           "), but the stream is MPEG-4 Part 2 (XviD0069, Advanced Simple@L5): it will not play as H.264; ",
       "x264", "xvid", "Xvid"},
#ifdef _WIN32
      {"ffmpeg-mp43.avi", "XVID", "XVID", nullptr,
       "Xvid (codes XVID, XVID; " + picture + "), but the stream is " + oldStream + "Xvid; ", "dx50", "mp43",
       ""},
#endif
  };
#ifndef _WIN32
  std::vector<Case> told = {
      {"ffmpeg-mp43.avi", "XVID", "XVID", v3,
       "Xvid (codes XVID, XVID; " + picture + "), but the stream is MPEG-4 V3: it will not play as Xvid; ",
       "dx50", "mp43", "Microsoft MPEG4 V3"},
      {"ffmpeg-mp42.avi", "H264", "H264", v2,
       "H.264 (codes H264, H264; " + picture + "), but the stream is MPEG-4 V2: it will not play as H.264; ",
       "xvid", "mp42", "Microsoft MPEG4 V2"},
      // One old family under another's codes: only a decoder tells.
      {"ffmpeg-mp42.avi", "div3", "DIV3", v2,
       "DivX V3 Low (codes div3, DIV3; " + picture +
           "), but the stream is MPEG-4 V2: it will not play as DivX V3 Low; ",
       "mp43", "mp42", "Microsoft MPEG4 V2"},
      {"ffmpeg-mp43.avi", "mp42", "MP42", v3,
       "Microsoft MPEG4 V2 (codes mp42, MP42; " + picture +
           "), but the stream is MPEG-4 V3: it will not play as Microsoft MPEG4 V2; ",
       "div2", "div3", "Microsoft MPEG4 V3"},
      // V3's decoder decodes GStreamer's V2 stream without an error, but
      // reads a quarter of its bytes; V2's reads it whole.
      {"gst-mp42-sound.avi", "div3", "DIV3", v2,
       "DivX V3 Low (codes div3, DIV3; 160x120, 30 fps, 0.067 s), but the stream is MPEG-4 V2: it will not "
       "play as DivX V3 Low; ",
       "mp43", "mp42", "Microsoft MPEG4 V2"},
      {"vlc-div3-yuv.avi", "mp42", "MP42", v3,
       "Microsoft MPEG4 V2 (codes mp42, MP42; 160x128, 25 fps, 0.04 s), but the stream is MPEG-4 V3: it will "
       "not play as Microsoft MPEG4 V2; ",
       "div2", "div3", "Microsoft MPEG4 V3"},
  };
  cases.insert(cases.end(), told.begin(), told.end());
#endif
  // One run for each step over every file, as in the test above.
  MakeFolder("relabelled");
  std::vector<std::string> files;
  std::vector<Bytes> relabelled;
  for (const Case& c : cases) {
    relabelled.push_back(
        Relabelled(ReadAll(std::string(REAL_AVI_FOLDER) + "/" + c.File), c.Handler, c.Compression));
    std::string name = std::string("relabelled/") + c.Handler + "-" + c.File;
    files.push_back(MakeFile(name, relabelled.back()));
  }
  auto all = [&](std::vector<std::string> args) {
    args.insert(args.end(), files.begin(), files.end());
    return args;
  };
  auto recordsOf = [&](const ProgramRun& run) {
    std::vector<std::string> lines = Lines(run.Out);
    EXPECT_EQ(lines.size(), files.size()) << run.Out << run.Err;
    lines.resize(files.size(), "{}");
    std::vector<json> records;
    for (const std::string& line : lines) records.push_back(json::parse(line));
    return records;
  };
  auto undo = [&](const std::string& name, const std::string& out) {
    EXPECT_EQ(Cli({"--undo", MakeFile("relabelled/" + name, Bytes(out.begin(), out.end()))}).ExitCode, 0);
    for (size_t i = 0; i < files.size(); i++)
      EXPECT_EQ(ReadAll(files[i]), relabelled[i]) << files[i] << ": undo gives back every byte";
  };

  std::vector<json> shown = recordsOf(Cli(all({"--json"})));
  // The families of which a codec plays here, as --decoders says.
  std::map<std::string, bool> familyPlays;
  for (const std::string& line : Lines(Cli({"--json", "--decoders"}).Out)) {
    json codec = json::parse(line);
    if (codec["plays"] == true) familyPlays[codec["family"]] = true;
  }
  ProgramRun playedRun = Cli(all({"--json", "--to", "playable"}));
  std::vector<json> played = recordsOf(playedRun);
  undo("playable.log", playedRun.Out);

  for (size_t i = 0; i < cases.size(); i++) {
    const Case& c = cases[i];
    SCOPED_TRACE(std::string(c.File) + " as " + c.Handler);
    json stream = shown[i]["streams"][0];
    EXPECT_EQ(stream["plays_here"], false);
    EXPECT_EQ(stream["bitstream"]["family"], c.Family ? json(c.Family) : json(nullptr));
    EXPECT_EQ(shown[i]["message"].get<std::string>().rfind(c.Shown, 0), 0u) << shown[i].dump();

    // To the one that plays: a codec of the stream's family that plays
    // here; an old stream's family nothing here tells.
    if (!c.Family || !familyPlays[c.Family]) {
      EXPECT_EQ(played[i]["result"], "not-written") << played[i].dump();
    } else {
      EXPECT_EQ(played[i]["result"], "switched") << played[i].dump();
      EXPECT_EQ(played[i]["codec"], c.Mended);
      EXPECT_EQ(played[i]["streams"][0]["plays_here"], true);
    }
  }

  // A switch that keeps codes the stream contradicts is refused and writes
  // nothing; one to a codec of the stream's own family is made. Each target
  // in one run, over every file it is asked of.
  for (bool own : {false, true}) {
    std::map<std::string, std::vector<size_t>> byTarget;
    for (size_t i = 0; i < cases.size(); i++) byTarget[own ? cases[i].Own : cases[i].Refused].push_back(i);
    std::string out;
    for (const auto& target : byTarget) {
      std::vector<std::string> args = {"--json", "--to", target.first};
      for (size_t i : target.second) args.push_back(files[i]);
      ProgramRun run = Cli(args);
      EXPECT_EQ(run.ExitCode, own ? 0 : 1) << run.Out;
      out += run.Out;
      std::vector<std::string> lines = Lines(run.Out);
      ASSERT_EQ(lines.size(), target.second.size()) << run.Out;
      for (size_t n = 0; n < lines.size(); n++) {
        size_t i = target.second[n];
        SCOPED_TRACE(std::string(cases[i].File) + " as " + cases[i].Handler + " to " + target.first);
        EXPECT_EQ(json::parse(lines[n])["result"], own ? "switched" : "refused") << lines[n];
        if (!own) {
          EXPECT_EQ(ReadAll(files[i]), relabelled[i]) << "a refused switch writes nothing";
        }
      }
    }
    if (own) undo("own.log", out);
  }

#ifndef _WIN32
  // Trusting the codes, an old stream under another old family's codes is
  // switched within its codes' family, and refused its own family, with a
  // word of what a decoder would have told.
  for (size_t i = 0; i < cases.size(); i++) {
    const Case& c = cases[i];
    bool oldCodes = std::string(c.Handler) == "div3" || std::string(c.Handler) == "mp42";
    if (!oldCodes || std::string(c.Family).rfind("MPEG-4 V", 0) != 0) continue;
    SCOPED_TRACE(std::string(c.File) + " as " + c.Handler + ", --no-decode");
    ProgramRun trusted = Cli({"--json", "--no-decode", "--to", c.Refused, files[i]});
    EXPECT_EQ(json::parse(trusted.Out)["result"], "switched") << trusted.Out;
    undo("trusted.log", trusted.Out);
    ProgramRun refused = Cli({"--no-decode", "--to", c.Own, files[i]});
    EXPECT_EQ(refused.ExitCode, 1);
    EXPECT_NE(refused.Out.find("; a decoder here would tell which of the three old families the stream is, "
                               "without --no-decode; left unchanged"),
              std::string::npos)
        << refused.Out;
  }
#endif
}

#ifndef _WIN32
// Old DivX 3 files carry the handler code divx (DivX 4's) and the format
// code DIV3: players that pick by the format code, libavcodec among them,
// play them; those that go by the handler (Video for Windows) do not. The
// show says both, the decode asks the format code's decoder, and --to
// playable leaves the file, which plays here; a switch within the stream's
// family gives it both codes. And what the header says of the picture is
// shown, in either language, with the stream's own size where it is
// another.
TEST(RealFiles, AMixedPairIsJudgedAsPlayersPick) {
  Bytes original = Relabelled(ReadAll(std::string(REAL_AVI_FOLDER) + "/ffmpeg-mp43.avi"), "divx", "DIV3");
  std::string file = MakeFile("divx-div3.avi", original);
  json record = json::parse(Cli({"--json", file}).Out);
  json stream = record["streams"][0];
  EXPECT_EQ(stream["codec"], "DivX 4");
  EXPECT_EQ(stream["plays_here"], true);
  EXPECT_EQ(stream["bitstream"]["decoded"], true);
  EXPECT_EQ(stream["bitstream"]["family"], "MPEG-4 V3");
  EXPECT_EQ(
      record["message"].get<std::string>().rfind(
          "DivX 4 (codes divx, DIV3; plays here; 160x120, 25 fps, 0.08 s); players pick it as DivX V3 Low "
          "by its format code DIV3, but those that pick by the handler code (Video for Windows) take it for "
          "DivX 4 and refuse it; offers: Microsoft MPEG4 V3 (plays here),",
          0),
      0u)
      << record["message"];
  ProgramRun played = Cli({"--to", "playable", file});
  EXPECT_EQ(played.ExitCode, 0);
  EXPECT_EQ(played.Out, file + ": already plays here: DivX V3 Low, by its format code DIV3\n");
  EXPECT_EQ(ReadAll(file), original);
  ProgramRun mended = Cli({"--json", "--to", "div3", file});
  EXPECT_EQ(json::parse(mended.Out)["result"], "switched") << mended.Out;
  EXPECT_EQ(CodeAt(ReadAll(file), 112) + CodeAt(ReadAll(file), 188), "div3DIV3");
  EXPECT_EQ(Cli({"--undo", MakeFile("divx-div3.log", Bytes(mended.Out.begin(), mended.Out.end()))}).ExitCode,
            0);
  EXPECT_EQ(ReadAll(file), original);

  // A header that says 640x480 of a stream of 160x120, in Russian.
  Bytes resized = ReadAll(std::string(REAL_AVI_FOLDER) + "/ffmpeg-xvid.avi");
  resized[176] = 0x80, resized[177] = 2, resized[180] = 0xE0, resized[181] = 1;  // biWidth 640, biHeight 480
  ProgramRun russian = CliIn("ru", {MakeFile("resized.avi", resized)});
  EXPECT_NE(russian.Out.find(U8("640x480 (в потоке: 160x120), 25 кадр/с, 0.08 с)")), std::string::npos)
      << russian.Out;
}

// What a decoder made of a stream's first frame, where it decides what is
// said: a stream whose bytes contradict its codes is decoded by default, as
// an old MS-MPEG4 stream is; the decoder asked is the one the format code
// selects, as players pick it; and a decoder that holds its first frame
// back for the B-frames after it gives it up when told the stream has
// ended. One run for each way of asking, over every file asked so.
TEST(RealFiles, TheFirstFrameIsDecodedWhereItDecidesAndAsPlayersPickTheDecoder) {
  struct Case {
    const char* File;
    const char* Handler;  // the codes it is given; null: its own
    const char* Compression;
    bool Every;  // --decode
    bool Decoded;
    bool PlaysHere;
  };
  const Case cases[] = {
      // MPEG-4 Part 2 under DivX V3's codes: their decoder fails on it.
      {"ffmpeg-fmp4.avi", "div3", "DIV3", false, false, false},
      // An MS-MPEG4 V3 stream under DivX 4's handler code and V3's format
      // code: V3's decoder takes it, as a player would; DivX 4's would not.
      {"ffmpeg-mp43.avi", "divx", "MP43", false, true, true},
      // Xvid's GMC, quarter-pixel and packed B-frames: the decoder holds the
      // first frame until the end of the stream is told.
      {"ffmpeg-xvid-gmc-qpel-packed.avi", nullptr, nullptr, true, true, true},
  };
  std::vector<std::string> files[2];
  std::vector<const Case*> asked[2];
  for (const Case& c : cases) {
    Bytes bytes = ReadAll(std::string(REAL_AVI_FOLDER) + "/" + c.File);
    if (c.Handler) bytes = Relabelled(bytes, c.Handler, c.Compression);
    files[c.Every].push_back(MakeFile(std::string("decoded-") + c.File, bytes));
    asked[c.Every].push_back(&c);
  }
  for (bool every : {false, true}) {
    std::vector<std::string> args = {"--json"};
    if (every) args.push_back("--decode");
    args.insert(args.end(), files[every].begin(), files[every].end());
    ProgramRun run = Cli(args);
    std::vector<std::string> lines = Lines(run.Out);
    ASSERT_EQ(lines.size(), files[every].size()) << run.Out << run.Err;
    for (size_t i = 0; i < lines.size(); i++) {
      SCOPED_TRACE(asked[every][i]->File);
      json stream = json::parse(lines[i])["streams"][0];
      EXPECT_EQ(stream["bitstream"]["decoded"], asked[every][i]->Decoded) << lines[i];
      EXPECT_EQ(stream["plays_here"], asked[every][i]->PlaysHere) << lines[i];
    }
  }
}

// The first frame of a file as a file: its data's offset and size.
static void FirstVideoChunk(const Bytes& file, size_t* at, size_t* size) {
  std::string text(file.begin(), file.end());
  size_t chunk = text.find("00dc", text.find("movi"));
  ASSERT_NE(chunk, std::string::npos);
  *at = chunk + 8;
  *size = file[chunk + 4] | file[chunk + 5] << 8 | file[chunk + 6] << 16 | (size_t)file[chunk + 7] << 24;
}

// Its first frame's last `count` bytes damaged, as a disk or a download
// damages a file.
static Bytes DamagedAtTheEnd(const Bytes& file, size_t count) {
  Bytes damaged = file;
  size_t at = 0, size = 0;
  FirstVideoChunk(file, &at, &size);
  for (size_t i = at + size - count; i < at + size; i++) damaged[i] ^= 0x5A;
  return damaged;
}

// A stream keeps the family its codes say unless the decoder they select
// does not read its first frame whole and another family's decoder alone
// does. VLC's files whose header declares a row more than the stream
// codes, which every decoder stumbles on at the last row, and a V2 stream
// damaged at its end are their writer's family, play here (the error at
// the end said apart), and --to playable leaves them. Where the decoders
// leave the family open, that is said and the codes stand.
TEST(RealFiles, KeepTheirCodesUnlessAnotherFamilysDecoderAloneReadsTheFrameWhole) {
  Bytes v2 = ReadAll(std::string(REAL_AVI_FOLDER) + "/ffmpeg-mp42.avi");
  struct Case {
    const char* Name;
    Bytes File;
    const char* Family;  // as JSON says it; null where nothing is certain
    json ErrorAt;        // where the decoder its codes select erred
    std::string Said;    // in the show's line
  };
  const std::string atEnd =
      "; plays here, with an error in the last row of its first frame, which players hide;";
  const Case cases[] = {
      {"vlc-div2-taller.avi", ReadAll(std::string(REAL_AVI_FOLDER) + "/vlc-div2-taller.avi"), "MPEG-4 V2",
       0.9, atEnd},
      {"vlc-div3-taller.avi", ReadAll(std::string(REAL_AVI_FOLDER) + "/vlc-div3-taller.avi"), "MPEG-4 V3",
       0.909, atEnd},
      {"vlc-div2-yuv.avi", ReadAll(std::string(REAL_AVI_FOLDER) + "/vlc-div2-yuv.avi"), "MPEG-4 V2", nullptr,
       "; plays here; 160x128,"},
      {"vlc-div3-yuv.avi", ReadAll(std::string(REAL_AVI_FOLDER) + "/vlc-div3-yuv.avi"), "MPEG-4 V3", nullptr,
       "; plays here; 160x128,"},
      {"v2-damaged-at-its-end.avi", DamagedAtTheEnd(v2, 16), "MPEG-4 V2", 0.975, atEnd},
      // Damaged so that its decoder reads every macroblock without an error
      // and ends short of the bytes: it plays, its family not proven.
      {"v2-damaged-short.avi", DamagedAtTheEnd(v2, 48), nullptr, nullptr,
       "; the stream's family is not certain, since the decoder its codes select decodes its first frame "
       "without an error but does not end where its bytes end, and no other family's decoder reads it "
       "whole;"},
  };
  std::vector<std::string> files;
  for (const Case& c : cases) files.push_back(MakeFile(std::string("evidence-") + c.Name, c.File));
  auto all = [&](std::vector<std::string> args) {
    args.insert(args.end(), files.begin(), files.end());
    return Cli(args);
  };
  std::vector<std::string> shown = Lines(all({}).Out), records = Lines(all({"--json"}).Out);
  ProgramRun played = all({"--json", "--to", "playable"});
  std::vector<std::string> mended = Lines(played.Out);
  ASSERT_EQ(shown.size(), files.size());
  ASSERT_EQ(records.size(), files.size());
  ASSERT_EQ(mended.size(), files.size()) << played.Out;
  EXPECT_EQ(played.ExitCode, 0) << played.Out;
  for (size_t i = 0; i < files.size(); i++) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.Name);
    json stream = json::parse(records[i])["streams"][0];
    EXPECT_EQ(stream["bitstream"]["family"], c.Family ? json(c.Family) : json(nullptr));
    EXPECT_EQ(stream["bitstream"]["family_certain"], c.Family && c.ErrorAt.is_null());
    EXPECT_EQ(stream["bitstream"]["decoded"], true);
    EXPECT_EQ(stream["bitstream"]["error_at"], c.ErrorAt);
    EXPECT_EQ(stream["plays_here"], true);
    EXPECT_NE(shown[i].find(c.Said), std::string::npos) << shown[i];
    EXPECT_EQ(json::parse(mended[i])["result"], "unchanged") << mended[i];
    EXPECT_EQ(ReadAll(files[i]), c.File) << "--to playable leaves a file that plays";
  }
}

// A file whose two codes name its codec already is left byte for byte by a
// switch to it, as ffmpeg's DX50/DX50 and MEncoder's XVID/XVID; one of the
// dialog's nine in capitals gets the dialog's codes, as ffmpeg's
// DIV3/DIV3.
TEST(RealFiles, TheirOwnCodesAreKeptWhereTheyNameTheCodec) {
  struct Case {
    const char* File;
    const char* To;
    const char* Codes;  // after the switch, at 112 and 188
  };
  const Case cases[] = {{"ffmpeg-dx50.avi", "dx50", "DX50DX50"},
                        {"mencoder-xvid.avi", "xvid", "XVIDXVID"},
                        {"ffmpeg-opendml-head.avi", "div3", "div3DIV3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.File);
    Bytes original = ReadAll(std::string(REAL_AVI_FOLDER) + "/" + c.File);
    std::string file = MakeFile(std::string("own-") + c.File, original);
    ProgramRun run = Cli({"--json", "--to", c.To, file});
    EXPECT_EQ(run.ExitCode, 0) << run.Out;
    Bytes now = ReadAll(file);
    EXPECT_EQ(CodeAt(now, 112) + CodeAt(now, 188), c.Codes);
    if (CodeAt(original, 112) + CodeAt(original, 188) == c.Codes) {
      EXPECT_EQ(now, original);
      EXPECT_EQ(json::parse(run.Out)["result"], "unchanged");
    }
  }
}
#endif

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
