// Which codec plays here: --decoders, the marks of show mode and --to
// playable. On Windows the test registers decoders of each kind in the
// test's own Wine prefix (a prefix of this test alone, in which Wine itself
// has none for the three old families), sees each found and each file
// switched to the codec a decoder takes, and removes them again. Elsewhere players decode
// with libavcodec, which the program asks at run time: its answers must be
// those the table holds for the versions Debian ships (and
// libavcodec_test.sh checks them against real files decoded by this
// machine's FFmpeg).
#include <gtest/gtest.h>
#include <stdint.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "codec_table.h"
#include "run_program.h"
#include "test_files.h"

#ifndef _WIN32
#include "decoders.h"
#include "libavcodec_table.h"
#endif

using nlohmann::json;

#ifndef _WIN32
// Every codec as libavcodec takes it here, asked in this process.
TEST(Decoders, LibavcodecAnswersAsTheTableSays) {
  for (CodecId id = FirstCodec; id < CodecCount; id = NextCodec(id)) {
    SCOPED_TRACE(DisplayName(id));
    LibavcodecAnswer expected = ExpectedOfLibavcodec(id);
    const std::vector<Decoder>& found = DecodersOf(id);
    NoDecoderReason why = WhyNoDecoder(id);
    if (expected.Decoder) {
      ASSERT_EQ(found.size(), 1u);
      EXPECT_EQ(found[0].Name, expected.Decoder);
      EXPECT_EQ(found[0].Kind, LibavcodecDecoder);
      EXPECT_TRUE(PlaysHere(id));
    } else {
      EXPECT_TRUE(found.empty());
      EXPECT_FALSE(PlaysHere(id));
      EXPECT_EQ(why.Why, expected.WhyNot);
      EXPECT_EQ(why.TakenFor, expected.TakenFor);
    }
  }
}

