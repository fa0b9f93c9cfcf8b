// mpeg4switch.exe as a user meets it: started as a separate process with a
// file, driven through its window, checked on disk and on screen.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_view.h"
#include "resource.h"
#include "run_program.h"
#include "test_files.h"

struct WindowSearch {
  DWORD ProcessId;
  const char* Caption;  // null: any
  HWND Found;
};

static BOOL CALLBACK MatchWindow(HWND window, LPARAM param) {
  WindowSearch* s = (WindowSearch*)param;
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  char cls[64] = "", caption[256] = "";
  GetClassNameA(window, cls, sizeof cls);
  GetWindowTextA(window, caption, sizeof caption);
  if (pid == s->ProcessId && IsWindowVisible(window) && strcmp(cls, "#32770") == 0 &&
      (!s->Caption || s->Caption == std::string(caption))) {
    s->Found = window;
    return FALSE;
  }
  return TRUE;
}

// Waits up to 60 s for a dialog box of the process.
static HWND WaitForDialog(DWORD processId, const char* caption = nullptr) {
  for (int i = 0; i < 600; i++) {
    WindowSearch s = {processId, caption, NULL};
    EnumWindows(MatchWindow, (LPARAM)&s);
    if (s.Found) return s.Found;
    Sleep(100);
  }
  return NULL;
}

class Program {
 public:
  // Starts the program with `argument` (none if empty) and waits for its dialog.
  explicit Program(const std::string& argument) {
    std::string command = "\"" + BesideThisProgram("mpeg4switch") + "\"";
    if (!argument.empty()) command += " \"" + argument + "\"";
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    if (!CreateProcessA(NULL, &command[0], NULL, NULL, FALSE, 0, NULL, NULL, &si, &info_)) {
      ADD_FAILURE() << "cannot start " << command;
      return;
    }
    WaitForInputIdle(info_.hProcess, 10000);
    dialog_ = WaitForDialog(info_.dwProcessId);
    EXPECT_NE(dialog_, (HWND)NULL) << "no dialog";
  }

  ~Program() {
    if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(info_.hProcess, 99);
    CloseHandle(info_.hProcess);
    CloseHandle(info_.hThread);
  }

  HWND Dialog() const { return dialog_; }
  HWND Control(int id) const { return GetDlgItem(dialog_, id); }
  DWORD ProcessId() const { return info_.dwProcessId; }

