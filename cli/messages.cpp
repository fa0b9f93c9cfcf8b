/*
 * Holds every user-facing string of the command line in English and Russian, and hands each out in
 * the run's language. RunLanguage is the one piece of shared state: Text and Usage read it on each
 * call, so it must be set before any text meant for that language is built. Text finds a string in
 * the Texts table by its TextId's position. Usage builds the whole help text, splicing in the
 * default job count and the codec list the caller passes.
 */
#include "messages.h"

#include <string.h>

#include "table_rows.h"

// English until something assigns it. A change affects only text fetched afterwards, because Text
// returns a pointer into the table and Usage builds its text at the call, so anything built
// earlier stays in the old language.
Language RunLanguage = English;

// English, then Russian. The Russian texts for a file's state are the
// dialog's own. Each row names its text, and the compiler checks that the
// rows are complete and in order.
struct TextRow {
  // Text never reads this field: it finds a row by its place in Texts, so the row for an id must
  // sit at index id, which is what the static_assert below demands.
  TextId Id;
  // Both texts are string literals, so the pointers Text hands out stay valid for the whole run.
  const char* InEnglish;
  // These must reach the output as UTF-8, the encoding the platform WriteText functions take; Text
  // passes them on unchanged.
  const char* InRussian;
};

// Indexed directly by TextId, so a row inserted out of place would make every later id show its
// neighbour's text; constexpr lets the static_assert inspect the table while compiling.
static constexpr TextRow Texts[] = {
    {TextCodes, "codes", "коды"},
    {TextByFormatCode, "by its format code", "по коду формата"},
    {TextHandler, "handler", "код обработчика"},
    {TextStream, "stream", "поток"},
    {TextNoCode, "none", "нет"},
    {TextOffers, "offers", "можно сменить на"},
    {TextUnknownCodec, "unknown codec", "Файл записан неизвестным кодеком"},
    {TextNotFound, "file not found", "Файл не найден"},
    {TextNotReadableAccess, "cannot open the file: this user may not read it",
     "Файл не удаётся открыть: этому пользователю нельзя его читать"},
    {TextNotReadableInUse, "cannot open the file: another program has it open and lets no one else in",
     "Файл не удаётся открыть: его держит открытым другая программа"},
    {TextIsAFolder, "is a folder, not a file", "это папка, а не файл"},
    {TextCannotOpen, "cannot open the file", "Файл не удаётся открыть"},
    {TextCannotRead, "file cannot be read", "Файл не доступен для чтения"},
    {TextCannotWrite, "file cannot be written", "Файл не доступен для записи"},
    {TextNotWritableAccess, "file cannot be written: this user may not write it",
     "Файл не доступен для записи: этому пользователю нельзя в него писать"},
    {TextNotWritableInUse, "file cannot be written: another program has it open and lets no one else write",
     "Файл не доступен для записи: его держит открытым другая программа"},
    {TextNotAvi, "not an AVI file", "Файл не является AVI-файлом"},
    {TextNotUsualLayout,
     "left unchanged: its header is not laid out as usual, so the codes cannot be written safely",
     "Файл оставлен без изменений: его заголовок устроен не так, как обычно"},
    {TextChangedMeanwhile, "left unchanged: its codes changed while it was being switched",
     "Файл оставлен без изменений: его коды изменились во время переключения"},
    {TextNoLongerAsLogged, "left unchanged: it no longer holds the codes the log says were written",
     "Файл оставлен без изменений: в нём уже не те коды, что записаны в журнале"},
    {TextBrokenHeader, "its header is damaged: a chunk runs past its list or the end of the file",
     "Заголовок файла повреждён: блок выходит за свой список или за конец файла"},
    {TextHeaderTooLong, "its header list is longer than 1 MiB; left alone",
     "Список заголовков длиннее 1 МиБ; файл пропущен"},
    {TextFirstStreamNotVideo,
     "the first stream is not a video stream, so bytes 112 and 188 hold no video codes (--strict); "
     "without --strict the header's chunks are walked and the video stream is found",
     "первый поток не видео, и в байтах 112 и 188 нет кодов видео (--strict); без --strict "
     "видеопоток находится по блокам заголовка"},
    {TextNoVideoStream, "no video stream", "в файле нет видеопотока"},
    {TextDryRun, "dry run, nothing written", "пробный запуск, ничего не записано"},
    {TextAlready, "already", "уже"},
    {TextCannotBecome, "cannot become", "нельзя сменить на"},
    {TextLeftUnchanged, "left unchanged", "файл не изменён"},
    {TextNotRegularFile, "not a regular file; left alone", "не обычный файл; пропущен"},
    {TextFolderWithoutWalk, "is a folder; use -r to take the AVI files in it",
     "это папка; чтобы взять AVI-файлы в ней, укажите -r"},
    {TextUnreadableFolder, "cannot read this folder", "папку не удаётся прочитать"},
    {TextAlreadyAsBefore, "unchanged: it holds the codes it had before that run already",
     "без изменений: в файле уже те коды, что были до того запуска"},
    {TextAlreadyPlays, "already plays here:", "уже воспроизводится здесь:"},
    {TextNoDecoderForFamily, "no decoder on this Windows for the",
     "в этой Windows нет декодера для семейства"},
    {TextFamily, "family", ""},
    {TextPlaysHere, "plays here", "воспроизводится здесь"},
    {TextNoDecoderHere, "no decoder here", "здесь нет декодера"},
    {TextNoDecoderPlayersPick, "no decoder here that players pick on their own",
     "здесь нет декодера, который проигрыватели выбрали бы сами"},
    {TextMerit, "merit", "приоритет"},
    {TextTakes, "takes", "принимает"},
    {TextNotLogged, "left unchanged: the log could not be written",
     "Файл оставлен без изменений: не удалось записать журнал"},
    {TextTotal, "files", "файлов"},
    {TextInterrupted, "interrupted", "прервано"},
    {TextSkippedLines, "lines of the log skipped", "пропущено строк журнала"},
    {TextShown, "shown", "показано"},
    {TextSwitched, "switched", "переключено"},
    {TextWouldSwitch, "would be switched", "было бы переключено"},
    {TextUnchanged, "unchanged", "без изменений"},
    {TextRefused, "refused", "отказано"},
    {TextFailed, "failed", "не удалось"},
    {TextNotWritten, "not written", "не записано"},
    {TextRestored, "restored", "восстановлено"},
    {TextWouldRestore, "would be restored", "было бы восстановлено"},
    {TextNotAFile, "not a file", "не файл"},
    {TextFolder, "folder", "папка"},
    {TextUnreadable, "unreadable folder", "папка не читается"},
    {TextNeedsCodecName, "--to needs a codec name", "после --to нужно имя кодека"},
    {TextUnknownCodecName, "unknown codec", "неизвестный кодек"},
    {TextTheCodecsAre, "the codecs are:", "кодеки:"},
    {TextUnknownOption, "unknown option", "неизвестный параметр"},
    {TextBadLanguage, "--lang takes ru or en", "--lang принимает ru или en"},
    {TextNoFiles, "no files given", "не указаны файлы"},
    {TextUndoAlone, "--undo takes a log alone: no files, --to, -r or --strict",
     "--undo принимает только журнал: без файлов, --to, -r и --strict"},
    {TextBadJobs, "-j takes a whole number of files at once, from 1 to ",
     "-j принимает число файлов одновременно, от 1 до "},
    {TextLogNeedsFile, "--log needs a file name", "после --log нужно имя файла"},
    {TextDecodersAreWindows,
     "--decoders and --to playable are for Windows, whose decoders vary; players on this system use "
     "libavcodec, which takes every codec of the family but Angel Potion V2",
     "--decoders и --to playable работают в Windows, где декодеры бывают разные; проигрыватели этой "
     "системы пользуются libavcodec, который принимает все кодеки семейства, кроме Angel Potion V2"},
    {TextCannotReadLog, "cannot read the log", "не удаётся прочитать журнал"},
    {TextNoRecordsIn, "no records in", "нет записей в"},
    {TextWithJson, "was it written with --json?", "он записан с --json?"},
    {TextDamagedLine, "a line cut off or damaged, skipped: line",
     "строка оборвана или повреждена, пропущена: строка"},
    {TextCannotOpenLog, "cannot open the log file", "не удаётся открыть файл журнала"},
    {TextCannotWriteLog, "cannot write the log file", "не удаётся записать файл журнала"},
    {TextTryHelp, "Try 'mpeg4switch-cli --help'.", "Справка: mpeg4switch-cli --help"},
    {TextCannotWriteOutput, "cannot write the output", "не удаётся вывести результат"},
};
// Fails the build, checked against TextCount, rather than letting a missing, extra or misplaced
// row shift every later lookup.
static_assert(RowsInOrder(Texts, TextCount), "one row for each TextId, in order");

