// mpeg4switch-cli run as a separate program, as a script would run it.
#include <gtest/gtest.h>
#include <string.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "run_program.h"
#include "system/platform.h"
#include "test_files.h"
#include "version.h"

#ifdef _WIN32
#include <direct.h>
#include <windows.h>
#define chdir _chdir
#define getcwd _getcwd
#else
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using nlohmann::json;

static Bytes WithCodes(Bytes file, const char* handler, const char* compression) {
  memcpy(&file[112], handler, 4);
  memcpy(&file[188], compression, 4);
  return file;
}

static const std::string V3Offers =
    "offers: Microsoft MPEG4 V3, Angel Potion V1, DivX V3 Fast, MPG3, DIV5, DIV6, DVX3, COL0, COL1";

TEST(Cli, ShowsEveryFileWithTheCodesItHolds) {
  std::string div3 = MakeFile("show-div3.avi", AviHeader("div3", "DIV3"));
  std::string mpg4 = MakeFile("show-mpg4.avi", AviHeader("mpg4", "MPG4"));
  std::string xvid = MakeFile("show-xvid.avi", AviHeader("XVID", "XVID"));
  std::string odd = MakeFile("show-odd.avi", AviHeader("\x01xy\\", "a b\xE9"));
  std::string text = MakeFile("show-text.avi", BytesOf("just text", 300));
  std::string tiny = MakeFile("show-tiny.avi", Prefix(AviHeader("div3", "DIV3"), 10));
  std::string cut = MakeFile("show-cut.avi", Prefix(AviHeader("div3", "DIV3"), 150));
  std::string audio = MakeFile("show-audio.avi", AviHeaderLaidOut("auds", 56, "\x01\0\0\0", "JUNK"));
  std::string missing = ScratchDir() + "/show-missing.avi";
  std::string folder = MakeFolder("show-folder");

  ProgramRun good = Cli({div3, mpg4});
  EXPECT_EQ(good.ExitCode, 0);
  EXPECT_EQ(Lines(WithoutPlayMarks(good.Out)),
            (std::vector<std::string>{
                div3 + ": DivX V3 Low (codes div3, DIV3; 320x240); " + V3Offers,
                mpg4 + ": Microsoft MPEG4 V1 (codes mpg4, MPG4; 320x240); offers: DivX V1, MP41",
            }));

  ProgramRun mixed = Cli({div3, xvid, odd, text, tiny, cut, audio, missing, folder});
  EXPECT_EQ(mixed.ExitCode, 1);
  EXPECT_EQ(
      Lines(WithoutPlayMarks(mixed.Out)),
      (std::vector<std::string>{
          div3 + ": DivX V3 Low (codes div3, DIV3; 320x240); " + V3Offers,
          xvid +
              ": Xvid (codes XVID, XVID; 320x240); offers: DivX 4, DivX 5, FFmpeg MPEG-4, MP4V, MP4S, M4S2, "
              "3ivx D4",
          odd + ": unknown codec (codes \\x01xy\\x5c, a\\x20b\\xe9)",
          text + ": not an AVI file",
          tiny + ": the file is too short to be an AVI file",
          cut + ": its header is damaged: a chunk runs past its list or the end of the file",
          audio + ": no video stream",
          missing + ": file not found",
          folder + ": is a folder; use -r to take the AVI files in it",
      }));
  // Only a file shown with a codec of the table counts as shown.
  EXPECT_EQ(mixed.Err, "files: 9 (shown: 2, failed: 6, folder: 1)\n");

  // The dialog's rules read the fixed offsets, whatever the chunks say; they
  // hold no video codes where the first stream is audio, and that is said.
  ProgramRun strict = Cli({"--strict", cut, audio});
  EXPECT_EQ(
      Lines(WithoutPlayMarks(strict.Out)),
      (std::vector<std::string>{
          cut + ": DivX V3 Low (codes div3, none); " + V3Offers,
          audio + ": the first stream is not a video stream, so bytes 112 and 188 hold no video codes "
                  "(--strict); without --strict the header's chunks are walked and the video stream is found",
      }));
  for (const char* target : {"", "mp43"}) {
    SCOPED_TRACE(target);
    std::vector<std::string> args = {"--strict", "--json", audio};
    if (*target) args.insert(args.begin(), {"--to", target});
    json j = json::parse(Cli(args).Out);
    EXPECT_EQ(j["result"], "failed");
    EXPECT_EQ(j["status"], "FirstStreamNotVideo");
    EXPECT_EQ(j["ok"], false);
  }
}

TEST(Cli, SwitchesWithinTheFamilyOnly) {
  Bytes v3 = AviHeader("div3", "DIV3", 2048);
  Bytes v1 = AviHeader("mpg4", "MPG4", 2048);
  std::string a = MakeFile("switch-a.avi", v3);
  std::string b = MakeFile("switch-b.avi", v3);
  std::string c = MakeFile("switch-c.avi", v1);

  ProgramRun run = Cli({"--to", "mp43", a});
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Out, a + ": DivX V3 Low -> Microsoft MPEG4 V3\n");
  EXPECT_EQ(run.Err, "") << "no summary after one file";
  EXPECT_EQ(ReadAll(a), WithCodes(v3, "mp43", "MP43"));

  run = Cli({"--to", "DivX V3 Fast", a, b});
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(Lines(run.Out), (std::vector<std::string>{a + ": Microsoft MPEG4 V3 -> DivX V3 Fast",
                                                      b + ": DivX V3 Low -> DivX V3 Fast"}));
  EXPECT_EQ(ReadAll(a), WithCodes(v3, "div4", "DIV3"));

  run = Cli({"--to=div4", b, c});
  EXPECT_EQ(run.ExitCode, 1) << "the MPEG-4 V1 file cannot become DivX V3 Fast";
  EXPECT_EQ(
      Lines(run.Out),
      (std::vector<std::string>{
          b + ": already DivX V3 Fast",
          c + ": Microsoft MPEG4 V1 cannot become DivX V3 Fast (MPEG-4 V1, not MPEG-4 V3; offers: DivX V1, "
              "MP41); left unchanged"}));
  EXPECT_EQ(ReadAll(c), v1);

  run = Cli({"--to", "div3", a, b});
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(ReadAll(a), v3) << "switched back to the very bytes it had";
  EXPECT_EQ(ReadAll(b), v3);
}

// A file of the codec asked is done: left as it is where its codes are its
// own, and, for a codec the dialog does not know, where its two codes name
// it already (ffmpeg's DX50/DX50, MEncoder's XVID/XVID). One of the dialog's
// nine in other codes is given the dialog's, so that the dialog, which
// knows only those, takes it; another codec whose two codes do not both
// name it, its writer's. Either is a write, which an undo takes back.
TEST(Cli, FileThatAlreadyDeclaresTheTargetCountsAsDone) {
  struct Case {
    const char* Handler;
    const char* Compression;
    const char* Target;
    std::vector<std::string> Options;
    const char* Says;
    const char* Now[2];
  };
  const Case cases[] = {
      {"div3", "DIV3", "DivX V3 Low", {}, "already DivX V3 Low", {"div3", "DIV3"}},
      {"DIV3",
       "DIV3",
       "DivX V3 Low",
       {},
       "DivX V3 Low, the dialog's codes div3, DIV3 (were DIV3, DIV3)",
       {"div3", "DIV3"}},
      {"3VID",
       "DIV3",
       "DivX V3 Low",
       {},
       "DivX V3 Low, the dialog's codes div3, DIV3 (were 3VID, DIV3)",
       {"div3", "DIV3"}},
      {"DIV3",
       "DIV3",
       "DivX V3 Low",
       {"-n"},
       "DivX V3 Low, the dialog's codes div3, DIV3 (were DIV3, DIV3) (dry run, nothing written)",
       {"DIV3", "DIV3"}},
      {"XVID", "XVID", "xvid", {}, "already Xvid", {"XVID", "XVID"}},
      {"DX50", "DX50", "dx50", {}, "already DivX 5", {"DX50", "DX50"}},
      {"h264", "h264", "h264", {}, "already H.264", {"h264", "h264"}},
      // Its format code names DivX 4, not Xvid: it gets Xvid's own writer's.
      {"xvid", "DIVX", "xvid", {}, "Xvid, its writer's codes xvid, XVID (were xvid, DIVX)", {"xvid", "XVID"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Handler) + "/" + c.Compression + (c.Options.empty() ? "" : " -n"));
    Bytes original = AviHeader(c.Handler, c.Compression);
    std::string file = MakeFile("already.avi", original);
    std::vector<std::string> args = c.Options;
    args.insert(args.end(), {"--to", c.Target, file});
    ProgramRun run = Cli(args);
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Out, file + ": " + c.Says + "\n");
    EXPECT_EQ(ReadAll(file), WithCodes(original, c.Now[0], c.Now[1]));

    // In JSON a switch like any other, which --undo takes back.
    MakeFile("already.avi", original);
    args.insert(args.begin(), "--json");
    std::string log = MakeFile("already.json", Bytes());
    ProgramRun json = Cli(args);
    MakeFile("already.json", Bytes(json.Out.begin(), json.Out.end()));
    ProgramRun undo = Cli({"--undo", log});
    bool written = WithCodes(original, c.Now[0], c.Now[1]) != original;
    if (c.Options.empty()) {
      EXPECT_NE(json.Out.find(written ? "\"result\":\"switched\"" : "\"result\":\"unchanged\""),
                std::string::npos)
          << json.Out;
    }
    if (written) {
      EXPECT_EQ(undo.ExitCode, 0) << undo.Out << undo.Err;
    }
    EXPECT_EQ(ReadAll(file), original);
  }
}

