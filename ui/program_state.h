// The program's few pieces of state. Each lives from start to exit.
#pragma once

#include <windows.h>

// The current file's path (Windows-1251); empty means no file. Set by the
// entry from the command line, by the Open command and by a drop; never
// cleared. For a name the code page cannot spell, the file's short name.
extern const char* FileName;

// The same file's path as the user knows it, for the file field.
extern const wchar_t* FileNameShown;

// The file named on the command line, made full; taken when the dialog
// starts, so that a name it cannot take is said in a box the dialog owns.
extern const wchar_t* StartName;

// 2048 bytes from the heap, held until exit. The chooser's file-name buffer
// and the place the Write command fetches the chosen list entry into.
extern char* NameBuffer;
const int NameBufferSize = 2048;

// The text last put into the current-codec field; written by RefreshDialog.
extern const char* CodecText;

// The main dialog, stored when it initialises.
extern HWND MainDialog;

// The 1-based file type the chooser starts with; changed only by the
// chooser's hook, kept for the run only.
extern DWORD FilterIndex;

// Makes `path` the current file, keeping copies of its own; `shown` is the
// name as the user knows it, if other than `path` read in the code page.
void SetFileName(const char* path, const wchar_t* shown = nullptr);
