// The program in the user's language, and with names in any script: run
// under a Russian locale (ctest's "program") and under a German one
// ("program_en"), where Wine makes the display language German and the
// ANSI code page 1252. Every text is read through the W messages, so that
// a text in the wrong code page shows as the garbage it would be.
#include <windows.h>

#include <dlgs.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_view.h"
#include "resource.h"
#include "running_program.h"
#include "test_files.h"

static bool RussianUser() { return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_RUSSIAN; }

// The texts of the dialog's controls, in the order of the template.
static std::vector<std::u16string> ControlTexts(HWND dialog) {
  std::vector<std::u16string> texts;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    texts.push_back(WindowText16(c));
  return texts;
}

struct BoxSeen {
  std::u16string Caption;
  std::vector<std::u16string> Texts;
};

// A message box of the process, other than its dialog: its caption and the
// texts of its static controls; then OK is pressed.
static BoxSeen AnswerMessageBox(const Program& program) {
  BoxSeen seen;
  HWND box = WaitForDialog(program.ProcessId(), nullptr, program.Dialog());
  if (!box) return seen;
  seen.Caption = WindowText16(box);
  for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    char cls[16] = "";
    GetClassNameA(c, cls, sizeof cls);
    if (strcmp(cls, "Static") == 0 && !(GetWindowLongA(c, GWL_STYLE) & SS_ICON)) {
      seen.Texts.push_back(WindowText16(c));
    }
  }
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  return seen;
}

// What the user sees, by the user's display language: the Russian entry
// ("program") checks the one row, the German one ("program_en") the other.
struct LanguageRow {
  bool Russian;
  const char16_t* Caption;
  std::vector<std::u16string> Controls;  // in the order of the template
};

static const LanguageRow& RowOfTheUser(const std::vector<LanguageRow>& rows) {
  return rows[RussianUser() ? 0 : 1];
}

TEST(Languages, EveryTextOfTheDialogIsInTheUsersLanguage) {
  const std::vector<LanguageRow> rows = {
      {true,
       u"Ковертирование файлов MPEG4 - [mpeg4switch]",
       {u" Ковертирование файлов формата MPEG4 ",
        u"Данная утилита позволит вам переконвертировать видеофайл формата MPEG4, сжатый кодеком Microsoft в "
        u"формат кодека DivX,  Angel Potion и обратно.",
        u"При конвертации в видеофайле только заменяется заголовок без каких-либо изменений видеоданных. "
        u"Возможна повторная конвертация обратно.",
        u"Файл:", u"Текущий кодек:", u"Новый кодек:", u"[нет]", u"[неизвестно]", u"", u"&Открыть",
        u"&Записать", u"&Выход"}},
      {false,
       u"Converting MPEG4 files - [mpeg4switch]",
       {u" Converting MPEG4 files ",
        u"This utility converts an MPEG4 video file compressed with the Microsoft codec to the DivX or "
        u"Angel Potion codec format, and back.",
        u"Converting changes only the header of the video file, never its video data. The file can be "
        u"converted back again.",
        u"File:", u"Current codec:", u"New codec:", u"[none]", u"[unknown]", u"", u"&Open", u"&Write",
        u"E&xit"}},
  };
  const LanguageRow& row = RowOfTheUser(rows);
  SCOPED_TRACE(row.Russian ? "Russian" : "English");
  Program program("");
  ASSERT_TRUE(program.Dialog());
  EXPECT_EQ(WindowText16(program.Dialog()), row.Caption);
  EXPECT_EQ(ControlTexts(program.Dialog()), row.Controls);
  PostMessageW(program.Dialog(), WM_COMMAND, IDCANCEL, 0);
  EXPECT_EQ(program.ExitCode(), 0);
}

