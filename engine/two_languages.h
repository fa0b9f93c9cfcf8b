// The program's two languages, and the one form every table of texts in
// them takes: a row for each value of an enum, the value first, then the
// text in English, then in Russian, UTF-8 as the sources are compiled.
// The dialog widens its texts to UTF-16 when it shows them.
#pragma once

enum Language { English, Russian };

template <typename IdType>
struct TextRow {
  IdType Id;
  const char* English;
  const char* Russian;
};

template <typename IdType>
constexpr const char* InLanguage(const TextRow<IdType>& row, Language language) {
  return language == Russian ? row.Russian : row.English;
}
