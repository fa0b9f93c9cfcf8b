// What the main dialog shows, read from its real controls. Works on a dialog
// of this process or of another one.
#pragma once

#include <windows.h>

#include <ostream>
#include <string>
#include <vector>

struct DialogView {
  std::string File;  // Windows-1251, as the program sets it
  std::string Codec;
  std::vector<std::string> Offers;
  int Selected;  // -1: none
  bool ListEnabled;
  bool LabelEnabled;
  bool WriteEnabled;

  bool operator==(const DialogView& other) const;
};

DialogView ReadDialog(HWND dialog);

// What the dialog shows when the file cannot be used, or with no file.
DialogView Problem(const std::string& file, const char* codecText);

// What it shows for a file of a known codec: its offers, the first chosen,
// and Write enabled; the list and its label greyed unless `listEnabled`.
DialogView Ready(const std::string& file, const char* codec, const std::vector<std::string>& offers,
                 bool listEnabled = true);

// A window's or a combo box entry's text, read in UTF-16 as the control
// keeps it and turned into Windows-1251, to compare with what the program
// set. (Wine returns only the first character of an ANSI CB_GETLBTEXT sent
// to another process.)
std::string WindowText(HWND window);
// A window's text as the control keeps it, to compare with u"..." literals.
std::u16string WindowText16(HWND window);
std::string ListEntryText(HWND comboBox, int index);

// Readable in test failures: Windows-1251 turned into UTF-8.
std::string Utf8(const std::string& text1251);
void PrintTo(const DialogView& view, std::ostream* os);