// Where no libavcodec is installed, nothing is said to play, and why.
TEST(Decoders, WithoutLibavcodecNothingPlaysAndItIsSaid) {
  ProgramOptions none;
  none.Env = {"MPEG4SWITCH_TEST_NO_LIBAVCODEC=1"};
  ProgramRun listed = Cli({"--decoders"}, none);
  EXPECT_EQ(listed.ExitCode, 0);
  EXPECT_NE(listed.Out.find("Xvid (xvid): no decoder here: no libavcodec here\n"), std::string::npos)
      << listed.Out;
  EXPECT_EQ(listed.Out.find("plays here"), std::string::npos) << listed.Out;
  std::string file = MakeFile("no-libavcodec.avi", AviHeader("xvid", "xvid"));
  std::string other = MakeFile("no-libavcodec-2.avi", AviHeader("div3", "DIV3"));
  // Said once a run, with what to install, where what plays is asked.
  const std::string install =
      "mpeg4switch-cli: no libavcodec here, so nothing plays here: players here decode with FFmpeg's "
      "libraries (Debian and Ubuntu: apt-get install ffmpeg)\n";
  ProgramRun shown = Cli({file, other}, none);
  EXPECT_EQ(
      Lines(shown.Out)[0],
      file +
          ": Xvid (codes xvid, xvid; no decoder here; 320x240); offers: DivX 4 (no decoder here), DivX 5 (no "
          "decoder "
          "here), FFmpeg MPEG-4 (no decoder here), MP4V (no decoder here), MP4S (no decoder here), M4S2 (no "
          "decoder here), 3ivx D4 (no decoder here)");
  EXPECT_EQ(shown.Err, install + "files: 2 (shown: 2)\n");
  ProgramRun run = Cli({"--to", "playable", file}, none);
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Out, file + ": no decoder here for the MPEG-4 Part 2 family; left unchanged\n");
  EXPECT_EQ(run.Err, install);
  // No decoder asked: decoded null, and the family the bytes leave untold.
  json stream =
      json::parse(Cli({"--json", std::string(REAL_AVI_FOLDER) + "/ffmpeg-mp43.avi"}, none).Out)["streams"][0];
  EXPECT_EQ(stream["bitstream"]["decoded"], nullptr);
  EXPECT_EQ(stream["bitstream"]["family"], nullptr);
  EXPECT_EQ(ReadAll(file), AviHeader("xvid", "xvid"));
  // A switch to a codec named asks nothing.
  EXPECT_EQ(Cli({"--to", "mp43", other}, none).Err, "");
  EXPECT_EQ(Cli({file}).Err, "") << "with libavcodec, nothing to say";
}
TEST(Decoders, AreLibavcodecsElsewhere) {
  ProgramRun listed = Cli({"--decoders"});
  EXPECT_EQ(listed.ExitCode, 0);
  EXPECT_NE(listed.Out.find("DivX V3 Low (div3): plays here: msmpeg4 (libavcodec, takes DIV3)\n"),
            std::string::npos)
      << listed.Out;
  EXPECT_NE(listed.Out.find("DivX V1 (div1): no decoder here: libavcodec takes DIV1 for MPEG-4 Part 2"),
            std::string::npos);
  ProgramRun russian = CliIn("ru", {"--decoders"});
  EXPECT_NE(
      russian.Out.find("Angel Potion V2 (ap42): здесь нет декодера: libavcodec не знает декодера для AP42"),
      std::string::npos)
      << russian.Out;

  // Show mode marks each codec as on Windows; --to playable takes DivX V1
  // to Microsoft MPEG4 V1 and Angel Potion V2 to Microsoft MPEG4 V2, and
  // leaves what plays.
  std::string v1 = MakeFile("decoders-div1.avi", AviHeader("div1", "DIV1"));
  std::string v2 = MakeFile("decoders-ap42.avi", AviHeader("ap42", "AP42"));
  std::string v3 = MakeFile("decoders-div3.avi", AviHeader("DIV3", "DIV3"));
  EXPECT_EQ(Cli({v1}).Out,
            v1 + ": DivX V1 (codes div1, DIV1; no decoder here; 320x240); offers: Microsoft MPEG4 V1 "
                 "(plays here), MP41 (plays here)\n");
  ProgramRun run = Cli({"--to", "playable", v1, v2, v3});
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(run.Out, v1 + ": DivX V1 -> Microsoft MPEG4 V1\n" + v2 +
                         ": Angel Potion V2 -> Microsoft MPEG4 V2\n" + v3 +
                         ": already plays here: DivX V3 Low\n");
  EXPECT_EQ(ReadAll(v3), AviHeader("DIV3", "DIV3")) << "a stream that plays keeps its codes";

  // A show decodes an old family's first frame, which its bytes cannot
  // tell: each rightly labelled file decodes, and names its family; a
  // frame cut short by the file's end (the first 16 KiB of a 1.1 GiB
  // file) fails, and that is said, with how far the decoder read.
  for (const char* name : {"ffmpeg-mp43.avi", "ffmpeg-mp42.avi", "gst-mp42-sound.avi", "opencv-div3.avi"}) {
    SCOPED_TRACE(name);
    json stream = json::parse(Cli({"--json", std::string(REAL_AVI_FOLDER) + "/" + name}).Out)["streams"][0];
    EXPECT_EQ(stream["bitstream"]["decoded"], true);
    EXPECT_EQ(stream["bitstream"]["family"],
              json(stream["codec"] == "Microsoft MPEG4 V2" ? "MPEG-4 V2" : "MPEG-4 V3"));
    EXPECT_EQ(stream["plays_here"], true);
  }
  std::string cut = std::string(REAL_AVI_FOLDER) + "/ffmpeg-opendml-head.avi";
  ProgramRun damaged = Cli({cut});
  EXPECT_EQ(damaged.ExitCode, 0);
  EXPECT_EQ(damaged.Out.substr(0, damaged.Out.find(';', damaged.Out.find(';') + 1)),
            cut +
                ": DivX V3 Low (codes DIV3, DIV3; a decoder here takes DIV3 but failed on this file's first "
                "frame, after 3% of its picture: the stream may be damaged");
  run = Cli({"--to", "playable", cut});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_NE(run.Out.find("; left unchanged"), std::string::npos) << run.Out;
  json record = json::parse(Cli({"--json", "--to", "playable", cut}).Out);
  EXPECT_EQ(record["reason"], "decode-failed");
  // --decode asks about a stream whose bytes tell its family too; --no-decode
  // about none.
  std::string part2 = std::string(REAL_AVI_FOLDER) + "/ffmpeg-fmp4.avi";
  EXPECT_EQ(json::parse(Cli({"--json", part2}).Out)["streams"][0]["bitstream"]["decoded"], nullptr);
  EXPECT_EQ(json::parse(Cli({"--json", "--decode", part2}).Out)["streams"][0]["bitstream"]["decoded"], true);
  EXPECT_EQ(json::parse(Cli({"--json", "--no-decode", std::string(REAL_AVI_FOLDER) + "/ffmpeg-mp43.avi"})
                            .Out)["streams"][0]["bitstream"]["decoded"],
            nullptr);
}

