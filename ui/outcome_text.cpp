/*
 * Turns a probe or patch result into the sentence the dialog shows: OutcomeText picks the codec's
 * display name for a recognised codec, and StatusText supplies the text for every other case.
 */
#include "outcome_text.h"

const char* StatusText(HeaderStatus status) {
  switch (status) {
    case Done: return "Файл записан неизвестным кодеком";
    case NotFound: return "Файл не найден";
    case CannotRead: return "Файл не доступен для чтения";
    case CannotWrite: return "Файл не доступен для записи";
    case NotAvi: return "Файл не является AVI-файлом";
    case NotWritten:
      return "Файл оставлен без изменений: его заголовок устроен не так, как обычно, "
             "или файл изменился после открытия";
    case BrokenHeader: return "Заголовок файла повреждён";
    case HeaderTooLong: return "Заголовок файла слишком длинный";
  }
  // A status value outside the switch gets an empty text.
  return "";
}

const char* OutcomeText(HeaderResult outcome) {
  // Done with UnknownCodec falls through, so StatusText's Done entry, the unknown-codec sentence,
  // is shown.
  if (outcome.Status == Done && outcome.Codec != UnknownCodec) return DisplayName(outcome.Codec);
  return StatusText(outcome.Status);
}