  // The exit code, or -1 if the program is still running after 10 s.
  long ExitCode() {
    if (WaitForSingleObject(info_.hProcess, 10000) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    GetExitCodeProcess(info_.hProcess, &code);
    return (long)code;
  }

  // Posts a key press to a control, as the keyboard would deliver it.
  void PressKey(int control, WPARAM key) {
    PostMessageA(Control(control), WM_KEYDOWN, key, 1);
    PostMessageA(Control(control), WM_KEYUP, key, 0xC0000001);
  }

 private:
  PROCESS_INFORMATION info_ = {};
  HWND dialog_ = NULL;
};

static const std::vector<std::string> V3Offers = {"Microsoft MPEG4 V3", "Angel Potion V1", "DivX V3 Fast"};

TEST(Program, SwitchesTheFileNamedOnItsCommandLine) {
  Bytes original = AviHeader("div3", "DIV3", 8192);
  std::string path = MakeFile("видео с пробелом.avi", original);
  Program program(path);
  ASSERT_TRUE(program.Dialog());
  EXPECT_EQ(ReadDialog(program.Dialog()), Ready(path, "DivX V3 Low", V3Offers));

  SendMessageA(program.Control(IDC_TARGET_LIST), CB_SETCURSEL, 1, 0);
  SendMessageA(program.Control(IDC_WRITE), BM_CLICK, 0, 0);

  Bytes after = ReadAll(path);
  Bytes expected = original;
  memcpy(&expected[112], "ap41", 4);
  memcpy(&expected[188], "AP41", 4);
  EXPECT_EQ(after, expected);
  EXPECT_EQ(ReadDialog(program.Dialog()),
            Ready(path, "Angel Potion V1", {"Microsoft MPEG4 V3", "DivX V3 Low", "DivX V3 Fast"}));

  PostMessageA(program.Control(IDCANCEL), BM_CLICK, 0, 0);
  EXPECT_EQ(program.ExitCode(), 0);
}

// Write on a file it cannot switch: a message box owned by the dialog with
// the reason, then the dialog shows the unchanged file.
TEST(Program, WriteThatCannotBeDoneSaysWhyAndLeavesTheFile) {
  struct Case {
    const char* What;
    Bytes File;
    bool Hold;  // another program holds it without sharing writing
    const char16_t* Message;
  };
  const Case cases[] = {
      {"held without write sharing", AviHeader("div3", "DIV3"), true, u"Файл не доступен для записи"},
      {"laid out otherwise", AviHeaderLaidOut("vids", 64, "div3", "DIV3"), false,
       u"Файл оставлен без изменений: его заголовок устроен не так, как обычно, или файл изменился после "
       u"открытия"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    std::string path = MakeFile("refused.avi", c.File);
    Program program(path);
    ASSERT_TRUE(program.Dialog());
    EXPECT_EQ(ReadDialog(program.Dialog()), Ready(path, "DivX V3 Low", V3Offers));
    HANDLE held = INVALID_HANDLE_VALUE;
    if (c.Hold) {
      held = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
      ASSERT_NE(held, INVALID_HANDLE_VALUE);
    }

    // Posted: the message box keeps the click from returning until it is closed.
    PostMessageA(program.Control(IDC_WRITE), BM_CLICK, 0, 0);
    HWND box = WaitForDialog(program.ProcessId(), "Ошибка");
    ASSERT_NE(box, (HWND)NULL) << "no message box";
    EXPECT_EQ(GetWindow(box, GW_OWNER), program.Dialog());
    bool textShown = false;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      textShown |= WindowText16(child) == c.Message;
    }
    EXPECT_TRUE(textShown);

    PostMessageA(box, WM_COMMAND, IDOK, 0);
    for (int i = 0; i < 100 && IsWindow(box); i++) Sleep(50);
    EXPECT_FALSE(IsWindow(box));
    if (c.Hold) CloseHandle(held);

    EXPECT_EQ(ReadDialog(program.Dialog()), Ready(path, "DivX V3 Low", V3Offers));
    EXPECT_EQ(ReadAll(path), c.File);
    program.PressKey(IDC_TARGET_LIST, VK_ESCAPE);
    EXPECT_EQ(program.ExitCode(), 0);
  }
}

TEST(Program, EnterInTheListDoesNothingAndEscEnds) {
  Bytes original = AviHeader("mp42", "MP42");
  std::string path = MakeFile("keys.avi", original);
  Program program(path);
  ASSERT_TRUE(program.Dialog());
  HWND list = program.Control(IDC_TARGET_LIST);
  DialogView before = ReadDialog(program.Dialog());

  program.PressKey(IDC_TARGET_LIST, VK_RETURN);
  // Posted after the key, so once it shows, the key has been handled.
  PostMessageA(list, CB_SETCURSEL, 1, 0);
  for (int i = 0; i < 100 && SendMessageA(list, CB_GETCURSEL, 0, 0) != 1; i++) Sleep(50);

  ASSERT_TRUE(IsWindow(program.Dialog())) << "Enter closed the dialog";
  DialogView after = ReadDialog(program.Dialog());
  before.Selected = 1;
  EXPECT_EQ(after, before);
  EXPECT_EQ(ReadAll(path), original);

  program.PressKey(IDC_TARGET_LIST, VK_ESCAPE);
  EXPECT_EQ(program.ExitCode(), 0);
  EXPECT_EQ(ReadAll(path), original);
}

TEST(Program, CloseBoxEnds) {
  Program program(ScratchDir() + "\\no such file.avi");
  ASSERT_TRUE(program.Dialog());
  EXPECT_EQ(ReadDialog(program.Dialog()).Codec, "Файл не найден");
  PostMessageA(program.Dialog(), WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(program.ExitCode(), 0);
}

TEST(Program, StartsWithoutAFileAndExitEnds) {
  Program program("");
  ASSERT_TRUE(program.Dialog());
  EXPECT_EQ(ReadDialog(program.Dialog()), Problem("[нет]", "[неизвестно]"));
  PostMessageA(program.Control(IDCANCEL), BM_CLICK, 0, 0);
  EXPECT_EQ(program.ExitCode(), 0);
}
