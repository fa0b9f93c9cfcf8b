#include "main_dialog.h"

#include <shellapi.h>

#include "file_chooser.h"
#include "header_patch.h"
#include "outcome_text.h"
#include "program_state.h"
#include "resource.h"
#include "wide_names.h"

static HWND Control(int id) { return GetDlgItem(MainDialog, id); }

void EnableTargetChoice(bool enable) {
  EnableWindow(Control(IDC_TARGET_LIST), enable);
  EnableWindow(Control(IDC_TARGET_LABEL), enable);
}

void OfferCodec(CodecId id) {
  SendMessageA(Control(IDC_TARGET_LIST), CB_ADDSTRING, 0, (LPARAM)DisplayName(id));
}

// The refresh disables controls, and disabling the control that has the
// keyboard focus leaves no focus at all: Tab and Esc would do nothing. The
// focus goes back where it was, or, if that control stays disabled, on to
// the next one that takes it.
static void KeepFocus(HWND focused) {
  if (!focused || !IsChild(MainDialog, focused)) return;
  HWND next = IsWindowEnabled(focused) ? focused : GetNextDlgTabItem(MainDialog, focused, FALSE);
  if (next && GetFocus() != next) SendMessageA(MainDialog, WM_NEXTDLGCTL, (WPARAM)next, TRUE);
}

// Everything the dialog shows, from a fresh probe of FileName.
static void Redraw() {
  HWND list = Control(IDC_TARGET_LIST);
  SendMessageA(list, CB_RESETCONTENT, 0, 0);
  EnableTargetChoice(false);
  EnableWindow(Control(IDC_WRITE), FALSE);

  if (FileName[0] == '\0') {
    SetDlgItemTextA(MainDialog, IDC_FILE_NAME, "[нет]");
    CodecText = "[неизвестно]";
    SetDlgItemTextA(MainDialog, IDC_CODEC_NAME, CodecText);
    return;
  }

  ProcessHeader(FileName, NoCodec);
  CodecId codec = HeaderOutcome.Codec;
  if (HeaderOutcome.Status == Done && codec != UnknownCodec) {
    EnableTargetChoice(true);
    OfferList offers = Offers(codec);
    for (int i = 0; i < offers.Count; i++) OfferCodec(offers.Ids[i]);
    // A single offer stays visible, greyed, so the user sees what Write does.
    if (!ListEnabled(codec)) EnableTargetChoice(false);
    EnableWindow(Control(IDC_WRITE), TRUE);
  }
  CodecText = OutcomeText(HeaderOutcome);

  SetDlgItemTextA(MainDialog, IDC_CODEC_NAME, CodecText);
  SendMessageA(list, CB_SETCURSEL, 0, 0);
  // The field keeps UTF-16 text even in this ANSI dialog: a name the code
  // page cannot spell shows as it is, not as its short name.
  SetDlgItemTextW(MainDialog, IDC_FILE_NAME, FileNameShown);
}

void RefreshDialog() {
  HWND focused = GetFocus();
  Redraw();
  KeepFocus(focused);
}

static void OnOpen() {
  if (!ChooseFile()) return;
  // The chooser's own UTF-16 name, where its hook got it.
  if (ChosenWideName[0]) {
    TakeWideName(ChosenWideName);
  } else {
    SetFileName(NameBuffer);
  }
  RefreshDialog();
}

static void OnWrite() {
  // Only text actually fetched from the list is looked up: no selection, an
  // entry too long for the buffer or a failed fetch leave the file alone.
  HWND list = Control(IDC_TARGET_LIST);
  LRESULT index = SendMessageA(list, CB_GETCURSEL, 0, 0);
  if (index == CB_ERR) return;
  LRESULT length = SendMessageA(list, CB_GETLBTEXTLEN, index, 0);
  if (length == CB_ERR || length >= NameBufferSize) return;
  if (SendMessageA(list, CB_GETLBTEXT, index, (LPARAM)NameBuffer) == CB_ERR) return;

  CodecId target;
  if (!CodecFromDisplayName(NameBuffer, &target)) return;
  ProcessHeader(FileName, target);
  // The other outcomes show in the refresh; these two would look there as if
  // Write had done nothing at all.
  HeaderStatus status = HeaderOutcome.Status;
  if (status == CannotWrite || status == NotWritten) {
    MessageBoxA(MainDialog, StatusText(status), "Ошибка", MB_OK | MB_ICONEXCLAMATION);
  }
  RefreshDialog();
}

// A file dropped on the window is taken as Open takes a chosen one; of
// several, the first.
static void OnDrop(HDROP drop) {
  wchar_t name[MAX_PATH];
  UINT length = DragQueryFileW(drop, 0, NULL, 0);
  bool fetched = length > 0 && length < MAX_PATH && DragQueryFileW(drop, 0, name, MAX_PATH) == length;
  DragFinish(drop);
  if (!fetched || !TakeWideName(name)) return;
  RefreshDialog();
}

// The caption and the task switcher show the program's icon in their sizes.
static void ShowIcon(HWND window) {
  HINSTANCE instance = GetModuleHandleA(NULL);
  HANDLE small = LoadImageA(instance, MAKEINTRESOURCEA(IDI_MPEG4SWITCH), IMAGE_ICON,
                            GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR);
  HANDLE big = LoadImageA(instance, MAKEINTRESOURCEA(IDI_MPEG4SWITCH), IMAGE_ICON,
                          GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR);
  SendMessageA(window, WM_SETICON, ICON_SMALL, (LPARAM)small);
  SendMessageA(window, WM_SETICON, ICON_BIG, (LPARAM)big);
}

INT_PTR CALLBACK MainDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM) {
  switch (LOWORD(message)) {
    case WM_INITDIALOG:
      MainDialog = window;
      ShowIcon(window);
      DragAcceptFiles(window, TRUE);
      if (StartName) TakeWideName(StartName);
      RefreshDialog();
      return TRUE;
    case WM_DROPFILES: OnDrop((HDROP)wParam); break;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDCANCEL: EndDialog(window, IDCANCEL); break;
        case IDC_OPEN: OnOpen(); break;
        case IDC_WRITE: OnWrite(); break;
      }
      break;
  }
  return FALSE;
}