// Muxers write upper-case handler codes; they are recognised in any letter
// case, but by --strict only with --any-case. A switch writes the table's
// codes all the same.
TEST(Cli, RecognisesHandlerCodesInAnyLetterCase) {
  struct Case {
    const char* Handler;
    const char* Compression;
    const char* Shown;
    const char* SwitchedTo;  // --to mp42 or mp43 by family, then the codes written
    const char* Written[2];
  };
  const Case cases[] = {
      {"MP43", "MP43", "Microsoft MPEG4 V3", "div3", {"div3", "DIV3"}},
      {"DIV3", "DIV3", "DivX V3 Low", "mp43", {"mp43", "MP43"}},
      {"DIV4", "DIV3", "DivX V3 Fast", "ap41", {"ap41", "AP41"}},
      {"Div3", "DIV3", "DivX V3 Low", "div4", {"div4", "DIV3"}},
      {"MP42", "MP42", "Microsoft MPEG4 V2", "div2", {"div2", "DIV2"}},
      {"AP41", "AP41", "Angel Potion V1", "mp43", {"mp43", "MP43"}},
  };
  // Each way of showing, one run over a file of each case.
  // Named by number: on Windows "Div3" and "DIV3" name one file.
  std::vector<std::string> files;
  for (const Case& c : cases)
    files.push_back(
        MakeFile("anycase-" + std::to_string(files.size()) + ".avi", AviHeader(c.Handler, c.Compression)));
  auto codes = [](const Case& c) { return std::string(" (codes ") + c.Handler + ", " + c.Compression; };
  for (std::vector<std::string> args :
       {std::vector<std::string>{"--strict"}, {}, {"--any-case"}, {"--strict", "--any-case"}}) {
    bool known = args != std::vector<std::string>{"--strict"};
    // The dialog's rules read the codes alone, not the picture's size.
    std::string picture = args.empty() || args[0] != "--strict" ? "; 320x240" : "";
    SCOPED_TRACE(known ? "known" : "--strict");
    args.insert(args.end(), files.begin(), files.end());
    ProgramRun shown = Cli(args);
    EXPECT_EQ(shown.ExitCode, known ? 0 : 1);
    std::vector<std::string> lines = Lines(WithoutPlayMarks(shown.Out));
    ASSERT_EQ(lines.size(), files.size()) << shown.Out;
    for (size_t i = 0; i < files.size(); i++) {
      const Case& c = cases[i];
      if (known) {
        EXPECT_EQ(lines[i].rfind(files[i] + ": " + c.Shown + codes(c) + picture + "); offers: ", 0), 0u)
            << lines[i];
      } else {
        EXPECT_EQ(lines[i], files[i] + ": unknown codec" + codes(c) + ")");
      }
    }
  }

  for (size_t i = 0; i < files.size(); i++) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.Handler);
    Bytes original = AviHeader(c.Handler, c.Compression);
    EXPECT_EQ(Cli({"--strict", "--to", c.SwitchedTo, files[i]}).ExitCode, 1);
    EXPECT_EQ(ReadAll(files[i]), original) << "not recognised, so not switched";
    ProgramRun switched = Cli({"--to", c.SwitchedTo, files[i]});
    EXPECT_EQ(switched.ExitCode, 0) << switched.Out;
    EXPECT_EQ(ReadAll(files[i]), WithCodes(original, c.Written[0], c.Written[1]));
  }
}

TEST(Cli, ToTakesNamesAndHandlerCodesInAnyLetterCase) {
  struct Case {
    std::string Name;
    const char* Handler;  // written; empty: the name is refused
  };
  const Case cases[] = {
      {"Microsoft MPEG4 V3", "mp43"},
      {"microsoft mpeg4 v3", "mp43"},
      {"MP43", "mp43"},
      {"Mp43", "mp43"},
      {"DIVX V3 FAST", "div4"},
      {"dIV4", "div4"},
      {"ANGEL POTION V1", "ap41"},
      {"mp43 ", ""},
      {"DivX V3", ""},
      {"", ""},
      {U8("Неизвестно"), ""},
      {"xvd1", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.Name + "'");
    Bytes original = AviHeader("div3", "DIV3");
    std::string file = MakeFile("tocase.avi", original);
    ProgramRun run = Cli({"--to", c.Name, file});
    if (*c.Handler) {
      EXPECT_EQ(run.ExitCode, 0) << run.Err;
      EXPECT_EQ(CodeAt(ReadAll(file), 112), c.Handler);
    } else {
      EXPECT_EQ(run.ExitCode, 2);
      EXPECT_NE(run.Err.find("unknown codec"), std::string::npos) << run.Err;
      EXPECT_NE(run.Err.find("DivX V3 Fast (div4)"), std::string::npos) << "lists the valid names";
      EXPECT_EQ(ReadAll(file), original);
    }
  }
  // The help's own word too.
  std::string file = MakeFile("toplayable.avi", AviHeader("div3", "DIV3"));
  for (const char* name : {"Playable", "PLAYABLE"}) {
    ProgramRun run = Cli({"-n", "--to", name, file});
    EXPECT_NE(run.ExitCode, 2) << name;
    EXPECT_EQ(run.Err.find("unknown codec"), std::string::npos) << run.Err;
  }
}

// A dry run says what would happen and touches nothing, not even the
// modification time; its exit code is that of the real run.
TEST(Cli, DryRunWritesNothing) {
  Bytes v3 = AviHeader("div3", "DIV3");
  Bytes v1 = AviHeader("mpg4", "MPG4");
  std::string a = MakeFile("dry-a.avi", v3);
  std::string b = MakeFile("dry-b.avi", v1);
  std::string readOnly = MakeFile("dry-ro.avi", v3);
  SetReadOnly(readOnly, true);
  uint32_t readOnlyAttributes = RawAttributes(readOnly);
  // An hour ago, so that a write now would show in the time.
  SetModifiedTime(a, ModifiedTime(a) - 3600);
  long long before = ModifiedTime(a);

  ProgramRun run = Cli({"-n", "--to", "mp43", a, readOnly});
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(Lines(run.Out),
            (std::vector<std::string>{
                a + ": DivX V3 Low -> Microsoft MPEG4 V3 (dry run, nothing written)",
                readOnly + ": DivX V3 Low -> Microsoft MPEG4 V3 (dry run, nothing written)"}));
  EXPECT_EQ(ReadAll(a), v3);
  EXPECT_EQ(ModifiedTime(a), before);
  EXPECT_EQ(ReadAll(readOnly), v3);
  EXPECT_EQ(RawAttributes(readOnly), readOnlyAttributes);

  run = Cli({"--dry-run", "--json", "--to", "mp43", a, b});
  EXPECT_EQ(run.ExitCode, 1) << "the V1 file could not be switched for real either";
  std::vector<std::string> lines = Lines(run.Out);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(json::parse(lines[0])["result"], "would-switch");
  EXPECT_EQ(json::parse(lines[0])["codec"], "DivX V3 Low");
  EXPECT_EQ(json::parse(lines[0])["codes"], json::array({"div3", "DIV3"})) << "what the file holds";
  EXPECT_EQ(json::parse(lines[0]).count("previous"), 0u);
  EXPECT_EQ(json::parse(lines[0]).count("changes"), 0u) << "nothing to undo";
  EXPECT_EQ(json::parse(lines[1])["result"], "refused");
  EXPECT_EQ(ReadAll(b), v1);
  EXPECT_EQ(ModifiedTime(a), before);
}

