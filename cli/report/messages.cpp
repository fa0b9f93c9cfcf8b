/*
 * Holds every text the command line prints, in English and Russian, as one row per TextId, and the
 * helpers that turn a row into output. Text picks the row's wording in the language held in
 * RunLanguage. Filled puts values in place of a text's %s marks. Complaint makes a line for
 * standard error. Grouped writes counts with a separator every three digits. The only state they
 * share is RunLanguage, which Text and Grouped read on every call, so it must be set before the
 * first text is made. Some Russian wordings are taken from StatusTexts, so a file's state reads
 * the same as in the dialog.
 */
#include "report/messages.h"

#include "status_texts.h"
#include "table_rows.h"
#include "version.h"

// The language of everything Text and Grouped produce. It starts as English. Text and Grouped read
// it on each call and never store it, so a change takes effect from the next call on. A change
// after some lines were printed would switch the output's language partway through a run.
Language RunLanguage = English;

// The Russian texts for a file's state are the dialog's own
// (status_texts.h). Each row names its text, and the compiler checks that
// the rows are complete and in order.
static constexpr TextRow<TextId> Texts[] = {
    {TextCodes, "codes", "коды"},
    {TextByFormatCode, "by its format code", "по коду формата"},
    {TextHandler, "handler", "код обработчика"},
    {TextStream, "stream", "поток"},
    {TextNoCode, "none", "нет"},
    {TextOffers, "offers", "можно сменить на"},
    {TextUnknownCodec, "unknown codec", StatusTexts[Done].Russian},
    {TextNotFound, "file not found", StatusTexts[NotFound].Russian},
    {TextNotReadableAccess, "cannot open the file: this user may not read it",
     "Файл не удаётся открыть: этому пользователю нельзя его читать"},
    {TextNotReadableInUse, "cannot open the file: another program has it open and lets no one else in",
     "Файл не удаётся открыть: его держит открытым другая программа"},
    {TextIsAFolder, "is a folder, not a file", "это папка, а не файл"},
    {TextCannotOpen, "cannot open the file", "Файл не удаётся открыть"},
    {TextCannotRead, "file cannot be read", StatusTexts[CannotRead].Russian},
    {TextCannotWrite, "file cannot be written", StatusTexts[CannotWrite].Russian},
    {TextNotWritableAccess, "file cannot be written: this user may not write it",
     "Файл не доступен для записи: этому пользователю нельзя в него писать"},
    {TextNotWritableInUse, "file cannot be written: another program has it open and lets no one else write",
     "Файл не доступен для записи: его держит открытым другая программа"},
    {TextNotWritableReadOnlyFileSystem, "file cannot be written: the file system is read-only",
     "Файл не доступен для записи: файловая система только для чтения"},
    {TextNotReadableNotPermitted, "cannot open the file: the system does not let it be read",
     "Файл не удаётся открыть: система не даёт его читать"},
    {TextNotWritableImmutable,
     "file cannot be written: the system does not let the file be changed (immutable)",
     "Файл не доступен для записи: система не даёт его изменять (неизменяемый файл)"},
    {TextLinkLoop, "cannot open the file: its path is a loop of symbolic links",
     "Файл не удаётся открыть: его путь — петля символических ссылок"},
    {TextReplaced, "changed while the run went on: another file or a link took its place; left alone",
     "изменился во время запуска: его место занял другой файл или ссылка; пропущен"},
    {TextNotWritableFull, "file cannot be written: no room left on the storage",
     "Файл не доступен для записи: на носителе нет места"},
    {TextNotReadableDevice, "file cannot be read: the device reports an error",
     "Файл не удаётся прочитать: устройство сообщает об ошибке"},
    {TextNotWritableDevice, "file cannot be written: the device reports an error",
     "Файл не доступен для записи: устройство сообщает об ошибке"},
    {TextNotAvi, "not an AVI file", StatusTexts[NotAvi].Russian},
    {TextNotUsualLayout,
     "left unchanged: its header is not laid out as usual, so the codes cannot be written safely",
     "Файл оставлен без изменений: его заголовок устроен не так, как обычно"},
    {TextChangedMeanwhile, "left unchanged: its codes or its first frame changed while it was being switched",
     "Файл оставлен без изменений: его коды или первый кадр изменились во время переключения"},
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
    {TextDialogsCodes, "the dialog's codes", "коды окна"},
    {TextWritersCodes, "its writer's codes", "коды его кодировщика"},
    {TextCodesPutBack, "codes put back", "возвращены коды"},
    {TextWere, "were", "были"},
    {TextCannotBecome, "cannot become", "нельзя сменить на"},
    {TextOtherFamily, "%s, not %s", "%s, а не %s"},
    {TextLeftUnchanged, "left unchanged", "файл не изменён"},
    {TextNotRegularFile, "not a regular file; left alone", "не обычный файл; пропущен"},
    {TextSymbolicLink, "symbolic link; left alone", "символическая ссылка; пропущена"},
    {TextTheRunsLog, "the run's own log file; left alone", "это журнал самого запуска; пропущен"},
    {TextEmptyFile, "the file is empty", "файл пуст"},
    {TextTooShort, "the file is too short to be an AVI file", "файл слишком короткий для AVI-файла"},
    {TextLogFolderMissing, "its folder does not exist", "его папки нет"},
    {TextFolderWithoutWalk, "is a folder; use -r to take the AVI files in it",
     "это папка; чтобы взять AVI-файлы в ней, укажите -r"},
    {TextUnreadableFolder, "cannot read this folder", "папку не удаётся прочитать"},
    {TextAlreadyAsBefore, "unchanged: it holds the codes it had before that run already",
     "без изменений: в файле уже те коды, что были до того запуска"},
    {TextAlreadyPlays, "already plays here:", "уже воспроизводится здесь:"},
    {TextNoDecoderForFamily, "no decoder here for the %s family", "здесь нет декодера для семейства %s"},
    {TextPlaysHere, "plays here", "воспроизводится здесь"},
    {TextNoDecoderHere, "no decoder here", "здесь нет декодера"},
    {TextNoDecoderPlayersPick, "no decoder here that players pick on their own",
     "здесь нет декодера, который проигрыватели выбрали бы сами"},
    {TextMerit, "merit", "приоритет"},
    {TextTakes, "takes", "принимает"},
    {TextTakenForAnother, "libavcodec takes %s for %s, whose decoder cannot read it",
     "libavcodec принимает %s за %s, чей декодер его не читает"},
    {TextKnowsNoDecoder, "libavcodec knows no decoder for %s", "libavcodec не знает декодера для %s"},
    {TextNoLibavcodec, "no libavcodec here", "здесь нет libavcodec"},
    {TextInstallLibavcodec,
     "no libavcodec here, so nothing plays here: players here decode with FFmpeg's libraries (Debian and "
     "Ubuntu: apt-get install ffmpeg)",
     "здесь нет libavcodec, поэтому здесь ничего не воспроизводится: проигрыватели здесь декодируют "
     "библиотеками FFmpeg (Debian и Ubuntu: apt-get install ffmpeg)"},
    {TextNoDecoderBuiltIn, "libavcodec here takes %s for %s, but was built without its decoder",
     "libavcodec здесь принимает %s за %s, но собран без его декодера"},
    {TextNotLogged, "left unchanged: the log could not be written",
     "Файл оставлен без изменений: не удалось записать журнал"},
    {TextReadOnlyLost, "but its read-only attribute could not be set again",
     "но вернуть ему атрибут «только чтение» не удалось"},
    {TextButStreamIs, "but the stream is %s", "но поток — %s"},
    {TextWillNotPlayAs, "it will not play as %s", "как %s он не воспроизведётся"},
    {TextPlayableGives, "--to playable gives it %s codes", "--to playable даст ему коды %s"},
    {TextNoneOfFamilyPlays, "no decoder here for %s; --to one of its codecs gives it their codes",
     "здесь нет декодера для %s; --to с одним из его кодеков даст ему их коды"},
    {TextOldFamilies, "MPEG-4 V1, V2 or V3", "MPEG-4 V1, V2 или V3"},
    {TextOldMsMpeg4, "an old MS-MPEG4 stream, without start codes",
     "старый поток MS-MPEG4, без стартовых кодов"},
    {TextWhichOldUntold,
     "nothing here tells which of the three it is: --to the code of the one it is, if you know it",
     "здесь не определить, какой из трёх: укажите --to с кодом нужного, если он известен"},
    {TextStreamIsNot, "the stream is %s, not %s", "поток — %s, а не %s"},
    {TextItsStreamIs, "its stream is %s", "его поток — %s"},
    {TextStreamHas, "some players that take %s refuse what the stream has: %s",
     "некоторые проигрыватели, принимающие %s, отвергают то, что есть в потоке: %s"},
    {TextXvidsIdct,
     "decoders take a stream that names no writer under Xvid's codes for Xvid's, and decode it with Xvid's "
     "IDCT: its pictures come out slightly otherwise",
     "декодеры принимают поток без имени автора с кодами Xvid за поток Xvid и декодируют его IDCT Xvid: "
     "кадры выходят немного иными"},
    {TextHandlerRefused,
     "players pick it as %s by its format code %s, but those that pick by the handler code (Video for "
     "Windows) take it for %s and refuse it",
     "проигрыватели выбирают для него %s по коду формата %s, но те, что выбирают по коду обработчика (Video "
     "for Windows), примут его за %s и откажутся"},
    {TextAlreadyPlaysBy, "%s, by its format code %s", "%s, по коду формата %s"},
    {TextDecodeWouldTell,
     "a decoder here would tell which of the three old families the stream is, without --no-decode",
     "какое из трёх старых семейств у потока, сказал бы декодер здесь, без --no-decode"},
    {TextFramesPerSecond, "%s fps", "%s кадр/с"},
    {TextSeconds, "%s s", "%s с"},
    {TextStreamSays, "the stream: %s", "в потоке: %s"},
    {TextAnd, "and", "и"},
    {TextPackedBitstream, "packed bitstream", "упакованный поток"},
    {TextQuarterPixel, "quarter-pixel motion", "четвертьпиксельное движение"},
    {TextGmc, "GMC", "GMC"},
    {TextInterlaced, "interlacing", "чересстрочность"},
    {TextFrameSaysNothing, "its first frame says nothing certain",
     "первый кадр не говорит ничего определённого"},
    {TextFrameEmpty, "its first frame is empty", "первый кадр пуст"},
    {TextDecoderFailed, "a decoder here takes %s but failed on this file's first frame%s",
     "декодер здесь принимает %s, но не смог декодировать первый кадр файла%s"},
    {TextFailedAfter, ", after %s of its picture", ", прочитав %s кадра"},
    {TextFailedAtStart, ", at the start of its picture", ", в самом начале кадра"},
    {TextMayBeDamaged, "the stream may be damaged", "поток может быть повреждён"},
    {TextErrorAtEnd, "with an error in the last row of its first frame, which players hide",
     "с ошибкой в последнем ряду первого кадра, которую проигрыватели скрывают"},
    {TextFamilyNotCertain, "the stream's family is not certain, since %s",
     "семейство потока не определено, так как %s"},
    {TextCodesReadShort,
     "the decoder its codes select decodes its first frame without an error but does not end where its bytes "
     "end, and no other family's decoder reads it whole",
     "декодер, выбранный по его кодам, декодирует первый кадр без ошибок, но заканчивает не там, где "
     "кончаются его байты, а декодер другого семейства целиком его не читает"},
    {TextSeveralReadWhole, "the decoders of %s each read its first frame whole",
     "декодеры %s читают его первый кадр целиком"},
    {TextDecodesUnmeasured, "a decoder of %s decodes its first frame without saying how far it reads it",
     "декодер %s декодирует его первый кадр, не сообщая, насколько его прочитал"},
    {TextReadToLastRow, "the decoder of %s reads it to its last row, not whole",
     "декодер %s читает его до последнего ряда, но не целиком"},
    {TextMendWorse, "codes of %s decode its first frame less well here than its own codes do",
     "коды %s декодируют его первый кадр здесь хуже, чем его собственные"},
    {TextDecoderNotOpened, "a decoder here takes %s but could not be opened for this file",
     "декодер здесь принимает %s, но не открылся для этого файла"},
    {TextPictureSizeRefused, "the picture size %s in the header is not one a decoder takes",
     "размер кадра %s в заголовке не принимает ни один декодер"},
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
    {TextSkipped, "skipped", "пропущено"},
    {TextFolder, "folder", "папка"},
    {TextUnreadable, "unreadable folder", "папка не читается"},
    {TextProgressOf, "of", "из"},
    {TextProgressFound, "found", "найдено"},
    {TextProgressLeft, "about %s left", "осталось около %s"},
    {TextNeedsCodecName, "--to needs a codec name", "после --to нужно имя кодека"},
    {TextUnknownCodecName, "unknown codec", "неизвестный кодек"},
    {TextNotOfTheNine, "--strict takes only the dialog's nine codecs, not",
     "--strict принимает только девять кодеков окна, не"},
    {TextTheCodecsAre,
     "--to takes playable or one of the codecs:", "--to принимает playable или один из кодеков:"},
    {TextUnknownOption, "unknown option", "неизвестный параметр"},
    {TextTakesNoValue, "option '%s' takes no value", "параметр '%s' не принимает значения"},
    {TextBadLanguage, "--lang takes ru or en", "--lang принимает ru или en"},
    {TextNoFiles, "no files given", "не указаны файлы"},
    {TextUndoAlone, "--undo takes a log alone: no files, --to, -r or --strict",
     "--undo принимает только журнал: без файлов, --to, -r и --strict"},
    {TextBadJobs, "-j takes a whole number of files at once, from 1 to ",
     "-j принимает число файлов одновременно, от 1 до "},
    {TextLogNeedsFile, "--log needs a file name", "после --log нужно имя файла"},
    {TextCannotReadLog, "cannot read the log", "не удаётся прочитать журнал"},
    {TextNoRecordsIn, "no records in", "нет записей в"},
    {TextWithJson, "was it written with --json?", "он записан с --json?"},
    {TextDamagedLine, "a line cut off or damaged, skipped: line",
     "строка оборвана или повреждена, пропущена: строка"},
    {TextCannotOpenLog, "cannot open the log file", "не удаётся открыть файл журнала"},
    {TextLogNotAFile,
     "it is no regular file (a device, a pipe or a folder keeps no record a flush puts on storage)",
     "это не обычный файл (устройство, канал или папка не сохраняют записи на носителе)"},
    {TextLogHoldsOther, "it holds something other than a log: lines are appended only to a log",
     "в нём не журнал, а что-то другое: строки дописываются только в журнал"},
    {TextLogIsGiven, "it is one of the files given", "это один из указанных файлов"},
    {TextLogIsDevice, "it is a device, which holds no log", "это устройство, а не журнал"},
    {TextCannotWriteLogFile, "cannot write the log file %s", "не удаётся записать файл журнала %s"},
    {TextNoFileAfter, "%s; no file was started after that", "%s; после этого ни один файл не начат"},
    {TextTryHelp, "Try '" MPEG4SWITCH_CLI_NAME " --help'.", "Справка: " MPEG4SWITCH_CLI_NAME " --help"},
    {TextCannotWriteOutput, "cannot write the output", "не удаётся вывести результат"},
    {TextNoAviUnder, "no AVI files under %s", "в %s нет AVI-файлов"},
    {TextNothingToPutBack, "nothing to put back: the log records no write to the files it names (%s)",
     "возвращать нечего: в журнале нет записанных изменений названных в нём файлов (%s)"},
    {TextUnrecordedOne, "%s file changed has no record here: %s",
     "у %s изменённого файла здесь нет записи: %s"},
    {TextUnrecordedMany, "%s files changed have no record here, the first: %s",
     "у %s изменённых файлов здесь нет записи, первый: %s"},
    {TextChangedLostOne, "this run changed %s file; its record may not have reached the reader",
     "изменён %s файл; запись о нём могла не дойти до читающего вывод"},
    {TextChangedLostMany, "this run changed %s files; their records may not have reached the reader",
     "изменено файлов: %s; записи о них могли не дойти до читающего вывод"},
    {TextChangedInLogOne, "this run changed %s file; its record is in the log %s",
     "изменён %s файл; запись о нём есть в журнале %s"},
    {TextChangedInLogMany, "this run changed %s files; their records are in the log %s",
     "изменено файлов: %s; записи о них есть в журнале %s"},
    {TextLogKeepsRecords, "--log FILE keeps the records whatever becomes of the output",
     "--log ФАЙЛ сохраняет записи, что бы ни случилось с выводом"},
    {TextNoReason, "", ""},
    {TextWhyMissing, "no such file or folder", "нет такого файла или папки"},
    {TextWhyAccess, "this user may not write it", "этому пользователю нельзя в него писать"},
    {TextWhyInUse, "another program holds it", "его держит другая программа"},
    {TextWhyFolder, "it is a folder", "это папка"},
    {TextWhyReadOnlyFileSystem, "the file system is read-only", "файловая система только для чтения"},
    {TextWhyNotPermitted, "the system does not let it be changed", "система не даёт его изменять"},
    {TextWhyLinkLoop, "a loop of symbolic links", "петля символических ссылок"},
    {TextWhyStorageFull, "no room left on the storage", "на носителе нет места"},
    {TextWhyDeviceError, "the device reports an error", "устройство сообщает об ошибке"},
    {TextWhyPipeClosed, "the reader of the pipe has gone", "читающий из канала завершился"},
    {TextWhyReplaced, "another file or a link took its place while the run went on",
     "его место занял другой файл или ссылка, пока шёл запуск"},
    {TextUsage,
     "Usage: " MPEG4SWITCH_CLI_NAME " [OPTIONS] FILE...\n"
     "       " MPEG4SWITCH_CLI_NAME " [-n] [--json] [--log FILE] --undo LOG\n"
     "Shows which MPEG-4 codec each AVI file declares, or switches it to CODEC by\n"
     "rewriting the codes in its header (8 bytes a video stream, in place; the\n"
     "video data is not touched).\n"
     "\n"
     "  --to CODEC     switch each video stream of CODEC's family to CODEC: its name\n"
     "                 (\"Microsoft MPEG4 V3\", \"DivX 5\") or any of its codes (mp43,\n"
     "                 dx50), in any letter case; a stream of CODEC itself gets its\n"
     "                 own codes (the dialog's), unless it holds them or, past the\n"
     "                 dialog's nine, its two codes name CODEC already (DX50/DX50).\n"
     "                 --to playable: to the first codec of its family that plays\n"
     "                 here\n"
     "  --decoders     which decoders here take each codec: on Windows the installed\n"
     "                 ones, elsewhere libavcodec's, by the format code\n"
     "  --decode       ask a decoder here to decode every stream's first frame (by\n"
     "                 default only where its bytes cannot tell the family that\n"
     "                 decides what is said or done); --no-decode: none, trusting\n"
     "                 the codes\n"
     "  --strict       the dialog's rules: its nine codecs, the first stream's codes\n"
     "                 only, at bytes 112 and 188, written only in a header laid out\n"
     "                 as usual, and recognised only in the dialog's letter case\n"
     "  --any-case     with --strict: recognise codes in any letter case (without\n"
     "                 --strict they always are)\n"
     "  --undo LOG     put back the very bytes an earlier run replaced, from its\n"
     "                 --json output or its --log file (\"-\": standard input)\n"
     "  --log FILE     before writing each file, append what will be written to FILE\n"
     "                 and flush it to storage: --undo FILE puts everything back,\n"
     "                 even after a crash or a kill\n"
     "  -n, --dry-run  say what would be done, and write nothing\n"
     "  -r             take the *.avi files in the folders given and their subfolders\n"
     "  -q, --quiet    print only problems, and how many files were changed; with\n"
     "                 --json the record of each file written is still printed\n"
     "                 (the record --undo takes; --log FILE keeps one too)\n"
     "  -j, --jobs N   work on up to N files at once, which pays on network storage;\n"
     "                 the output is the same, in the same order. Without -j: up to\n"
     "                 %s once files prove slow\n"
     "  --json         one JSON object per file, one per line\n"
     "  --lang ru|en   the language of the output (else from LC_ALL, LC_MESSAGES, LANG\n"
     "                 or the Windows display language)\n"
     "  --help         show this text\n"
     "  --version      show the version\n"
     "\n"
     "Codecs, by family; a stream is switched only within its family:\n"
     "%s\n"
     "A stream's codec is told by its two codes together, else by its handler code,\n"
     "else, where that is no codec's (VLC writes it byte-reversed, \"3VID\"),\n"
     "by its format code; a format code DIV3 is DivX V3 Low. A file's codec is its\n"
     "first video stream's. A stream's first frame says what it is: MPEG-4 Part 2,\n"
     "H.264 or an old MS-MPEG4 stream (V1, V2 or V3). Codes the stream contradicts\n"
     "do not play; --to playable and --to a codec of the stream's family mend them\n"
     "across the codes' family, and a --to that keeps them is refused.\n"
     "\n"
     "Exit status: 0 when every file was shown with a known codec,\n"
     "switched or restored, 1 when any was not, 2 for a usage error, 3 when the\n"
     "output could not be written.\n",
     "Запуск: " MPEG4SWITCH_CLI_NAME " [ПАРАМЕТРЫ] ФАЙЛ...\n"
     "       " MPEG4SWITCH_CLI_NAME " [-n] [--json] [--log ФАЙЛ] --undo ЖУРНАЛ\n"
     "Показывает, какой кодек MPEG-4 объявлен в каждом AVI-файле, или меняет его на\n"
     "КОДЕК, переписывая коды в заголовке (по 8 байт на видеопоток, на месте;\n"
     "видеоданные не затрагиваются).\n"
     "\n"
     "  --to КОДЕК     переключить каждый видеопоток семейства КОДЕКА на КОДЕК: его\n"
     "                 имя (\"Microsoft MPEG4 V3\", \"DivX 5\") или любой его код (mp43,\n"
     "                 dx50), в любом регистре; поток самого КОДЕКА получает его\n"
     "                 собственные коды (коды окна), если у него не они или, кроме\n"
     "                 девяти кодеков окна, его два кода уже не называют КОДЕК\n"
     "                 (DX50/DX50). --to playable: на первый кодек семейства,\n"
     "                 который здесь воспроизводится\n"
     "  --decoders     какие декодеры здесь принимают каждый кодек: в Windows\n"
     "                 установленные, в других системах декодеры libavcodec, по коду\n"
     "                 формата\n"
     "  --decode       декодировать здесь первый кадр каждого потока (по умолчанию —\n"
     "                 только где его байты не говорят о семействе, от которого\n"
     "                 зависит ответ); --no-decode: ни одного, верить кодам\n"
     "  --strict       правила окна: девять его кодеков, коды только первого потока,\n"
     "                 в байтах 112 и 188, запись только при обычном устройстве\n"
     "                 заголовка, коды только в регистре окна\n"
     "  --any-case     с --strict: узнавать коды в любом регистре (без --strict так\n"
     "                 всегда)\n"
     "  --undo ЖУРНАЛ  вернуть ровно те байты, что заменил прошлый запуск, по его\n"
     "                 выводу --json или файлу --log (\"-\": со стандартного ввода)\n"
     "  --log ФАЙЛ     до записи в каждый файл дописать в ФАЙЛ, что будет записано,\n"
     "                 и сбросить на диск: --undo ФАЙЛ вернёт всё, даже после\n"
     "                 аварийного прерывания\n"
     "  -n, --dry-run  сказать, что было бы сделано, и ничего не записывать\n"
     "  -r             взять файлы *.avi в указанных папках и во всех вложенных\n"
     "  -q, --quiet    выводить только проблемы и число изменённых файлов; с --json\n"
     "                 запись о каждом изменённом файле всё равно выводится (её\n"
     "                 берёт --undo; --log ФАЙЛ тоже хранит её)\n"
     "  -j, --jobs N   обрабатывать до N файлов одновременно: это быстрее на сетевых\n"
     "                 дисках; вывод тот же и в том же порядке. Без -j: до %s,\n"
     "                 если файлы оказываются медленными\n"
     "  --json         по объекту JSON на файл, по одному в строке\n"
     "  --lang ru|en   язык вывода (иначе по LC_ALL, LC_MESSAGES, LANG или языку\n"
     "                 интерфейса Windows)\n"
     "  --help         эта справка\n"
     "  --version      версия\n"
     "\n"
     "Кодеки по семействам; поток переключается только внутри своего семейства:\n"
     "%s\n"
     "Кодек потока узнаётся по обоим кодам, а если такой пары нет ни у одного, по коду\n"
     "обработчика; если и тот ничей (VLC пишет его задом наперёд, \"3VID\"),\n"
     "по коду формата; DIV3 в формате — это DivX V3 Low. Кодек файла — кодек его\n"
     "первого видеопотока. Первый кадр потока говорит, что он такое: MPEG-4 Part 2,\n"
     "H.264 или старый MS-MPEG4 (V1, V2 или V3). Коды, которым поток противоречит,\n"
     "не воспроизводятся; --to playable и --to кодека семейства потока исправляют\n"
     "их поверх семейства кодов, а --to, оставляющий противоречие, отвергается.\n"
     "\n"
     "Код выхода: 0, если каждый файл показан с известным кодеком,\n"
     "переключён или восстановлен; 1, если хоть один нет; 2 при ошибке в параметрах;\n"
     "3, если вывод не удалось записать.\n"},
    {TextStoppingPosix,
     "Ctrl+C (SIGINT, SIGTERM, SIGHUP) starts no new file, finishes and prints\n"
     "those under way, then the summary; the status is 128 + the signal (130 after\n"
     "Ctrl+C). A second signal ends the run at once.\n",
     "Ctrl+C (SIGINT, SIGTERM, SIGHUP) не даёт начать новые файлы, начатые\n"
     "заканчиваются и выводятся, затем итог; код выхода 128 + номер сигнала\n"
     "(130 после Ctrl+C). Второй сигнал прерывает сразу.\n"},
    {TextStoppingWindows, "Ctrl+C, Ctrl+Break or closing the window starts no new file, finishes and\n",
     "Ctrl+C, Ctrl+Break или закрытие окна не даёт начать новые файлы, начатые\n"},
};
// Text reaches a row by using its TextId as the index into Texts, with no search. A missing, extra
// or misplaced row would quietly give every later id the wrong wording, in both languages. Texts
// is constexpr, so this check runs while the program is built: a new TextId without its row, or a
// row put in the wrong place, stops the build rather than printing the wrong message.
static_assert(RowsInOrder(Texts, TextCount), "one row for each TextId, in order");

