#include "test_dialog.h"

#include <stdlib.h>

#include "dialog_texts.h"
#include "main_dialog.h"
#include "program_state.h"

void EnsureMainDialog() {
  if (MainDialog) return;
  NameBuffer = (wchar_t*)malloc(NameBufferSize);
  ShownLanguage = LanguageOfUser();
  CreateDialogParamW(GetModuleHandleW(NULL), MainTemplateName(), NULL, MainDialogProc, 0);
}

HWND WaitForThreadWindow(DWORD thread, WNDENUMPROC find, int tries) {
  HWND found = NULL;
  for (int i = 0; i < tries && !found; i++) {
    EnumThreadWindows(thread, find, (LPARAM)&found);
    if (!found) Sleep(50);
  }
  return found;
}
