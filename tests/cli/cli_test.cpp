// mpeg4switch-cli run as a separate program, as a script would run it.
#include <gtest/gtest.h>
#include <string.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "run_program.h"
#include "test_files.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

using nlohmann::json;

static ProgramRun Cli(const std::vector<std::string>& args) {
  return RunProgram(BesideThisProgram("mpeg4switch-cli"), args);
}

// What the program prints is UTF-8 on every platform; these sources put
// other literals in Windows-1251.
#define U8(text) std::string((const char*)u8##text)

static Bytes WithCodes(Bytes file, const char* handler, const char* compression) {
  memcpy(&file[112], handler, 4);
  memcpy(&file[188], compression, 4);
  return file;
}

TEST(Cli, ShowsEveryFileAsTheDialogWould) {
  std::string div3 = MakeFile("show-div3.avi", AviHeader("div3", "DIV3"));
  std::string mpg4 = MakeFile("show-mpg4.avi", AviHeader("mpg4", "MPG4"));
  std::string xvid = MakeFile("show-xvid.avi", AviHeader("XVID", "XVID"));
  std::string text = MakeFile("show-text.avi", BytesOf("just text", 300));
  std::string shortAvi = MakeFile("show-short.avi", Prefix(AviHeader("div3", "DIV3"), 100));
  std::string missing = ScratchDir() + "/show-missing.avi";
  std::string folder = MakeFolder("show-folder");

  ProgramRun good = Cli({div3, mpg4});
  EXPECT_EQ(good.ExitCode, 0);
  EXPECT_EQ(Lines(good.Out),
            (std::vector<std::string>{
                div3 + ": DivX V3 Low (div3); offers: Microsoft MPEG4 V3, Angel Potion V1, DivX V3 Fast",
                mpg4 + ": Microsoft MPEG4 V1 (mpg4); offers: DivX V1"}));

  ProgramRun mixed = Cli({div3, xvid, text, shortAvi, missing, folder});
  EXPECT_EQ(mixed.ExitCode, 1);
  EXPECT_EQ(Lines(mixed.Out),
            (std::vector<std::string>{
                div3 + ": DivX V3 Low (div3); offers: Microsoft MPEG4 V3, Angel Potion V1, DivX V3 Fast",
                xvid + U8(": Файл записан неизвестным кодеком"),
                text + U8(": Файл не является AVI-файлом"),
                shortAvi + U8(": Файл не доступен для чтения"),
                missing + U8(": Файл не найден"),
                folder + ": is a folder; use -r to take the AVI files in it",
            }));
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
  EXPECT_EQ(ReadAll(a), WithCodes(v3, "mp43", "MP43"));

  run = Cli({"--to", "DivX V3 Fast", a, b});
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(Lines(run.Out), (std::vector<std::string>{a + ": Microsoft MPEG4 V3 -> DivX V3 Fast",
                                                      b + ": DivX V3 Low -> DivX V3 Fast"}));
  EXPECT_EQ(ReadAll(a), WithCodes(v3, "div4", "DIV3"));

  run = Cli({"--to=div4", b, c});
  EXPECT_EQ(run.ExitCode, 1) << "the MPEG-4 V1 file cannot become DivX V3 Fast";
  EXPECT_EQ(Lines(run.Out),
            (std::vector<std::string>{
                b + ": already DivX V3 Fast",
                c + ": Microsoft MPEG4 V1 cannot become DivX V3 Fast (offers: DivX V1); left unchanged"}));
  EXPECT_EQ(ReadAll(c), v1);

  run = Cli({"--to", "div3", a, b});
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(ReadAll(a), v3) << "switched back to the very bytes it had";
  EXPECT_EQ(ReadAll(b), v3);
}