// A machine with two FFmpeg versions, as during an upgrade, and a newer one
// that lacks a call: the newest whole one answers.
TEST(Decoders, TheNewestWholeLibavcodecAnswers) {
  ProgramOptions stubs;
  stubs.Env = {"LD_LIBRARY_PATH=" STUB_FFMPEG_FOLDER};
  ProgramRun listed = Cli({"--decoders"}, stubs);
  EXPECT_EQ(listed.ExitCode, 0);
  EXPECT_NE(listed.Out.find("DivX V3 Low (div3): plays here: stub61 (libavcodec, takes DIV3)\n"),
            std::string::npos)
      << listed.Out;

  // Its decoder takes every packet and fails at the frame: a frame is
  // decoded only where the decoder gave it, not where it took the packet.
  ProgramRun shown = Cli({"--json", std::string(REAL_AVI_FOLDER) + "/ffmpeg-mp43.avi"}, stubs);
  json stream = json::parse(shown.Out)["streams"][0];
  EXPECT_EQ(stream["bitstream"]["decoded"], false) << shown.Out;
  EXPECT_EQ(stream["plays_here"], false) << shown.Out;
}
#else
#undef _WIN32_WINNT
#define _WIN32_WINNT 0x0601
#include <windows.h>

#include <dmoreg.h>
#include <mfapi.h>
#include <mftransform.h>
#include <strmif.h>
#include <uuids.h>
#include <vfw.h>

