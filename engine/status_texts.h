// What each status a file can end in tells the user, in the dialog's words.
// The dialog shows every row: the probe's statuses in its codec field,
// NotWritten and CannotWrite after Write. The command line's Russian texts
// for the first five are the same words; its English ones are its own, in
// its own style. The statuses only the command line meets (a walked
// header's, --strict's) it words itself.
#pragma once

#include "avi_header.h"
#include "table_rows.h"
#include "two_languages.h"

// The statuses the dialog meets: those of its probe and of its write.
const int DialogStatusCount = NotWritten + 1;

// Done stands for a file read whole whose codec is none of the nine.
inline constexpr TextRow<HeaderStatus> StatusTexts[] = {
    {Done, "The file uses an unknown codec", "Файл записан неизвестным кодеком"},
    {NotFound, "File not found", "Файл не найден"},
    {CannotRead, "The file cannot be read", "Файл не доступен для чтения"},
    {CannotWrite, "The file cannot be written", "Файл не доступен для записи"},
    {NotAvi, "The file is not an AVI file", "Файл не является AVI-файлом"},
    {NotWritten,
     "The file was left unchanged: its header is not laid out as usual, or the file changed after it was "
     "opened",
     "Файл оставлен без изменений: его заголовок устроен не так, как обычно, или файл изменился после "
     "открытия"},
};
static_assert(RowsInOrder(StatusTexts, DialogStatusCount),
              "one row for each status the dialog meets, in order");
