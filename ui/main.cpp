// The program's entry: the file named on the command line, then the dialog.
#include <stdlib.h>
#include <windows.h>

#include "main_dialog.h"
#include "program_state.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  NameBuffer = (char*)malloc(NameBufferSize);
  if (!NameBuffer) return 0;
  // Further arguments are ignored. A relative name is made full here, once:
  // the chooser may change the current folder later, and Write must still
  // reach the file the user started with.
  if (__argc > 1 && __argv[1][0] != '\0') {
    DWORD length = GetFullPathNameA(__argv[1], NameBufferSize, NameBuffer, NULL);
    SetFileName(length > 0 && length < NameBufferSize ? NameBuffer : __argv[1]);
  }
  DialogBoxParamA(instance, "MAIN", NULL, MainDialogProc, 0);
  return 0;
}
