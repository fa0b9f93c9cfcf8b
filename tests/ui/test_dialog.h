// The one main dialog the in-process tests share, as the program has one.
#pragma once

#include <windows.h>

// Creates the dialog from the real template on first use.
void EnsureMainDialog();

// Waits up to `tries` times 50 ms for a window of `thread` that `find`, an
// EnumThreadWindows callback storing it through its LPARAM, picks out.
HWND WaitForThreadWindow(DWORD thread, WNDENUMPROC find, int tries);