TEST(Cli, SummaryCountsEachResultAndQuietPrintsOnlyProblems) {
  Bytes v3 = AviHeader("div3", "DIV3");
  std::string a = MakeFile("sum-a.avi", v3);
  std::string b = MakeFile("sum-b.avi", v3);
  std::string c = MakeFile("sum-c.avi", AviHeader("mp43", "MP43"));
  std::string d = MakeFile("sum-d.avi", AviHeader("mp42", "MP42"));
  std::string missing = ScratchDir() + "/sum-missing.avi";

  ProgramRun run = Cli({"--to", "mp43", a, b, c, d, missing});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(Lines(run.Out).size(), 5u);
  EXPECT_EQ(run.Err, "files: 5 (switched: 2, unchanged: 1, refused: 1, failed: 1)\n");

  run = Cli({"-q", "--to", "div3", a, b, c, d, missing});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(
      Lines(run.Out),
      (std::vector<std::string>{
          d + ": Microsoft MPEG4 V2 cannot become DivX V3 Low (MPEG-4 V2, not MPEG-4 V3; offers: DivX V2, "
              "Angel Potion V2); left unchanged",
          missing + ": file not found"}));
  // Quiet, the summary is there to say how many files were changed.
  EXPECT_EQ(run.Err, "files: 5 (switched: 3, refused: 1, failed: 1)\n");
  EXPECT_EQ(CodeAt(ReadAll(a), 112), "div3") << "quiet, but switched";

  run = CliIn("ru", {a, b});
  EXPECT_EQ(run.Err, U8("файлов: 2 (показано: 2)\n"));
}

// What could not be switched is said per file, in text and in JSON, and
// makes the exit code 1; the files stay as they were.
TEST(Cli, FilesLeftUnswitchedAreReportedWithTheReason) {
  Bytes v2 = AviHeader("mp42", "MP42");
  Bytes oddLayout = AviHeaderLaidOut("vids", 64, "div3", "DIV3");
  Bytes text = BytesOf("not a video", 300);
  Bytes unknown = AviHeader("XVID", "XVID");
  std::string refused = MakeFile("left-refused.avi", v2);
  std::string notWritten = MakeFile("left-layout.avi", oddLayout);
  std::string failed = MakeFile("left-text.avi", text);
  std::string unknownCodec = MakeFile("left-xvid.avi", unknown);

  ProgramRun run = Cli({"--strict", "--json", "--to", "mp43", refused, notWritten, failed, unknownCodec});
  EXPECT_EQ(run.ExitCode, 1);
  std::vector<std::string> lines = Lines(run.Out);
  ASSERT_EQ(lines.size(), 4u);
  struct Expected {
    const char* Result;
    json Status;
    json Codec;
  };
  const Expected expected[] = {
      {"refused", "Done", "Microsoft MPEG4 V2"},
      {"not-written", "NotWritten", "DivX V3 Low"},
      {"failed", "NotAvi", nullptr},
      {"failed", "Done", nullptr},
  };
  for (size_t i = 0; i < lines.size(); i++) {
    SCOPED_TRACE(lines[i]);
    json j = json::parse(lines[i]);
    EXPECT_EQ(j["result"], expected[i].Result);
    EXPECT_EQ(j["ok"], false);
    EXPECT_EQ(j["status"], expected[i].Status);
    EXPECT_EQ(j["codec"], expected[i].Codec);
    EXPECT_EQ(j.count("previous"), 0u);
  }
  EXPECT_EQ(json::parse(lines[1])["codes"], json::array({"div3", "\\xf0\\x00\\x00\\x00"}))
      << "what the fixed offsets hold: 188 is the picture height here";

  run = Cli({"--strict", "--to", "mp43", notWritten});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Out, notWritten +
                         ": left unchanged: its header is not laid out as usual, so the codes cannot "
                         "be written safely\n");
  run = CliIn("ru", {"--strict", "--to", "mp43", notWritten});
  EXPECT_EQ(run.Out,
            notWritten + U8(": Файл оставлен без изменений: его заголовок устроен не так, как обычно\n"));
  EXPECT_EQ(ReadAll(refused), v2);
  EXPECT_EQ(ReadAll(notWritten), oddLayout);
  EXPECT_EQ(ReadAll(failed), text);
  EXPECT_EQ(ReadAll(unknownCodec), unknown);
}

