// The real Open dialog, run by the Open command in this process. A helper
// thread waits for it, looks at it and ends it, as a user would.
#include "file_chooser.h"

#include <commdlg.h>
#include <dlgs.h>
#include <gtest/gtest.h>
#include <stdio.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "dialog_view.h"
#include "main_dialog.h"
#include "program_state.h"
#include "resource.h"
#include "test_dialog.h"
#include "test_files.h"

#include "dialog_texts.h"

// The chooser's title in the language of the run.
static std::u16string ChooserTitle() { return U16(Text(TextChooserTitle)); }

struct ChildPlace {
  int Id;
  std::string Class;
  RECT Rect;  // in the chooser's client coordinates
};

// What the chooser showed once it had settled.
struct ChooserSeen {
  bool Found = false;
  RECT Window = {};
  POINT ClientOrigin = {};  // screen pixels
  std::vector<ChildPlace> Children;
  int TypeIndex = -1;
  std::u16string TypeText;
  std::u16string NameText;  // the file name box
  std::u16string Folder;
  std::u16string Buffer;  // NameBuffer as the chooser got it
  HWND Owner = NULL;
  bool MainDialogEnabled = true;
};

static BOOL CALLBACK FindChooser(HWND window, LPARAM param) {
  if (IsWindowVisible(window) && WindowText16(window) == ChooserTitle()) {
    *(HWND*)param = window;
    return FALSE;
  }
  return TRUE;
}

static ChooserSeen Look(HWND chooser) {
  ChooserSeen seen;
  seen.Found = true;
  GetWindowRect(chooser, &seen.Window);
  ClientToScreen(chooser, &seen.ClientOrigin);
  for (HWND c = GetWindow(chooser, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    ChildPlace place;
    place.Id = GetDlgCtrlID(c);
    char cls[64] = "";
    GetClassNameA(c, cls, sizeof cls);
    place.Class = cls;
    GetWindowRect(c, &place.Rect);
    MapWindowPoints(NULL, chooser, (POINT*)&place.Rect, 2);
    seen.Children.push_back(place);
  }
  HWND types = GetDlgItem(chooser, cmb1);
  seen.TypeIndex = (int)SendMessageA(types, CB_GETCURSEL, 0, 0);
  seen.TypeText = ListEntryText16(types, seen.TypeIndex);
  seen.NameText = WindowText16(GetDlgItem(chooser, edt1));
  wchar_t folder[MAX_PATH] = L"";
  SendMessageW(chooser, CDM_GETFOLDERPATH, MAX_PATH, (LPARAM)folder);
  seen.Folder = U16(folder);
  seen.Buffer = U16(NameBuffer);
  seen.Owner = GetWindow(chooser, GW_OWNER);
  seen.MainDialogEnabled = IsWindowEnabled(MainDialog) != 0;
  return seen;
}

static BOOL CALLBACK CancelAllButMainDialog(HWND window, LPARAM) {
  if (window != MainDialog) PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
  return TRUE;
}

// Runs `open` on this thread, which shows a chooser and returns when it ends.
// Meanwhile a helper waits for the chooser, records what it shows and hands
// it to `act`, which must end it.
static ChooserSeen WithChooser(const std::function<void()>& open, const std::function<void(HWND)>& act) {
  ChooserSeen seen;
  DWORD thread = GetCurrentThreadId();
  std::thread helper([&] {
    // The first chooser of a fresh Wine prefix can take many seconds.
    HWND chooser = WaitForThreadWindow(thread, FindChooser, 1200);
    if (!chooser) {
      // Ends whatever the Open command put up, so the test fails instead
      // of hanging.
      EnumThreadWindows(thread, CancelAllButMainDialog, 0);
      return;
    }
    Sleep(300);  // let the chooser settle after it first shows
    SendMessageA(chooser, WM_NULL, 0, 0);
    seen = Look(chooser);
    act(chooser);
  });
  open();
  helper.join();
  return seen;
}

static void Cancel(HWND chooser) {
  PostMessageA(chooser, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)GetDlgItem(chooser, IDCANCEL));
}

// Changes the file type as a click does: Wine acts on CBN_SELENDOK.
static void PickType(HWND chooser, int index) {
  HWND types = GetDlgItem(chooser, cmb1);
  SendMessageA(types, CB_SETCURSEL, index, 0);
  SendMessageA(chooser, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELENDOK), (LPARAM)types);
  SendMessageA(chooser, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELCHANGE), (LPARAM)types);
}

