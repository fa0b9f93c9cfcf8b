// mpeg4switch.exe as a user meets it: started as a separate process with a
// file, driven through its window, checked on disk and on screen.
#include <windows.h>

#include <dlgs.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_view.h"
#include "resource.h"
#include "run_program.h"
#include "running_program.h"
#include "test_files.h"

static const std::vector<std::u16string> V3Offers = {u"Microsoft MPEG4 V3", u"Angel Potion V1",
                                                     u"DivX V3 Fast"};

TEST(Program, SwitchesTheFileNamedOnItsCommandLine) {
  Bytes original = AviHeader("div3", "DIV3", 8192);
  // Named the Unicode way: a Russian user's code page may be another than
  // 1251, as on a German Windows.
  std::string path = MakeFileUtf8(U8("видео с пробелом.avi"), original);
  std::u16string shown = Utf16OfUtf8(path);
  Program program(path, "", CP_UTF8);
  ASSERT_TRUE(program.Dialog());
  EXPECT_EQ(ReadDialog(program.Dialog()), Ready(shown, u"DivX V3 Low", V3Offers));

  SendMessageA(program.Control(IDC_TARGET_LIST), CB_SETCURSEL, 1, 0);
  SendMessageA(program.Control(IDC_WRITE), BM_CLICK, 0, 0);

  Bytes after = ReadAllUtf8(path);
  Bytes expected = original;
  memcpy(&expected[112], "ap41", 4);
  memcpy(&expected[188], "AP41", 4);
  EXPECT_EQ(after, expected);
  EXPECT_EQ(ReadDialog(program.Dialog()),
            Ready(shown, u"Angel Potion V1", {u"Microsoft MPEG4 V3", u"DivX V3 Low", u"DivX V3 Fast"}));

  PostMessageA(program.Control(IDCANCEL), BM_CLICK, 0, 0);
  EXPECT_EQ(program.ExitCode(), 0);
}

// Enter in the list is the command of ID 1, the file field's, which nothing
// answers; Esc ends the program.
TEST(Program, EnterInTheListDoesNothingAndEscEnds) {
  Bytes original = AviHeader("mp42", "MP42");
  std::string path = MakeFile("keys.avi", original);
  Program program(path);
  ASSERT_TRUE(program.Dialog());
  HWND list = program.Control(IDC_TARGET_LIST);
  program.Activate();
  ASSERT_EQ(program.Focus(), list) << "the list is the first control that takes the focus";
  DialogView before = ReadDialog(program.Dialog());

  PressKey(VK_RETURN);
  // Keys come through the display server in order: once Down has moved the
  // selection, Enter has been handled.
  PressKey(VK_DOWN);
  for (int i = 0; i < 100 && SendMessageA(list, CB_GETCURSEL, 0, 0) != 1; i++) Sleep(50);
  ASSERT_TRUE(IsWindow(program.Dialog())) << "Enter closed the dialog";
  before.Selected = 1;
  EXPECT_EQ(ReadDialog(program.Dialog()), before);
  EXPECT_EQ(ReadAll(path), original);

  PressKey(VK_ESCAPE);
  EXPECT_EQ(program.ExitCode(), 0);
  EXPECT_EQ(ReadAll(path), original);
}

// Write greys and re-enables its own button; the keyboard must still work
// afterwards.
// Write by a click: the focus stays on Write while the file is there to
// write again; when the refresh greys Write (the file has vanished), it goes
// on to Exit, and the keys keep working.
TEST(Program, KeyboardWorksAfterWriteByButton) {
  struct Case {
    const char* What;
    bool Vanishes;
    int FocusAfter;
  };
  const Case cases[] = {{"file kept", false, IDC_WRITE}, {"file gone", true, IDCANCEL}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    std::string path = MakeFile("after-write.avi", AviHeader("div3", "DIV3"));
    Program program(path);
    ASSERT_TRUE(program.Dialog());
    program.Activate();
    ASSERT_EQ(GetForegroundWindow(), program.Dialog());
    if (c.Vanishes) {
      ASSERT_TRUE(DeleteFileA(path.c_str()));
    }
    Click(program.Control(IDC_WRITE));
    // The click comes through the display server; wait until it has been handled.
    for (int i = 0; i < 100; i++) {
      bool handled =
          c.Vanishes ? !IsWindowEnabled(program.Control(IDC_WRITE)) : CodeAt(ReadAll(path), 112) == "mp43";
      if (handled) break;
      Sleep(50);
    }
    program.Settle();
    if (c.Vanishes) {
      ASSERT_FALSE(IsWindowEnabled(program.Control(IDC_WRITE))) << "the refresh greyed Write";
      EXPECT_FALSE(Exists(path)) << "nothing was created";
    } else {
      ASSERT_EQ(CodeAt(ReadAll(path), 112), "mp43") << "the click wrote";
    }
    EXPECT_EQ(program.Focus(), program.Control(c.FocusAfter));

    if (!c.Vanishes) {
      PressKey(VK_TAB);
      for (int i = 0; i < 100 && program.Focus() != program.Control(IDCANCEL); i++) Sleep(50);
      EXPECT_EQ(program.Focus(), program.Control(IDCANCEL)) << "Tab goes on from Write to Exit";
    }
    PressKey(VK_ESCAPE);
    EXPECT_EQ(program.ExitCode(), 0);
  }
}

