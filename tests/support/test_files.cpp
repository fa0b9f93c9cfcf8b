#include "test_files.h"

#include <stdio.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;

static fs::path Dir;

static void RemoveDir() {
  std::error_code ignored;
  for (auto& e : fs::recursive_directory_iterator(Dir, ignored)) {
    fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  fs::remove_all(Dir, ignored);
}

std::string ScratchDir() {
  if (Dir.empty()) {
    for (unsigned n = (unsigned)rand();; n++) {
      fs::path p = fs::temp_directory_path() / ("mpeg4switch-test-" + std::to_string(n));
      if (fs::create_directory(p)) {
        Dir = p;
        break;
      }
    }
    atexit(RemoveDir);
  }
  return Dir.string();
}

std::string MakeFile(const std::string& name, const Bytes& bytes) {
  fs::path p = fs::path(ScratchDir()) / name;
  if (fs::exists(p)) {
    SetReadOnly(p.string(), false);
    fs::remove(p);
  }
  std::ofstream out(p, std::ios::binary);
  out.write((const char*)bytes.data(), (std::streamsize)bytes.size());
  out.close();
  if (!out) {
    fprintf(stderr, "cannot write %s\n", p.string().c_str());
    abort();
  }
  return p.string();
}

Bytes ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Exists(const std::string& path) { return fs::exists(path); }

#ifdef _WIN32

void SetReadOnly(const std::string& path, bool readOnly) {
  DWORD a = GetFileAttributesA(path.c_str());
  SetFileAttributesA(path.c_str(), readOnly ? a | FILE_ATTRIBUTE_READONLY : a & ~FILE_ATTRIBUTE_READONLY);
}

bool IsReadOnly(const std::string& path) {
  return (GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_READONLY) != 0;
}

uint32_t RawAttributes(const std::string& path) { return GetFileAttributesA(path.c_str()); }

#else

void SetReadOnly(const std::string& path, bool readOnly) {
  struct stat st;
  stat(path.c_str(), &st);
  mode_t mode = st.st_mode & 07777;
  chmod(path.c_str(), readOnly ? mode & ~(mode_t)(S_IWUSR | S_IWGRP | S_IWOTH) : mode | S_IWUSR);
}

bool IsReadOnly(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && !(st.st_mode & S_IWUSR);
}

uint32_t RawAttributes(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? (uint32_t)st.st_mode : 0;
}

#endif