namespace {

GUID SubtypeOf(const char* code) {
  GUID subtype = MEDIATYPE_Video;
  subtype.Data1 = mmioFOURCC(code[0], code[1], code[2], code[3]);
  return subtype;
}

// Made-up classes for the test decoders.
const CLSID TestDmo = {0x6d347301, 0x7465, 0x7374, {0x64, 0x6d, 0x6f, 0x00, 0x00, 0x00, 0x00, 0x01}};
const CLSID TestFilter = {0x6d347301, 0x7465, 0x7374, {0x64, 0x73, 0x68, 0x00, 0x00, 0x00, 0x00, 0x02}};
const CLSID TestTransform = {0x6d347301, 0x7465, 0x7374, {0x6d, 0x66, 0x74, 0x00, 0x00, 0x00, 0x00, 0x03}};
const DWORD TestDriver = mmioFOURCC('m', '4', 's', 't');

// The test decoders, each of one kind and one code: registered for as long
// as this object lives.
class TestDecoders {
 public:
  TestDecoders() {
    CoInitializeEx(NULL, COINIT_MULTITHREADED);
    // A DMO that takes MP43.
    DMO_PARTIAL_MEDIATYPE mp43 = {MEDIATYPE_Video, SubtypeOf("MP43")};
    Dmo = SUCCEEDED(DMORegister((LPWSTR)L"mpeg4switch test decoder (DMO)", TestDmo, DMOCATEGORY_VIDEO_DECODER,
                                0, 1, &mp43, 0, NULL));
    // A DirectShow filter that takes DIV2, of normal merit.
    IFilterMapper2* mapper = NULL;
    if (SUCCEEDED(CoCreateInstance(CLSID_FilterMapper2, NULL, CLSCTX_INPROC_SERVER, IID_IFilterMapper2,
                                   (void**)&mapper))) {
      GUID div2 = SubtypeOf("DIV2");
      REGPINTYPES in = {&MEDIATYPE_Video, &div2}, out = {&MEDIATYPE_Video, &GUID_NULL};
      REGFILTERPINS pins[2] = {{(LPWSTR)L"In", FALSE, FALSE, FALSE, FALSE, &CLSID_NULL, NULL, 1, &in},
                               {(LPWSTR)L"Out", FALSE, TRUE, FALSE, FALSE, &CLSID_NULL, NULL, 1, &out}};
      REGFILTER2 filter = {};
      filter.dwVersion = 1;
      filter.dwMerit = MERIT_NORMAL;
      filter.cPins = 2;
      filter.rgPins = pins;
      Filter = SUCCEEDED(mapper->RegisterFilter(TestFilter, L"mpeg4switch test decoder (DirectShow)", NULL,
                                                &CLSID_LegacyAmFilterCategory, NULL, &filter));
      mapper->Release();
    }
    // A Video for Windows driver that takes DIV4, built beside this test.
    char here[MAX_PATH];
    GetModuleFileNameA(NULL, here, MAX_PATH);
    std::string driver =
        std::string(here).substr(0, std::string(here).find_last_of('\\') + 1) + "test_vfw_driver.dll";
    Driver = ICInstall(ICTYPE_VIDEO, TestDriver, (LPARAM)driver.c_str(), NULL, ICINSTALL_DRIVER);
    // A Media Foundation transform that takes AP41.
    MFT_REGISTER_TYPE_INFO ap41 = {MFMediaType_Video, SubtypeOf("AP41")};
    Transform = SUCCEEDED(MFTRegister(TestTransform, MFT_CATEGORY_VIDEO_DECODER,
                                      (LPWSTR)L"mpeg4switch test decoder (Media Foundation)", 0, 1, &ap41, 0,
                                      NULL, NULL));
  }
  ~TestDecoders() {
    if (Dmo) DMOUnregister(TestDmo, DMOCATEGORY_VIDEO_DECODER);
    IFilterMapper2* mapper = NULL;
    if (Filter && SUCCEEDED(CoCreateInstance(CLSID_FilterMapper2, NULL, CLSCTX_INPROC_SERVER,
                                             IID_IFilterMapper2, (void**)&mapper))) {
      mapper->UnregisterFilter(&CLSID_LegacyAmFilterCategory, NULL, TestFilter);
      mapper->Release();
    }
    if (Driver) ICRemove(ICTYPE_VIDEO, TestDriver, 0);
    if (Transform) MFTUnregister(TestTransform);
    CoUninitialize();
  }
  bool Dmo = false, Filter = false, Driver = false, Transform = false;
};

struct FileOfCodec {
  const char* Handler;
  const char* Compression;
  const char* Becomes;  // with the test decoders: "" for unchanged
  bool Plays;           // unchanged since it plays already; else no decoder for its family
};

// Every codec, and what --to playable makes of it with the test decoders
// (the DMO takes MP43, the filter DIV2, the driver DIV4, the transform
// AP41; the MPEG-4 V1 family has none).
const FileOfCodec Files[] = {
    {"mpg4", "MPG4", "", false}, {"mp42", "MP42", "div2", false}, {"mp43", "MP43", "", true},
    {"div1", "DIV1", "", false}, {"div2", "DIV2", "", true},      {"div3", "DIV3", "mp43", false},
    {"div4", "DIV3", "", true},  {"ap41", "AP41", "", true},      {"ap42", "AP42", "div2", false},
};

std::string Folder() { return NativePath(ScratchDir() + "/playable"); }

// A line of --decoders for each codec of every family.
size_t KnownCodecs() {
  size_t count = 0;
  for (CodecId id = FirstCodec; id < CodecCount; id = NextCodec(id)) count++;
  return count;
}

// The three old families: Wine has decoders of none of them (of H.264 it
// has its own).
bool OfTheOldFamilies(const json& line) {
  std::string family = line["family"];
  return family == "MPEG-4 V1" || family == "MPEG-4 V2" || family == "MPEG-4 V3";
}
std::string PathOf(const FileOfCodec& f) { return NativePath(Folder() + "/" + f.Handler + ".avi"); }

}  // namespace

