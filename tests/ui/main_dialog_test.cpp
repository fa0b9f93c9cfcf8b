// The main dialog from the real template, driven in this process.
#include "main_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

  static void Show(const std::string& path) {
    SetFileName(path.c_str());
    RefreshDialog();
  }

  static void Command(int id) {
    SendMessageA(MainDialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(MainDialog, id));
  }

  static HWND List() { return GetDlgItem(MainDialog, IDC_TARGET_LIST); }
};

TEST_F(MainDialogTest, ShowsNoFile) {
  Show("");
  EXPECT_EQ(ReadDialog(MainDialog), Problem("[нет]", "[неизвестно]"));
  EXPECT_STREQ(CodecText, "[неизвестно]");
}

TEST_F(MainDialogTest, ShowsEachOutcomeOfTheProbe) {
  struct Case {
    const char* Name;
    Bytes File;  // empty: no such file
    DialogView (*Expected)(const std::string& path);
  };
  // The cases run one after another on the same dialog, so each also shows
  // that nothing of the one before is left over.
  const Case cases[] = {
      {"mp42.avi", AviHeader("mp42", "MP42"),
       [](const std::string& p) {
         return Ready(p, "Microsoft MPEG4 V2", {"DivX V2", "Angel Potion V2"});
       }},
      {"missing.avi", {}, [](const std::string& p) { return Problem(p, "Файл не найден"); }},
      {"mpg4.avi", AviHeader("mpg4", "MPG4"),
       [](const std::string& p) { return Ready(p, "Microsoft MPEG4 V1", {"DivX V1"}, false); }},
      {"text.avi", BytesOf("not a video", 300),
       [](const std::string& p) { return Problem(p, "Файл не является AVI-файлом"); }},
      {"mp43.avi", AviHeader("mp43", "MP43"),
       [](const std::string& p) {
         return Ready(p, "Microsoft MPEG4 V3", {"DivX V3 Low", "DivX V3 Fast", "Angel Potion V1"});
       }},
      {"short.avi", Prefix(AviHeader("div3", "DIV3"), 100),
       [](const std::string& p) { return Problem(p, "Файл не доступен для чтения"); }},
      {"div1.avi", AviHeader("div1", "DIV1"),
       [](const std::string& p) { return Ready(p, "DivX V1", {"Microsoft MPEG4 V1"}, false); }},
      {"xvid.avi", AviHeader("XVID", "XVID"),
       [](const std::string& p) { return Problem(p, "Файл записан неизвестным кодеком"); }},
      {"div2.avi", AviHeader("div2", "DIV2"),
       [](const std::string& p) {
         return Ready(p, "DivX V2", {"Microsoft MPEG4 V2", "Angel Potion V2"});
       }},
      {"div3.avi", AviHeader("div3", "DIV3"),
       [](const std::string& p) {
         return Ready(p, "DivX V3 Low", {"Microsoft MPEG4 V3", "Angel Potion V1", "DivX V3 Fast"});
       }},
      {"div4.avi", AviHeader("div4", "DIV3"),
       [](const std::string& p) {
         return Ready(p, "DivX V3 Fast", {"Microsoft MPEG4 V3", "Angel Potion V1", "DivX V3 Low"});
       }},
      {"ap41.avi", AviHeader("ap41", "AP41"),
       [](const std::string& p) {
         return Ready(p, "Angel Potion V1", {"Microsoft MPEG4 V3", "DivX V3 Low", "DivX V3 Fast"});
       }},
      {"ap42.avi", AviHeader("ap42", "AP42"),
       [](const std::string& p) {
         return Ready(p, "Angel Potion V2", {"Microsoft MPEG4 V2", "DivX V2"});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::string path = c.File.empty() ? ScratchDir() + "\\" + c.Name : MakeFile(c.Name, c.File);
    Show(path);
    DialogView expected = c.Expected(path);
    EXPECT_EQ(ReadDialog(MainDialog), expected);
    EXPECT_EQ(CodecText, expected.Codec);
  }
}

TEST_F(MainDialogTest, WriteSwitchesToTheSelectedOfferAndShowsTheResult) {
  Bytes original = AviHeader("div3", "DIV3", 4096);
  std::string path = MakeFile("write.avi", original);
  Show(path);
  Command(IDC_WRITE);
  Bytes after = ReadAll(path);
  EXPECT_EQ(CodeAt(after, 112), "mp43");
  EXPECT_EQ(CodeAt(after, 188), "MP43");
  EXPECT_EQ(ReadDialog(MainDialog),
            Ready(path, "Microsoft MPEG4 V3", {"DivX V3 Low", "DivX V3 Fast", "Angel Potion V1"}));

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
  EXPECT_EQ(ReadDialog(MainDialog), Ready(path, "DivX V1", {"Microsoft MPEG4 V1"}, false));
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
