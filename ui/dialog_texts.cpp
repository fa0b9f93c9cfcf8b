#include "dialog_texts.h"

#include "display_language.h"
#include "status_texts.h"
#include "table_rows.h"
#include "wide_text.h"

DialogLanguage ShownLanguage = DialogRussian;

DialogLanguage LanguageOfUser() { return DisplayLanguageIsRussian() ? DialogRussian : DialogEnglish; }

const wchar_t* MainTemplateName() { return ShownLanguage == DialogRussian ? L"MAIN" : L"MAIN_EN"; }

namespace {
// A text in both languages, for the value of an enum.
template <typename Enum>
struct TextRow {
  Enum Id;
  const wchar_t* InRussian;
  const wchar_t* InEnglish;
};

constexpr TextRow<DialogText> Texts[] = {
    {TextNoFile, L"[нет]", L"[none]"},
    {TextNoCodec, L"[неизвестно]", L"[unknown]"},
    {TextErrorCaption, L"Ошибка", L"Error"},
    {TextChooserTitle, L"Открыть файл для переконвертации - Korvalen", L"Open a file to convert - Korvalen"},
    {TextChooserFilter, L"Video files (*.avi)\0*.AVI\0Все файлы\0*.*\0",
     L"Video files (*.avi)\0*.AVI\0All files\0*.*\0"},
};
static_assert(RowsInOrder(Texts, DialogTextCount), "one row for each DialogText, in order");

}  // namespace

// UTF-8 text in a buffer of UTF-16, made once; "" where it does not fit.
template <size_t Room>
static const wchar_t* Widened(const char* utf8, wchar_t (&wide)[Room]) {
  if (!wide[0] && utf8[0]) {
    long units = Utf16FromUtf8(utf8, lstrlenA(utf8), (char16_t*)wide, Room - 1);
    wide[units > 0 && (size_t)units < Room ? units : 0] = L'\0';
  }
  return wide;
}

template <typename Enum>
static const wchar_t* InShownLanguage(const TextRow<Enum>& row) {
  return ShownLanguage == DialogRussian ? row.InRussian : row.InEnglish;
}

const wchar_t* Text(DialogText id) { return InShownLanguage(Texts[id]); }

const wchar_t* StatusText(HeaderStatus status) {
  static wchar_t texts[2][HeaderStatusCount][160];
  if (status >= HeaderStatusCount) return L"";
  const StatusTextRow& row = StatusTexts[status];
  bool russian = ShownLanguage == DialogRussian;
  return Widened(russian ? row.InRussian : row.InEnglish, texts[russian][status]);
}

const wchar_t* CodecName(CodecId id) {
  static wchar_t names[CodecCount][32];
  if (id >= CodecCount) return L"";
  return Widened(DisplayName(id), names[id]);
}

const wchar_t* OutcomeText(HeaderResult outcome) {
  if (outcome.Status == Done && IsKnownCodec(outcome.Codec)) return CodecName(outcome.Codec);
  return StatusText(outcome.Status);
}
