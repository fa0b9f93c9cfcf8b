// The program's entry: the file named on the command line, then the dialog,
// in the user's language.
#include <stdlib.h>
#include <windows.h>

#include <shellapi.h>

#include "dialog_texts.h"
#include "main_dialog.h"
#include "program_state.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  NameBuffer = (wchar_t*)malloc(NameBufferSize);
  if (!NameBuffer) return 0;
  ShownLanguage = LanguageOfUser();
  // The argument as UTF-16, so that any name names its file. Further
  // arguments are ignored. A relative name is made full here, once: the
  // chooser may change the current folder later, and Write must still reach
  // the file the user started with.
  int count = 0;
  wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
  static wchar_t full[MAX_PATH];
  if (args && count > 1 && args[1][0] != L'\0') {
    DWORD length = GetFullPathNameW(args[1], MAX_PATH, full, NULL);
    SetFileName(length > 0 && length < MAX_PATH ? full : args[1]);
  }
  LocalFree(args);
  DialogBoxParamW(instance, MainTemplateName(), NULL, MainDialogProc, 0);
  return 0;
}