static void ChoosePath(HWND chooser, const std::u16string& path) {
  SetWindowTextW(GetDlgItem(chooser, edt1), W(path));
  PostMessageA(chooser, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(chooser, IDOK));
}

static void OpenCommand() {
  SendMessageA(MainDialog, WM_COMMAND, MAKEWPARAM(IDC_OPEN, BN_CLICKED),
               (LPARAM)GetDlgItem(MainDialog, IDC_OPEN));
}

class FileChooserTest : public testing::Test {
 protected:
  void SetUp() override { EnsureMainDialog(); }
};

// The runs below share FilterIndex as one run of the program would, so their
// order matters: the first sees a fresh run.
TEST_F(FileChooserTest, RemembersTheFileTypeForTheRunEvenWhenCancelled) {
  SetFileName(L"");
  RefreshDialog();
  ChooserSeen first = WithChooser(OpenCommand, [](HWND c) {
    PickType(c, 1);
    Cancel(c);
  });
  ASSERT_TRUE(first.Found);
  EXPECT_EQ(first.TypeIndex, 0);
  EXPECT_EQ(first.TypeText, u"Video files (*.avi)");

  ChooserSeen second = WithChooser(OpenCommand, Cancel);
  ASSERT_TRUE(second.Found);
  EXPECT_EQ(second.TypeIndex, 1);
  EXPECT_EQ(second.TypeText, u"Все файлы");

  ChooserSeen third = WithChooser(OpenCommand, [](HWND c) {
    PickType(c, 0);
    Cancel(c);
  });
  ChooserSeen fourth = WithChooser(OpenCommand, Cancel);
  EXPECT_EQ(fourth.TypeIndex, 0);
  EXPECT_EQ(FilterIndex, 1u);
}

TEST_F(FileChooserTest, StartsWithTheCurrentFile) {
  // The name box shows the name itself, whatever its letters.
  for (const std::string& name : {std::string("current.avi"), std::string(U8("Grüße Ωμέγα 東京.avi"))}) {
    SCOPED_TRACE(name);
    std::u16string path = Utf16OfUtf8(MakeFileUtf8(name, AviHeader("mp42", "MP42")));
    SetFileName(W(path));
    RefreshDialog();
    ChooserSeen seen = WithChooser(OpenCommand, Cancel);
    ASSERT_TRUE(seen.Found);
    EXPECT_EQ(seen.Buffer, path);
    EXPECT_EQ(seen.NameText, Utf16OfUtf8(name));
    EXPECT_EQ(seen.Folder, Utf16Path(ScratchDir()));
  }
}

// The chooser gets at most 255 characters of a longer current path; Cancel
// then leaves the path, and all the dialog shows, as they were.
TEST_F(FileChooserTest, CutsALongCurrentPathTo255CharactersAndCancelKeepsIt) {
  std::u16string path = Utf16Path(ScratchDir()) + u"\\" + std::u16string(300, u'd') + u".avi";
  SetFileName(W(path));
  RefreshDialog();
  DialogView before = ReadDialog(MainDialog);
  ChooserSeen seen = WithChooser(OpenCommand, Cancel);
  ASSERT_TRUE(seen.Found);
  EXPECT_EQ(seen.Buffer, path.substr(0, 255));
  EXPECT_EQ(U16(FileName), path);
  EXPECT_EQ(ReadDialog(MainDialog), before);
}

// Every path of up to 259 characters can be chosen.
TEST_F(FileChooserTest, TakesChosenPathsUpTo259Characters) {
  for (size_t length : {255, 258, 259}) {
    SCOPED_TRACE(length);
    std::string folder = ScratchDir() + "\\";
    std::string name = std::string(length - folder.size() - 4, 'n') + ".avi";
    std::string chosen = MakeFile(name, AviHeader("ap42", "AP42"));
    ASSERT_EQ(chosen.size(), length);
    SetFileName(L"");
    RefreshDialog();
    WithChooser(OpenCommand, [&](HWND c) { ChoosePath(c, Utf16Path(chosen)); });
    EXPECT_EQ(U16(FileName), Utf16Path(chosen));
    EXPECT_EQ(ReadDialog(MainDialog).Codec, u"Angel Potion V2");
  }
}

