// The program's few pieces of state. Each lives from start to exit.
#pragma once

#include <windows.h>

// The current file's path (Windows-1251); empty means no file. Set by the
// entry from the command line and by the Open command; never cleared.
extern const char* FileName;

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

// Makes `path` the current file, keeping a copy of its own.
void SetFileName(const char* path);
