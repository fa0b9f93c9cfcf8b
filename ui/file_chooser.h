// The Open command's file chooser: the platform's Explorer-style Open
// dialog, made larger and centred by a hook.
#pragma once

#include <windows.h>

// Runs the chooser, starting with FileName. Answers true when the user chose
// a file; NameBuffer then holds its full path. Cancel or a failure of the
// chooser answers false.
bool ChooseFile();

// The chosen file's path in UTF-16, as the chooser's hook asked for it when
// the user chose; empty if it could not be had. NameBuffer holds the same
// path in the ANSI code page, which may not spell it.
extern wchar_t ChosenWideName[MAX_PATH];

UINT_PTR CALLBACK OpenDialogHook(HWND hookDialog, UINT message, WPARAM wParam, LPARAM lParam);

// Gives the window the new size and puts it in the middle of the work area.
void CenterInWorkArea(HWND window, int width, int height);

// Moves one of the chooser's controls by dx, dy and grows it by dw, dh
// pixels; used while the chooser initialises.
void ShiftControl(int id, int dx, int dy, int dw, int dh);
