#include "report/failure_words.h"

#include "report/messages.h"
#include "table_rows.h"

namespace {
struct FailureRow {
  FileFailure Id;
  const char* Name;  // in JSON
  TextId Reading;    // an open for reading, or a read, failed
  TextId Writing;    // an open for writing, or a write, failed
};

// The words say what the user can do: look for the file, ask for the
// right, close the program that holds it, free room, mount it writable.
constexpr FailureRow Failures[] = {
    {NoFileFailure, nullptr, TextCannotOpen, TextCannotWrite},
    {FileMissing, "not-found", TextNotFound, TextNotFound},
    {AccessDenied, "access-denied", TextNotReadableAccess, TextNotWritableAccess},
    {FileInUse, "in-use", TextNotReadableInUse, TextNotWritableInUse},
    {FileIsFolder, "folder", TextIsAFolder, TextIsAFolder},
    {ReadOnlyFileSystem, "read-only-file-system", TextCannotOpen, TextNotWritableReadOnlyFileSystem},
    {NotPermitted, "not-permitted", TextNotReadableNotPermitted, TextNotWritableImmutable},
    {LinkLoop, "link-loop", TextLinkLoop, TextLinkLoop},
    {StorageFull, "storage-full", TextCannotOpen, TextNotWritableFull},
    {DeviceError, "device-error", TextNotReadableDevice, TextNotWritableDevice},
    {PipeClosed, "pipe-closed", TextCannotOpen, TextCannotWrite},
    {OtherFileFailure, "other", TextCannotOpen, TextCannotWrite},
};
static_assert(RowsInOrder(Failures, FileFailureCount), "one row for each FileFailure, in order");
}  // namespace

const char* FailureName(FileFailure why) { return Failures[why].Name; }

std::string FailureInWords(FileFailure why, bool writing) {
  return Text(writing ? Failures[why].Writing : Failures[why].Reading);
}
