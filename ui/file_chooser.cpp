#include "file_chooser.h"

#include <commdlg.h>
#include <dlgs.h>
#include <string.h>

#include "dialog_texts.h"
#include "program_state.h"

// How much larger than its own layout the chooser is shown.
const int ExtraWidth = 200;
const int ExtraHeight = 100;

// The chooser being rearranged and its client origin in screen pixels, as
// worked out once at CDN_INITDONE for the ShiftControl calls that follow.
static HWND Chooser;
static int OriginX, OriginY;

bool ChooseFile() {
  OPENFILENAMEW record;
  memset(&record, 0, sizeof record);
  // The size of the record before the Windows 2000 fields (76 bytes on
  // 32-bit Windows): every version of the chooser accepts it, and none of
  // the later fields is wanted.
  record.lStructSize = OPENFILENAME_SIZE_VERSION_400W;
  // Owned by the dialog, which is disabled meanwhile: no second chooser, no
  // Exit while one is open.
  record.hwndOwner = MainDialog;
  record.hInstance = GetModuleHandleW(NULL);
  // The chooser starts in the current file's folder, with its name; it
  // takes at most 255 characters of it.
  lstrcpynW(NameBuffer, FileName, 256);
  record.lpstrFilter = ChooserFilter();
  record.nFilterIndex = FilterIndex;
  record.lpstrFile = NameBuffer;
  // Room for a path of 259 characters and the ending zero, the longest
  // the system's own folders take without the long-path prefix.
  record.nMaxFile = MAX_PATH;
  record.lpstrTitle = Text(TextChooserTitle);
  record.Flags = OFN_LONGNAMES | OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_ENABLEHOOK | OFN_HIDEREADONLY;
  record.lpfnHook = OpenDialogHook;
  return GetOpenFileNameW(&record) != 0;
}

void CenterInWorkArea(HWND window, int width, int height) {
  RECT area;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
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

UINT_PTR CALLBACK OpenDialogHook(HWND hookDialog, UINT message, WPARAM, LPARAM lParam) {
  if (LOWORD(message) != WM_NOTIFY) return 0;
  const OFNOTIFYW* notify = (const OFNOTIFYW*)lParam;
  switch (notify->hdr.code) {
    case CDN_TYPECHANGE:
      // Remembered even if this chooser is then cancelled.
      FilterIndex = notify->lpOFN->nFilterIndex;
      break;
    case CDN_INITDONE: RearrangeChooser(hookDialog); break;
  }
  return 0;
}
