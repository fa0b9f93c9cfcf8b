// The main dialog from the real template, driven in this process.
#include "main_dialog.h"

#include <gtest/gtest.h>
#include <shellapi.h>
#include <shlobj.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "dialog_texts.h"
#include "dialog_view.h"
#include "program_state.h"
#include "resource.h"
#include "test_dialog.h"
#include "test_files.h"

class MainDialogTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    EnsureMainDialog();
    ASSERT_NE(MainDialog, (HWND)NULL) << "WM_INITDIALOG stores the dialog";
  }

  // `path` as the test's file calls take it, in the ANSI code page.
  static void Show(const std::string& path) { ShowWide(Utf16Path(path)); }
  static void ShowWide(const std::u16string& path) {
    SetFileName(W(path));
    RefreshDialog();
  }

  static void Command(int id) {
    SendMessageA(MainDialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(MainDialog, id));
  }

  static HWND List() { return GetDlgItem(MainDialog, IDC_TARGET_LIST); }
};

TEST_F(MainDialogTest, ShowsNoFile) {
  Show("");
  EXPECT_EQ(ReadDialog(MainDialog), Problem(u"[нет]", u"[неизвестно]"));
  EXPECT_EQ(U16(CodecText), u"[неизвестно]");
}

TEST_F(MainDialogTest, ShowsEachOutcomeOfTheProbe) {
  struct Case {
    const char* Name;
    Bytes File;  // empty: no such file
    DialogView (*Expected)(const std::u16string& path, bool russian);
  };
  // The cases run one after another on the same dialog, so each also shows
  // that nothing of the one before is left over; once in Russian, once with
  // the English texts.
  const Case cases[] = {
      {"mp42.avi", AviHeader("mp42", "MP42"),
       [](const std::u16string& p, bool) {
         return Ready(p, u"Microsoft MPEG4 V2", {u"DivX V2", u"Angel Potion V2"});
       }},
      {"missing.avi",
       {},
       [](const std::u16string& p, bool ru) {
         return Problem(p, ru ? u"Файл не найден" : u"File not found");
       }},
      {"mpg4.avi", AviHeader("mpg4", "MPG4"),
       [](const std::u16string& p, bool) { return Ready(p, u"Microsoft MPEG4 V1", {u"DivX V1"}, false); }},
      {"text.avi", BytesOf("not a video", 300),
       [](const std::u16string& p, bool ru) {
         return Problem(p, ru ? u"Файл не является AVI-файлом" : u"The file is not an AVI file");
       }},
      {"mp43.avi", AviHeader("mp43", "MP43"),
       [](const std::u16string& p, bool) {
         return Ready(p, u"Microsoft MPEG4 V3", {u"DivX V3 Low", u"DivX V3 Fast", u"Angel Potion V1"});
       }},
      {"short.avi", Prefix(AviHeader("div3", "DIV3"), 100),
       [](const std::u16string& p, bool ru) {
         return Problem(p, ru ? u"Файл не доступен для чтения" : u"The file cannot be read");
       }},
      {"div1.avi", AviHeader("div1", "DIV1"),
       [](const std::u16string& p, bool) { return Ready(p, u"DivX V1", {u"Microsoft MPEG4 V1"}, false); }},
      {"xvid.avi", AviHeader("XVID", "XVID"),
       [](const std::u16string& p, bool ru) {
         return Problem(p, ru ? u"Файл записан неизвестным кодеком" : u"The file uses an unknown codec");
       }},
      {"div2.avi", AviHeader("div2", "DIV2"),
       [](const std::u16string& p, bool) {
         return Ready(p, u"DivX V2", {u"Microsoft MPEG4 V2", u"Angel Potion V2"});
       }},
      {"div3.avi", AviHeader("div3", "DIV3"),
       [](const std::u16string& p, bool) {
         return Ready(p, u"DivX V3 Low", {u"Microsoft MPEG4 V3", u"Angel Potion V1", u"DivX V3 Fast"});
       }},
      {"div4.avi", AviHeader("div4", "DIV3"),
       [](const std::u16string& p, bool) {
         return Ready(p, u"DivX V3 Fast", {u"Microsoft MPEG4 V3", u"Angel Potion V1", u"DivX V3 Low"});
       }},
      {"ap41.avi", AviHeader("ap41", "AP41"),
       [](const std::u16string& p, bool) {
         return Ready(p, u"Angel Potion V1", {u"Microsoft MPEG4 V3", u"DivX V3 Low", u"DivX V3 Fast"});
       }},
      {"ap42.avi", AviHeader("ap42", "AP42"),
       [](const std::u16string& p, bool) {
         return Ready(p, u"Angel Potion V2", {u"Microsoft MPEG4 V2", u"DivX V2"});
       }},
  };
  Language before = ShownLanguage;
  for (Language language : {Russian, English}) {
    ShownLanguage = language;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.Name) + (language == Russian ? " in Russian" : " in English"));
      std::string path = c.File.empty() ? ScratchDir() + "\\" + c.Name : MakeFile(c.Name, c.File);
      Show(path);
      DialogView expected = c.Expected(Utf16Path(path), language == Russian);
      EXPECT_EQ(ReadDialog(MainDialog), expected);
      EXPECT_EQ(U16(CodecText), expected.Codec);
    }
  }
  ShownLanguage = before;
}