TEST(Cli, JsonGivesOneObjectPerFile) {
  std::string mp42 = MakeFile("json-mp42.avi", AviHeader("mp42", "MP42"));
  std::string div2 = MakeFile("json-div2.avi", AviHeader("div2", "DIV2"));
  std::string text = MakeFile("json-text.avi", BytesOf("{\"not\": \"video\"}", 64));
#ifdef _WIN32
  // An ANSI (Windows-1251) name comes out as UTF-8.
  std::string odd = MakeFile("json имя.avi", AviHeader("ap42", "AP42"));
  std::string oddShown = ScratchDir() + "\\" + U8("json имя.avi");
#else
  std::string odd = MakeFile("json \"quoted\" \\ name.avi", AviHeader("ap42", "AP42"));
  std::string oddShown = odd;
#endif

  ProgramRun run = Cli({"--json", mp42, text, odd});
  EXPECT_EQ(run.ExitCode, 1);
  std::vector<std::string> lines = Lines(run.Out);
  ASSERT_EQ(lines.size(), 3u);
  json first = json::parse(lines[0]);
  EXPECT_EQ(first["path"], mp42);
  EXPECT_EQ(first["result"], "shown");
  EXPECT_EQ(first["ok"], true);
  EXPECT_EQ(first["status"], "Done");
  EXPECT_EQ(first["codec"], "Microsoft MPEG4 V2");
  EXPECT_EQ(first["handler"], "mp42");
  EXPECT_EQ(first["offers"], json::array({"DivX V2", "Angel Potion V2"}));
  json second = json::parse(lines[1]);
  EXPECT_EQ(second["status"], "NotAvi");
  EXPECT_EQ(second["ok"], false);
  EXPECT_EQ(second["message"], U8("Файл не является AVI-файлом"));
  EXPECT_TRUE(second["codec"].is_null());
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
    EXPECT_EQ(j["offers"], json::array({"Microsoft MPEG4 V2", "DivX V2"}));
  }
  EXPECT_EQ(json::parse(lines[1])["previous"], "DivX V2");
}

TEST(Cli, WalksFoldersForAviFilesOfAnyLetterCase) {
  std::string walk = MakeFolder("walk");
  MakeFolder("walk/inner");
  MakeFolder("walk/inner/deepest");
  Bytes v2 = AviHeader("mp42", "MP42");
  std::vector<std::string> avi = {
      MakeFile("walk/a.avi", v2),
      MakeFile("walk/inner/B.AVI", v2),
      MakeFile("walk/inner/deepest/c.Avi", v2),
  };
  std::string notes = MakeFile("walk/notes.txt", v2);
  std::string other = MakeFile("walk/inner/d.avi.bak", v2);

  ProgramRun run = Cli({"-r", "--to", "div2", walk});
  EXPECT_EQ(run.ExitCode, 0) << run.Out << run.Err;
  EXPECT_EQ(Lines(run.Out), (std::vector<std::string>{avi[0] + ": Microsoft MPEG4 V2 -> DivX V2",
                                                      avi[1] + ": Microsoft MPEG4 V2 -> DivX V2",
                                                      avi[2] + ": Microsoft MPEG4 V2 -> DivX V2"}));
  for (const std::string& f : avi) EXPECT_EQ(CodeAt(ReadAll(f), 112), "div2");
  EXPECT_EQ(ReadAll(notes), v2);
  EXPECT_EQ(ReadAll(other), v2);
}

// What could not be switched is said per file, in text and in JSON, and
// makes the exit code 1; the files stay as they were.
TEST(Cli, FilesLeftUnswitchedAreReportedWithTheReason) {
  Bytes v2 = AviHeader("mp42", "MP42");
  Bytes oddLayout = AviHeaderLaidOut("vids", 64, "div3", "DIV3");
  Bytes text = BytesOf("not a video", 300);
  std::string refused = MakeFile("left-refused.avi", v2);
  std::string notWritten = MakeFile("left-layout.avi", oddLayout);
  std::string failed = MakeFile("left-text.avi", text);

  ProgramRun run = Cli({"--json", "--to", "mp43", refused, notWritten, failed});
  EXPECT_EQ(run.ExitCode, 1);
  std::vector<std::string> lines = Lines(run.Out);
  ASSERT_EQ(lines.size(), 3u);
  struct Expected {
    const char* Result;
    json Status;
    json Codec;
  };
  const Expected expected[] = {
      {"refused", "Done", "Microsoft MPEG4 V2"},
      {"not-written", "NotWritten", "DivX V3 Low"},
      {"failed", "NotAvi", nullptr},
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
  EXPECT_NE(json::parse(lines[1])["message"].get<std::string>().find(U8("оставлен без изменений")),
            std::string::npos);

  run = Cli({"--to", "mp43", notWritten});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Out.rfind(notWritten + U8(": Файл оставлен без изменений"), 0), 0u) << run.Out;
  EXPECT_EQ(ReadAll(refused), v2);
  EXPECT_EQ(ReadAll(notWritten), oddLayout);
  EXPECT_EQ(ReadAll(failed), text);
}

TEST(Cli, FileThatAlreadyDeclaresTheTargetCountsAsDone) {
  Bytes v3 = AviHeader("div3", "DIV3");
  std::string file = MakeFile("already.avi", v3);
  ProgramRun run = Cli({"--to", "DivX V3 Low", file});
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Out, file + ": already DivX V3 Low\n");
  EXPECT_EQ(ReadAll(file), v3);
}

