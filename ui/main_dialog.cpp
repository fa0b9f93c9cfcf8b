#include "main_dialog.h"

#include <shellapi.h>
#include <stdlib.h>

#include "dialog_texts.h"
#include "file_chooser.h"
#include "header_patch.h"
#include "program_state.h"
#include "resource.h"
#include "wide_text.h"

static HWND Control(int id) { return GetDlgItem(MainDialog, id); }

void EnableTargetChoice(bool enable) {
  EnableWindow(Control(IDC_TARGET_LIST), enable);
  EnableWindow(Control(IDC_TARGET_LABEL), enable);
}

void OfferCodec(CodecId id) {
  SendMessageW(Control(IDC_TARGET_LIST), CB_ADDSTRING, 0, (LPARAM)CodecName(id));
}

// The engine takes paths in UTF-8, and opens them by their UTF-16 names
// again (wide_text.h): every name goes there and back unchanged.
static void ProcessFileName(CodecId target) {
  size_t length = lstrlenW(FileName);
  long size = Utf8FromUtf16((const char16_t*)FileName, length, nullptr, 0);
  char* path = (char*)malloc(size + 1);
  if (!path) {
    ProcessHeader("", target);  // names no file: the outcome says it is not found
    return;
  }
  Utf8FromUtf16((const char16_t*)FileName, length, path, size);
  path[size] = '\0';
  ProcessHeader(path, target);
  free(path);
}

// The refresh disables controls, and disabling the control that has the
// keyboard focus leaves no focus at all: Tab and Esc would do nothing. The
// focus goes back where it was, or, if that control stays disabled, on to
// the next one that takes it.
static void KeepFocus(HWND focused) {
  if (!focused || !IsChild(MainDialog, focused)) return;
  HWND next = IsWindowEnabled(focused) ? focused : GetNextDlgTabItem(MainDialog, focused, FALSE);
  if (next && GetFocus() != next) SendMessageW(MainDialog, WM_NEXTDLGCTL, (WPARAM)next, TRUE);
}

// Everything the dialog shows, from a fresh probe of FileName.
static void Redraw() {
  HWND list = Control(IDC_TARGET_LIST);
  SendMessageW(list, CB_RESETCONTENT, 0, 0);
  EnableTargetChoice(false);
  EnableWindow(Control(IDC_WRITE), FALSE);

  if (FileName[0] == L'\0') {
    SetDlgItemTextW(MainDialog, IDC_FILE_NAME, Text(TextNoFile));
    CodecText = Text(TextNoCodec);
    SetDlgItemTextW(MainDialog, IDC_CODEC_NAME, CodecText);
    return;
  }

  ProcessFileName(NoCodec);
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

  SetDlgItemTextW(MainDialog, IDC_CODEC_NAME, CodecText);
  SendMessageW(list, CB_SETCURSEL, 0, 0);
  SetDlgItemTextW(MainDialog, IDC_FILE_NAME, FileName);
}

void RefreshDialog() {
  HWND focused = GetFocus();
  Redraw();
  KeepFocus(focused);
}

static void OnOpen() {
  if (!ChooseFile()) return;
  SetFileName(NameBuffer);
  RefreshDialog();
}

static void OnWrite() {
  // Only text actually fetched from the list is looked up: no selection, an
  // entry too long for the buffer or a failed fetch leave the file alone.
  HWND list = Control(IDC_TARGET_LIST);
  LRESULT index = SendMessageW(list, CB_GETCURSEL, 0, 0);
  if (index == CB_ERR) return;
  LRESULT length = SendMessageW(list, CB_GETLBTEXTLEN, index, 0);
  if (length == CB_ERR || length >= NameBufferLength) return;
  if (SendMessageW(list, CB_GETLBTEXT, index, (LPARAM)NameBuffer) == CB_ERR) return;

  // The codec names are ASCII, and so is what the lookup matches.
  char name[NameBufferLength * 3 + 1];
  long size = Utf8FromUtf16((const char16_t*)NameBuffer, lstrlenW(NameBuffer), name, sizeof name - 1);
  name[size] = '\0';
  CodecId target;
  if (!CodecFromDisplayName(name, &target)) return;
  ProcessFileName(target);
  // The other outcomes show in the refresh; these two would look there as if
  // Write had done nothing at all.
  HeaderStatus status = HeaderOutcome.Status;
  if (status == CannotWrite || status == NotWritten) {
    MessageBoxW(MainDialog, StatusText(status), Text(TextErrorCaption), MB_OK | MB_ICONEXCLAMATION);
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
  if (!fetched) return;
  SetFileName(name);
  RefreshDialog();
}

// The caption and the task switcher show the program's icon in their sizes.
static void ShowIcon(HWND window) {
  HINSTANCE instance = GetModuleHandleW(NULL);
  HANDLE small = LoadImageW(instance, MAKEINTRESOURCEW(IDI_MPEG4SWITCH), IMAGE_ICON,
                            GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR);
  HANDLE big = LoadImageW(instance, MAKEINTRESOURCEW(IDI_MPEG4SWITCH), IMAGE_ICON,
                          GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR);
  SendMessageW(window, WM_SETICON, ICON_SMALL, (LPARAM)small);
  SendMessageW(window, WM_SETICON, ICON_BIG, (LPARAM)big);
}

INT_PTR CALLBACK MainDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      MainDialog = window;
      ShowIcon(window);
      DragAcceptFiles(window, TRUE);
      RefreshDialog();
      return TRUE;
    case WM_DROPFILES: OnDrop((HDROP)wParam); return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDCANCEL: EndDialog(window, IDCANCEL); return TRUE;
        case IDC_OPEN: OnOpen(); return TRUE;
        case IDC_WRITE: OnWrite(); return TRUE;
      }
      break;
  }
  return FALSE;
}
