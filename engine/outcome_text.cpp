/*
 * Turns a probe's result into the text the user sees, and a status into a stable name for
 * machine-readable output; a codec's display name is used only for Done.
 */
#include "outcome_text.h"

const char* StatusText(HeaderStatus status) {
  switch (status) {
    case Done: return "Файл записан неизвестным кодеком";
    case NotFound: return "Файл не найден";
    case CannotRead: return "Файл не доступен для чтения";
    case CannotWrite: return "Файл не доступен для записи";
    case NotAvi: return "Файл не является AVI-файлом";
  }
  return "";
}

const char* OutcomeText(HeaderResult outcome) {
  // Done with UnknownCodec falls through to StatusText, whose Done text says the codec is unknown.
  if (outcome.Status == Done && outcome.Codec != UnknownCodec) return DisplayName(outcome.Codec);
  return StatusText(outcome.Status);
}

const char* StatusName(HeaderStatus status) {
  switch (status) {
    case Done: return "Done";
    case NotFound: return "NotFound";
    case CannotRead: return "CannotRead";
    case CannotWrite: return "CannotWrite";
    case NotAvi: return "NotAvi";
  }
  return "?";
}
