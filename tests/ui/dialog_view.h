// What the main dialog shows, read from its real controls. Works on a dialog
// of this process or of another one.
//
// Texts are read in UTF-16, as the controls keep them, and compared with
// u"..." literals: a program whose Windows-1251 texts came out wrong shows
// garbage there, which a comparison in one code page on both sides would
// miss.
#pragma once

#include <windows.h>

#include <ostream>
#include <string>
#include <vector>

struct DialogView {
  std::u16string File;
  std::u16string Codec;
  std::vector<std::u16string> Offers;
  int Selected;  // -1: none
  bool ListEnabled;
  bool LabelEnabled;
  bool WriteEnabled;

  bool operator==(const DialogView& other) const;
};

DialogView ReadDialog(HWND dialog);

// What the dialog shows when the file cannot be used, or with no file.
DialogView Problem(const std::u16string& file, const std::u16string& codecText);

// What it shows for a file of a known codec: its offers, the first chosen,
// and Write enabled; the list and its label greyed unless `listEnabled`.
DialogView Ready(const std::u16string& file, const std::u16string& codec,
                 const std::vector<std::u16string>& offers, bool listEnabled = true);

std::u16string WindowText16(HWND window);
// (Wine returns only the first character of an ANSI CB_GETLBTEXT sent to
// another process; the wide one works.)
std::u16string ListEntryText16(HWND comboBox, int index);

// A path the test made, in the ANSI code page (as the test's own file calls
// take it), and as UTF-16 (as the program and its windows take it).
std::string AnsiPath(const std::u16string& path);
std::u16string Utf16Path(const std::string& ansiPath);

// A UTF-8 text (a path MakeFileUtf8 gave) in UTF-16.
std::u16string Utf16OfUtf8(const std::string& utf8);

std::string Utf8(const std::u16string& text);

// The program's UTF-16 text as a u16string, to compare with u"..." literals.
std::u16string U16(const wchar_t* text);
// And back, for the calls that take it.
const wchar_t* W(const std::u16string& text);
void PrintTo(const DialogView& view, std::ostream* os);
