// The dialog template as compiled into mpeg4switch.exe.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "run_program.h"

// Reads a DLGTEMPLATEEX field by field.
class TemplateReader {
 public:
  explicit TemplateReader(const BYTE* data) : p_(data), start_(data) {}
  WORD Word() {
    WORD v;
    memcpy(&v, p_, 2);
    p_ += 2;
    return v;
  }
  DWORD Dword() {
    DWORD v;
    memcpy(&v, p_, 4);
    p_ += 4;
    return v;
  }
  short Short() { return (short)Word(); }
  BYTE Byte() { return *p_++; }
  std::u16string Text() {
    std::u16string s;
    for (WORD c; (c = Word()) != 0;) s += (char16_t)c;
    return s;
  }
  // A name or a 0xFFFF-prefixed ordinal, as "#n".
  std::u16string NameOrOrdinal() {
    WORD first;
    memcpy(&first, p_, 2);
    if (first == 0xFFFF) {
      Word();
      std::string n = "#" + std::to_string(Word());
      return std::u16string(n.begin(), n.end());
    }
    return Text();
  }
  void AlignDword() { p_ = start_ + ((p_ - start_ + 3) & ~3); }

 private:
  const BYTE* p_;
  const BYTE* start_;
};

struct ExpectedControl {
  const char16_t* Class;
  int Id;
  const char16_t* Text[2];  // of "MAIN", of "MAIN_EN"
  short X, Y, Cx, Cy;
  DWORD Style;
};

// The two templates are laid out alike; only the texts differ.
static const ExpectedControl Controls[] = {
    {u"#128",
     -1,
     {u" Ковертирование файлов формата MPEG4 ", u" Converting MPEG4 files "},
     4,
     4,
     293,
     120,
     0x50000007},
    {u"#130",
     -1,
     {u"Данная утилита позволит вам переконвертировать видеофайл формата MPEG4, сжатый кодеком Microsoft в "
      u"формат кодека DivX,  Angel Potion и обратно.",
      u"This utility converts an MPEG4 video file compressed with the Microsoft codec to the DivX or Angel "
      u"Potion codec format, and back."},
     13,
     18,
     276,
     18,
     0x50000000},
    {u"#130",
     -1,
     {u"При конвертации в видеофайле только заменяется заголовок без каких-либо изменений видеоданных. "
      u"Возможна повторная конвертация обратно.",
      u"Converting changes only the header of the video file, never its video data. The file can be "
      u"converted "
      u"back again."},
     13,
     39,
     274,
     18,
     0x50000000},
    {u"#130", -1, {u"Файл:", u"File:"}, 8, 68, 56, 8, 0x50000002},
    {u"#130", -1, {u"Текущий кодек:", u"Current codec:"}, 8, 85, 56, 8, 0x50000002},
    {u"#130", 5, {u"Новый кодек:", u"New codec:"}, 8, 104, 56, 8, 0x50000002},
    // SS_NOPREFIX | SS_PATHELLIPSIS: "&" shows as it is, and a long path keeps its file name.
    {u"#130", 1, {u"", u""}, 69, 68, 156, 10, 0x50008080},
    {u"#130", 3, {u"", u""}, 69, 85, 156, 8, 0x50000000},
    {u"#133", 4, {u"ComboBox1", u"ComboBox1"}, 69, 102, 156, 42, 0x50010003},
    {u"#128", 100, {u"&Открыть", u"&Open"}, 233, 65, 56, 14, 0x50010300},
    {u"#128", 101, {u"&Записать", u"&Write"}, 233, 83, 56, 14, 0x50010300},
    {u"#128", 2, {u"&Выход", u"E&xit"}, 233, 102, 56, 14, 0x50010300},
};

static std::string Narrow(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) out += c < 128 ? (char)c : '?';
  return out;
}

static void CheckTemplate(HMODULE module, const char* name, const char16_t* caption, int language) {
  HRSRC found = FindResourceA(module, name, (LPCSTR)RT_DIALOG);
  ASSERT_TRUE(found);
  const BYTE* data = (const BYTE*)LockResource(LoadResource(module, found));
  ASSERT_TRUE(data);

  TemplateReader t(data);
  EXPECT_EQ(t.Word(), 1);  // dlgVer
  EXPECT_EQ(t.Word(), 0xFFFF) << "an extended template";
  EXPECT_EQ(t.Dword(), 0u);  // helpID
  EXPECT_EQ(t.Dword(), 0u);  // exStyle
  EXPECT_EQ(t.Dword(), 0x80CC0840u);
  WORD count = t.Word();
  EXPECT_EQ(count, 12);
  EXPECT_EQ(t.Short(), 91);
  EXPECT_EQ(t.Short(), 50);
  EXPECT_EQ(t.Short(), 301);
  EXPECT_EQ(t.Short(), 129);
  EXPECT_EQ(t.NameOrOrdinal(), u"") << "no menu";
  EXPECT_EQ(t.NameOrOrdinal(), u"") << "the default class";
  EXPECT_EQ(t.Text(), caption);
  EXPECT_EQ(t.Word(), 8);    // points
  EXPECT_EQ(t.Word(), 400);  // weight
  EXPECT_EQ(t.Byte(), 0);    // italic
  EXPECT_EQ(t.Byte(), 1);    // DEFAULT_CHARSET
  EXPECT_EQ(t.Text(), u"Tahoma");

  ASSERT_EQ(count, sizeof Controls / sizeof Controls[0]);
  for (const ExpectedControl& c : Controls) {
    SCOPED_TRACE("control " + std::to_string(c.Id) + " " + Narrow(c.Text[language]));
    t.AlignDword();
    EXPECT_EQ(t.Dword(), 0u);  // helpID
    EXPECT_EQ(t.Dword(), 0u);  // exStyle
    EXPECT_EQ(t.Dword(), c.Style);
    EXPECT_EQ(t.Short(), c.X);
    EXPECT_EQ(t.Short(), c.Y);
    EXPECT_EQ(t.Short(), c.Cx);
    EXPECT_EQ(t.Short(), c.Cy);
    EXPECT_EQ((int)t.Dword(), c.Id);
    EXPECT_EQ(t.NameOrOrdinal(), c.Class);
    EXPECT_EQ(t.NameOrOrdinal(), c.Text[language]);
    EXPECT_EQ(t.Word(), 0) << "no creation data";
  }
}

struct ExpectedTemplate {
  const char* Name;
  const char16_t* Caption;
};

TEST(Template, MainDialogIsAsDesignedInBothLanguages) {
  std::string program = BesideThisProgram("mpeg4switch");
  HMODULE module = LoadLibraryExA(program.c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_TRUE(module) << program;
  const ExpectedTemplate templates[] = {{"MAIN", u"Ковертирование файлов MPEG4 - [mpeg4switch]"},
                                        {"MAIN_EN", u"Converting MPEG4 files - [mpeg4switch]"}};
  for (int language = 0; language < 2; language++) {
    SCOPED_TRACE(templates[language].Name);
    CheckTemplate(module, templates[language].Name, templates[language].Caption, language);
  }
  FreeLibrary(module);
}