// A record's codes are those the file holds after the run: the target's
// only when they were written.
TEST(Cli, JsonGivesTheCodesTheFileHolds) {
  UnwritableFile unwritable;
  std::string file = MakeFile("codes-now.avi", AviHeader("div3", "DIV3"));
  struct Case {
    const char* What;
    std::vector<std::string> Args;
    const char* Result;
    json Codes;
  };
  const Case cases[] = {
      {"a dry run", {"-n", file}, "would-switch", {"div3", "DIV3"}},
      {"a failed write", {unwritable.Path}, "failed", {"div3", "DIV3"}},
      {"a switch", {file}, "switched", {"mp43", "MP43"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    std::vector<std::string> args = {"--json", "--to", "mp43"};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    json j = json::parse(Cli(args).Out);
    EXPECT_EQ(j["result"], c.Result);
    EXPECT_EQ(j["codes"], c.Codes);
    EXPECT_EQ(j["streams"][0]["codes"], c.Codes);
  }
}

TEST(Cli, JsonGivesOneObjectPerFile) {
  std::string mp42 = MakeFile("json-mp42.avi", AviHeader("mp42", "MP42"));
  std::string div2 = MakeFile("json-div2.avi", AviHeader("div2", "DIV2"));
  std::string text = MakeFile("json-text.avi", BytesOf("{\"not\": \"video\"}", 64));
#ifdef _WIN32
  // A Cyrillic name comes out as UTF-8.
  std::string odd = MakeFileUtf8(U8("json имя.avi"), AviHeader("ap42", "AP42"));
  std::string oddShown = odd;
#else
  std::string odd = MakeFile("json \"quoted\" \\ name.avi", AviHeader("ap42", "AP42"));
  std::string oddShown = odd;
#endif

  ProgramOptions utf8;
  utf8.Utf8Arguments = true;
  ProgramRun run = Cli({"--json", mp42, text, odd}, utf8);
  EXPECT_EQ(run.ExitCode, 1);
  std::vector<std::string> lines = Lines(run.Out);
  ASSERT_EQ(lines.size(), 3u);
  json first = json::parse(lines[0]);
  EXPECT_EQ(first["path"], mp42);
  EXPECT_EQ(first.count("path_bytes"), 0u);
  EXPECT_EQ(first["result"], "shown");
  EXPECT_EQ(first["ok"], true);
  EXPECT_EQ(first["status"], "Done");
  EXPECT_EQ(first["codec"], "Microsoft MPEG4 V2");
  EXPECT_EQ(first["handler"], "mp42");
  EXPECT_EQ(first["offers"], json::array({"DivX V2", "Angel Potion V2"}));
  EXPECT_EQ(first["codes"], json::array({"mp42", "MP42"}));
  EXPECT_EQ(first.count("previous"), 0u);
  json second = json::parse(lines[1]);
  EXPECT_EQ(second["status"], "NotAvi");
  EXPECT_EQ(second["ok"], false);
  EXPECT_EQ(second["message"], "not an AVI file");
  EXPECT_TRUE(second["codec"].is_null());
  EXPECT_TRUE(second["codes"].is_null());
  EXPECT_EQ(second["offers"], json::array());
  EXPECT_EQ(json::parse(lines[2])["path"], oddShown);

  run = Cli({"--json", "--to", "Angel Potion V2", mp42, div2});
  EXPECT_EQ(run.ExitCode, 0);
  lines = Lines(run.Out);
  ASSERT_EQ(lines.size(), 2u);
  for (const std::string& line : lines) {
    json j = json::parse(line);
    EXPECT_EQ(j["result"], "switched");
    EXPECT_EQ(j["codec"], "Angel Potion V2");
    EXPECT_EQ(j["handler"], "ap42");
    EXPECT_EQ(j["codes"], json::array({"ap42", "AP42"}));
    EXPECT_EQ(j["offers"], json::array({"Microsoft MPEG4 V2", "DivX V2"}));
  }
  EXPECT_EQ(json::parse(lines[1])["previous"], "DivX V2");
}

// Russian texts and names come through JSON whole, to their last character.
TEST(Cli, JsonCarriesRussianTextsAndNames) {
  MakeFolderUtf8(U8("Видео"));
  std::string file = MakeFileUtf8(U8("Видео/clip.avi"), AviHeader("mp42", "MP42"));
  std::string missing = NativePath(ScratchDir() + "/missing.avi");
  ProgramOptions utf8;
  utf8.Utf8Arguments = true;
  ProgramRun run = CliIn("ru", {"--json", file, missing}, utf8);
  std::vector<std::string> lines = Lines(run.Out);
  ASSERT_EQ(lines.size(), 2u) << run.Out;
  json shown = json::parse(lines[0]);
  EXPECT_EQ(shown["path"], file);
  EXPECT_EQ(shown.count("path_bytes"), 0u);
  EXPECT_EQ(json::parse(lines[1])["message"], U8("Файл не найден"));
}

// Names in any script: on Windows, letters the ANSI code page lacks (the
// tests run with 1251, which has none of these) reach the files all the
// same, as arguments, from a folder's listing and from a wildcard.
TEST(Cli, TakesNamesInAnyScript) {
  const std::vector<std::string> names = {U8("Amélie.avi"), U8("Die Brücke.avi"), U8("東京.avi"),
                                          U8("🎬.avi")};
  std::string folder = MakeFolderUtf8("names");
  Bytes v3 = AviHeader("div3", "DIV3");
  std::vector<std::string> files;
  for (const std::string& name : names) files.push_back(MakeFileUtf8("names/" + name, v3));
  std::string shown = ": DivX V3 Low (codes div3, DIV3; 320x240); " + V3Offers;

  ProgramRun run = RunProgramUtf8(CliPath(), {"--lang", "en", files[0], files[2]});
  EXPECT_EQ(run.ExitCode, 0) << run.Out;
  EXPECT_EQ(Lines(WithoutPlayMarks(run.Out)), (std::vector<std::string>{files[0] + shown, files[2] + shown}));

  run = RunProgramUtf8(CliPath(), {"--lang", "en", "--json", "--to", "mp43", files[3]});
  EXPECT_EQ(run.ExitCode, 0) << run.Out;
  EXPECT_EQ(json::parse(run.Out)["path"], files[3]);
  EXPECT_EQ(ReadAllUtf8(files[3]), WithCodes(v3, "mp43", "MP43"));

  run = RunProgramUtf8(CliPath(), {"--lang", "en", "-r", "--to", "mp43", folder});
  EXPECT_EQ(run.ExitCode, 0) << run.Out;
  for (const std::string& file : files) EXPECT_EQ(ReadAllUtf8(file), WithCodes(v3, "mp43", "MP43")) << file;
#ifdef _WIN32
  run = RunProgramUtf8(CliPath(), {"--lang", "en", "--to", "div3", folder + "\\*.avi"});
  EXPECT_EQ(run.ExitCode, 0) << run.Out;
  EXPECT_EQ(Lines(run.Out).size(), names.size()) << run.Out;
  for (const std::string& file : files) EXPECT_EQ(ReadAllUtf8(file), v3) << file;
#endif
}

TEST(Cli, WalksFoldersForAviFilesOfAnyLetterCase) {
  std::string walk = MakeFolder("walk");
  MakeFolder("walk/inner");
  MakeFolder("walk/inner/deepest");
  Bytes v2 = AviHeader("mp42", "MP42");
  std::vector<std::string> avi = {
      MakeFile("walk/.avi", v2),
      MakeFile("walk/a.avi", v2),
      MakeFile("walk/inner/B.AVI", v2),
      MakeFile("walk/inner/deepest/c.Avi", v2),
  };
  std::string notes = MakeFile("walk/notes.txt", v2);
  std::string other = MakeFile("walk/inner/d.avi.bak", v2);

  ProgramRun run = Cli({"-r", "--to", "div2", walk});
  EXPECT_EQ(run.ExitCode, 0) << run.Out << run.Err;
  EXPECT_EQ(Lines(run.Out),
            (std::vector<std::string>{
                avi[0] + ": Microsoft MPEG4 V2 -> DivX V2", avi[1] + ": Microsoft MPEG4 V2 -> DivX V2",
                avi[2] + ": Microsoft MPEG4 V2 -> DivX V2", avi[3] + ": Microsoft MPEG4 V2 -> DivX V2"}));
  for (const std::string& f : avi) EXPECT_EQ(CodeAt(ReadAll(f), 112), "div2");
  EXPECT_EQ(ReadAll(notes), v2);
  EXPECT_EQ(ReadAll(other), v2);
  // A folder given with forward slashes, as Windows takes them too: each
  // path is printed as given, with no other separator after it.
  std::string slashed = ForwardSlashes(walk);
  run = Cli({"-r", slashed});
  std::vector<std::string> lines = Lines(run.Out);
  ASSERT_EQ(lines.size(), avi.size()) << run.Out;
  for (const std::string& line : lines) {
    EXPECT_EQ(line.rfind(slashed + "/", 0), 0u) << line;
    EXPECT_EQ(line.find('\\'), std::string::npos) << line;
  }

  // A folder with no AVI file below it says so, and fails nothing.
  std::string none = MakeFolder("walk-none");
  MakeFolder("walk-none/inner");
  MakeFile("walk-none/inner/notes.txt", v2);
  run = Cli({"-r", "--to", "div2", none});
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Err, "mpeg4switch-cli: no AVI files under " + none + "\n");
}

TEST(Cli, BadInputIsRefusedAndWritesNothing) {
  Bytes v3 = AviHeader("div3", "DIV3");
  std::string file = MakeFile("bad.avi", v3);
  struct Case {
    const char* What;
    std::vector<std::string> Args;
    const char* Says;  // part of the error message
  };
  const Case cases[] = {
      {"no name", {"--to"}, "needs a codec name"},
      {"no files", {"--to", "mp43"}, "no files"},
      {"nothing at all", {}, "no files"},
      {"unknown option", {"--force", file}, "unknown option"},
      // Named as written, whole, not by a letter getopt kept.
      {"a value to an option that takes none",
       {"--json=1", "--to", "mp43", file},
       "mpeg4switch-cli: option '--json' takes no value\n"},
      {"a value to an option with a letter",
       {"--recursive=x", "--to", "mp43", file},
       "mpeg4switch-cli: option '--recursive' takes no value\n"},
      {"an unknown long option with a value",
       {"--frobnicate=3", "--to", "mp43", file},
       "mpeg4switch-cli: unknown option '--frobnicate'\n"},
      {"an unknown letter", {"-rx", "--to", "mp43", file}, "mpeg4switch-cli: unknown option '-x'\n"},
      {"unknown language", {"--lang", "de", file}, "--lang takes ru or en"},
      {"unknown codec",
       {"--to", "xvd1", file},
       "unknown codec 'xvd1'; --to takes playable or one of the codecs:"},
      {"a codec not of the nine with --strict",
       {"--strict", "--to", "xvid", file},
       "--strict takes only the dialog's nine codecs, not 'xvid'"},
      {"no jobs",
       {"-j", "0", "--to", "mp43", file},
       "-j takes a whole number of files at once, from 1 to 256"},
      {"too many jobs", {"--jobs=257", "--to", "mp43", file}, "from 1 to 256"},
      {"jobs not a number", {"-j", "4x", "--to", "mp43", file}, "from 1 to 256"},
      {"jobs far too many", {"-j", "99999999999", "--to", "mp43", file}, "from 1 to 256"},
      {"jobs without a number", {"--to", "mp43", file, "-j"}, "from 1 to 256"},
      {"jobs not whole", {"-j", "1.5", "--to", "mp43", file}, "from 1 to 256"},
      {"jobs with a slash", {"-j", "2/", "--to", "mp43", file}, "from 1 to 256"},
      {"two mistakes: the first is said", {"-j", "0", "--to", "xvd1", file}, "from 1 to 256"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    ProgramRun run = Cli(c.Args);
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_NE(run.Err.find(c.Says), std::string::npos) << run.Err;
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(ReadAll(file), v3);
  }
}

// The --log is only a log: a film, a device, a pipe or another name of a
// file given is refused before anything is written, and says why; a walk
// that meets the log among its files leaves it alone.
TEST(Cli, ALogIsOnlyALog) {
  Bytes v3 = AviHeader("div3", "DIV3");
  std::string film = MakeFile("log-film.avi", v3);
  std::string empty = MakeFile("log-empty.avi", {});
  std::string second = ScratchDir() + NativePath("/log-second.avi");
  ASSERT_TRUE(MakeHardLink(empty, second));
  struct Case {
    const char* What;
    std::string Log;
    std::vector<std::string> Files;
    const char* Says;
  };
  std::vector<Case> cases = {
      {"a film", film, {film}, "it holds something other than a log: lines are appended only to a log"},
      {"another name of a file given", second, {film, empty}, "it is one of the files given"},
#ifdef _WIN32
      {"a device", "NUL", {film}, "it is no regular file"},
#else
      {"a device", "/dev/null", {film}, "it is no regular file"},
#endif
  };
#ifndef _WIN32
  std::string fifo = ScratchDir() + "/log.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  cases.push_back({"a pipe", fifo, {film}, "it is no regular file"});
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    std::vector<std::string> args = {"--log", c.Log, "--to", "mp43"};
    args.insert(args.end(), c.Files.begin(), c.Files.end());
    ProgramRun run = Cli(args);
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "mpeg4switch-cli: cannot open the log file '" + c.Log + "': " + c.Says +
                           (std::string(c.Says) == "it is no regular file"
                                ? " (a device, a pipe or a folder keeps no record a flush puts on storage)\n"
                                : "\n"));
    EXPECT_EQ(ReadAll(film), v3);
    EXPECT_EQ(ReadAll(empty), Bytes());
  }

  MakeFolder("log-walked");
  std::string walked = MakeFile("log-walked/a.avi", v3);
  std::string log = ScratchDir() + NativePath("/log-walked/run.avi");
  ProgramRun run =
      Cli({"--json", "--log", log, "-r", "--to", "mp43", ScratchDir() + NativePath("/log-walked")});
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  std::vector<std::string> records = Lines(run.Out);
  ASSERT_EQ(records.size(), 2u) << run.Out;
  EXPECT_EQ(json::parse(records[0])["result"], "switched");
  EXPECT_EQ(json::parse(records[1])["path"], log);
  EXPECT_EQ(json::parse(records[1])["result"], "skipped");
  EXPECT_EQ(json::parse(records[1])["reason"], "log-file");
  EXPECT_EQ(CodeAt(ReadAll(walked), 112), "mp43");
}

