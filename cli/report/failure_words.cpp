#include "report/failure_words.h"

#include "report/messages.h"
#include "table_rows.h"

namespace {
struct FailureRow {
  FileFailure Id;
  const char* Name;  // in JSON
  TextId Reading;    // an open for reading, or a read, failed
  TextId Writing;    // an open for writing, or a write, failed
  TextId Alone;      // the reason of a failed write alone
};

// The words say what the user can do: look for the file, ask for the
// right, close the program that holds it, free room, mount it writable.
constexpr FailureRow Failures[] = {
    {NoFileFailure, nullptr, TextCannotOpen, TextCannotWrite, TextNoReason},
    {FileMissing, "not-found", TextNotFound, TextNotFound, TextWhyMissing},
    {AccessDenied, "access-denied", TextNotReadableAccess, TextNotWritableAccess, TextWhyAccess},
    {FileInUse, "in-use", TextNotReadableInUse, TextNotWritableInUse, TextWhyInUse},
    {FileIsFolder, "folder", TextIsAFolder, TextIsAFolder, TextWhyFolder},
    {ReadOnlyFileSystem, "read-only-file-system", TextCannotOpen, TextNotWritableReadOnlyFileSystem,
     TextWhyReadOnlyFileSystem},
    {NotPermitted, "not-permitted", TextNotReadableNotPermitted, TextNotWritableImmutable,
     TextWhyNotPermitted},
    {LinkLoop, "link-loop", TextLinkLoop, TextLinkLoop, TextWhyLinkLoop},
    {StorageFull, "storage-full", TextCannotOpen, TextNotWritableFull, TextWhyStorageFull},
    {DeviceError, "device-error", TextNotReadableDevice, TextNotWritableDevice, TextWhyDeviceError},
    {PipeClosed, "pipe-closed", TextCannotOpen, TextCannotWrite, TextWhyPipeClosed},
    {FileReplaced, "replaced", TextReplaced, TextReplaced, TextWhyReplaced},
    {OtherFileFailure, "other", TextCannotOpen, TextCannotWrite, TextNoReason},
};
static_assert(RowsInOrder(Failures, FileFailureCount), "one row for each FileFailure, in order");
}  // namespace

const char* FailureName(FileFailure why) { return Failures[why].Name; }

std::string FailureInWords(FileFailure why, bool writing) {
  return Text(writing ? Failures[why].Writing : Failures[why].Reading);
}

std::string FailureAlone(FileFailure why) { return Text(Failures[why].Alone); }
