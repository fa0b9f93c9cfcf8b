// What each status tells the user, in the dialog's words: Russian and
// English, UTF-8. The command line's Russian texts for these statuses are
// the same words; its English ones are its own, in its own style.
#pragma once

#include "avi_header.h"
#include "table_rows.h"

struct StatusTextRow {
  HeaderStatus Id;
  const char* InRussian;
  const char* InEnglish;
};

// Done stands for a file read whole whose codec is none of the nine.
inline constexpr StatusTextRow StatusTexts[] = {
    {Done, "Файл записан неизвестным кодеком", "The file uses an unknown codec"},
    {NotFound, "Файл не найден", "File not found"},
    {CannotRead, "Файл не доступен для чтения", "The file cannot be read"},
    {CannotWrite, "Файл не доступен для записи", "The file cannot be written"},
    {NotAvi, "Файл не является AVI-файлом", "The file is not an AVI file"},
    {NotWritten,
     "Файл оставлен без изменений: его заголовок устроен не так, как обычно, или файл изменился после "
     "открытия",
     "The file was left unchanged: its header is not laid out as usual, or the file changed after it was "
     "opened"},
    {BrokenHeader, "Заголовок файла повреждён", "The file's header is damaged"},
    {HeaderTooLong, "Заголовок файла слишком длинный", "The file's header is too long"},
    {FirstStreamNotVideo, "Первый поток файла не видео", "The file's first stream is not video"},
};
static_assert(RowsInOrder(StatusTexts, HeaderStatusCount), "one row for each HeaderStatus, in order");
