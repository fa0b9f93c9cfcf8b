// The program's few pieces of state. Each lives from start to exit. Text is
// UTF-16, as Windows gives and takes it.
#pragma once

#include <windows.h>

// The current file's full path; empty means no file. Set by the entry from
// the command line, by the Open command and by a drop; never cleared.
extern const wchar_t* FileName;

// 2048 bytes from the heap, held until exit. The chooser's file-name buffer
// and the place the Write command fetches the chosen list entry into.
extern wchar_t* NameBuffer;
const int NameBufferSize = 2048;
const int NameBufferLength = NameBufferSize / sizeof(wchar_t);

// The text last put into the current-codec field; written by RefreshDialog.
extern const wchar_t* CodecText;

// The main dialog, stored when it initialises.
extern HWND MainDialog;

// The 1-based file type the chooser starts with; changed only by the
// chooser's hook, kept for the run only.
extern DWORD FilterIndex;

// Makes `path` the current file, keeping a copy of its own.
void SetFileName(const wchar_t* path);
