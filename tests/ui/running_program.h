// mpeg4switch.exe started as a separate process, and the windows it shows,
// found and worked as a user would.
#pragma once

#include <windows.h>

#include <string>

// Waits up to 60 s for a dialog box of the process, with `caption` if given,
// other than `except` if given: to find a box the program's dialog puts up.
HWND WaitForDialog(DWORD processId, const char16_t* caption = nullptr, HWND except = NULL);

class Program {
 public:
  // Starts the program with `argument` (none if empty) in `folder` (this
  // process's if empty) and waits for its dialog. The argument is read in
  // `codePage`: the ANSI one, or UTF-8 for a name that one cannot spell.
  explicit Program(const std::string& argument, const std::string& folder = "", UINT codePage = CP_ACP);
  ~Program();

  HWND Dialog() const { return dialog_; }
  HWND Control(int id) const { return GetDlgItem(dialog_, id); }
  DWORD ProcessId() const { return info_.dwProcessId; }

  // The exit code, or -1 if the program is still running after 10 s.
  long ExitCode();

  // The control that has the keyboard focus in the program, or NULL.
  HWND Focus() const;

  // Waits until the program has handled everything sent to it so far.
  void Settle() const;

  // Brings the dialog to the front, as a click on it would.
  void Activate() const;

 private:
  PROCESS_INFORMATION info_ = {};
  HWND dialog_ = NULL;
};

// A key pressed and released through the system's input, which goes to the
// window in front, as a real keyboard's would.
void PressKey(WORD key);

// A left click in the middle of a window, through the system's input.
void Click(HWND window);