TEST_F(MainDialogTest, WriteSwitchesToTheSelectedOfferAndShowsTheResult) {
  Bytes original = AviHeader("div3", "DIV3", 4096);
  std::string path = MakeFile("write.avi", original);
  Show(path);
  Command(IDC_WRITE);
  Bytes after = ReadAll(path);
  EXPECT_EQ(CodeAt(after, 112), "mp43");
  EXPECT_EQ(CodeAt(after, 188), "MP43");
  EXPECT_EQ(ReadDialog(MainDialog), Ready(Utf16Path(path), u"Microsoft MPEG4 V3",
                                          {u"DivX V3 Low", u"DivX V3 Fast", u"Angel Potion V1"}));

  SendMessageA(List(), CB_SETCURSEL, 1, 0);  // DivX V3 Fast
  Command(IDC_WRITE);
  after = ReadAll(path);
  EXPECT_EQ(CodeAt(after, 112), "div4");
  EXPECT_EQ(CodeAt(after, 188), "DIV3");
  EXPECT_EQ(after.size(), original.size());
}

TEST_F(MainDialogTest, WriteWorksThroughTheGreyedSingleOffer) {
  std::string path = MakeFile("v1.avi", AviHeader("mpg4", "MPG4"));
  Show(path);
  Command(IDC_WRITE);
  EXPECT_EQ(CodeAt(ReadAll(path), 112), "div1");
  EXPECT_EQ(CodeAt(ReadAll(path), 188), "DIV1");
  EXPECT_EQ(ReadDialog(MainDialog), Ready(Utf16Path(path), u"DivX V1", {u"Microsoft MPEG4 V1"}, false));
}