// No bounds check: id must be a real id below TextCount. Any RunLanguage other than Russian gets
// the English text, so Text(TextNotFound) gives "file not found" in an English run and "Файл не
// найден" in a Russian one.
const char* Text(TextId id) { return RunLanguage == Russian ? Texts[id].InRussian : Texts[id].InEnglish; }

Language LanguageOfLocale(const char* name) {
  // Only the first two bytes count, and letter case matters: "ru_RU.UTF-8" or "ru" give Russian,
  // while "C", "en_US.UTF-8", "RU" or a null name give English. The null test comes first, so
  // strncmp never sees a null pointer.
  return name && strncmp(name, "ru", 2) == 0 ? Russian : English;
}

// The two branches hold the same options in the same order and must be edited together; only the
// one for the current RunLanguage is built.
std::string Usage(const std::string& codecList, int defaultJobs) {
  // Converted once so both branches can splice it into the middle of the text. With defaultJobs 4,
  // the English text gets an indented line "4 once files prove slow" and the Russian one reads
  // "Без -j: до 4,".
  std::string jobs = std::to_string(defaultJobs);
  // Any value but Russian falls through to the English text, as in Text.
  if (RunLanguage == Russian) {
    // Adjacent literals join while compiling. The first + joins a literal to the std::string jobs,
    // which turns every later + into a string append. codecList goes in verbatim after the family
    // heading and is followed by one newline, so any line breaks inside it must come from the
    // caller.
    return "Запуск: mpeg4switch-cli [ПАРАМЕТРЫ] ФАЙЛ...\n"
           "       mpeg4switch-cli [-n] [--json] --undo ЖУРНАЛ\n"
           "Показывает, какой кодек MPEG-4 объявлен в каждом AVI-файле, или меняет его на\n"
           "КОДЕК, переписывая коды в заголовке (по 8 байт на видеопоток, на месте;\n"
           "видеоданные не затрагиваются).\n"
           "\n"
           "  --to КОДЕК     переключить каждый видеопоток, кодек которого можно сменить на\n"
           "                 КОДЕК: имя, как в списке окна (\"Microsoft MPEG4 V3\"), или код\n"
           "                 (mp43), в любом регистре. В Windows --to playable: на первый\n"
           "                 кодек семейства, для которого здесь есть декодер\n"
           "  --decoders     (Windows) какие установленные декодеры принимают каждый кодек\n"
           "  --strict       правила окна: коды только первого потока, в байтах 112 и 188,\n"
           "                 запись только при обычном устройстве заголовка, коды только\n"
           "                 в регистре таблицы\n"
           "  --any-case     с --strict: узнавать коды в любом регистре (без --strict так\n"
           "                 всегда)\n"
           "  --undo ЖУРНАЛ  вернуть ровно те байты, что заменил прошлый запуск, по его\n"
           "                 выводу --json или файлу --log (\"-\": со стандартного ввода)\n"
           "  --log ФАЙЛ     до записи в каждый файл дописать в ФАЙЛ, что будет записано,\n"
           "                 и сбросить на диск: --undo ФАЙЛ вернёт всё, даже после\n"
           "                 аварийного прерывания\n"
           "  -n, --dry-run  сказать, что было бы сделано, и ничего не записывать\n"
           "  -r             взять файлы *.avi в указанных папках и во всех вложенных\n"
           "  -q, --quiet    выводить только проблемы\n"
           "  -j, --jobs N   обрабатывать до N файлов одновременно: это быстрее на сетевых\n"
           "                 дисках; вывод тот же и в том же порядке. Без -j: до " +
           jobs +
           ",\n"
           "                 если файлы оказываются медленными\n"
           "  --json         по объекту JSON на файл, по одному в строке\n"
           "  --lang ru|en   язык вывода (иначе по LC_ALL, LC_MESSAGES, LANG или языку\n"
           "                 интерфейса Windows)\n"
           "  --help         эта справка\n"
           "  --version      версия\n"
           "\n"
           "Кодеки по семействам; поток переключается только внутри своего семейства:\n" +
           codecList +
           "\n"
           "Кодек потока узнаётся по коду обработчика, а если тот не из таблицы (VLC пишет\n"
           "его задом наперёд, \"3VID\"), по коду формата; DIV3 в формате — это DivX V3 Low.\n"
           "Кодек файла — кодек его первого видеопотока.\n"
           "\n"
           "Код выхода: 0, если каждый файл показан с одним из девяти кодеков,\n"
           "переключён или восстановлен; 1, если хоть один нет; 2 при ошибке в параметрах;\n"
           "3, если вывод не удалось записать. Ctrl+C (SIGINT, SIGTERM, SIGHUP) не даёт\n"
           "начать новые файлы, начатые заканчиваются и выводятся, затем итог; код выхода\n"
           "128 + номер сигнала (130 после Ctrl+C). Второй сигнал прерывает сразу.\n";
  }
  // The same sections as the Russian text above: the options, the codec list, then the notes on
  // how a codec is recognised and on the exit statuses, wrapped separately for each language.
  return "Usage: mpeg4switch-cli [OPTIONS] FILE...\n"
         "       mpeg4switch-cli [-n] [--json] --undo LOG\n"
         "Shows which MPEG-4 codec each AVI file declares, or switches it to CODEC by\n"
         "rewriting the codes in its header (8 bytes a video stream, in place; the\n"
         "video data is not touched).\n"
         "\n"
         "  --to CODEC     switch each video stream whose codec offers CODEC: a codec name\n"
         "                 as the dialog lists it (\"Microsoft MPEG4 V3\") or its handler\n"
         "                 code (mp43), in any letter case. On Windows, --to playable: to\n"
         "                 the first codec of its family that a decoder here takes\n"
         "  --decoders     (Windows) which installed decoders take each codec\n"
         "  --strict       the dialog's rules: the first stream's codes only, at bytes 112\n"
         "                 and 188, written only in a header laid out as usual, and\n"
         "                 recognised only in the table's letter case\n"
         "  --any-case     with --strict: recognise codes in any letter case (without\n"
         "                 --strict they always are)\n"
         "  --undo LOG     put back the very bytes an earlier run replaced, from its\n"
         "                 --json output or its --log file (\"-\": standard input)\n"
         "  --log FILE     before writing each file, append what will be written to FILE\n"
         "                 and flush it to storage: --undo FILE puts everything back,\n"
         "                 even after a crash or a kill\n"
         "  -n, --dry-run  say what would be done, and write nothing\n"
         "  -r             take the *.avi files in the folders given, and in their subfolders\n"
         "  -q, --quiet    print only problems\n"
         "  -j, --jobs N   work on up to N files at once, which pays on network storage;\n"
         "                 the output is the same, in the same order. Without -j: up to\n"
         "                 " +
         jobs +
         " once files prove slow\n"
         "  --json         one JSON object per file, one per line\n"
         "  --lang ru|en   the language of the output (else from LC_ALL, LC_MESSAGES, LANG\n"
         "                 or the Windows display language)\n"
         "  --help         show this text\n"
         "  --version      show the version\n"
         "\n"
         "Codecs, by family; a stream is switched only within its family:\n" +
         codecList +
         "\n"
         "A stream's codec is told by its handler code or, where that is none of the\n"
         "table's (VLC writes it byte-reversed, \"3VID\"), by its format code; a format\n"
         "code DIV3 is DivX V3 Low. A file's codec is its first video stream's.\n"
         "\n"
         "Exit status: 0 when every file was shown with one of the nine codecs,\n"
         "switched or restored, 1 when any was not, 2 for a usage error, 3 when the\n"
         "output could not be written. Ctrl+C (SIGINT, SIGTERM, SIGHUP) starts no new\n"
         "file, finishes and prints those under way, then the summary; the status is\n"
         "128 + the signal (130 after Ctrl+C). A second signal ends the run at once.\n";
}