// A name the ANSI code page cannot spell, typed into the chooser: that very
// file is taken and shown as it is, not "Amelie.avi" beside it, and Write
// switches it.
TEST_F(FileChooserTest, ChosenFileWithAnyNameIsTaken) {
  Bytes v2 = AviHeader("mp42", "MP42");
  for (const std::string& name : {std::string(U8("Amélie.avi")), std::string(U8("Grüße Ωμέγα 東京.avi"))}) {
    SCOPED_TRACE(name);
    std::string chosen = MakeFileUtf8(name, v2);
    std::string lookAlike = MakeFile("Amelie.avi", v2);
    SetFileName(L"");
    RefreshDialog();
    WithChooser(OpenCommand, [&](HWND c) { ChoosePath(c, Utf16OfUtf8(chosen)); });
    EXPECT_EQ(ReadDialog(MainDialog),
              Ready(Utf16OfUtf8(chosen), u"Microsoft MPEG4 V2", {u"DivX V2", u"Angel Potion V2"}));
    EXPECT_EQ(U16(FileName), Utf16OfUtf8(chosen));
    SendMessageW(MainDialog, WM_COMMAND, MAKEWPARAM(IDC_WRITE, BN_CLICKED),
                 (LPARAM)GetDlgItem(MainDialog, IDC_WRITE));
    EXPECT_EQ(CodeAt(ReadAllUtf8(chosen), 112), "div2");
    EXPECT_EQ(ReadAll(lookAlike), v2);
  }
}

TEST_F(FileChooserTest, ChosenFileIsShownAndCancelChangesNothing) {
  std::string first = MakeFile("first.avi", AviHeader("div3", "DIV3"));
  std::string chosen = MakeFile("chosen.avi", AviHeader("ap42", "AP42"));
  SetFileName(W(Utf16Path(first)));
  RefreshDialog();
  DialogView before = ReadDialog(MainDialog);

  WithChooser(OpenCommand, Cancel);
  EXPECT_EQ(U16(FileName), Utf16Path(first));
  EXPECT_EQ(ReadDialog(MainDialog), before);

  ChooserSeen seen = WithChooser(OpenCommand, [&](HWND c) { ChoosePath(c, Utf16Path(chosen)); });
  EXPECT_EQ(seen.Owner, MainDialog);
  EXPECT_FALSE(seen.MainDialogEnabled) << "the dialog waits while its chooser is open";
  EXPECT_TRUE(IsWindowEnabled(MainDialog));
  EXPECT_EQ(U16(FileName), Utf16Path(chosen));
  EXPECT_EQ(ReadDialog(MainDialog),
            Ready(Utf16Path(chosen), u"Angel Potion V2", {u"Microsoft MPEG4 V2", u"DivX V2"}));
}

// The record the chooser was given, as the chooser hands it to its hook
// with CDN_INITDONE; a message hook of this thread catches that on its way.
struct RecordSeen {
  bool Found = false;
  OPENFILENAMEW Record = {};
  std::u16string Filter;  // the whole list, its zeros and the ending pair included
  std::u16string Title;
};
static RecordSeen Recorded;

static LRESULT CALLBACK WatchNotifications(int code, WPARAM wParam, LPARAM lParam) {
  const CWPSTRUCT* m = (const CWPSTRUCT*)lParam;
  if (code == HC_ACTION && m->message == WM_NOTIFY) {
    const OFNOTIFYW* notify = (const OFNOTIFYW*)m->lParam;
    const OPENFILENAMEW* record = notify->lpOFN;
    if (notify->hdr.code == CDN_INITDONE && record) {
      Recorded.Found = true;
      memcpy(&Recorded.Record, record, std::min<size_t>(record->lStructSize, sizeof Recorded.Record));
      size_t n = 0;
      while (record->lpstrFilter[n] || record->lpstrFilter[n + 1]) n++;
      Recorded.Filter.assign((const char16_t*)record->lpstrFilter, n + 2);
      Recorded.Title = U16(record->lpstrTitle);
    }
  }
  return CallNextHookEx(NULL, code, wParam, lParam);
}

