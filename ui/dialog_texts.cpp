#include "dialog_texts.h"

#include "table_rows.h"
#include "wide_text.h"

DialogLanguage ShownLanguage = DialogRussian;

DialogLanguage LanguageOfUser() {
  return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_RUSSIAN ? DialogRussian : DialogEnglish;
}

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

constexpr TextRow<HeaderStatus> Statuses[] = {
    {Done, L"Файл записан неизвестным кодеком", L"The file uses an unknown codec"},
    {NotFound, L"Файл не найден", L"File not found"},
    {CannotRead, L"Файл не доступен для чтения", L"The file cannot be read"},
    {CannotWrite, L"Файл не доступен для записи", L"The file cannot be written"},
    {NotAvi, L"Файл не является AVI-файлом", L"The file is not an AVI file"},
    {NotWritten,
     L"Файл оставлен без изменений: его заголовок устроен не так, как обычно, или файл изменился после "
     L"открытия",
     L"The file was left unchanged: its header is not laid out as usual, or the file changed after it was "
     L"opened"},
    {BrokenHeader, L"Заголовок файла повреждён", L"The file's header is damaged"},
    {HeaderTooLong, L"Заголовок файла слишком длинный", L"The file's header is too long"},
    {FirstStreamNotVideo, L"Первый поток файла не видео", L"The file's first stream is not video"},
};
static_assert(RowsInOrder(Statuses, FirstStreamNotVideo + 1), "one row for each HeaderStatus, in order");
}  // namespace

template <typename Enum>
static const wchar_t* InShownLanguage(const TextRow<Enum>& row) {
  return ShownLanguage == DialogRussian ? row.InRussian : row.InEnglish;
}

const wchar_t* Text(DialogText id) { return InShownLanguage(Texts[id]); }

const wchar_t* StatusText(HeaderStatus status) {
  return status <= FirstStreamNotVideo ? InShownLanguage(Statuses[status]) : L"";
}

const wchar_t* CodecName(CodecId id) {
  // Made once, from the codec table's UTF-8 names.
  static wchar_t names[CodecCount][32];
  if (id >= CodecCount) return L"";
  if (!names[id][0] && DisplayName(id)[0]) {
    const char* name = DisplayName(id);
    long units = Utf16FromUtf8(name, lstrlenA(name), (char16_t*)names[id], 31);
    names[id][units > 0 && units < 32 ? units : 0] = L'\0';
  }
  return names[id];
}

const wchar_t* OutcomeText(HeaderResult outcome) {
  if (outcome.Status == Done && IsKnownCodec(outcome.Codec)) return CodecName(outcome.Codec);
  return StatusText(outcome.Status);
}