// Write acts only on text it fetched from the list and found among the codec
// names; anything else leaves the file alone.
TEST_F(MainDialogTest, WriteWithoutAUsableSelectionDoesNothing) {
  Bytes original = AviHeader("div3", "DIV3");
  std::string path = MakeFile("nothing.avi", original);
  struct Case {
    const char* What;
    bool Add;           // else the selection is taken away
    std::string Entry;  // put into the list and selected
  };
  const Case cases[] = {
      {"no selection", false, ""},
      {"a text that names no codec", true, "DivX V3 low"},
      {"the empty name", true, ""},
      {"an entry longer than the buffer", true, std::string(3000, 'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    Show(path);
    LRESULT selected = -1;
    if (c.Add) selected = SendMessageA(List(), CB_ADDSTRING, 0, (LPARAM)c.Entry.c_str());
    SendMessageA(List(), CB_SETCURSEL, (WPARAM)selected, 0);
    Command(IDC_WRITE);
    EXPECT_EQ(ReadAll(path), original);
  }
}

TEST_F(MainDialogTest, EnterCommandDoesNothing) {
  Bytes original = AviHeader("div3", "DIV3");
  std::string path = MakeFile("enter.avi", original);
  Show(path);
  DialogView before = ReadDialog(MainDialog);
  Command(IDOK);
  EXPECT_TRUE(IsWindow(MainDialog));
  EXPECT_EQ(ReadDialog(MainDialog), before);
  EXPECT_EQ(ReadAll(path), original);
}

// The file gone between the probe and Write: nothing is made in its place,
// no message box, and the refresh says what became of it.
TEST_F(MainDialogTest, WriteToAVanishedFileCreatesNothing) {
  std::string path = MakeFile("vanishing.avi", AviHeader("div3", "DIV3"));
  Show(path);
  ASSERT_TRUE(ReadDialog(MainDialog).WriteEnabled);
  ASSERT_TRUE(DeleteFileA(path.c_str()));
  Command(IDC_WRITE);
  EXPECT_FALSE(Exists(path));
  EXPECT_EQ(ReadDialog(MainDialog), Problem(Utf16Path(path), u"Файл не найден"));
}

struct MessageBoxSeen {
  bool Found = false;
  HWND Owner = NULL;
  std::u16string Caption;
  std::vector<std::u16string> Texts;  // of the static controls
  HICON Icon = NULL;
  std::vector<int> Buttons;  // the IDs of the visible buttons
};

static BOOL CALLBACK FindMessageBox(HWND window, LPARAM param) {
  char cls[16] = "";
  GetClassNameA(window, cls, sizeof cls);
  if (window != MainDialog && IsWindowVisible(window) && strcmp(cls, "#32770") == 0) {
    *(HWND*)param = window;
    return FALSE;
  }
  return TRUE;
}

// Runs `write` on this thread; a helper waits for the message box it puts
// up, records it and presses OK. Where `write` returns without one, none
// is found.
static MessageBoxSeen WithMessageBox(const std::function<void()>& write) {
  MessageBoxSeen seen;
  DWORD thread = GetCurrentThreadId();
  std::atomic<bool> written(false);
  std::thread helper([&] {
    HWND box = NULL;
    for (int i = 0; i < 200 && !box && !written; i++) {
      EnumThreadWindows(thread, FindMessageBox, (LPARAM)&box);
      if (!box) Sleep(50);
    }
    if (!box) return;
    seen.Found = true;
    seen.Owner = GetWindow(box, GW_OWNER);
    seen.Caption = WindowText16(box);
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      char cls[16] = "";
      GetClassNameA(c, cls, sizeof cls);
      if (!IsWindowVisible(c)) continue;
      if (strcmp(cls, "Button") == 0) seen.Buttons.push_back(GetDlgCtrlID(c));
      if (strcmp(cls, "Static") == 0) {
        if (GetWindowLongA(c, GWL_STYLE) & SS_ICON) {
          seen.Icon = (HICON)SendMessageA(c, STM_GETICON, 0, 0);
        } else {
          seen.Texts.push_back(WindowText16(c));
        }
      }
    }
    PostMessageA(box, WM_COMMAND, IDOK, 0);
  });
  write();
  written = true;
  helper.join();
  return seen;
}

// A read-only file is written and stays read-only, whatever its name: one
// whose UTF-8 bytes an ANSI call would take for other letters too. Wine run
// by root writes a read-only file anyway; an ordinary user's Wine, as
// Windows for everyone, only once the attribute is lifted
// (tests/scripts/as_user_test.sh runs this as such a user).
TEST_F(MainDialogTest, WriteSwitchesAReadOnlyFileWhichStaysReadOnly) {
  for (const std::string& name : {std::string("readonly.avi"), U8("Фильм только для чтения.avi")}) {
    SCOPED_TRACE(name);
    std::string path = MakeFileUtf8(name, AviHeader("div3", "DIV3"));
    SetReadOnlyUtf8(path, true);
    ShowWide(Utf16OfUtf8(path));
    MessageBoxSeen box = WithMessageBox([] { Command(IDC_WRITE); });
    EXPECT_FALSE(box.Found) << "a box said so";
    if (box.Found) {
      EXPECT_EQ(box.Texts, std::vector<std::u16string>{});
    }
    EXPECT_EQ(CodeAt(ReadAllUtf8(path), 112), "mp43");
    EXPECT_TRUE(IsReadOnlyUtf8(path));
    SetReadOnlyUtf8(path, false);
  }
}

// A Write that cannot be done says so in a box owned by the dialog, with
// the exclamation icon and OK alone, and the dialog shows the file as it is.
TEST_F(MainDialogTest, WriteThatCannotBeDoneShowsTheMessageBox) {
  struct Case {
    const char* What;
    Bytes File;
    bool Hold;  // held by another handle without write sharing
    const char16_t* Text;
  };
  const Case cases[] = {
      {"not writable", AviHeader("div3", "DIV3"), true, u"Файл не доступен для записи"},
      {"laid out otherwise", AviHeaderLaidOut("vids", 48, "div3", "DIV3"), false,
       u"Файл оставлен без изменений: его заголовок устроен не так, как обычно, или файл изменился после "
       u"открытия"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    std::string path = MakeFile("box.avi", c.File);
    Show(path);
    HANDLE held = c.Hold
                      ? CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL)
                      : INVALID_HANDLE_VALUE;
    MessageBoxSeen box = WithMessageBox([] { Command(IDC_WRITE); });
    if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
    ASSERT_TRUE(box.Found);
    EXPECT_EQ(box.Owner, MainDialog);
    EXPECT_EQ(box.Caption, u"Ошибка");
    EXPECT_EQ(box.Texts, std::vector<std::u16string>{c.Text});
    EXPECT_EQ(box.Icon, LoadIconA(NULL, IDI_EXCLAMATION));
    EXPECT_EQ(box.Buttons, std::vector<int>{IDOK});
    EXPECT_EQ(ReadAll(path), c.File);
    EXPECT_EQ(ReadDialog(MainDialog), Ready(Utf16Path(path), u"DivX V3 Low",
                                            {u"Microsoft MPEG4 V3", u"Angel Potion V1", u"DivX V3 Fast"}));
  }
}

// What Explorer hands a window when files are dropped on it: a DROPFILES
// record followed by the ANSI paths, each ending with a zero byte, and a
// second zero byte after the last.
static HDROP DropOf(const std::vector<std::string>& paths) {
  std::string names;
  for (const std::string& p : paths) names += p + '\0';
  names += '\0';
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + names.size());
  DROPFILES* drop = (DROPFILES*)GlobalLock(memory);
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = FALSE;
  memcpy((char*)drop + sizeof(DROPFILES), names.data(), names.size());
  GlobalUnlock(memory);
  return (HDROP)memory;
}

