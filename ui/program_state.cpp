#include "program_state.h"

#include <stdlib.h>
#include <string.h>

const char* FileName = "";
const wchar_t* FileNameShown = L"";
const wchar_t* StartName;
char* NameBuffer;
const char* CodecText = "";
HWND MainDialog;
DWORD FilterIndex = 1;

void SetFileName(const char* path, const wchar_t* shown) {
  // NameBuffer is reused for other things, so the name gets a copy. The
  // previous copies are let go only once the new ones exist.
  int length = shown ? lstrlenW(shown) + 1 : MultiByteToWideChar(CP_ACP, 0, path, -1, NULL, 0);
  char* copy = strdup(path);
  wchar_t* wideCopy = (wchar_t*)malloc(length * sizeof(wchar_t));
  if (!copy || !wideCopy || length <= 0) {
    free(copy);
    free(wideCopy);
    return;
  }
  if (shown) {
    memcpy(wideCopy, shown, length * sizeof(wchar_t));
  } else {
    MultiByteToWideChar(CP_ACP, 0, path, -1, wideCopy, length);
  }
  static char* owned;
  static wchar_t* ownedShown;
  free(owned);
  free(ownedShown);
  owned = copy;
  ownedShown = wideCopy;
  FileName = copy;
  FileNameShown = wideCopy;
}
