// The Open command's file chooser: the platform's Explorer-style Open
// dialog, made larger and centred by a hook.
#pragma once

#include <windows.h>

// Runs the chooser, starting with FileName. Answers true when the user chose
// a file; NameBuffer then holds its full path. Cancel or a failure of the
// chooser answers false.
bool ChooseFile();

UINT_PTR CALLBACK OpenDialogHook(HWND hookDialog, UINT message, WPARAM wParam, LPARAM lParam);

// Gives the window the new size and puts it in the middle of the work area.
void CenterInWorkArea(HWND window, int width, int height);

// Moves one of the chooser's controls by dx, dy and grows it by dw, dh
// pixels; used while the chooser initialises.
void ShiftControl(int id, int dx, int dy, int dw, int dh);