#ifdef _WIN32
TEST(Cli, FileHeldWithoutWriteSharingIsReportedAsNotWritable) {
  Bytes v3 = AviHeader("div3", "DIV3");
  std::string file = MakeFile("held-cli.avi", v3);
  HANDLE held = CreateFileA(file.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  ProgramRun run = Cli({"--to", "mp43", file});
  CloseHandle(held);
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Out, file + U8(": Файл не доступен для записи\n"));
  EXPECT_EQ(ReadAll(file), v3);
}
#else
// Links to folders are not followed: not a link back up, which would list
// files twice or loop, nor one whose name ends in .avi.
TEST(Cli, WalkSkipsLinksToFolders) {
  std::string walk = MakeFolder("links");
  MakeFolder("links/sub");
  Bytes v2 = AviHeader("mp42", "MP42");
  std::string a = MakeFile("links/a.avi", v2);
  std::string b = MakeFile("links/sub/b.avi", v2);
  ASSERT_EQ(symlink("..", (walk + "/sub/back").c_str()), 0);
  ASSERT_EQ(symlink("sub", (walk + "/folder.avi").c_str()), 0);

  ProgramRun run = Cli({"-r", walk});
  EXPECT_EQ(run.ExitCode, 0) << run.Out;
  EXPECT_EQ(Lines(run.Out),
            (std::vector<std::string>{a + ": Microsoft MPEG4 V2 (mp42); offers: DivX V2, Angel Potion V2",
                                      b + ": Microsoft MPEG4 V2 (mp42); offers: DivX V2, Angel Potion V2"}));
}
#endif

TEST(Cli, BadInputIsRefusedAndWritesNothing) {
  Bytes v3 = AviHeader("div3", "DIV3");
  std::string file = MakeFile("bad.avi", v3);
  struct Case {
    const char* What;
    std::vector<std::string> Args;
    const char* Says;  // part of the error message
  };
  const Case cases[] = {
      {"name in other letter case", {"--to", "microsoft mpeg4 v3", file}, "unknown codec"},
      {"compression code", {"--to", "MP43", file}, "unknown codec"},
      {"the unknown codec's name", {"--to", U8("Неизвестно"), file}, "unknown codec"},
      {"empty name", {"--to", "", file}, "unknown codec"},
      {"no name", {"--to"}, "needs a codec name"},
      {"no files", {"--to", "mp43"}, "no files"},
      {"nothing at all", {}, "no files"},
      {"unknown option", {"--force", file}, "unknown option"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    ProgramRun run = Cli(c.Args);
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_NE(run.Err.find(c.Says), std::string::npos) << run.Err;
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(ReadAll(file), v3);
  }
  ProgramRun unknown = Cli({"--to", "xvid", file});
  EXPECT_NE(unknown.Err.find("DivX V3 Fast (div4)"), std::string::npos) << "lists the valid names";
}

TEST(Cli, PathsThatAreNotFilesAreReportedAndLeftAlone) {
  std::string folder = MakeFolder("not-a-file");
  ProgramRun run = Cli({"--to", "mp43", folder});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Out, folder + ": is a folder; use -r to take the AVI files in it\n");
#ifdef _WIN32
  const char* device = "NUL";
#else
  const char* device = "/dev/null";
#endif
  run = Cli({"--to", "mp43", device});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Out, std::string(device) + ": not a regular file; left alone\n");
}

TEST(Cli, HelpAndVersion) {
  ProgramRun help = Cli({"--help"});
  EXPECT_EQ(help.ExitCode, 0);
  EXPECT_EQ(help.Out.rfind("Usage: mpeg4switch-cli", 0), 0u);
  ProgramRun version = Cli({"--version"});
  EXPECT_EQ(version.ExitCode, 0);
  EXPECT_EQ(version.Out.rfind("mpeg4switch-cli ", 0), 0u);
}

#ifdef _WIN32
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

  std::string command = "\"" + BesideThisProgram("mpeg4switch-cli") + "\" \"" + missing + "\"";
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi;
  ASSERT_TRUE(CreateProcessA(NULL, &command[0], NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi));
  WaitForSingleObject(pi.hProcess, 10000);
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);

  CONSOLE_SCREEN_BUFFER_INFO info;
  ASSERT_TRUE(GetConsoleScreenBufferInfo(screen, &info));
  std::wstring shown;
  for (SHORT row = 0; row <= info.dwCursorPosition.Y; row++) {
    std::wstring line(info.dwSize.X, L' ');
    DWORD read = 0;
    ReadConsoleOutputCharacterW(screen, &line[0], info.dwSize.X, COORD{0, row}, &read);
    shown += line;
  }
  CloseHandle(screen);
  FreeConsole();
  EXPECT_NE(shown.find(L": \x0424\x0430\x0439\x043B \x043D\x0435 \x043D\x0430\x0439\x0434\x0435\x043D"),
            std::wstring::npos)
      << "expected \"Файл не найден\" on the console";
}
#endif