// A frame rate or a length the header gives that rounds to nothing, or is
// too large to be a number a reader takes whole, is said as not given:
// null in JSON, nothing in the text; never 0, which a reader divides by.
TEST(Cli, NumbersTooSmallOrTooLargeToSayAreNull) {
  // ffmpeg's file: its stream header's dwScale at 128, dwRate at 132,
  // dwLength at 140.
  Bytes real = ReadAll(std::string(REAL_AVI_FOLDER) + "/ffmpeg-mp43.avi");
  struct Case {
    uint32_t Scale, Rate, Length;
    json Fps, Seconds;
    const char* Said;  // in the text, after the picture's size
  };
  const Case cases[] = {
      {1001, 24000, 2, 23.976, 0.083, "160x120, 23.976 fps, 0.083 s)"},
      {10000, 4, 2, nullptr, 5000, "160x120, 1:23:20)"},
      {1, 4000000, 1, 4000000, nullptr, "160x120, 4000000 fps)"},
      {4294967295u, 1, 4294967295u, nullptr, nullptr, "160x120)"},
      {0, 25, 2, nullptr, nullptr, "160x120)"},
      {1, 0, 2, nullptr, nullptr, "160x120)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Scale) + "/" + std::to_string(c.Rate) + " x " + std::to_string(c.Length));
    Bytes file = real;
    for (int i = 0; i < 4; i++) {
      file[128 + i] = (uint8_t)(c.Scale >> (8 * i));
      file[132 + i] = (uint8_t)(c.Rate >> (8 * i));
      file[140 + i] = (uint8_t)(c.Length >> (8 * i));
    }
    std::string path = MakeFile("numbers.avi", file);
    std::string record = Cli({"--json", "--no-decode", path}).Out;
    json parsed = json::parse(record, nullptr, false);
    ASSERT_FALSE(parsed.is_discarded()) << record;
    json stream = parsed["streams"][0];
    EXPECT_EQ(stream["fps"], c.Fps) << record;
    EXPECT_EQ(stream["duration_s"], c.Seconds) << record;
    EXPECT_NE(Cli({"--no-decode", path}).Out.find(c.Said), std::string::npos);
  }
}

// A file that will not open says why, in words and as a stable word in
// JSON (`status` stays as it was). Natively as a user other than root, whom
// the system lets through; under Wine, files held by another program.
TEST(Cli, SaysWhyAFileWouldNotOpen) {
  Bytes v3 = AviHeader("div3", "DIV3");
  std::string folder = MakeFolder("why-folder.avi");
  std::string missing = NativePath(ScratchDir() + "/why-missing.avi");
  ProgramOptions as;
#ifdef _WIN32
  const char* device = "NUL";
  std::string unreadable = MakeFile("why-held.avi", v3);
  std::string unwritable = MakeFile("why-held-for-reading.avi", v3);
  // Held by another program: the one lets no one in, the other lets others
  // only read.
  HANDLE noSharing = CreateFileA(unreadable.c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
  HANDLE readSharing =
      CreateFileA(unwritable.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
  ASSERT_NE(noSharing, INVALID_HANDLE_VALUE);
  ASSERT_NE(readSharing, INVALID_HANDLE_VALUE);
  const char* unreadableReason = "in-use";
  const char* unwritableReason = "in-use";
  std::string unreadableSays = "cannot open the file: another program has it open and lets no one else in";
  std::string unwritableSays =
      "file cannot be written: another program has it open and lets no one else write";
#else
  const char* device = "/dev/null";
  // Root's own files, which another user may not read, or may read only.
  std::string unreadable = MakeFile("why-private.avi", v3);
  std::string unwritable = MakeFile("why-read-only-for-others.avi", v3);
  ASSERT_EQ(chmod(ScratchDir().c_str(), 0755), 0);
  ASSERT_EQ(chmod(unreadable.c_str(), 0600), 0);
  ASSERT_EQ(chmod(unwritable.c_str(), 0644), 0);
  as.User = 65534;
  const char* unreadableReason = "access-denied";
  const char* unwritableReason = "access-denied";
  std::string unreadableSays = "cannot open the file: this user may not read it";
  std::string unwritableSays = "file cannot be written: this user may not write it";
#endif
  std::string empty = MakeFile("why-empty.avi", Bytes());
  std::string shortFile = MakeFile("why-short.avi", Prefix(v3, 11));
  std::string shortForStrict = MakeFile("why-short-strict.avi", Prefix(v3, 100));
  struct Case {
    std::string Path;
    bool Switch;
    std::string Says;
    const char* Reason;
    json Status;
    bool Strict = false;
  };
  std::vector<Case> cases = {
      {missing, false, "file not found", "not-found", "NotFound"},
      {unreadable, false, unreadableSays, unreadableReason, "NotFound"},
      {unwritable, true, unwritableSays, unwritableReason, "CannotWrite"},
      {folder, false, "is a folder; use -r to take the AVI files in it", "folder", nullptr},
      {device, true, "not a regular file; left alone", "device", nullptr},
      {empty, true, "the file is empty", "empty", "CannotRead"},
      {shortFile, false, "the file is too short to be an AVI file", "too-short", "CannotRead"},
      {shortForStrict, false, "the file is too short to be an AVI file", "too-short", "CannotRead", true},
  };
#ifndef _WIN32
  std::string fifo = NativePath(ScratchDir() + "/why-fifo.avi");
  mkfifo(fifo.c_str(), 0666);
  cases.push_back({fifo, true, "not a regular file; left alone", "pipe", nullptr});
  std::string loop = NativePath(ScratchDir() + "/why-loop.avi");
  ASSERT_EQ(symlink("why-loop.avi", loop.c_str()), 0);
  cases.push_back(
      {loop, false, "cannot open the file: its path is a loop of symbolic links", "link-loop", "NotFound"});
  // Marked immutable, which only root can do and undo, where the file
  // system has the mark: not even root may write it.
  std::string immutable = MakeFile("why-immutable.avi", v3);
  bool marked = system(("chattr +i '" + immutable + "' 2>/dev/null").c_str()) == 0;
  if (marked) {
    cases.push_back({immutable, true,
                     "file cannot be written: the system does not let the file be changed (immutable)",
                     "not-permitted", "CannotWrite"});
  }
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Path);
    std::vector<std::string> args = {c.Path};
    if (c.Switch) args.insert(args.begin(), {"--to", "mp43"});
    if (c.Strict) args.insert(args.begin(), "--strict");
    ProgramRun run = Cli(args, as);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Out, c.Path + ": " + c.Says + "\n");
    args.insert(args.begin(), "--json");
    json j = json::parse(Cli(args, as).Out);
    EXPECT_EQ(j["reason"], c.Reason);
    EXPECT_EQ(j["status"], c.Status);
  }
#ifdef _WIN32
  CloseHandle(noSharing);
  CloseHandle(readSharing);
#else
  if (marked) {
    EXPECT_EQ(ReadAll(immutable), v3);
    EXPECT_EQ(system(("chattr -i '" + immutable + "'").c_str()), 0);
  }
#endif
  EXPECT_EQ(ReadAll(unwritable), v3);
  EXPECT_EQ(CliIn("ru", {missing}).Out, missing + U8(": Файл не найден\n"));
}

TEST(Cli, PathsThatAreNotFilesAreReportedAndLeftAlone) {
  std::string folder = MakeFolder("not-a-file");
  ProgramRun run = Cli({"--to", "mp43", folder});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Out, folder + ": is a folder; use -r to take the AVI files in it\n");
  json j = json::parse(Cli({"--json", folder}).Out);
  EXPECT_EQ(j["result"], "folder");
  EXPECT_TRUE(j["status"].is_null());
