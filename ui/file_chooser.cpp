#include "file_chooser.h"

#include <commdlg.h>
#include <dlgs.h>
#include <shlobj.h>
#include <string.h>

#include "program_state.h"

// Each item ends with a zero byte and the list with a second one.
static const char Filter[] = "Video files (*.avi)\0*.AVI\0Все файлы\0*.*\0";
static const char Title[] = "Открыть файл для переконвертации - Korvalen";

// How much larger than its own layout the chooser is shown.
const int ExtraWidth = 200;
const int ExtraHeight = 100;

// The chooser being rearranged and its client origin in screen pixels, as
// worked out once at CDN_INITDONE for the ShiftControl calls that follow.
static HWND Chooser;
static int OriginX, OriginY;

wchar_t ChosenWideName[MAX_PATH];

bool ChooseFile() {
  ChosenWideName[0] = L'\0';
  OPENFILENAMEA record;
  memset(&record, 0, sizeof record);
  // The size of the record before the Windows 2000 fields: every version of
  // the chooser accepts it, and none of the later fields is wanted.
  record.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
  // Owned by the dialog, which is disabled meanwhile: no second chooser, no
  // Exit while one is open.
  record.hwndOwner = MainDialog;
  record.hInstance = GetModuleHandleA(NULL);
  // The chooser starts in the current file's folder; it takes at most 255
  // characters of it.
  lstrcpynA(NameBuffer, FileName, 256);
  record.lpstrFilter = Filter;
  record.nFilterIndex = FilterIndex;
  record.lpstrFile = NameBuffer;
  // Room for the longest path an ANSI call can open: 259 characters and
  // the ending zero.
  record.nMaxFile = MAX_PATH;
  record.lpstrTitle = Title;
  record.Flags = OFN_LONGNAMES | OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_ENABLEHOOK | OFN_HIDEREADONLY;
  record.lpfnHook = OpenDialogHook;
  return GetOpenFileNameA(&record) != 0;
}

void CenterInWorkArea(HWND window, int width, int height) {
  RECT area;
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  int x = area.left + (area.right - area.left - width) / 2;
  int y = area.top + (area.bottom - area.top - height) / 2;
  MoveWindow(window, x, y, width, height, TRUE);
}

void ShiftControl(int id, int dx, int dy, int dw, int dh) {
  HWND control = GetDlgItem(Chooser, id);
  RECT r;
  GetWindowRect(control, &r);
  MoveWindow(control, r.left - OriginX + dx, r.top - OriginY + dy, r.right - r.left + dw,
             r.bottom - r.top + dh, TRUE);
}

static void RearrangeChooser(HWND hookDialog) {
  Chooser = GetParent(hookDialog);
  RECT r;
  GetWindowRect(Chooser, &r);
  CenterInWorkArea(Chooser, r.right - r.left + ExtraWidth, r.bottom - r.top + ExtraHeight);

  GetWindowRect(Chooser, &r);
  OriginX = r.left + GetSystemMetrics(SM_CXFRAME);
  OriginY = r.top + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);

  // The file list takes all the new room; what stands below it moves down,
  // the name and type boxes widen, the buttons move right. The folder list
  // and the toolbar stay where the chooser put them.
  ShiftControl(lst1, 0, 0, ExtraWidth, ExtraHeight);
  ShiftControl(stc2, 0, ExtraHeight, 0, 0);
  ShiftControl(stc3, 0, ExtraHeight, 0, 0);
  ShiftControl(edt1, 0, ExtraHeight, 170, 0);
  ShiftControl(cmb1, 0, ExtraHeight, 170, 0);
  ShiftControl(IDOK, 180, ExtraHeight, 25, 0);
  ShiftControl(IDCANCEL, 180, ExtraHeight, 25, 0);
}

// The ANSI record gets a name the code page cannot spell as "?" or a
// look-alike ("Amelie.avi" for "Amélie.avi"), and so does CDM_GETFILEPATH
// (Wine answers in ANSI even when asked as a wide message). The name box
// and the folder's item list are UTF-16 whatever the record: the name comes
// from the one, the folder from the other.
static void RememberWideName(HWND chooser) {
  ChosenWideName[0] = L'\0';
  wchar_t name[MAX_PATH];
  int length = GetWindowTextW(GetDlgItem(chooser, edt1), name, MAX_PATH);
  if (length <= 0) return;
  wchar_t* start = name;
  if (name[0] == L'"' && length > 1 && name[length - 1] == L'"') {
    name[length - 1] = L'\0';
    start++;
  }
  bool full = (start[0] && start[1] == L':') || (start[0] == L'\\' && start[1] == L'\\');
  if (full) {
    lstrcpynW(ChosenWideName, start, MAX_PATH);
  } else {
    BYTE folderItems[1024];
    wchar_t folder[MAX_PATH];
    if (SendMessageA(chooser, CDM_GETFOLDERIDLIST, sizeof folderItems, (LPARAM)folderItems) <= 0 ||
        !SHGetPathFromIDListW((LPCITEMIDLIST)folderItems, folder) ||
        lstrlenW(folder) + 1 + lstrlenW(start) >= MAX_PATH) {
      return;
    }
    lstrcpyW(ChosenWideName, folder);
    if (folder[lstrlenW(folder) - 1] != L'\\') lstrcatW(ChosenWideName, L"\\");
    lstrcatW(ChosenWideName, start);
  }
  // Only an existing file counts; anything else is left to the chooser's
  // own answer in NameBuffer.
  DWORD attributes = GetFileAttributesW(ChosenWideName);
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
    ChosenWideName[0] = L'\0';
}

UINT_PTR CALLBACK OpenDialogHook(HWND hookDialog, UINT message, WPARAM, LPARAM lParam) {
  if (LOWORD(message) != WM_NOTIFY) return 0;
  const OFNOTIFYA* notify = (const OFNOTIFYA*)lParam;
  switch (notify->hdr.code) {
    case CDN_TYPECHANGE:
      // Remembered even if this chooser is then cancelled.
      FilterIndex = notify->lpOFN->nFilterIndex;
      break;
    case CDN_INITDONE: RearrangeChooser(hookDialog); break;
    case CDN_FILEOK: RememberWideName(GetParent(hookDialog)); break;
  }
  return 0;
}
