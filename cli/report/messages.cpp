#include "report/messages.h"

#include "status_texts.h"
#include "table_rows.h"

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
    {TextNotWritableImmutable, "file cannot be written: the system does not let the file be changed (immutable)",
     "Файл не доступен для записи: система не даёт его изменять (неизменяемый файл)"},
    {TextLinkLoop, "cannot open the file: its path is a loop of symbolic links",
     "Файл не удаётся открыть: его путь — петля символических ссылок"},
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
    {TextTablesCodes, "the table's codes", "коды таблицы"},
    {TextCodesPutBack, "codes put back", "возвращены коды"},
    {TextWere, "were", "были"},
    {TextCannotBecome, "cannot become", "нельзя сменить на"},
    {TextOtherFamily, "%s, not %s", "%s, а не %s"},
    {TextLeftUnchanged, "left unchanged", "файл не изменён"},
    {TextNotRegularFile, "not a regular file; left alone", "не обычный файл; пропущен"},
    {TextSymbolicLink, "symbolic link; left alone", "символическая ссылка; пропущена"},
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
    {TextNoDecoderBuiltIn, "libavcodec here was built without the %s decoder",
     "libavcodec здесь собран без декодера %s"},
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
    {TextAnd, "and", "и"},
    {TextPackedBitstream, "packed bitstream", "упакованный поток"},
    {TextQuarterPixel, "quarter-pixel motion", "четвертьпиксельное движение"},
    {TextGmc, "GMC", "GMC"},
    {TextInterlaced, "interlacing", "чересстрочность"},
    {TextFrameSaysNothing, "its first frame says nothing certain",
     "первый кадр не говорит ничего определённого"},
    {TextFrameEmpty, "its first frame is empty", "первый кадр пуст"},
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
    {TextCannotWriteLog, "cannot write the log file", "не удаётся записать файл журнала"},
    {TextTryHelp, "Try 'mpeg4switch-cli --help'.", "Справка: mpeg4switch-cli --help"},
    {TextCannotWriteOutput, "cannot write the output", "не удаётся вывести результат"},
};
static_assert(RowsInOrder(Texts, TextCount), "one row for each TextId, in order");

const char* Text(TextId id) { return InLanguage(Texts[id], RunLanguage); }

std::string Filled(TextId id, std::initializer_list<std::string> parts) {
  std::string text = Text(id);
  size_t at = 0;
  for (const std::string& part : parts) {
    at = text.find("%s", at);
    if (at == std::string::npos) break;
    text.replace(at, 2, part);
    at += part.size();
  }
  return text;
}

std::string Grouped(uint64_t n) {
  std::string digits = std::to_string(n), text;
  const char* separator = RunLanguage == Russian ? " " : ",";
  for (size_t i = 0; i < digits.size(); i++) {
    if (i && (digits.size() - i) % 3 == 0) text += separator;
    text += digits[i];
  }
  return text;
}