#ifdef _WIN32
  const char* device = "NUL";
#else
  const char* device = "/dev/null";
#endif
  // Named by the user, it fails with -r too: only what a walk meets is
  // skipped.
  for (bool walk : {false, true}) {
    run = walk ? Cli({"-r", "--to", "mp43", device}) : Cli({"--to", "mp43", device});
    EXPECT_EQ(run.ExitCode, 1) << walk;
    EXPECT_EQ(run.Out, std::string(device) + ": not a regular file; left alone\n");
  }
}

TEST(Cli, HelpAndVersion) {
  ProgramRun help = Cli({"--help"});
  EXPECT_EQ(help.ExitCode, 0);
  EXPECT_EQ(help.Out.rfind("Usage: mpeg4switch-cli [OPTIONS] FILE...\n"
                           "       mpeg4switch-cli [-n] [--json] [--log FILE] --undo LOG\n",
                           0),
            0u);
  ProgramRun russian = CliIn("ru", {"--help"});
  EXPECT_EQ(russian.Out.rfind(U8("Запуск: mpeg4switch-cli"), 0), 0u);
  // Within a terminal's narrowest width, in characters, in both languages.
  for (const std::string& line : Lines(help.Out + russian.Out)) {
    size_t characters = 0;
    for (unsigned char c : line) characters += (c & 0xC0) != 0x80;
    EXPECT_LE(characters, 80u) << line;
  }
  // How a run is stopped, in this system's words.
#ifdef _WIN32
  EXPECT_NE(help.Out.find("Ctrl+Break"), std::string::npos);
  EXPECT_EQ(help.Out.find("SIGINT"), std::string::npos);
#else
  EXPECT_NE(help.Out.find("SIGINT, SIGTERM, SIGHUP"), std::string::npos);
  EXPECT_EQ(help.Out.find("Ctrl+Break"), std::string::npos);
#endif
  ProgramRun version = Cli({"--version"});
  EXPECT_EQ(version.ExitCode, 0);
  EXPECT_EQ(version.Out, "mpeg4switch-cli " MPEG4SWITCH_VERSION "\n");

  // Asking for help does only that, wherever it stands.
  Bytes v3 = AviHeader("div3", "DIV3");
  std::string file = MakeFile("help-only.avi", v3);
  help = Cli({"--to", "mp43", file, "--help"});
  EXPECT_EQ(help.ExitCode, 0);
  EXPECT_EQ(help.Out.rfind("Usage: mpeg4switch-cli", 0), 0u);
  EXPECT_EQ(ReadAll(file), v3);
}

// Short options bundle, and "--" ends the options: what follows is a file
// even if it starts with "-".
TEST(Cli, OptionsBundleAndDoubleDashEndsThem) {
  MakeFolder("bundle");
  Bytes v3 = AviHeader("div3", "DIV3");
  std::string a = MakeFile("bundle/a.avi", v3);
  ProgramRun run = Cli({"-rnq", "--to", "mp43", NativePath(ScratchDir() + "/bundle")});
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(run.Out, "") << "quiet";
  EXPECT_EQ(ReadAll(a), v3) << "a dry run";

  std::string dashed = MakeFile("-film.avi", v3);
  char here[4096];
  ASSERT_TRUE(getcwd(here, sizeof here));
  ASSERT_EQ(chdir(ScratchDir().c_str()), 0);
  run = Cli({"--to", "mp43", "--", "-film.avi"});
  ASSERT_EQ(chdir(here), 0);
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(CodeAt(ReadAll(dashed), 112), "mp43");
}

// Links are not followed: not one to a folder (a link back up would list
// files twice or loop), not one whose name ends in .avi, and one to a file
// is reported and left alone. (Under Wine the links are the Unix file
// system's; Wine shows a link to a folder as a reparse point, but one to a
// file as the file itself, so there it is taken as a file.)
TEST(Cli, WalkFollowsNoLinks) {
  std::string walk = MakeFolder("links");
  MakeFolder("links/sub");
  Bytes v2 = AviHeader("mp42", "MP42");
  std::string a = MakeFile("links/a.avi", v2);
  std::string b = MakeFile("links/sub/b.avi", v2);
  ASSERT_TRUE(MakeLink("..", NativePath(walk + "/sub/back")));
  ASSERT_TRUE(MakeLink("sub", NativePath(walk + "/folder.avi")));
  ASSERT_TRUE(MakeLink("a.avi", NativePath(walk + "/link to a.avi")));

  ProgramRun run = Cli({"-r", walk});
  std::string shown = ": Microsoft MPEG4 V2 (codes mp42, MP42; 320x240); offers: DivX V2, Angel Potion V2";
  // Left alone on purpose, which is no failure.
  EXPECT_EQ(run.ExitCode, 0) << run.Out;
#ifdef _WIN32
  std::string link = shown;
#else
  std::string link = ": symbolic link; left alone";
#endif
  EXPECT_EQ(Lines(WithoutPlayMarks(run.Out)),
            (std::vector<std::string>{a + shown, NativePath(walk + "/link to a.avi") + link, b + shown}));
}

#ifdef _WIN32
TEST(Cli, FileHeldWithoutWriteSharingIsReportedAsNotWritable) {
  Bytes v3 = AviHeader("div3", "DIV3");
  std::string file = MakeFile("held-cli.avi", v3);
  HANDLE held = CreateFileA(file.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  ProgramRun run = Cli({"--to", "mp43", file});
  ProgramRun json = Cli({"--json", "--to", "mp43", file});
  CloseHandle(held);
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Out,
            file + ": file cannot be written: another program has it open and lets no one else write\n");
  EXPECT_EQ(json::parse(json.Out)["status"], "CannotWrite");
  EXPECT_EQ(ReadAll(file), v3);
}

TEST(Cli, CarriesAVersionResourceOfItsOwn) {
  VersionInfo info = ReadVersionInfo(CliPath());
  ASSERT_TRUE(info.Found);
  const WORD numbers[] = {MPEG4SWITCH_VERSION_NUMBERS};
  EXPECT_EQ(info.FileVersionMS, (DWORD)MAKELONG(numbers[1], numbers[0]));
  EXPECT_EQ(info.FileVersionLS, (DWORD)MAKELONG(numbers[3], numbers[2]));
  for (const char* block : {"041904B0", "040904B0"}) {
    EXPECT_EQ(VersionString(info, block, "OriginalFilename"), u"mpeg4switch-cli.exe") << block;
  }
}

// Windows leaves wildcards to the program; the command line expands them.
TEST(Cli, ExpandsWildcards) {
  MakeFolder("wild");
  Bytes v2 = AviHeader("mp42", "MP42");
  std::string a = MakeFile("wild/one.avi", v2);
  std::string b = MakeFile("wild/two.AVI", v2);
  MakeFile("wild/three.txt", v2);
  ProgramRun run = Cli({"--to", "div2", ScratchDir() + "\\wild\\*.avi"});
  EXPECT_EQ(run.ExitCode, 0) << run.Out;
  EXPECT_EQ(Lines(run.Out), (std::vector<std::string>{a + ": Microsoft MPEG4 V2 -> DivX V2",
                                                      b + ": Microsoft MPEG4 V2 -> DivX V2"}));
}

