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

// A window's or a combo box entry's text, read in UTF-16 as the control
// keeps it and turned into Windows-1251, to compare with what the program
// set. (Wine returns only the first character of an ANSI CB_GETLBTEXT sent
// to another process.)
std::string WindowText(HWND window);
std::string ListEntryText(HWND comboBox, int index);

// Readable in test failures: Windows-1251 turned into UTF-8.
std::string Utf8(const std::string& text1251);
void PrintTo(const DialogView& view, std::ostream* os);
