#include "program_state.h"

#include <stdlib.h>
#include <string.h>

const wchar_t* FileName = L"";
wchar_t* NameBuffer;
const wchar_t* CodecText = L"";
HWND MainDialog;
DWORD FilterIndex = 1;

void SetFileName(const wchar_t* path) {
  // NameBuffer is reused for other things, so the name gets a copy. The
  // previous copy is let go only once the new one exists.
  size_t size = (lstrlenW(path) + 1) * sizeof(wchar_t);
  wchar_t* copy = (wchar_t*)malloc(size);
  if (!copy) return;
  memcpy(copy, path, size);
  static wchar_t* owned;
  free(owned);
  owned = copy;
  FileName = copy;
}
