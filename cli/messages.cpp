#include "messages.h"

#include <string.h>

Language RunLanguage = English;

// English, then Russian. The Russian texts for a file's state are the
// dialog's own.
static const char* const Texts[TextCount][2] = {
    {"codes", "коды"},
    {"by its format code", "по коду формата"},
    {"handler", "код обработчика"},
    {"stream", "поток"},
    {"none", "нет"},
    {"offers", "можно сменить на"},
    {"unknown codec", "Файл записан неизвестным кодеком"},
    {"file not found", "Файл не найден"},
    {"file cannot be read", "Файл не доступен для чтения"},
    {"file cannot be written", "Файл не доступен для записи"},
    {"not an AVI file", "Файл не является AVI-файлом"},
    {"left unchanged: its header is not laid out as usual, so the codes cannot be written safely",
     "Файл оставлен без изменений: его заголовок устроен не так, как обычно"},
    {"left unchanged: its codes changed while it was being switched",
     "Файл оставлен без изменений: его коды изменились во время переключения"},
    {"left unchanged: it no longer holds the codes the log says were written",
     "Файл оставлен без изменений: в нём уже не те коды, что записаны в журнале"},
    {"its header is damaged: a chunk runs past its list or the end of the file",
     "Заголовок файла повреждён: блок выходит за свой список или за конец файла"},
    {"its header list is longer than 1 MiB; left alone", "Список заголовков длиннее 1 МиБ; файл пропущен"},
    {"no video stream", "в файле нет видеопотока"},
    {"dry run, nothing written", "пробный запуск, ничего не записано"},
    {"already", "уже"},
    {"cannot become", "нельзя сменить на"},
    {"left unchanged", "файл не изменён"},
    {"not a regular file; left alone", "не обычный файл; пропущен"},
    {"is a folder; use -r to take the AVI files in it", "это папка; чтобы взять AVI-файлы в ней, укажите -r"},
    {"cannot read this folder", "папку не удаётся прочитать"},
    {"files", "файлов"},
    {"shown", "показано"},
    {"switched", "переключено"},
    {"would be switched", "было бы переключено"},
    {"unchanged", "без изменений"},
    {"refused", "отказано"},
    {"failed", "не удалось"},
    {"not written", "не записано"},
    {"restored", "восстановлено"},
    {"would be restored", "было бы восстановлено"},
    {"not a file", "не файл"},
    {"folder", "папка"},
    {"unreadable folder", "папка не читается"},
    {"--to needs a codec name", "после --to нужно имя кодека"},
    {"unknown codec", "неизвестный кодек"},
    {"the codecs are:", "кодеки:"},
    {"unknown option", "неизвестный параметр"},
    {"--lang takes ru or en", "--lang принимает ru или en"},
    {"no files given", "не указаны файлы"},
    {"--undo takes a log alone: no files, --to, -r or --strict",
     "--undo принимает только журнал: без файлов, --to, -r и --strict"},
    {"cannot read the log", "не удаётся прочитать журнал"},
    {"Try 'mpeg4switch-cli --help'.", "Справка: mpeg4switch-cli --help"},
    {"cannot write the output", "не удаётся вывести результат"},
};

const char* Text(TextId id) { return Texts[id][RunLanguage == Russian ? 1 : 0]; }

Language LanguageOfLocale(const char* name) {
  return name && strncmp(name, "ru", 2) == 0 ? Russian : English;
}

std::string Usage(const std::string& codecList) {
  if (RunLanguage == Russian) {
    return "Запуск: mpeg4switch-cli [ПАРАМЕТРЫ] ФАЙЛ...\n"
           "Показывает, какой кодек MPEG-4 объявлен в каждом AVI-файле, или меняет его на\n"
           "КОДЕК, переписывая два кода в заголовке (8 байт, на месте; видеоданные не\n"
           "затрагиваются, так что файл всегда можно переключить обратно).\n"
           "\n"
           "  --to КОДЕК     переключить каждый файл, кодек которого можно сменить на КОДЕК:\n"
           "                 имя, как в списке окна (\"Microsoft MPEG4 V3\"), или код (mp43),\n"
           "                 в любом регистре\n"
           "  --any-case     узнавать коды в заголовке в любом регистре (\"MP43\", \"DIV3\",\n"
           "                 как их пишут многие программы); записываются всё равно коды\n"
           "                 из таблицы\n"
           "  -n, --dry-run  сказать, что было бы переключено, и ничего не записывать\n"
           "  -r             взять файлы *.avi в указанных папках и во всех вложенных\n"
           "  -q, --quiet    выводить только проблемы\n"
           "  --json         по объекту JSON на файл, по одному в строке\n"
           "  --lang ru|en   язык вывода (иначе по LC_ALL, LC_MESSAGES, LANG или языку\n"
           "                 интерфейса Windows)\n"
           "  --help         эта справка\n"
           "  --version      версия\n"
           "\n"
           "Кодеки по семействам; файл переключается только внутри своего семейства:\n" +
           codecList +
           "\n"
           "Файл записывается, только если его заголовок устроен как обычно (56-байтовый\n"
           "заголовок видеопотока в байте 100, формат в байте 164, длина от 192 байт).\n"
           "\n"
           "Код выхода: 0, если каждый файл показан с одним из девяти кодеков или\n"
           "переключён; 1, если хоть один нет; 2 при ошибке в параметрах; 3, если вывод\n"
           "не удалось записать.\n";
  }
  return "Usage: mpeg4switch-cli [OPTIONS] FILE...\n"
         "Shows which MPEG-4 codec each AVI file declares, or switches it to CODEC by\n"
         "rewriting the two codes in its header (8 bytes, in place; the video data is\n"
         "not touched, so a file can always be switched back).\n"
         "\n"
         "  --to CODEC     switch each file whose codec offers CODEC: a codec name as the\n"
         "                 dialog lists it (\"Microsoft MPEG4 V3\") or its handler code\n"
         "                 (mp43), in any letter case\n"
         "  --any-case     recognise the header's codes in any letter case (\"MP43\",\n"
         "                 \"DIV3\", as many muxers write them); a switch still writes the\n"
         "                 table's codes\n"
         "  -n, --dry-run  say what would be switched, and write nothing\n"
         "  -r             take the *.avi files in the folders given, and in their subfolders\n"
         "  -q, --quiet    print only problems\n"
         "  --json         one JSON object per file, one per line\n"
         "  --lang ru|en   the language of the output (else from LC_ALL, LC_MESSAGES, LANG\n"
         "                 or the Windows display language)\n"
         "  --help         show this text\n"
         "  --version      show the version\n"
         "\n"
         "Codecs, by family; a file is switched only within its family:\n" +
         codecList +
         "\n"
         "A file is written only if its header is laid out as usual (a 56-byte video\n"
         "stream header at byte 100, its format at byte 164, at least 192 bytes).\n"
         "\n"
         "Exit status: 0 when every file was shown with one of the nine codecs or\n"
         "switched, 1 when any was not, 2 for a usage error, 3 when the output could\n"
         "not be written.\n";
}