// Returns the row's wording in the run's language, picked by InLanguage from the row's English and
// Russian texts. The id must be one of the TextId values below TextCount, because it is used
// unchecked as an index into Texts. The pointer refers to a string literal in the static table, so
// it stays valid for the whole run and the caller must not free it.
const char* Text(TextId id) { return InLanguage(Texts[id], RunLanguage); }

// Fills the %s marks of a text with `parts`, in order: the first part replaces the first %s, the
// second part the next, and so on. Example: with English, Filled(TextOtherFamily, {"DivX 5",
// "MPEG-4 V3"}) turns "%s, not %s" into "DivX 5, not MPEG-4 V3". Only the two characters %s are
// looked for. Any other % is left as it stands, because the text is copied and never passed to a
// printf-style function.
std::string Filled(TextId id, std::initializer_list<std::string> parts) {
  // Copied into a std::string, because the replacements change its length and the row's literal
  // must not change.
  std::string text = Text(id);
  // The position where the search for the next %s starts. It only moves forward, so the marks are
  // filled strictly from left to right.
  size_t at = 0;
  // With more parts than marks, the loop stops at the first part that finds no %s, and every part
  // after it is dropped. With fewer parts than marks, the marks left over stay in the text as a
  // literal "%s".
  for (const std::string& part : parts) {
    // Searches from just past the last part put in, not from the start of the text. A part that
    // itself holds "%s" (a file name, say) is therefore never filled again by a later part.
    at = text.find("%s", at);
    // No %s is left, so the remaining parts have no place in the text and are ignored.
    if (at == std::string::npos) break;
    // Replaces the two characters of the mark with the whole part, which may be longer or shorter
    // than two characters, or empty. An empty part simply removes the mark.
    text.replace(at, 2, part);
    // Steps over the part just put in. Tracing the example: the first replacement gives "DivX 5,
    // not %s" and moves `at` to 6. The next search from 6 finds the %s at 12 and replaces it with
    // "MPEG-4 V3". With an empty part `at` does not move, which still works, since the mark is
    // gone.
    at += part.size();
  }
  // The filled text in the run's language. A part may itself be the result of an earlier Filled,
  // so texts can be nested.
  return text;
}

