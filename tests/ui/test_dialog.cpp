#include "test_dialog.h"

#include <stdlib.h>

#include "main_dialog.h"
#include "program_state.h"

void EnsureMainDialog() {
  if (MainDialog) return;
  NameBuffer = (char*)malloc(NameBufferSize);
  CreateDialogParamA(GetModuleHandleA(NULL), "MAIN", NULL, MainDialogProc, 0);
}