// On a console the texts must show as the characters they are, whatever the
// console's code page: here the OEM one, where neither UTF-8 nor
// Windows-1251 bytes would read right.
TEST(Cli, ConsoleShowsRussianTextsRight) {
  std::string missing = ScratchDir() + "\\missing.avi";
  FreeConsole();
  ASSERT_TRUE(AllocConsole());
  SetConsoleOutputCP(866);
  HANDLE screen = CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              NULL, OPEN_EXISTING, 0, NULL);
  ASSERT_NE(screen, INVALID_HANDLE_VALUE);

  std::string command = "\"" + CliPath() + "\" --lang ru \"" + missing + "\"";
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi;
  ASSERT_TRUE(CreateProcessA(NULL, &command[0], NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi));
  WaitForSingleObject(pi.hProcess, 10000);
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);

  CONSOLE_SCREEN_BUFFER_INFO info;
  ASSERT_TRUE(GetConsoleScreenBufferInfo(screen, &info));
  std::u16string shown;
  for (SHORT row = 0; row <= info.dwCursorPosition.Y; row++) {
    std::wstring line(info.dwSize.X, L' ');
    DWORD read = 0;
    ReadConsoleOutputCharacterW(screen, &line[0], info.dwSize.X, COORD{0, row}, &read);
    shown += std::u16string(line.begin(), line.end());
  }
  CloseHandle(screen);
  FreeConsole();
  EXPECT_NE(shown.find(u": Файл не найден"), std::u16string::npos)
      << "expected \"Файл не найден\" on the console";
}
#else
TEST(Cli, LanguageFollowsTheLocaleUnlessGiven) {
  std::string missing = ScratchDir() + "/lang-missing.avi";
  struct Case {
    std::vector<std::string> Env;
    std::vector<std::string> Args;
    bool Russian;
  };
  const Case cases[] = {
      {{"-LC_ALL", "-LC_MESSAGES", "-LANG"}, {}, false},
      {{"-LC_ALL", "-LC_MESSAGES", "LANG=ru_RU.UTF-8"}, {}, true},
      // Set but empty counts as not set.
      {{"LC_ALL=", "LC_MESSAGES=", "LANG=ru_RU.UTF-8"}, {}, true},
      {{"-LC_ALL", "LC_MESSAGES=ru_RU.UTF-8", "LANG=en_US.UTF-8"}, {}, true},
      {{"LC_ALL=C", "LC_MESSAGES=ru_RU.UTF-8", "LANG=ru_RU.UTF-8"}, {}, false},
      {{"LC_ALL=ru_UA.UTF-8", "-LC_MESSAGES", "-LANG"}, {}, true},
      {{"-LC_ALL", "-LC_MESSAGES", "LANG=de_DE.UTF-8"}, {}, false},
      {{"LC_ALL=ru_RU.UTF-8", "-LC_MESSAGES", "-LANG"}, {"--lang", "en"}, false},
      {{"LC_ALL=C", "-LC_MESSAGES", "-LANG"}, {"--lang", "ru"}, true},
      // An option may be abbreviated, --lang too.
      {{"LC_ALL=C", "-LC_MESSAGES", "-LANG"}, {"--la", "ru"}, true},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.Args;
    args.push_back(missing);
    args.push_back("--bogus");
    SCOPED_TRACE(c.Env[0] + " " + c.Env[1] + " " + c.Env[2] + (c.Args.empty() ? "" : " " + c.Args[1]));
    ProgramOptions env;
    env.Env = c.Env;
    ProgramRun run = RunProgram(CliPath(), args, env);
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_EQ(run.Err,
              c.Russian
                  ? U8("mpeg4switch-cli: неизвестный параметр '--bogus'\nСправка: mpeg4switch-cli --help\n")
                  : "mpeg4switch-cli: unknown option '--bogus'\nTry 'mpeg4switch-cli --help'.\n");
    args.pop_back();
    run = RunProgram(CliPath(), args, env);
    EXPECT_EQ(run.Out, missing + (c.Russian ? U8(": Файл не найден\n") : ": file not found\n"));
  }
}

