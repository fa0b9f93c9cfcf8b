/*
 * Reads the main dialog's controls into a DialogView and builds the views tests expect, using
 * helpers that convert text between the ANSI code page, UTF-8 and UTF-16 through fixed-size
 * buffers. ReadDialog takes the file and codec texts, every combo box entry, the selection and
 * three enabled states. Problem and Ready give the two expected shapes, and operator== with
 * PrintTo lets tests compare and print them.
 */
#include "dialog_view.h"

#include "resource.h"

std::u16string WindowText16(HWND window) {
  wchar_t text[2048] = L"";
  // At most 2047 characters are read; longer texts are cut.
  GetWindowTextW(window, text, 2048);
  return std::u16string(text, text + wcslen(text));
}

std::u16string ListEntryText16(HWND comboBox, int index) {
  wchar_t text[256] = L"";
  // An entry of 256 characters or more is not copied and comes back empty, so the buffer cannot
  // overflow.
  if (SendMessageW(comboBox, CB_GETLBTEXTLEN, index, 0) < 256) {
    SendMessageW(comboBox, CB_GETLBTEXT, index, (LPARAM)text);
  }
  return std::u16string(text, text + wcslen(text));
}

DialogView ReadDialog(HWND dialog) {
  DialogView view;
  view.File = WindowText16(GetDlgItem(dialog, IDC_FILE_NAME));
  view.Codec = WindowText16(GetDlgItem(dialog, IDC_CODEC_NAME));
  HWND list = GetDlgItem(dialog, IDC_TARGET_LIST);
  LRESULT count = SendMessageA(list, CB_GETCOUNT, 0, 0);
  for (int i = 0; i < (int)count; i++) view.Offers.push_back(ListEntryText16(list, i));
  // CB_GETCURSEL gives -1 when nothing is selected, matching Selected's -1.
  view.Selected = (int)SendMessageA(list, CB_GETCURSEL, 0, 0);
  view.ListEnabled = IsWindowEnabled(list) != 0;
  view.LabelEnabled = IsWindowEnabled(GetDlgItem(dialog, IDC_TARGET_LABEL)) != 0;
  view.WriteEnabled = IsWindowEnabled(GetDlgItem(dialog, IDC_WRITE)) != 0;
  return view;
}

DialogView Problem(const std::u16string& file, const std::u16string& codecText) {
  // In field order: no offers, nothing selected, and the list, the label and Write all greyed.
  return {file, codecText, {}, -1, false, false, false};
}

DialogView Ready(const std::u16string& file, const std::u16string& codec,
                 const std::vector<std::u16string>& offers, bool listEnabled) {
  // The label's state follows the list's, and the first offer is selected.
  return {file, codec, offers, 0, listEnabled, listEnabled, true};
}

bool DialogView::operator==(const DialogView& o) const {
  return File == o.File && Codec == o.Codec && Offers == o.Offers && Selected == o.Selected &&
         ListEnabled == o.ListEnabled && LabelEnabled == o.LabelEnabled && WriteEnabled == o.WriteEnabled;
}

std::string AnsiPath(const std::u16string& path) {
  char narrow[4096] = "";
  WideCharToMultiByte(CP_ACP, 0, (const wchar_t*)path.c_str(), -1, narrow, sizeof narrow, NULL, NULL);
  return narrow;
}

std::u16string Utf16Path(const std::string& ansiPath) {
  wchar_t wide[4096] = L"";
  MultiByteToWideChar(CP_ACP, 0, ansiPath.c_str(), -1, wide, 4096);
  return std::u16string(wide, wide + wcslen(wide));
}

std::u16string Utf16OfUtf8(const std::string& utf8) {
  wchar_t wide[4096] = L"";
  MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, wide, 4096);
  return std::u16string(wide, wide + wcslen(wide));
}

std::string Utf8(const std::u16string& text) {
  char utf8[8192] = "";
  WideCharToMultiByte(CP_UTF8, 0, (const wchar_t*)text.c_str(), -1, utf8, sizeof utf8, NULL, NULL);
  return utf8;
}

void PrintTo(const DialogView& v, std::ostream* os) {
  *os << "{file \"" << Utf8(v.File) << "\", codec \"" << Utf8(v.Codec) << "\", offers [";
  for (const std::u16string& o : v.Offers) *os << "\"" << Utf8(o) << "\" ";
  *os << "], selected " << v.Selected << ", list " << (v.ListEnabled ? "on" : "off") << ", label "
      << (v.LabelEnabled ? "on" : "off") << ", write " << (v.WriteEnabled ? "on" : "off") << "}";
}

std::u16string U16(const wchar_t* text) { return std::u16string(text, text + wcslen(text)); }

// This cast and the one in U16 rely on wchar_t and char16_t both being 16 bits on Windows.
const wchar_t* W(const std::u16string& text) { return (const wchar_t*)text.c_str(); }
