#include "wide_names.h"

#include <string.h>

#include "program_state.h"

// `wide` in the ANSI code page, if every character is there as it is: no
// default character, no best-fit look-alike, and back again unchanged.
static bool SpelledInAnsi(const wchar_t* wide, char* ansi, int size) {
  BOOL usedDefault = FALSE;
  if (WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, -1, ansi, size, NULL, &usedDefault) <= 0 ||
      usedDefault) {
    return false;
  }
  wchar_t back[MAX_PATH];
  return MultiByteToWideChar(CP_ACP, 0, ansi, -1, back, MAX_PATH) > 0 && lstrcmpW(back, wide) == 0;
}

bool TakeWideName(const wchar_t* wide) {
  char ansi[MAX_PATH * 2];
  wchar_t shortName[MAX_PATH];
  if (!SpelledInAnsi(wide, ansi, sizeof ansi)) {
    DWORD length = GetShortPathNameW(wide, shortName, MAX_PATH);
    if (length == 0 || length >= MAX_PATH || !SpelledInAnsi(shortName, ansi, sizeof ansi)) {
      MessageBoxA(MainDialog,
                  "Программа не может открыть файл с таким именем: в нём есть знаки, которых нет "
                  "в кодировке Windows, а короткого имени у файла нет",
                  "Ошибка", MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
  }
  SetFileName(ansi, wide);
  return true;
}
