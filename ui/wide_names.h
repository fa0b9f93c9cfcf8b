// File names as Windows gives them, in UTF-16, made into the ANSI paths the
// program opens files by. The ANSI code page (1251 on a Russian system)
// cannot spell most of the world's letters ("é", "ü", CJK, emoji); an ANSI
// call then gets "?" or a look-alike ("e"), which names no file or another
// one. Such a name is opened by its short 8.3 name, which is ASCII.
#pragma once

#include <windows.h>

// Makes the file `wide` the current file: FileName gets the name itself
// where the ANSI code page spells it without loss, else its short name,
// and FileNameShown the name as the user knows it. Where there is neither
// (a volume without short names), it says so in a message box owned by the
// dialog and keeps the current file. Answers whether the file was taken.
bool TakeWideName(const wchar_t* wide);