// Makes one message for the user: the program's name, a colon and a space, the text, and a line
// end. The name macro is joined to ": " as string literals while the program is built. The `+`
// with the std::string then builds the rest. The text is not looked up here, so callers pass one
// already in the run's language, usually from Text or Filled.
std::string Complaint(const std::string& text) { return MPEG4SWITCH_CLI_NAME ": " + text + "\n"; }

// Writes n in decimal, with a separator between each group of three digits counted from the right.
// English uses a comma and Russian a space, as the run's language decides. Example: 1234567 gives
// "1,234,567" in English and "1 234 567" in Russian.
std::string Grouped(uint64_t n) {
  // std::to_string gives the plain digits of n. It has no sign and no leading zeros, so 0 comes
  // out as "0", and the largest uint64_t value has 20 digits.
  std::string digits = std::to_string(n), text;
  // Read on each call, like Text, so the separator always matches the language the run's texts are
  // in.
  const char* separator = RunLanguage == Russian ? " " : ",";
  // Goes through the digits from the left and copies each one, putting a separator in front of it
  // where a group of three starts.
  for (size_t i = 0; i < digits.size(); i++) {
    // A separator goes before digit i when the count of digits from i to the end is a multiple of
    // three. For 1234567 (7 digits) that is true at i = 1 (6 left) and i = 4 (3 left), giving
    // 1,234,567. The check on i keeps a separator off the front: 123 has 3 digits left at i = 0,
    // and without that check it would come out as ",123".
    if (i && (digits.size() - i) % 3 == 0) text += separator;
    text += digits[i];
  }
  // Numbers below 1000 come back with no separator at all.
  return text;
}