TEST(English, WhatTheCodecLineSaysIsEnglish) {
  if (RussianUser()) GTEST_SKIP() << "the user's display language is Russian";
  struct Case {
    const char* Name;
    Bytes File;  // empty: no such file
    const char16_t* Says;
  };
  const Case cases[] = {
      {"en-missing.avi", {}, u"File not found"},
      {"en-text.avi", BytesOf("not a video", 300), u"The file is not an AVI file"},
      {"en-short.avi", Prefix(AviHeader("div3", "DIV3"), 100), u"The file cannot be read"},
      {"en-xvid.avi", AviHeader("XVID", "XVID"), u"The file uses an unknown codec"},
      {"en-div3.avi", AviHeader("div3", "DIV3"), u"DivX V3 Low"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::string path = c.File.empty() ? ScratchDir() + "\\" + c.Name : MakeFile(c.Name, c.File);
    Program program(path);
    ASSERT_TRUE(program.Dialog());
    EXPECT_EQ(ReadDialog(program.Dialog()).Codec, c.Says);
    PostMessageW(program.Dialog(), WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(program.ExitCode(), 0);
  }
}

// The two ways Write fails, each said in a box in the user's language:
// the file cannot be written (another program holds it), or it is not
// written (its header is not laid out as usual).
TEST(Languages, WriteFailuresAreSaidInTheUsersLanguage) {
  Bytes usual = AviHeader("div3", "DIV3");
  // The same codes, but the stream format not at 164: the fixed offsets
  // may not be written.
  Bytes unusual = usual;
  unusual[164] = 'J';
  struct Case {
    const char* Name;
    Bytes File;
    bool Held;
    const char16_t* Russian;
    const char16_t* English;
  };
  const Case cases[] = {
      {"held.avi", usual, true, u"Файл не доступен для записи", u"The file cannot be written"},
      {"unusual.avi", unusual, false,
       u"Файл оставлен без изменений: его заголовок устроен не так, как обычно, или файл изменился после "
       u"открытия",
       u"The file was left unchanged: its header is not laid out as usual, or the file changed after it was "
       u"opened"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::string path = MakeFile(std::string("lang-") + c.Name, c.File);
    Program program(path);
    ASSERT_TRUE(program.Dialog());
    HANDLE held = c.Held
                      ? CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL)
                      : INVALID_HANDLE_VALUE;
    PostMessageW(program.Control(IDC_WRITE), BM_CLICK, 0, 0);
    BoxSeen box = AnswerMessageBox(program);
    if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
    EXPECT_EQ(box.Caption, RussianUser() ? u"Ошибка" : u"Error");
    EXPECT_EQ(box.Texts, std::vector<std::u16string>{RussianUser() ? c.Russian : c.English});
    EXPECT_EQ(ReadAll(path), c.File);
    program.Settle();
    PostMessageW(program.Dialog(), WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(program.ExitCode(), 0);
  }
}

TEST(English, TheOpenDialogIsEnglish) {
  if (RussianUser()) GTEST_SKIP() << "the user's display language is Russian";
  Program program("");
  ASSERT_TRUE(program.Dialog());
  PostMessageW(program.Control(IDC_OPEN), BM_CLICK, 0, 0);
  HWND chooser = WaitForDialog(program.ProcessId(), u"Open a file to convert - Korvalen");
  ASSERT_NE(chooser, (HWND)NULL) << "no chooser with the English title";
  HWND types = GetDlgItem(chooser, cmb1);
  EXPECT_EQ(SendMessageW(types, CB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(ListEntryText16(types, 0), u"Video files (*.avi)");
  EXPECT_EQ(ListEntryText16(types, 1), u"All files");
  PostMessageW(chooser, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)GetDlgItem(chooser, IDCANCEL));
  for (int i = 0; i < 100 && IsWindow(chooser); i++) Sleep(50);
  program.Settle();
  PostMessageW(program.Dialog(), WM_COMMAND, IDCANCEL, 0);
  EXPECT_EQ(program.ExitCode(), 0);
}

// A name in any script, whatever the code page: the program started with
// it, and one chosen in its Open dialog, shows the name itself and switches
// that very file, never the look-alike beside it.
TEST(Names, AnyNameIsShownAndSwitched) {
  Bytes v3 = AviHeader("div3", "DIV3");
  std::string file = MakeFileUtf8(U8("Grüße Ωμέγα 東京.avi"), v3);
  std::string other = MakeFileUtf8(U8("Amélie ß 🎬.avi"), v3);
  std::string lookAlike = MakeFile("Grusse Omega.avi", v3);
  std::u16string offer = u"Microsoft MPEG4 V3";

  Program program(file, "", CP_UTF8);
  ASSERT_TRUE(program.Dialog());
  EXPECT_EQ(ReadDialog(program.Dialog()).File, Utf16OfUtf8(file));
  EXPECT_EQ(ReadDialog(program.Dialog()).Codec, u"DivX V3 Low");
  SendMessageW(program.Control(IDC_WRITE), BM_CLICK, 0, 0);
  EXPECT_EQ(CodeAt(ReadAllUtf8(file), 112), "mp43");

  PostMessageW(program.Control(IDC_OPEN), BM_CLICK, 0, 0);
  HWND chooser = WaitForDialog(program.ProcessId(), nullptr, program.Dialog());
  ASSERT_NE(chooser, (HWND)NULL) << "no chooser";
  ASSERT_NE(GetDlgItem(chooser, edt1), (HWND)NULL) << "no name box";
  // The chooser fills its name box once it has settled. (An edit control of
  // another process tells its text only when asked with WM_GETTEXT.)
  HWND nameBox = GetDlgItem(chooser, edt1);
  auto nameShown = [nameBox] {
    wchar_t text[MAX_PATH] = L"";
    SendMessageW(nameBox, WM_GETTEXT, MAX_PATH, (LPARAM)text);
    return U16(text);
  };
  for (int i = 0; i < 200 && nameShown().empty(); i++) Sleep(50);
  EXPECT_EQ(nameShown(), u"Grüße Ωμέγα 東京.avi") << "the name, not a short one";
  SetWindowTextW(GetDlgItem(chooser, edt1), W(Utf16OfUtf8(other)));
  PostMessageW(chooser, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(chooser, IDOK));
  for (int i = 0; i < 200 && IsWindow(chooser); i++) Sleep(50);
  program.Settle();
  EXPECT_EQ(ReadDialog(program.Dialog()).File, Utf16OfUtf8(other));
  SendMessageW(program.Control(IDC_WRITE), BM_CLICK, 0, 0);
  EXPECT_EQ(CodeAt(ReadAllUtf8(other), 112), "mp43");
  EXPECT_EQ(ReadAll(lookAlike), v3);
  PostMessageW(program.Dialog(), WM_COMMAND, IDCANCEL, 0);
  EXPECT_EQ(program.ExitCode(), 0);
}
