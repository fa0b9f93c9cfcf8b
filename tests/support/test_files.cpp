/*
 * Creates and inspects scratch files for tests on Windows and POSIX. ScratchDir makes one fresh
 * folder on first use and registers its removal at exit. MakeFile, MakeFolder and the UTF-8
 * variants put names under that folder, turning '/' into the platform's separator. The attribute,
 * time and link helpers act on any path through narrow calls, while the UTF-8 variants go through
 * UTF-16 on Windows and forward to the narrow calls elsewhere. UnwritableFile holds a file that
 * can be read but not written for as long as the object lives.
 */
#include "test_files.h"

#include <stdio.h>
#include <stdlib.h>

#include <filesystem>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// Paths stay narrow strings end to end, as the program handles them: on
// Windows in the ANSI code page, which std::filesystem would not keep.
static std::string Dir;

// Registered with atexit by ScratchDir. It adds owner permissions to each entry before remove_all,
// so that entries a test made read-only can still be removed.
static void RemoveDir() {
  namespace fs = std::filesystem;
  std::error_code ignored;
  // Step by step, so that an error (a link a test made) ends the walk
  // instead of throwing; never deeper than any test goes, whatever a link
  // leads back to.
  fs::recursive_directory_iterator it(fs::path(Dir), ignored), end;
  for (; !ignored && it != end; it.increment(ignored)) {
    if (it.depth() > 8) it.disable_recursion_pending();
    // This shares the error code with the walk, so a failed permission change also ends the loop,
    // and remove_all is still tried.
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  fs::remove_all(fs::path(Dir), ignored);
}

#ifdef _WIN32
static const char Separator = '\\';

static std::string MakeScratchDir() {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  // Counts up from the process id until CreateDirectoryA makes a folder, so a folder left by an
  // earlier process with the same id moves the name on by one: if ...-4120 is taken, ...-4121 is
  // tried.
  for (unsigned n = GetCurrentProcessId();; n++) {
    std::string p = std::string(temp) + "mpeg4switch-test-" + std::to_string(n);
    if (CreateDirectoryA(p.c_str(), NULL)) return p;
  }
}
#else
static const char Separator = '/';

static std::string MakeScratchDir() {
  const char* tmp = getenv("TMPDIR");
  // An empty TMPDIR counts as unset. mkdtemp replaces the six X's in place, which is why the
  // string's own buffer is passed; a failure aborts, since no test can run without the folder.
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/mpeg4switch-test-XXXXXX";
  if (!mkdtemp(&pattern[0])) abort();
  return pattern;
}
#endif

std::string ScratchDir() {
  // An empty Dir marks the folder as not yet made; atexit is registered only together with that
  // first creation, so RemoveDir is registered once.
  if (Dir.empty()) {
    Dir = MakeScratchDir();
    atexit(RemoveDir);
  }
  return Dir;
}

std::string NativePath(std::string path) {
  for (char& c : path) {
    if (c == '/') c = Separator;
  }
  return path;
}

std::string ForwardSlashes(std::string path) {
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

// For example, "sub/a.avi" becomes ScratchDir() + "\\sub\\a.avi" on Windows.
static std::string InScratch(const std::string& name) { return ScratchDir() + Separator + NativePath(name); }

std::string MakeFolder(const std::string& name) {
  std::string path = InScratch(name);
#ifdef _WIN32
  CreateDirectoryA(path.c_str(), NULL);
#else
  // A failure, such as a missing parent or a folder that already exists, is not reported; the path
  // is returned either way.
  mkdir(path.c_str(), 0777);
#endif
  return path;
}

std::string MakeFile(const std::string& name, const Bytes& bytes) {
  std::string path = InScratch(name);
  // A file left by an earlier call may be read-only, which would make fopen fail, so it is made
  // writable and removed first.
  if (Exists(path)) {
    SetReadOnly(path, false);
    remove(path.c_str());
  }
  FILE* f = fopen(path.c_str(), "wb");
  // fwrite is skipped for empty bytes so that a null data() is never passed; written is then true.
  bool written = f && (bytes.empty() || fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size());
  // fclose is checked too, since buffered data may only fail to reach the file when it is flushed;
  // any failure aborts the test run.
  if (!f || fclose(f) != 0 || !written) {
    fprintf(stderr, "cannot write %s\n", path.c_str());
    abort();
  }
  return path;
}

Bytes ReadAll(const std::string& path) {
  Bytes bytes;
  FILE* f = fopen(path.c_str(), "rb");
  // A file that cannot be opened gives the same empty result as an empty file.
  if (!f) return bytes;
  uint8_t chunk[4096];
  for (size_t n; (n = fread(chunk, 1, sizeof chunk, f)) > 0;) bytes.insert(bytes.end(), chunk, chunk + n);
  fclose(f);
  return bytes;
}

#ifdef _WIN32

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void SetReadOnly(const std::string& path, bool readOnly) {
  DWORD a = GetFileAttributesA(path.c_str());
  SetFileAttributesA(path.c_str(), readOnly ? a | FILE_ATTRIBUTE_READONLY : a & ~FILE_ATTRIBUTE_READONLY);
}

bool IsReadOnly(const std::string& path) {
  return (GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_READONLY) != 0;
}

uint32_t RawAttributes(const std::string& path) { return GetFileAttributesA(path.c_str()); }

// FILETIME counts 100 ns steps; seconds are all the tests need.
long long ModifiedTime(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  // Gives -1 when the file cannot be queried. The count runs from the FILETIME epoch, so it
  // matches only what SetModifiedTime sets on this platform.
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return -1;
  ULARGE_INTEGER t;
  t.LowPart = data.ftLastWriteTime.dwLowDateTime;
  t.HighPart = data.ftLastWriteTime.dwHighDateTime;
  return (long long)(t.QuadPart / 10000000);
}

void SetModifiedTime(const std::string& path, long long seconds) {
  HANDLE h = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                         OPEN_EXISTING, 0, NULL);
  ULARGE_INTEGER t;
  // The inverse of ModifiedTime: 90 seconds become 900000000 steps and read back as 90. Only the
  // last-write time is set; creation and access times are passed as NULL.
  t.QuadPart = (ULONGLONG)seconds * 10000000;
  FILETIME time = {t.LowPart, t.HighPart};
  SetFileTime(h, NULL, NULL, &time);
  CloseHandle(h);
}

#else

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

void SetReadOnly(const std::string& path, bool readOnly) {
  struct stat st;
  stat(path.c_str(), &st);
  // 07777 keeps the permission bits along with the set-user, set-group and sticky bits. Making the
  // file read-only clears write for owner, group and others; making it writable adds the owner's
  // only, so 0664 becomes 0444 and then 0644.
  mode_t mode = st.st_mode & 07777;
  chmod(path.c_str(), readOnly ? mode & ~(mode_t)(S_IWUSR | S_IWGRP | S_IWOTH) : mode | S_IWUSR);
}

bool IsReadOnly(const std::string& path) {
  struct stat st;
  // Only the owner's write bit counts, and a missing file is not read-only.
  return stat(path.c_str(), &st) == 0 && !(st.st_mode & S_IWUSR);
}

uint32_t RawAttributes(const std::string& path) {
  struct stat st;
  // Gives 0 when stat fails, otherwise the whole st_mode with the file type bits included.
  return stat(path.c_str(), &st) == 0 ? (uint32_t)st.st_mode : 0;
}

long long ModifiedTime(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? (long long)st.st_mtime : -1;
}

void SetModifiedTime(const std::string& path, long long seconds) {
  // Access and modification times both get the seconds, with zero nanoseconds.
  struct timespec times[2] = {{(time_t)seconds, 0}, {(time_t)seconds, 0}};
  utimensat(AT_FDCWD, path.c_str(), times, 0);
}

#endif

#ifdef _WIN32
// Wine keeps its files on a Unix file system, whose symbolic links it shows
// as links (reparse points): the link is made there, by the system's ln,
// which Wine starts like any program. On Windows itself, a symbolic link.
bool MakeLink(const std::string& target, const std::string& link) {
  typedef char*(CDECL * UnixName)(const wchar_t*);
  UnixName unixName =
      (UnixName)(void*)GetProcAddress(GetModuleHandleA("kernel32"), "wine_get_unix_file_name");
  // Without Wine's export, the program runs on Windows itself.
  if (!unixName) {
    // Vista's call, looked up: the build targets XP.
    typedef BOOLEAN(WINAPI * CreateLink)(const char*, const char*, DWORD);
    CreateLink createLink =
        (CreateLink)(void*)GetProcAddress(GetModuleHandleA("kernel32"), "CreateSymbolicLinkA");
    // The target is relative to the link's folder, so its kind is looked up from there: for link
    // C:\s\l and target d, C:\s\d is checked.
    std::string folder = link.substr(0, link.find_last_of('\\') + 1);
    bool isFolder = GetFileAttributesA((folder + target).c_str()) & FILE_ATTRIBUTE_DIRECTORY;
    return createLink && createLink(link.c_str(), target.c_str(), isFolder ? 1 : 0);  // 1: a folder's link
  }
  std::wstring wide(link.begin(), link.end());
  // Wine's call gives the link's Unix path in memory from the process heap, which is freed with
  // HeapFree once the command holds a copy.
  char* unixLink = unixName(wide.c_str());
  if (!unixLink) return false;
  std::string command = "/bin/ln -s \"" + target + "\" \"" + unixLink + "\"";
  HeapFree(GetProcessHeap(), 0, unixLink);
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi;
  if (!CreateProcessA("Z:\\bin\\ln", &command[0], NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi)) return false;
  // The handles are closed at once, since the process is not waited on.
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  // Wine cannot wait for a Unix process; the link shows when ln is done.
  for (int i = 0; i < 200; i++) {
    // Polls up to 200 times, 50 ms apart (about ten seconds), for the link to appear.
    if (GetFileAttributesA(link.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    Sleep(50);
  }
  return false;
}

bool MakeHardLink(const std::string& existing, const std::string& link) {
  return CreateHardLinkA(link.c_str(), existing.c_str(), NULL) != 0;
}
#else
bool MakeLink(const std::string& target, const std::string& link) {
  // The target is stored as given, so a relative target resolves against the link's folder.
  return symlink(target.c_str(), link.c_str()) == 0;
}

bool MakeHardLink(const std::string& existing, const std::string& link) {
  return ::link(existing.c_str(), link.c_str()) == 0;
}
#endif

#ifdef _WIN32
std::wstring WideOf(const std::string& text, unsigned codePage) {
  // With length -1 the count includes the ending zero, which the resize drops: "abc" gives n 4 and
  // a three-character result, and a failed conversion gives n 0 and an empty string.
  int n = MultiByteToWideChar(codePage, 0, text.c_str(), -1, NULL, 0);
  std::wstring wide(n, L'\0');
  MultiByteToWideChar(codePage, 0, text.c_str(), -1, &wide[0], n);
  wide.resize(n > 0 ? n - 1 : 0);
  return wide;
}

static std::string Utf8Of(const std::wstring& wide) {
  // Sized the same way as WideOf, with the ending zero dropped.
  int n = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, NULL, 0, NULL, NULL);
  std::string text(n, '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, &text[0], n, NULL, NULL);
  text.resize(n > 0 ? n - 1 : 0);
  return text;
}

std::string MakeFileUtf8(const std::string& name, const Bytes& bytes) {
  // The scratch folder is in the ANSI code page and the name is in UTF-8, so each is widened with
  // its own code page before they are joined.
  std::wstring path = WideOf(ScratchDir(), CP_ACP) + L"\\" + WideOf(name, CP_UTF8);
  for (wchar_t& c : path) {
    if (c == L'/') c = L'\\';
  }
  FILE* f = _wfopen(path.c_str(), L"wb");
  if (f) {
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
  }
  // Returned as UTF-8, so the other Utf8 calls, which widen with CP_UTF8, take it back unchanged.
  return Utf8Of(path);
}

std::string MakeFolderUtf8(const std::string& name) {
  std::wstring path = WideOf(ScratchDir(), CP_ACP) + L"\\" + WideOf(name, CP_UTF8);
  CreateDirectoryW(path.c_str(), NULL);
  return Utf8Of(path);
}

Bytes ReadAllUtf8(const std::string& path) {
  Bytes bytes;
  FILE* f = _wfopen(WideOf(path, CP_UTF8).c_str(), L"rb");
  if (!f) return bytes;
  char chunk[4096];
  for (size_t got; (got = fread(chunk, 1, sizeof chunk, f)) > 0;)
    bytes.insert(bytes.end(), chunk, chunk + got);
  fclose(f);
  return bytes;
}

std::string Utf8Path(const std::string& ansiPath) { return Utf8Of(WideOf(ansiPath, CP_ACP)); }

void SetReadOnlyUtf8(const std::string& path, bool readOnly) {
  std::wstring wide = WideOf(path, CP_UTF8);
  DWORD a = GetFileAttributesW(wide.c_str());
  SetFileAttributesW(wide.c_str(), readOnly ? a | FILE_ATTRIBUTE_READONLY : a & ~FILE_ATTRIBUTE_READONLY);
}

bool IsReadOnlyUtf8(const std::string& path) {
  DWORD a = GetFileAttributesW(WideOf(path, CP_UTF8).c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_READONLY);
}

VersionInfo ReadVersionInfo(const std::string& program) {
  VersionInfo info;
  DWORD size = GetFileVersionInfoSizeA(program.c_str(), NULL);
  if (size == 0) return info;
  // Data stays in the result because VersionString reads its strings from this same block; when
  // size is 0, Found stays false and Data stays empty.
  info.Data.resize(size);
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (!GetFileVersionInfoA(program.c_str(), 0, size, info.Data.data()) ||
      !VerQueryValueA(info.Data.data(), "\\", (void**)&fixed, &length) || !fixed) {
    return info;
  }
  info.Found = true;
  info.FileVersionMS = fixed->dwFileVersionMS;
  info.FileVersionLS = fixed->dwFileVersionLS;
  info.FileType = fixed->dwFileType;
  return info;
}

std::u16string VersionString(const VersionInfo& info, const char* block, const char* name) {
  // Block "040904B0" and name "FileVersion", for example, give
  // \StringFileInfo\040904B0\FileVersion, widened character by character.
  std::string path = std::string("\\StringFileInfo\\") + block + "\\" + name;
  std::wstring widePath(path.begin(), path.end());
  void* value = nullptr;
  UINT length = 0;
  // A missing string gives "(none)" rather than empty text, so it can be told apart from an empty
  // value.
  if (!VerQueryValueW(info.Data.data(), widePath.c_str(), &value, &length) || !value) return u"(none)";
  const wchar_t* text = (const wchar_t*)value;
  // The copy into a u16string fits because wchar_t is 16 bits on Windows.
  return std::u16string(text, text + wcslen(text));
}
#else
// POSIX paths are byte strings, so the UTF-8 variants forward to the narrow calls.
std::string MakeFileUtf8(const std::string& name, const Bytes& bytes) { return MakeFile(name, bytes); }
std::string MakeFolderUtf8(const std::string& name) { return MakeFolder(name); }
Bytes ReadAllUtf8(const std::string& path) { return ReadAll(path); }
std::string Utf8Path(const std::string& path) { return path; }
void SetReadOnlyUtf8(const std::string& path, bool readOnly) { SetReadOnly(path, readOnly); }
bool IsReadOnlyUtf8(const std::string& path) { return IsReadOnly(path); }
#endif

UnwritableFile::UnwritableFile() {
  Bytes bytes = AviHeader("div3", "DIV3");
#ifdef _WIN32
  Path = MakeFile("held-by-another.avi", bytes);
  // The file is opened for reading with read sharing only, so while held_ is open any other open
  // asking for write access fails, while plain reads succeed.
  held_ = (intptr_t)CreateFileA(Path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
#else
  // MFD_CLOEXEC keeps the descriptor from being inherited; programs reach the file through its
  // /proc path instead.
  int fd = memfd_create("sealed.avi", MFD_ALLOW_SEALING | MFD_CLOEXEC);
  // The content is written before the seals are added, since F_SEAL_WRITE would refuse that write
  // afterwards; a short write or a refused seal aborts.
  if (write(fd, bytes.data(), bytes.size()) != (ssize_t)bytes.size() ||
      fcntl(fd, F_ADD_SEALS, F_SEAL_WRITE | F_SEAL_GROW | F_SEAL_SHRINK) != 0) {
    fprintf(stderr, "cannot make a sealed file\n");
    abort();
  }
  held_ = fd;
  // This path names this process's descriptor and is valid only while it stays open.
  Path = "/proc/" + std::to_string(getpid()) + "/fd/" + std::to_string(fd);
#endif
}

UnwritableFile::~UnwritableFile() {
#ifdef _WIN32
  // Closing the handle lets the file be written again; the file itself stays in ScratchDir until
  // RemoveDir.
  CloseHandle((HANDLE)held_);
#else
  close((int)held_);
#endif
}
