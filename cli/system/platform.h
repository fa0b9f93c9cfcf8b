// What the command line needs of the system beyond the engine: looking at
// paths, listing folders and writing text to the terminal.
#pragma once

#include <stdint.h>
#include <stdio.h>

#include <memory>
#include <string>
#include <vector>

#include "file_access.h"
#include "file_place.h"
#include "two_languages.h"

enum PathKind {
  MissingPath,
  RegularFile,
  Folder,
  DeviceFile,  // a device, or anything else that is no file
  PipeFile,    // a FIFO or a socket
  LinkedFile,  // met in a folder: a symbolic link (a reparse point) to a file, not followed
  RunLog,      // the run's own --log file, which it never takes as a film
};

// What the path reaches, following links; for a regular file, where
// `identity` is given, which file it is (file_access.h), and whether that
// could be told in `identified`.
PathKind ClassifyPath(const std::string& path, FileIdentity* identity = nullptr, bool* identified = nullptr);

// The size of the file at `path`, following links; false where it cannot
// be told.
bool FileSize(const std::string& path, uint64_t* size);

enum EntryKind {
  FolderItself,  // a real folder, to walk into
  LinkToFolder,  // not followed, so a walk cannot loop or list a file twice
  OtherEntry,    // a file, a link to one, or anything else
};

struct FolderEntry {
  std::string Name;
  EntryKind Kind;
  PathKind Reaches;  // for OtherEntry: what the name is (a link to a file: LinkedFile)
};

// A folder held open for a walk (file_place.h): the folder given, its path's
// links followed; one beneath a folder held, by its name, following no link
// (FileReplaced where a link or anything but a folder is there now). On
// Windows a folder held cannot be renamed or removed meanwhile, which keeps
// the names beneath it leading where the walk found them. Null, and why,
// where it cannot be opened.
std::shared_ptr<HeldFolder> OpenFolderToWalk(const std::string& path, FileFailure* why);
std::shared_ptr<HeldFolder> OpenFolderBeneath(const HeldFolder& parent, const std::string& parentPath,
                                              const std::string& name, FileFailure* why);

// The entries of a folder held, whose path is `path`, but "." and "..".
// Answers false, and why, if it cannot be read.
bool ListFolder(const HeldFolder& folder, const std::string& path, std::vector<FolderEntry>* entries,
                FileFailure* why);

// What the entry `name` of a folder held is, its link not followed (a link:
// LinkedFile), and for a regular file, which file: false where it cannot be
// told.
bool LookAtEntry(const HeldFolder& folder, const std::string& folderPath, const std::string& name,
                 PathKind* kind, FileIdentity* identity);

#ifndef _WIN32
// For the tests: the listing ignores the types the file system gives, as
// where it keeps none (XFS without ftype, some network and FUSE file
// systems), and each entry's type is asked of the entry itself. A Windows
// listing always gives the attributes.
extern bool ListingKeepsNoTypes;
#endif

std::string JoinPath(const std::string& folder, const std::string& name);

// The folder a path names a file in: "." for a bare name.
std::string FolderOf(const std::string& path);

// Paths are UTF-8 inside the program on Windows, converted at its edge
// (the arguments, the W calls); on POSIX they are the bytes the system
// gives, printed as they are.

// fopen, for a path as the program keeps it.
FILE* OpenFile(const std::string& path, const char* mode);

// The program itself, given the arguments as UTF-8 on Windows; the
// platform's entry (entry_posix.cpp, entry_win32.cpp) calls it.
int CommandLineMain(int argc, char** argv);

// Writes UTF-8 text to stdout or stderr so the terminal shows it right.
// Answers false if it could not be written.
bool WriteText(FILE* stream, const std::string& utf8);

// Flushes what WriteText left buffered; answers false if it could not be
// written.
bool FlushText(FILE* stream);

// Why this thread's last WriteText or FlushText that failed failed: a
// closed pipe (PipeClosed), a full storage, a device's error, ...
FileFailure OutputFailure();

// Ends the program as the tools of this system end at a pipe whose reader
// has gone: on POSIX killed by SIGPIPE, which a shell shows as 141; on
// Windows with the code 141.
[[noreturn]] void EndPipeClosed();

// For the tests (test_stops.h): waits until standard output's reader has
// gone, where standard output is a pipe.
void WaitUntilOutputClosed();

// Whether standard error is a terminal (on Windows a console), and
// whether standard output is that same terminal.
bool ErrorIsTerminal();
bool OutputIsSameTerminal();

// Standard error's terminal's width in columns; 80 where it cannot tell.
int TerminalColumns();

// The language the user's settings ask for: on POSIX the first of LC_ALL,
// LC_MESSAGES and LANG that is set, on Windows the display language.
Language UserLanguage();

// Stopping a run. The signals SIGINT, SIGTERM and SIGHUP, and on Windows
// the console's events (Ctrl+C, Ctrl+Break, the console closed, logoff,
// shutdown), are caught from now on. The first asks the run to stop: the
// run looks at StopSignal() between steps. A second one ends the program at
// once. SIGPIPE is ignored: a write to a pipe whose reader has gone fails
// (PipeClosed), so that the run ends as it chooses, with no file started
// after its record was lost.
void CatchStopSignals();

// 0 until a stop is asked for; then the signal's number. Windows' events
// count as the signals a POSIX system would send: Ctrl+C SIGINT (2),
// Ctrl+Break SIGBREAK (21), the console closed SIGHUP (1), logoff and
// shutdown SIGTERM (15).
int StopSignal();

// Ends the program as stopped by `signal`: killed by it where the system
// can, which a shell shows as 128 and its number; else with that code.
[[noreturn]] void EndStopped(int signal);

// For the tests of a stopped run (test_stops.h): stops this process as
// `how` says ("INT", "TERM", "HUP", "KILL"; on Windows "C", "BREAK",
// "CLOSE", "LOGOFF", "SHUTDOWN", "KILL"), through the same path as the
// system's own signal or event. Answers false for a word it does not know.
bool StopAsTestSays(const std::string& how);

// How many files the run may keep open at once beside what it needs
// otherwise: half of what the process may open (at least one).
size_t FilesToKeepOpen();

// --log: a file that lines are appended to and that is flushed to storage
// on demand (fdatasync; FlushFileBuffers on Windows).
typedef intptr_t LogHandle;
const LogHandle NoLog = -1;
// Made if missing, appended to. Where it will not open, why, and in
// `systemWords` what the system says of it.
LogHandle OpenLogFile(const std::string& path, FileFailure* why, std::string* systemWords);
// Whether the log open is a regular file, which a flush puts on storage
// (not a device, a pipe or a terminal), and which file it is.
bool LogIsRegularFile(LogHandle log, FileIdentity* identity);
bool AppendToLog(LogHandle log, const std::string& bytes);
bool SyncLog(LogHandle log);
void CloseLog(LogHandle log);