// Started with a relative name, then the chooser browses elsewhere and is
// cancelled: Write still goes to the file the program was started with.
// Named on the command line with letters the ANSI code page lacks: the
// file is shown as it is and Write switches it, not the look-alike beside it.
TEST(Program, StartedWithANameTheCodePageLacks) {
  Bytes v3 = AviHeader("div3", "DIV3");
  std::string file = MakeFileUtf8(U8("Amélie.avi"), v3);
  std::string lookAlike = MakeFile("Amelie.avi", v3);
  Program program(file, "", CP_UTF8);
  ASSERT_TRUE(program.Dialog());
  EXPECT_EQ(ReadDialog(program.Dialog()), Ready(Utf16OfUtf8(file), u"DivX V3 Low", V3Offers));
  SendMessageA(program.Control(IDC_WRITE), BM_CLICK, 0, 0);
  EXPECT_EQ(CodeAt(ReadAllUtf8(file), 112), "mp43");
  EXPECT_EQ(ReadAll(lookAlike), v3);
  PostMessageA(program.Dialog(), WM_COMMAND, IDCANCEL, 0);
  EXPECT_EQ(program.ExitCode(), 0);
}

TEST(Program, RelativeNameStaysTheFileStartedWith) {
  std::string started = MakeFolder("started-in");
  std::string elsewhere = MakeFolder("browsed-to");
  Bytes original = AviHeader("div3", "DIV3");
  std::string file = MakeFile("started-in/film.avi", original);
  std::string other = MakeFile("browsed-to/film.avi", original);

  Program program("film.avi", started);
  ASSERT_TRUE(program.Dialog());
  EXPECT_EQ(ReadDialog(program.Dialog()), Ready(Utf16Path(file), u"DivX V3 Low", V3Offers))
      << "the full path is shown";

  PostMessageA(program.Control(IDC_OPEN), BM_CLICK, 0, 0);
  HWND chooser = WaitForDialog(program.ProcessId(), u"Открыть файл для переконвертации - Korvalen");
  ASSERT_NE(chooser, (HWND)NULL) << "no chooser";
  EXPECT_EQ(GetWindow(chooser, GW_OWNER), program.Dialog());
  EXPECT_FALSE(IsWindowEnabled(program.Dialog())) << "the dialog waits while the chooser is open";
  // Typing a folder's path and pressing Open goes into that folder.
  SetWindowTextW(GetDlgItem(chooser, edt1), W(Utf16Path(elsewhere)));
  SendMessageA(chooser, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(chooser, IDOK));
  Sleep(500);
  PostMessageA(chooser, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)GetDlgItem(chooser, IDCANCEL));
  for (int i = 0; i < 100 && IsWindow(chooser); i++) Sleep(50);
  ASSERT_FALSE(IsWindow(chooser));
  program.Settle();
  EXPECT_TRUE(IsWindowEnabled(program.Dialog()));

  SendMessageA(program.Control(IDC_WRITE), BM_CLICK, 0, 0);
  EXPECT_EQ(CodeAt(ReadAll(file), 112), "mp43");
  EXPECT_EQ(ReadAll(other), original) << "the file of the same name in the other folder";
  PostMessageA(program.Control(IDCANCEL), BM_CLICK, 0, 0);
  EXPECT_EQ(program.ExitCode(), 0);
}

TEST(Program, CloseBoxEnds) {
  Program program(ScratchDir() + "\\no such file.avi");
  ASSERT_TRUE(program.Dialog());
  EXPECT_EQ(ReadDialog(program.Dialog()).Codec, u"Файл не найден");
  PostMessageA(program.Dialog(), WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(program.ExitCode(), 0);
}

TEST(Program, StartsWithoutAFileAndExitEnds) {
  Program program("");
  ASSERT_TRUE(program.Dialog());
  EXPECT_EQ(ReadDialog(program.Dialog()), Problem(u"[нет]", u"[неизвестно]"));
  PostMessageA(program.Control(IDCANCEL), BM_CLICK, 0, 0);
  EXPECT_EQ(program.ExitCode(), 0);
}
