// What the command line needs of the system beyond the engine: looking at
// paths, listing folders and writing text to the terminal.
#pragma once

#include <stdio.h>

#include <string>
#include <vector>

#include "messages.h"

enum PathKind { MissingPath, RegularFile, Folder, OtherFile };

PathKind ClassifyPath(const std::string& path);

enum EntryKind {
  FolderItself,  // a real folder, to walk into
  LinkToFolder,  // not followed, so a walk cannot loop or list a file twice
  OtherEntry,    // a file, a link to one, or anything else
};

struct FolderEntry {
  std::string Name;
  EntryKind Kind;
  PathKind Path;  // for OtherEntry: what it is (a link: what it leads to)
};

// The entries of a folder but "." and "..". Answers false if it cannot be read.
bool ListFolder(const std::string& path, std::vector<FolderEntry>* entries);

std::string JoinPath(const std::string& folder, const std::string& name);

// A path as given on the command line, in UTF-8 for output where the
// platform knows its character set (Windows); as its bytes on POSIX.
std::string PathForOutput(const std::string& path);

// The path that PathForOutput showed as `text`.
std::string PathFromOutput(const std::string& text);

// Writes UTF-8 text to stdout or stderr so the terminal shows it right.
// Answers false if it could not be written.
bool WriteText(FILE* stream, const std::string& utf8);

// The language the user's settings ask for: on POSIX the first of LC_ALL,
// LC_MESSAGES and LANG that is set, on Windows the display language.
Language UserLanguage();