// The whole record, in each language: its file types and title are the
// user's language's, the rest the same.
TEST_F(FileChooserTest, IsGivenTheRecordAsDesigned) {
  static const char16_t russianFilter[] = u"Video files (*.avi)\0*.AVI\0Все файлы\0*.*\0";
  static const char16_t englishFilter[] = u"Video files (*.avi)\0*.AVI\0All files\0*.*\0";
  struct Expected {
    Language Shown;
    std::u16string Filter, Title;
  };
  const Expected languages[] = {
      {Russian, std::u16string(russianFilter, sizeof russianFilter / sizeof russianFilter[0]),
       u"Открыть файл для переконвертации - Korvalen"},
      {English, std::u16string(englishFilter, sizeof englishFilter / sizeof englishFilter[0]),
       u"Open a file to convert - Korvalen"},
  };
  Language before = ShownLanguage;
  for (const Expected& e : languages) {
    SCOPED_TRACE(e.Shown == Russian ? "in Russian" : "in English");
    ShownLanguage = e.Shown;
    SetFileName(L"");
    RefreshDialog();
    Recorded = RecordSeen();
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, WatchNotifications, NULL, GetCurrentThreadId());
    ASSERT_TRUE(hook);
    WithChooser(OpenCommand, Cancel);
    UnhookWindowsHookEx(hook);
    ASSERT_TRUE(Recorded.Found);

    const OPENFILENAMEW& r = Recorded.Record;
    // The record without the Windows 2000 fields, 76 bytes on 32-bit Windows.
    EXPECT_EQ(r.lStructSize, OPENFILENAME_SIZE_VERSION_400W);
    if (sizeof(void*) == 4) {
      EXPECT_EQ(r.lStructSize, 76u);
    }
    EXPECT_EQ(r.hwndOwner, MainDialog);
    EXPECT_EQ(r.hInstance, GetModuleHandleA(NULL));
    EXPECT_EQ(Recorded.Filter, e.Filter);
    EXPECT_EQ(r.lpstrCustomFilter, nullptr);
    EXPECT_EQ(r.nMaxCustFilter, 0u);
    EXPECT_EQ(r.nFilterIndex, FilterIndex);
    EXPECT_EQ(r.lpstrFile, NameBuffer);
    EXPECT_EQ(r.nMaxFile, 260u) << "room for 259 characters and the ending zero";
    EXPECT_EQ(r.lpstrFileTitle, nullptr);
    EXPECT_EQ(r.nMaxFileTitle, 0u);
    EXPECT_EQ(r.lpstrInitialDir, nullptr);
    EXPECT_EQ(Recorded.Title, e.Title);
    // The chooser adds OFN_PATHMUSTEXIST itself, which OFN_FILEMUSTEXIST implies.
    DWORD flags = r.Flags & ~OFN_PATHMUSTEXIST;
    EXPECT_EQ(flags, 0x281024u);
    EXPECT_EQ(flags,
              (DWORD)(OFN_LONGNAMES | OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_ENABLEHOOK | OFN_HIDEREADONLY));
    EXPECT_EQ(r.lpstrDefExt, nullptr);
    EXPECT_EQ(r.lCustData, 0);
    EXPECT_EQ((void*)r.lpfnHook, (void*)OpenDialogHook);
    EXPECT_EQ(r.lpTemplateName, nullptr);
  }
  ShownLanguage = before;
}

// The same chooser with a hook that leaves it alone: the platform's layout.
static UINT_PTR CALLBACK QuietHook(HWND, UINT, WPARAM, LPARAM) { return 0; }

static ChooserSeen PlatformLayout() {
  return WithChooser(
      [] {
        wchar_t name[256] = L"";
        OPENFILENAMEW record = {};
        record.lStructSize = OPENFILENAME_SIZE_VERSION_400W;
        record.hInstance = GetModuleHandleW(NULL);
        record.lpstrFilter = ChooserFilter();
        record.nFilterIndex = 1;
        record.lpstrFile = name;
        record.nMaxFile = 255;
        std::u16string title = ChooserTitle();
        record.lpstrTitle = W(title);
        record.Flags = OFN_LONGNAMES | OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_ENABLEHOOK | OFN_HIDEREADONLY;
        record.lpfnHook = QuietHook;
        GetOpenFileNameW(&record);
      },
      Cancel);
}

struct Shift {
  int Id, Dx, Dy, Dw, Dh;
};

