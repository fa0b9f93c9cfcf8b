#include "program_state.h"

#include <stdlib.h>
#include <string.h>

const char* FileName = "";
char* NameBuffer;
const char* CodecText = "";
HWND MainDialog;
DWORD FilterIndex = 1;

void SetFileName(const char* path) {
  // NameBuffer is reused for other things, so the name gets a copy. The
  // previous copy is let go only once the new one exists.
  char* copy = strdup(path);
  if (!copy) return;
  static char* owned;
  free(owned);
  owned = copy;
  FileName = copy;
}