TEST(Decoders, FindsThisWindowsDecodersAndSwitchesToThem) {
  MakeFolder("playable");
  for (const FileOfCodec& f : Files)
    MakeFile(std::string("playable/") + f.Handler + ".avi", AviHeader(f.Handler, f.Compression));

  // Wine has no decoder of the three old families: nothing plays, nothing
  // is written.
  ProgramRun none = Cli({"--json", "--decoders"});
  EXPECT_EQ(none.ExitCode, 0);
  EXPECT_EQ(Lines(none.Out).size(), KnownCodecs());
  for (const std::string& line : Lines(none.Out)) {
    json j = json::parse(line);
    if (OfTheOldFamilies(j)) {
      EXPECT_EQ(j["decoders"], json::array()) << line;
    }
  }
  ProgramRun untouched = Cli({"--to", "playable", "-r", Folder()});
  EXPECT_EQ(untouched.ExitCode, 1);
  EXPECT_NE(untouched.Out.find("mpg4.avi: no decoder here for the MPEG-4 V1 family; left unchanged"),
            std::string::npos)
      << untouched.Out;
  for (const FileOfCodec& f : Files)
    EXPECT_EQ(ReadAll(PathOf(f)), AviHeader(f.Handler, f.Compression)) << f.Handler;

  TestDecoders decoders;
  ASSERT_TRUE(decoders.Dmo && decoders.Filter && decoders.Driver)
      << "the test decoders could not be registered";
  if (!decoders.Transform) printf("Wine's Media Foundation took no transform; AP41 is left to the others\n");

  // Each found, with its name and kind, for the codecs that carry its code.
  ProgramRun found = Cli({"--json", "--decoders"});
  std::vector<std::string> lines = Lines(found.Out);
  ASSERT_EQ(lines.size(), KnownCodecs()) << found.Out;
  struct Expected {
    const char* Codec;
    const char* Kind;
    const char* Takes;
  };
  const Expected expected[] = {
      {"Microsoft MPEG4 V3", "dmo", "MP43"},
      {"DivX V2", "directshow", "DIV2"},
      {"DivX V3 Fast", "vfw", "DIV4"},
      {"Angel Potion V1", "mediafoundation", "AP41"},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.Codec);
    if (std::string(e.Kind) == "mediafoundation" && !decoders.Transform) continue;
    bool seen = false;
    for (const std::string& line : lines) {
      json j = json::parse(line);
      if (j["codec"] != e.Codec) continue;
      seen = true;
      EXPECT_EQ(j["plays"], true);
      ASSERT_EQ(j["decoders"].size(), 1u) << line;
      EXPECT_EQ(j["decoders"][0]["kind"], e.Kind);
      EXPECT_EQ(j["decoders"][0]["takes"], e.Takes);
      EXPECT_NE(j["decoders"][0]["name"].get<std::string>().find("mpeg4switch test decoder"),
                std::string::npos);
      if (std::string(e.Kind) == "directshow") {
        EXPECT_EQ(j["decoders"][0]["merit"], MERIT_NORMAL);
      }
    }
    EXPECT_TRUE(seen);
  }
  // A code of the new families through Media Foundation's map of codes,
  // which codec installers write: DX50 taken as the transform's AP41.
  if (decoders.Transform) {
    HKEY map;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, L"MediaFoundation\\MapVideo4cc", 0, NULL, 0, KEY_ALL_ACCESS,
                              NULL, &map, NULL),
              ERROR_SUCCESS);
    DWORD ap41 = 'A' | 'P' << 8 | '4' << 16 | '1' << 24;
    RegSetValueExW(map, L"44583530", 0, REG_DWORD, (const BYTE*)&ap41, sizeof ap41);  // DX50
    bool seen = false;
    for (const std::string& line : Lines(Cli({"--json", "--decoders"}).Out)) {
      json j = json::parse(line);
      if (j["codec"] != "DivX 5") continue;
      seen = true;
      EXPECT_EQ(j["plays"], true) << line;
      bool mapped = false;
      for (const json& d : j["decoders"]) mapped = mapped || d["takes"] == "DX50=AP41";
      EXPECT_TRUE(mapped) << line;
    }
    EXPECT_TRUE(seen);
    RegDeleteValueW(map, L"44583530");
    RegCloseKey(map);
  }

  ProgramRun text = Cli({"--decoders"});
  EXPECT_NE(text.Out.find("Microsoft MPEG4 V1 (mpg4): no decoder here\n"), std::string::npos) << text.Out;
  EXPECT_NE(
      text.Out.find("DivX V2 (div2): plays here: mpeg4switch test decoder (DirectShow) (DirectShow, merit "
                    "0x00600000, takes DIV2)\n"),
      std::string::npos)
      << text.Out;

  // Show mode says what plays.
  ProgramRun shown = Cli({PathOf(Files[5])});
  EXPECT_EQ(
      shown.Out,
      PathOf(Files[5]) +
          ": DivX V3 Low (codes div3, DIV3; no decoder here; 320x240); offers: Microsoft MPEG4 V3 (plays "
          "here), Angel Potion V1 (" +
          (decoders.Transform ? "plays here" : "no decoder here") +
          "), DivX V3 Fast (plays here), MPG3 (no decoder here), DIV5 (no decoder here), DIV6 (no decoder "
          "here), DVX3 (no decoder here), COL0 (no decoder here), COL1 (no decoder here)\n");

  // Each file on the first codec of its family that plays here; a family
  // with none left byte for byte; and all of it undone.
  ProgramRun run = Cli({"--json", "--to", "playable", "-r", Folder()});
  EXPECT_EQ(run.ExitCode, 1) << "the MPEG-4 V1 files have no decoder";
  for (const FileOfCodec& f : Files) {
    SCOPED_TRACE(f.Handler);
    Bytes original = AviHeader(f.Handler, f.Compression);
    const char* becomes = f.Becomes;
    bool plays = f.Plays;
    if (std::string(f.Handler) == "ap41" && !decoders.Transform) becomes = "mp43", plays = false;
    Bytes now = ReadAll(PathOf(f));
    if (*becomes) {
      EXPECT_EQ(CodeAt(now, 112), becomes);
    } else {
      EXPECT_EQ(now, original);
    }
    for (const std::string& line : Lines(run.Out)) {
      json j = json::parse(line);
      if (j["path"] != PathOf(f)) continue;
      EXPECT_EQ(j["result"], *becomes ? "switched" : plays ? "unchanged" : "not-written");
      if (!*becomes && !plays) {
        EXPECT_EQ(j["reason"], "no-decoder");
      }
    }
  }
  std::string log = MakeFile("playable.log", Bytes(run.Out.begin(), run.Out.end()));
  EXPECT_EQ(Cli({"--undo", log}).ExitCode, 0);
  for (const FileOfCodec& f : Files)
    EXPECT_EQ(ReadAll(PathOf(f)), AviHeader(f.Handler, f.Compression)) << f.Handler;

  // The driver decodes a real DIV4 file's first frame, and fails on one
  // whose frame it does not take; a show asks it, as a player would.
  Bytes real = ReadAll(std::string(REAL_AVI_FOLDER) + "/ffmpeg-div4.avi");
  const uint32_t FrameAt = 5762;  // the first 00dc's data
  ASSERT_EQ(real[FrameAt], 0x09);
  Bytes damaged = real;
  damaged[FrameAt] = 0x05;  // still an intra picture's header, of another quantiser
  std::string good = MakeFile("decoded.avi", real), bad = MakeFile("not-decoded.avi", damaged);
  ProgramRun decoded = Cli({"--json", good, bad});
  std::vector<std::string> records = Lines(decoded.Out);
  ASSERT_EQ(records.size(), 2u) << decoded.Out;
  json first = json::parse(records[0])["streams"][0], second = json::parse(records[1])["streams"][0];
  EXPECT_EQ(first["bitstream"]["decoded"], true);
  EXPECT_EQ(first["bitstream"]["family"], "MPEG-4 V3");
  EXPECT_EQ(first["plays_here"], true);
  EXPECT_EQ(second["bitstream"]["decoded"], false);
  EXPECT_EQ(second["plays_here"], false);
  EXPECT_NE(json::parse(records[1])["message"].get<std::string>().find(
                "a decoder here takes DIV4 but failed on this file's first frame: the stream may be damaged"),
            std::string::npos)
      << records[1];
  // Asked where a switch names a codec of an old family too, as a show is;
  // not with --no-decode.
  EXPECT_EQ(
      json::parse(Cli({"--json", "-n", "--to", "mp43", good}).Out)["streams"][0]["bitstream"]["decoded"],
      true);
  EXPECT_EQ(json::parse(Cli({"--json", "-n", "--no-decode", "--to", "mp43", good})
                            .Out)["streams"][0]["bitstream"]["decoded"],
            nullptr);
}
#endif