// A name that is not UTF-8 comes through JSON as text that shows it, and
// its bytes, from which it can be opened again; a control character is
// escaped. Every line parses.
TEST(Cli, JsonKeepsNamesThatAreNotUtf8) {
  struct Case {
    const char* Name;
    const char* Shown;  // the name in `path`
    bool Bytes;         // path_bytes given
  };
  const Case cases[] = {
      {"bad \xff\xfe name.avi", "bad \xEF\xBF\xBD\xEF\xBF\xBD name.avi", true},
      {"overlong \xC0\xAF.avi", "overlong \xEF\xBF\xBD\xEF\xBF\xBD.avi", true},
      {"surrogate \xED\xA0\x80.avi", "surrogate \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD.avi", true},
      {"control \x1F.avi", "control \x1F.avi", false},
      {"ends in \xD0\xAF", "ends in \xD0\xAF", false},
      {"above U+10FFFF \xF4\x90\x80\x80.avi",
       "above U+10FFFF \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD.avi", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::string file = MakeFile(c.Name, AviHeader("mp42", "MP42"));
    ProgramRun run = Cli({"--json", file});
    json j = json::parse(run.Out, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << run.Out;
    EXPECT_EQ(j["path"], ScratchDir() + "/" + c.Shown);
    EXPECT_EQ(j.count("path_bytes"), c.Bytes ? 1u : 0u);
    if (!c.Bytes) continue;
    std::string hex = j["path_bytes"];
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes += (char)std::stoi(hex.substr(i, 2), nullptr, 16);
    EXPECT_EQ(bytes, file);
  }
}

// A pipe, a device or a link to a file found by -r is reported without
// being opened or followed, so a run over a folder writes nothing outside
// it, and counted as skipped, which fails nothing, as find and rsync count
// what they skip; a link named on the command line, the user's choice, is
// followed. A folder given with a trailing slash does not double it.
TEST(Cli, WalkReportsPipesDevicesAndLinksAndKeepsPathsTidy) {
  std::string walk = MakeFolder("walk-odd");
  std::string a = MakeFile("walk-odd/a.avi", AviHeader("mp42", "MP42"));
  std::string outside = MakeFile("walk-outside.avi", AviHeader("mp42", "MP42"));
  ASSERT_EQ(mkfifo((walk + "/pipe.avi").c_str(), 0644), 0);
  ASSERT_EQ(mknod((walk + "/device.avi").c_str(), S_IFCHR | 0644, makedev(1, 3)), 0);
  ASSERT_EQ(symlink(outside.c_str(), (walk + "/link.avi").c_str()), 0);

  ProgramRun run = Cli({"-r", "--to", "div2", walk + "/"});
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Err, "files: 4 (switched: 1, skipped: 3)\n");
  EXPECT_EQ(Lines(run.Out), (std::vector<std::string>{
                                a + ": Microsoft MPEG4 V2 -> DivX V2",
                                walk + "/device.avi: not a regular file; left alone",
                                walk + "/link.avi: symbolic link; left alone",
                                walk + "/pipe.avi: not a regular file; left alone",
                            }));
  EXPECT_EQ(ReadAll(outside), AviHeader("mp42", "MP42")) << "nothing outside the folder written";
  std::vector<std::string> reasons, results;
  for (const std::string& line : Lines(Cli({"--json", "-r", walk}).Out)) {
    json j = json::parse(line);
    reasons.push_back(j["reason"].is_null() ? "" : j["reason"]);
    results.push_back(j["result"]);
  }
  EXPECT_EQ(reasons, (std::vector<std::string>{"", "device", "symlink", "pipe"}));
  EXPECT_EQ(results, (std::vector<std::string>{"shown", "skipped", "skipped", "skipped"}));
  EXPECT_EQ(Cli({"-q", "-r", walk}).Out, "") << "what is skipped is no problem";

  EXPECT_EQ(Cli({"--to", "div2", walk + "/link.avi"}).ExitCode, 0);
  EXPECT_EQ(ReadAll(outside), WithCodes(AviHeader("mp42", "MP42"), "div2", "DIV2")) << "named, so followed";
}

// Where the file system gives no types in its listing, each entry is asked
// what it is: a pipe or a device named *.avi is never taken for a file.
TEST(Cli, ListingWithoutTypesTellsEachEntryAll) {
  std::string folder = MakeFolder("listing-types");
  MakeFile("listing-types/file.avi", AviHeader("mp42", "MP42"));
  MakeFolder("listing-types/sub");
  ASSERT_EQ(mkfifo((folder + "/pipe.avi").c_str(), 0644), 0);
  ASSERT_EQ(mknod((folder + "/device.avi").c_str(), S_IFCHR | 0644, makedev(1, 3)), 0);
  ASSERT_EQ(symlink((folder + "/file.avi").c_str(), (folder + "/link.avi").c_str()), 0);
  ASSERT_EQ(symlink((folder + "/sub").c_str(), (folder + "/sublink").c_str()), 0);
  for (bool typeless : {false, true}) {
    SCOPED_TRACE(typeless ? "no types in the listing" : "types in the listing");
    ListingKeepsNoTypes = typeless;
    std::vector<FolderEntry> entries;
    FileFailure why;
    std::shared_ptr<HeldFolder> held = OpenFolderToWalk(folder, &why);
    ASSERT_TRUE(held && ListFolder(*held, folder, &entries, &why));
    ListingKeepsNoTypes = false;
    std::map<std::string, std::pair<EntryKind, PathKind> > seen;
    for (const FolderEntry& e : entries) seen[e.Name] = {e.Kind, e.Reaches};
    EXPECT_EQ(seen["file.avi"], std::make_pair(OtherEntry, RegularFile));
    EXPECT_EQ(seen["pipe.avi"], std::make_pair(OtherEntry, PipeFile));
    EXPECT_EQ(seen["device.avi"], std::make_pair(OtherEntry, DeviceFile));
    EXPECT_EQ(seen["link.avi"], std::make_pair(OtherEntry, LinkedFile));
    EXPECT_EQ(seen["sub"].first, FolderItself);
    EXPECT_EQ(seen["sublink"].first, LinkToFolder);
  }
}

// A folder the user may not read is reported, not skipped in silence. Run
// as another user than root, whom the system lets read anything.
TEST(Cli, WalkReportsAFolderItCannotRead) {
  std::string walk = MakeFolder("walk-locked");
  MakeFolder("walk-locked/locked");
  std::string a = MakeFile("walk-locked/a.avi", AviHeader("mp42", "MP42"));
  MakeFile("walk-locked/locked/b.avi", AviHeader("mp42", "MP42"));
  ASSERT_EQ(chmod(ScratchDir().c_str(), 0755), 0);
  ASSERT_EQ(chmod((walk + "/locked").c_str(), 0), 0);
  ProgramOptions nobody;
  nobody.User = 65534;
  ProgramRun run = Cli({"-r", walk}, nobody);
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(Lines(WithoutPlayMarks(run.Out)),
            (std::vector<std::string>{
                a + ": Microsoft MPEG4 V2 (codes mp42, MP42; 320x240); offers: DivX V2, Angel Potion V2",
                walk + "/locked: cannot read this folder",
            }));
  std::vector<std::string> records = Lines(Cli({"--json", "-r", walk}, nobody).Out);
  chmod((walk + "/locked").c_str(), 0755);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(json::parse(records[1])["reason"], "access-denied");
}

#endif

// Output that cannot be written is a failure, even if every file was fine.
#ifdef _WIN32
const char FullDevice[] = "Z:\\dev\\full";
#else
const char FullDevice[] = "/dev/full";
#endif

TEST(Cli, UnwritableOutputFails) {
  std::string file = MakeFile("full.avi", AviHeader("mp42", "MP42"));
  // The help and the version, which go out only when the output is flushed
  // at the end, as well as a file's line.
  ProgramOptions full;
  full.OutputTo = FullDevice;
  for (std::vector<std::string> args :
       {std::vector<std::string>{file}, {"--json", file}, {"--help"}, {"--version"}}) {
    SCOPED_TRACE(args[0]);
    EXPECT_EQ(Cli(args, full).ExitCode, 3);
  }
}

// The output is the record of a run's writes, which --undo reads: once it
// cannot be written, no file is started, those under way are finished, and
// what the run changed is said: how many files, that their records may not
// have reached the reader, and where they are kept whatever becomes of the
// output. So the files changed without a record are at most one a worker.
TEST(Cli, OutputThatFailsStopsTheWrites) {
  const Bytes v3 = AviHeader("div3", "DIV3");
  struct Case {
    const char* What;
    std::vector<std::string> Options;
    ProgramOptions Run;
    int Workers;
  };
  ProgramOptions full, closedAtOnce, closedAfterOne;
  full.OutputTo = FullDevice;
  closedAtOnce.OutputLines = 0;
  closedAfterOne.OutputLines = 1;
  // The run waits after the first record until the test has closed the pipe.
  closedAfterOne.Env = {"MPEG4SWITCH_TEST_STOP=printed:0:OUTPUT-CLOSED"};
  std::string log = NativePath(ScratchDir() + "/lost.log");
  std::vector<Case> cases = {
      {"a full device", {"-j", "1"}, full, 1},
      {"a full device, four workers", {"-j", "4"}, full, 4},
      {"a pipe closed at once", {"-j", "1"}, closedAtOnce, 1},
      {"a pipe closed at once, four workers", {"-j", "4"}, closedAtOnce, 4},
      {"a pipe closed at once, with a log", {"--log", log}, closedAtOnce, 1},
  };
#ifndef _WIN32
  cases.push_back({"a pipe closed after the first record", {"-j", "1"}, closedAfterOne, 1});
  cases.push_back({"a pipe closed after the first record, four workers", {"-j", "4"}, closedAfterOne, 4});
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    std::vector<std::string> args = {"--json", "--to", "mp43"};
    args.insert(args.end(), c.Options.begin(), c.Options.end());
    std::vector<std::string> files;
    for (int i = 0; i < 12; i++) {
      files.push_back(MakeFile("lost-" + std::to_string(i) + ".avi", v3));
      args.push_back(files.back());
    }
    ProgramRun run = Cli(args, c.Run);
    int recorded = (int)Lines(run.Out).size(), changed = 0;
    for (const std::string& f : files) changed += ReadAll(f) != v3;
    EXPECT_GE(changed, 1) << "the run stopped before its first file";
    // With a log, the files planned ahead of the first record are written
    // once their lines are on storage: the log is their record.
    bool logged = c.Options[0] == "--log";
    if (!logged) {
      EXPECT_LE(changed - recorded, c.Workers) << "files changed without a record";
      EXPECT_LT(changed, (int)files.size()) << "the run went on writing";
    }
    bool pipe = c.Run.OutputTo.empty();
    EXPECT_EQ(run.ExitCode, pipe ? 141 : 3);
    std::string n = std::to_string(changed);
    std::string what = std::string("mpeg4switch-cli: cannot write the output: ") +
                       (pipe ? "the reader of the pipe has gone" : "no room left on the storage") +
                       "; this run changed " + n +
                       (changed == 1 ? " file; its record" : " files; their records");
    // After the summary of the files done.
    std::string said = Lines(run.Err).empty() ? "" : Lines(run.Err).back() + "\n";
    if (logged) {
      EXPECT_EQ(said, what + (changed == 1 ? " is" : " are") + " in the log " + log + "\n");
      EXPECT_EQ(Cli({"--undo", log}).ExitCode, 0);
      for (const std::string& f : files) EXPECT_EQ(ReadAll(f), v3);
      continue;
    }
    std::string keep = "; --log FILE keeps the records whatever becomes of the output\n";
    if (pipe) {
      // How many lines reached the pipe before its reader went, the run
      // cannot know.
      EXPECT_EQ(said.rfind(what + " may not have reached the reader; ", 0), 0u) << said;
      EXPECT_EQ(said.substr(said.size() - std::min(said.size(), keep.size())), keep) << said;
      continue;
    }
    EXPECT_EQ(said, what + " may not have reached the reader; " + n +
                        (changed == 1 ? " file changed has no record here: "
                                      : " files changed have no record here, the first: ") +
                        files[0] + keep);
  }
  // A show whose reader has read enough ends as quietly as the system's
  // tools end there: nothing was changed.
  std::vector<std::string> shown;
  for (int i = 0; i < 12; i++) shown.push_back(MakeFile("shown-" + std::to_string(i) + ".avi", v3));
  ProgramRun show = Cli(shown, closedAtOnce);
  EXPECT_EQ(show.ExitCode, 141);
  EXPECT_EQ(show.Err, "");
}

// The summary writes its counts as the status line does, in the run's
// language.
TEST(Cli, SummaryGroupsTheDigitsOfLargeCounts) {
  std::string folder = MakeFolder("thousand");
  for (int i = 0; i < 1000; i++)
    MakeFile("thousand/f" + std::to_string(i) + ".avi", AviHeader("div3", "DIV3"));
  EXPECT_EQ(Cli({"-n", "-r", "--to", "mp43", folder}).Err, "files: 1,000 (would be switched: 1,000)\n");
  EXPECT_EQ(CliIn("ru", {"-n", "-r", "--to", "mp43", folder}).Err,
            U8("файлов: 1 000 (было бы переключено: 1 000)\n"));
}

#ifndef _WIN32
// A file on a file system mounted read-only says so; the mount is made in a
// namespace of the program's own, which needs root.
TEST(Cli, SaysAFileOnAReadOnlyFileSystemCannotBeWritten) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting needs root";
  Bytes v3 = AviHeader("div3", "DIV3");
  std::string folder = MakeFolder("read-only-mount");
  std::string file = MakeFile("read-only-mount/film.avi", v3);
  std::string mountReadOnly = "mount --bind '" + folder + "' '" + folder + "' && mount -o remount,bind,ro '" +
                              folder + "' && exec '" + CliPath() + "' --lang en ";
  ProgramRun run =
      RunProgram("/usr/bin/unshare", {"-m", "sh", "-c", mountReadOnly + "--to mp43 '" + file + "'"});
  if (run.Err.find("unshare:") != std::string::npos || run.Err.find("mount:") != std::string::npos)
    GTEST_SKIP() << "no mount namespace here: " << run.Err;
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Out, file + ": file cannot be written: the file system is read-only\n");
  run = RunProgram("/usr/bin/unshare", {"-m", "sh", "-c", mountReadOnly + "--json --to mp43 '" + file + "'"});
  EXPECT_EQ(json::parse(run.Out)["reason"], "read-only-file-system");
  EXPECT_EQ(ReadAll(file), v3);
}
#endif
