// What the command line needs of the system beyond the engine: looking at
// paths, listing folders and writing text to the terminal.
#pragma once

#include <stdio.h>

#include <string>
#include <vector>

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
};

// The entries of a folder but "." and "..". Answers false if it cannot be read.
bool ListFolder(const std::string& path, std::vector<FolderEntry>* entries);

std::string JoinPath(const std::string& folder, const std::string& name);

// A path as given on the command line, in UTF-8 for output.
std::string PathForOutput(const std::string& path);

// Writes UTF-8 text to stdout or stderr so the terminal shows it right.
void WriteText(FILE* stream, const std::string& utf8);