// A picture size in a header is as hostile as any byte of a file, and a
// decoder trusts it: a real MS-MPEG4 V3 file under DIV4 codes (which the
// test's driver takes on Windows, libavcodec elsewhere), its format's size
// crafted. A size past the bounds is said and never handed to a decoder;
// one within them is decoded (the test's driver first checks that the
// buffers hold the picture it is told of) or, where the decoder will not
// open for it or the picture's memory is not there, said so; the run goes
// on either way.
TEST(Decoders, APictureSizeFromTheHeaderIsBoundedBeforeADecoderIsHandedIt) {
#ifdef _WIN32
  TestDecoders decoders;
  ASSERT_TRUE(decoders.Driver) << "the test driver could not be registered";
#endif
  enum Answer {
    Refused,  // said, and never decoded
    Decoded,  // by the test's driver; libavcodec may fail on a frame of another size
  };
  struct Case {
    int32_t Width, Height;
    Answer Expected;
  };
  // Each side up to 16,384, and no more than 4096x4096 pixels for an old
  // MS-MPEG4 stream: a 48 MiB picture where Windows' decoders draw it, not
  // the 384 MiB of 16384x8192.
  const Case cases[] = {
      {21846, 65536, Refused},  {16384, 16384, Refused},   {16384, 8192, Refused},    {16385, 1, Refused},
      {1, 16385, Refused},      {4096, 4096, Decoded},     {4097, 4096, Refused},     {4096, -4097, Refused},
      {16384, 16, Decoded},     {16, 16384, Decoded},      {160, 120, Decoded},       {160, -120, Decoded},
      {0, 120, Refused},        {160, 0, Refused},         {-160, 120, Refused},      {65535, 65535, Refused},
      {2147483647, 1, Refused}, {160, INT32_MIN, Refused}, {INT32_MIN, 120, Refused},
  };
  Bytes real = ReadAll(std::string(REAL_AVI_FOLDER) + "/ffmpeg-div4.avi");
  const size_t WidthAt = 176, HeightAt = 180;  // the format's biWidth and biHeight
  int n = 0;
  for (const Case& c : cases) {
    std::string size = std::to_string(c.Width) + "x" + std::to_string(c.Height);
    SCOPED_TRACE(size);
    Bytes crafted = real;
    for (int i = 0; i < 4; i++) {
      crafted[WidthAt + i] = (uint8_t)((uint32_t)c.Width >> (8 * i));
      crafted[HeightAt + i] = (uint8_t)((uint32_t)c.Height >> (8 * i));
    }
    std::string file = MakeFile("crafted-" + std::to_string(n++) + ".avi", crafted);
    ProgramRun run = Cli({"--json", file});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    json record = json::parse(run.Out);
    json stream = record["streams"][0];
    std::string message = record["message"];
    std::string refused = "the picture size " + size + " in the header is not one a decoder takes";
    if (c.Expected == Refused) {
      EXPECT_NE(message.find(refused), std::string::npos) << message;
      EXPECT_EQ(stream["bitstream"]["decoded"], nullptr);
      EXPECT_EQ(stream["plays_here"], false);
      continue;
    }
    EXPECT_EQ(message.find(refused), std::string::npos) << message;
#ifdef _WIN32
    if (c.Expected == Decoded) {
      EXPECT_EQ(stream["bitstream"]["decoded"], true) << message;
      EXPECT_EQ(stream["plays_here"], true);
    }
#endif
    if (stream["bitstream"]["decoded"] == nullptr) {
      EXPECT_NE(message.find("could not be opened for this file"), std::string::npos) << message;
      EXPECT_EQ(stream["plays_here"], false);
    }
  }
  EXPECT_EQ(ReadAll(std::string(REAL_AVI_FOLDER) + "/ffmpeg-div4.avi"), real);
}
