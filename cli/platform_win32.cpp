#include <windows.h>

#include <io.h>

#include "platform.h"

PathKind ClassifyPath(const std::string& path) {
  DWORD a = GetFileAttributesA(path.c_str());
  if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY)) return Folder;
  // Devices such as NUL or COM1 show no sign of it in their attributes; the
  // type of an open handle tells. Asking for no access opens nearly anything
  // without disturbing it.
  HANDLE h = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                         OPEN_EXISTING, 0, NULL);
  if (h == INVALID_HANDLE_VALUE) return a == INVALID_FILE_ATTRIBUTES ? MissingPath : RegularFile;
  DWORD type = GetFileType(h);
  CloseHandle(h);
  return type == FILE_TYPE_DISK ? RegularFile : OtherFile;
}

bool ListFolder(const std::string& path, std::vector<FolderEntry>* entries) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(JoinPath(path, "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  do {
    std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    EntryKind kind = OtherEntry;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      // Junctions and folder links carry the reparse-point attribute.
      kind = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ? LinkToFolder : FolderItself;
    }
    // What a listing shows that is no folder is a file: devices never show.
    entries->push_back({name, kind, kind == OtherEntry ? RegularFile : MissingPath});
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return true;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/' || folder.back() == ':')) {
    return folder + name;
  }
  return folder + "\\" + name;
}

static std::wstring Wide(const std::string& text, UINT codePage) {
  int n = MultiByteToWideChar(codePage, 0, text.data(), (int)text.size(), NULL, 0);
  std::wstring wide(n, L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), (int)text.size(), &wide[0], n);
  return wide;
}

static std::string Narrow(const std::wstring& wide, UINT codePage) {
  int n = WideCharToMultiByte(codePage, 0, wide.data(), (int)wide.size(), NULL, 0, NULL, NULL);
  std::string text(n, '\0');
  WideCharToMultiByte(codePage, 0, wide.data(), (int)wide.size(), &text[0], n, NULL, NULL);
  return text;
}

// Paths come in the ANSI code page, as the A functions take them.
std::string PathForOutput(const std::string& path) { return Narrow(Wide(path, CP_ACP), CP_UTF8); }

std::string PathFromOutput(const std::string& text) { return Narrow(Wide(text, CP_UTF8), CP_ACP); }

// A console gets UTF-16 through WriteConsoleW, which shows every character
// whatever its code page; a file or a pipe gets the UTF-8 bytes.
bool WriteText(FILE* stream, const std::string& utf8) {
  HANDLE handle = (HANDLE)_get_osfhandle(_fileno(stream));
  DWORD mode;
  if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
    fflush(stream);
    std::wstring wide = Wide(utf8, CP_UTF8);
    DWORD written = 0;
    return WriteConsoleW(handle, wide.data(), (DWORD)wide.size(), &written, NULL) && written == wide.size();
  }
  return fwrite(utf8.data(), 1, utf8.size(), stream) == utf8.size();
}

Language UserLanguage() {
  return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_RUSSIAN ? Russian : English;
}

// Asks the C runtime to expand wildcards in the arguments (*.avi), as
// Windows console programs are expected to; the shell does not.
int _dowildcard = -1;
