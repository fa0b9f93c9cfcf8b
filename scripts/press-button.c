/* Presses a button of another program's dialog by the button's ID, as a
 * click would, whatever the screen's scaling:
 *   press-button.exe "CAPTION TEXT" ID
 * The dialog is the first visible window whose caption contains the text.
 * Built and run by screenshot.sh, under Wine. */
#include <stdlib.h>
#include <string.h>
#include <wchar.h>
#include <windows.h>

static const wchar_t* wanted;
static HWND found;

static BOOL CALLBACK Match(HWND window, LPARAM unused) {
  wchar_t caption[512];
  (void)unused;
  GetWindowTextW(window, caption, 512);
  if (IsWindowVisible(window) && wcsstr(caption, wanted)) {
    found = window;
    return FALSE;
  }
  return TRUE;
}

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return 2;
  wanted = argv[1];
  for (int i = 0; i < 300 && !found; i++) {
    EnumWindows(Match, 0);
    if (!found) Sleep(100);
  }
  HWND button = found ? GetDlgItem(found, _wtoi(argv[2])) : NULL;
  if (!button) return 1;
  PostMessageW(button, BM_CLICK, 0, 0);
  return 0;
}
