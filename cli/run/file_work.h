// The command line's work on one file: a switch, a look or an undo, and
// what became of it.
#pragma once

#include <string>
#include <vector>

#include "report/file_report.h"
#include "system/platform.h"

// request.Target == NoCodec shows what the file declares. Otherwise every
// video stream whose codec offers the target is switched to it (with
// request.Strict, only the first, by the dialog's rules); anything else is
// reported and left alone. `kind` is what the path is, as the caller found
// it (ClassifyPath, or a folder listing); `walked`, whether a walk of
// folders met it (then what is no file is skipped). The engine calls the
// hooks.
FileReport ProcessFile(const FilePlace& place, const SwitchRequest& request, PathKind kind,
                       const FileHooks& hooks, bool walked = false);

// Makes or drops the write ProcessFile or UndoFile held (FileHooks::Hold),
// and tells what became of the file.
void FinishHeldFile(FileReport* report, HeldWrite* held, bool write);

// A folder that -r could not list.
FileReport FolderNotRead(const std::string& folder, CodecId asked, FileFailure why);

// Puts back the bytes an earlier switch replaced, as its log records them;
// a file that holds them already is left as it is (AlreadyThere).
FileReport UndoFile(const FilePlace& place, const std::vector<CodeChange>& changes, bool dryRun,
                    PathKind kind, const FileHooks& hooks);