static HDROP WideDropOf(const std::u16string& path) {
  std::u16string names = path + u'\0' + u'\0';
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + names.size() * 2);
  DROPFILES* drop = (DROPFILES*)GlobalLock(memory);
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = TRUE;
  memcpy((char*)drop + sizeof(DROPFILES), names.data(), names.size() * 2);
  GlobalUnlock(memory);
  return (HDROP)memory;
}

// Any name is opened by itself, shown as it is, and written: that very
// file, never the look-alike beside it that an ANSI call might open
// ("Amelie.avi" for "Amélie.avi": the code page, 1251 here, has none of
// these letters).
TEST_F(MainDialogTest, DroppedFileWithAnyNameIsTheOneWritten) {
  const std::pair<std::string, std::string> names[] = {{U8("Amélie.avi"), "Amelie.avi"},
                                                       {U8("Grüße Ωμέγα 東京.avi"), "Grusse Omega.avi"},
                                                       {U8("🎬.avi"), "_.avi"}};
  for (const auto& [name, lookAlikeName] : names) {
    SCOPED_TRACE(name);
    Bytes v3 = AviHeader("div3", "DIV3");
    std::string file = MakeFileUtf8(name, v3);
    std::string lookAlike = MakeFile(lookAlikeName, v3);
    Show("");
    SendMessageW(MainDialog, WM_DROPFILES, (WPARAM)WideDropOf(Utf16OfUtf8(file)), 0);
    EXPECT_EQ(ReadDialog(MainDialog), Ready(Utf16OfUtf8(file), u"DivX V3 Low",
                                            {u"Microsoft MPEG4 V3", u"Angel Potion V1", u"DivX V3 Fast"}));
    EXPECT_EQ(U16(FileName), Utf16OfUtf8(file));
    Command(IDC_WRITE);
    EXPECT_EQ(CodeAt(ReadAllUtf8(file), 112), "mp43");
    EXPECT_EQ(ReadAll(lookAlike), v3);
  }
}

TEST_F(MainDialogTest, DroppedFileIsOpened) {
  EXPECT_TRUE(GetWindowLongA(MainDialog, GWL_EXSTYLE) & WS_EX_ACCEPTFILES)
      << "the window takes dropped files";
  std::string first = MakeFile("dropped first.avi", AviHeader("ap41", "AP41"));
  std::string second = MakeFile("dropped second.avi", AviHeader("mp42", "MP42"));
  Show("");
  // The dialog lets the record go, as a window that takes a drop must.
  HDROP drop = DropOf({first, second});
  SendMessageA(MainDialog, WM_DROPFILES, (WPARAM)drop, 0);
  EXPECT_EQ(GlobalSize(drop), 0u) << "DragFinish freed the record";
  EXPECT_EQ(U16(FileName), Utf16Path(first)) << "of several, the first";
  EXPECT_EQ(ReadDialog(MainDialog), Ready(Utf16Path(first), u"Angel Potion V1",
                                          {u"Microsoft MPEG4 V3", u"DivX V3 Low", u"DivX V3 Fast"}));
}

// (Asked in this process: asked from another one, Wine answered with no icon.)
TEST_F(MainDialogTest, CaptionShowsTheProgramsIcon) {
  EXPECT_TRUE(SendMessageA(MainDialog, WM_GETICON, ICON_SMALL, 0));
  EXPECT_TRUE(SendMessageA(MainDialog, WM_GETICON, ICON_BIG, 0));
}