static const Shift Shifts[] = {
    {lst1, 0, 0, 200, 100}, {stc2, 0, 100, 0, 0},    {stc3, 0, 100, 0, 0},        {edt1, 0, 100, 170, 0},
    {cmb1, 0, 100, 170, 0}, {IDOK, 180, 100, 25, 0}, {IDCANCEL, 180, 100, 25, 0},
};

// Wine gives the chooser's toolbar the ID 1 as well; it is not the Open
// button, and GetDlgItem finds the button first.
static const Shift* ShiftFor(const ChildPlace& control) {
  if (control.Class == "ToolbarWindow32") return nullptr;
  for (const Shift& s : Shifts) {
    if (s.Id == control.Id) return &s;
  }
  return nullptr;
}

static RECT PlaceOf(const ChooserSeen& seen, int id) {
  for (const ChildPlace& c : seen.Children) {
    if (c.Id == id) return c.Rect;
  }
  return RECT{};
}

TEST_F(FileChooserTest, IsLargerCentredAndRearranged) {
  RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  RECT saved;
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &saved, 0);
  struct Area {
    const char* What;
    RECT Rect;
  };
  const Area areas[] = {
      {"whole screen", screen},
      {"task bar at the top", {0, 40, screen.right, screen.bottom}},
      {"task bar on the left, and at the bottom", {120, 0, screen.right, screen.bottom - 30}},
      {"narrower than the chooser", {300, 100, 700, 900}},
  };
  SetFileName(L"");
  for (const Area& a : areas) {
    SCOPED_TRACE(a.What);
    RECT area = a.Rect;
    ASSERT_TRUE(SystemParametersInfoA(SPI_SETWORKAREA, 0, &area, 0));
    RECT now;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &now, 0);
    ASSERT_TRUE(EqualRect(&now, &area)) << "the work area did not change";

    ChooserSeen platform = PlatformLayout();
    ChooserSeen hooked = WithChooser([] { ChooseFile(); }, Cancel);
    ASSERT_TRUE(platform.Found && hooked.Found);

    int width = platform.Window.right - platform.Window.left + 200;
    int height = platform.Window.bottom - platform.Window.top + 100;
    EXPECT_EQ(hooked.Window.right - hooked.Window.left, width);
    EXPECT_EQ(hooked.Window.bottom - hooked.Window.top, height);
    EXPECT_EQ(hooked.Window.left, area.left + (area.right - area.left - width) / 2);
    EXPECT_EQ(hooked.Window.top, area.top + (area.bottom - area.top - height) / 2);

    // Where the hook takes the client area to begin, against where it begins.
    int errorX = hooked.Window.left + GetSystemMetrics(SM_CXFRAME) - hooked.ClientOrigin.x;
    int errorY = hooked.Window.top + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME) -
                 hooked.ClientOrigin.y;
    printf("platform chooser %ld x %ld; client origin as the hook computes it minus the real one: %d, %d\n",
           platform.Window.right - platform.Window.left, platform.Window.bottom - platform.Window.top, errorX,
           errorY);

    ASSERT_EQ(hooked.Children.size(), platform.Children.size());
    for (size_t i = 0; i < platform.Children.size(); i++) {
      const ChildPlace& before = platform.Children[i];
      const ChildPlace& after = hooked.Children[i];
      SCOPED_TRACE("control " + std::to_string(before.Id) + " " + before.Class);
      ASSERT_EQ(after.Id, before.Id);
      const Shift* s = ShiftFor(before);
      RECT expected = before.Rect;
      if (before.Class == "SHELLDLL_DefView") {
        // The file view is the platform's own: it covers the file list area,
        // wherever the hook puts that.
        RECT area = PlaceOf(hooked, lst1);
        EXPECT_TRUE(EqualRect(&after.Rect, &area));
        continue;
      }
      if (s) {
        OffsetRect(&expected, s->Dx - errorX, s->Dy - errorY);
        expected.right += s->Dw;
        expected.bottom += s->Dh;
      }
      EXPECT_EQ(after.Rect.left, expected.left);
      EXPECT_EQ(after.Rect.top, expected.top);
      EXPECT_EQ(after.Rect.right, expected.right);
      EXPECT_EQ(after.Rect.bottom, expected.bottom);
    }
  }
  SystemParametersInfoA(SPI_SETWORKAREA, 0, &saved, 0);
}
