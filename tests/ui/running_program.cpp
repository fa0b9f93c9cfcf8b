#include "running_program.h"

#include <gtest/gtest.h>
#include <string.h>

#include "dialog_view.h"
#include "run_program.h"

struct WindowSearch {
  DWORD ProcessId;
  const char16_t* Caption;  // null: any
  HWND Except;              // null: none
  HWND Found;
};

static BOOL CALLBACK MatchWindow(HWND window, LPARAM param) {
  WindowSearch* s = (WindowSearch*)param;
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  char cls[64] = "";
  GetClassNameA(window, cls, sizeof cls);
  if (pid == s->ProcessId && window != s->Except && IsWindowVisible(window) && strcmp(cls, "#32770") == 0 &&
      (!s->Caption || s->Caption == WindowText16(window))) {
    s->Found = window;
    return FALSE;
  }
  return TRUE;
}

HWND WaitForDialog(DWORD processId, const char16_t* caption, HWND except) {
  for (int i = 0; i < 600; i++) {
    WindowSearch s = {processId, caption, except, NULL};
    EnumWindows(MatchWindow, (LPARAM)&s);
    if (s.Found) return s.Found;
    Sleep(100);
  }
  return NULL;
}

static std::wstring Wide(const std::string& text, UINT codePage) {
  wchar_t wide[4096] = L"";
  MultiByteToWideChar(codePage, 0, text.c_str(), -1, wide, 4096);
  return wide;
}

Program::Program(const std::string& argument, const std::string& folder, UINT codePage) {
  std::wstring command = L"\"" + Wide(BesideThisProgram("mpeg4switch"), CP_ACP) + L"\"";
  if (!argument.empty()) command += L" \"" + Wide(argument, codePage) + L"\"";
  std::wstring where = Wide(folder, CP_ACP);
  STARTUPINFOW si = {};
  si.cb = sizeof si;
  if (!CreateProcessW(NULL, &command[0], NULL, NULL, FALSE, 0, NULL, folder.empty() ? NULL : where.c_str(),
                      &si, &info_)) {
    ADD_FAILURE() << "cannot start the program";
    return;
  }
  WaitForInputIdle(info_.hProcess, 10000);
  dialog_ = WaitForDialog(info_.dwProcessId);
  EXPECT_NE(dialog_, (HWND)NULL) << "no dialog";
}

Program::~Program() {
  if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(info_.hProcess, 99);
  CloseHandle(info_.hProcess);
  CloseHandle(info_.hThread);
}

long Program::ExitCode() {
  if (WaitForSingleObject(info_.hProcess, 10000) != WAIT_OBJECT_0) return -1;
  DWORD code = 0;
  GetExitCodeProcess(info_.hProcess, &code);
  return (long)code;
}

HWND Program::Focus() const {
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  GetGUIThreadInfo(info_.dwThreadId, &info);
  return info.hwndFocus;
}

void Program::Settle() const {
  DWORD_PTR ignored;
  SendMessageTimeoutA(dialog_, WM_NULL, 0, 0, SMTO_BLOCK, 10000, &ignored);
}

void Program::Activate() const {
  SetForegroundWindow(dialog_);
  for (int i = 0; i < 100 && GetForegroundWindow() != dialog_; i++) Sleep(20);
}

void PressKey(WORD key) {
  INPUT input[2] = {};
  input[0].type = input[1].type = INPUT_KEYBOARD;
  input[0].ki.wVk = input[1].ki.wVk = key;
  input[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, input, sizeof(INPUT));
}

void Click(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  int screenX = GetSystemMetrics(SM_CXSCREEN) - 1, screenY = GetSystemMetrics(SM_CYSCREEN) - 1;
  INPUT input[3] = {};
  for (INPUT& i : input) i.type = INPUT_MOUSE;
  input[0].mi.dx = ((r.left + r.right) / 2) * 65535 / screenX;
  input[0].mi.dy = ((r.top + r.bottom) / 2) * 65535 / screenY;
  input[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  input[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  input[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(3, input, sizeof(INPUT));
}
