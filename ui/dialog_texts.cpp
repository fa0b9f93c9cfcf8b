#include "dialog_texts.h"

#include "display_language.h"
#include "status_texts.h"
#include "table_rows.h"
#include "wide_text.h"

Language ShownLanguage = Russian;

Language LanguageOfUser() { return DisplayLanguageIsRussian() ? Russian : English; }

const wchar_t* MainTemplateName() { return ShownLanguage == Russian ? L"MAIN" : L"MAIN_EN"; }

// The chooser's list of file types separates its items with '|' here, as
// a text holds no zero, and with zeros where the chooser takes it.
static constexpr TextRow<DialogText> Texts[] = {
    {TextNoFile, "[none]", "[нет]"},
    {TextNoCodec, "[unknown]", "[неизвестно]"},
    {TextErrorCaption, "Error", "Ошибка"},
    {TextChooserTitle, "Open a file to convert - Korvalen", "Открыть файл для переконвертации - Korvalen"},
    {TextChooserFilter, "Video files (*.avi)|*.AVI|All files|*.*|",
     "Video files (*.avi)|*.AVI|Все файлы|*.*|"},
};
static_assert(RowsInOrder(Texts, DialogTextCount), "one row for each DialogText, in order");

// UTF-8 text in a buffer of UTF-16, made once; "" where it does not fit.
template <size_t Room>
static const wchar_t* Widened(const char* utf8, wchar_t (&wide)[Room]) {
  if (!wide[0] && utf8[0]) {
    long units = Utf16FromUtf8(utf8, lstrlenA(utf8), (char16_t*)wide, Room - 1);
    wide[units > 0 && (size_t)units < Room ? units : 0] = L'\0';
  }
  return wide;
}

const wchar_t* Text(DialogText id) {
  static wchar_t texts[2][DialogTextCount][64];
  if (id >= DialogTextCount) return L"";
  return Widened(InLanguage(Texts[id], ShownLanguage), texts[ShownLanguage][id]);
}

const wchar_t* ChooserFilter() {
  static wchar_t filters[2][64];
  wchar_t* filter = filters[ShownLanguage];
  if (!filter[0]) {
    lstrcpynW(filter, Text(TextChooserFilter), 63);
    for (wchar_t* c = filter; *c; c++) {
      if (*c == L'|') *c = L'\0';
    }
  }
  return filter;
}

const wchar_t* StatusText(HeaderStatus status) {
  static wchar_t texts[2][DialogStatusCount][160];
  if (status >= DialogStatusCount) return L"";
  return Widened(InLanguage(StatusTexts[status], ShownLanguage), texts[ShownLanguage][status]);
}

const wchar_t* CodecName(CodecId id) {
  static wchar_t names[DialogCodecCount][32];
  if (id >= DialogCodecCount) return L"";
  return Widened(DisplayName(id), names[id]);
}

const wchar_t* OutcomeText(HeaderResult outcome) {
  if (outcome.Status == Done && IsKnownCodec(outcome.Codec)) return CodecName(outcome.Codec);
  return StatusText(outcome.Status);
}
