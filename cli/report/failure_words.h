// What the command line says of each way a file operation fails
// (file_access.h): one row for each, its word in JSON and its words when
// the file was being opened or read, and when it was being written.
#pragma once

#include <string>

#include "file_access.h"

// "not-found", "access-denied", ...: the JSON reason.
const char* FailureName(FileFailure why);

// "file not found", "file cannot be written: the file system is read-only",
// ...; `writing` for an open for writing or a write, else for reading.
std::string FailureInWords(FileFailure why, bool writing);

// The reason alone, of a write that failed ("no room left on the
// storage"); "" where the system gave none.
std::string FailureAlone(FileFailure why);
