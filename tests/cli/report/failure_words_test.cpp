// The one map from the system's error codes to a reason, and what the
// command line says of each: every code the program meets, as a row.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <errno.h>
#endif

#include "file_access.h"
#include "report/failure_words.h"
#include "report/messages.h"

// Each row is checked through four steps: the system code to its FileFailure, the failure to its
// short name, and the failure to its words for reading and for writing. Several codes share one
// failure, such as the three not-found codes, so the words depend only on the failure.
TEST(Failures, EachSystemErrorHasItsReasonAndWords) {
  struct Case {
    // Unsigned 32 bits, so Windows error codes and the positive errno values both fit in one
    // field.
    uint32_t Code;
    FileFailure Failure;
    // Compared with EXPECT_STREQ, so the characters are compared, not the pointers.
    const char* Name;
    // Some failures get only the bare "cannot open the file" when reading, as storage-full and
    // read-only do, because their reason concerns writing.
    const char* Reading;
    // Not-found and link-loop rows give the same words for both directions.
    const char* Writing;
  };
  // Each platform has its own table; the last row of each checks a code that is given the generic
  // reason "other".
  const Case cases[] = {
#ifdef _WIN32
      {ERROR_FILE_NOT_FOUND, FileMissing, "not-found", "file not found", "file not found"},
      {ERROR_PATH_NOT_FOUND, FileMissing, "not-found", "file not found", "file not found"},
      {ERROR_BAD_NETPATH, FileMissing, "not-found", "file not found", "file not found"},
      {ERROR_ACCESS_DENIED, AccessDenied, "access-denied", "cannot open the file: this user may not read it",
       "file cannot be written: this user may not write it"},
      {ERROR_SHARING_VIOLATION, FileInUse, "in-use",
       "cannot open the file: another program has it open and lets no one else in",
       "file cannot be written: another program has it open and lets no one else write"},
      {ERROR_WRITE_PROTECT, ReadOnlyFileSystem, "read-only-file-system", "cannot open the file",
       "file cannot be written: the file system is read-only"},
      {ERROR_CANT_RESOLVE_FILENAME, LinkLoop, "link-loop",
       "cannot open the file: its path is a loop of symbolic links",
       "cannot open the file: its path is a loop of symbolic links"},
      {ERROR_DISK_FULL, StorageFull, "storage-full", "cannot open the file",
       "file cannot be written: no room left on the storage"},
      {ERROR_HANDLE_DISK_FULL, StorageFull, "storage-full", "cannot open the file",
       "file cannot be written: no room left on the storage"},
      {ERROR_CRC, DeviceError, "device-error", "file cannot be read: the device reports an error",
       "file cannot be written: the device reports an error"},
      {ERROR_NO_DATA, PipeClosed, "pipe-closed", "cannot open the file", "file cannot be written"},
      {ERROR_BROKEN_PIPE, PipeClosed, "pipe-closed", "cannot open the file", "file cannot be written"},
      {ERROR_INVALID_FUNCTION, OtherFileFailure, "other", "cannot open the file", "file cannot be written"},
#else
      {ENOENT, FileMissing, "not-found", "file not found", "file not found"},
      {ENOTDIR, FileMissing, "not-found", "file not found", "file not found"},
      {ENAMETOOLONG, FileMissing, "not-found", "file not found", "file not found"},
      {EACCES, AccessDenied, "access-denied", "cannot open the file: this user may not read it",
       "file cannot be written: this user may not write it"},
      {ETXTBSY, FileInUse, "in-use",
       "cannot open the file: another program has it open and lets no one else in",
       "file cannot be written: another program has it open and lets no one else write"},
      {EISDIR, FileIsFolder, "folder", "is a folder, not a file", "is a folder, not a file"},
      {EROFS, ReadOnlyFileSystem, "read-only-file-system", "cannot open the file",
       "file cannot be written: the file system is read-only"},
      {EPERM, NotPermitted, "not-permitted", "cannot open the file: the system does not let it be read",
       "file cannot be written: the system does not let the file be changed (immutable)"},
      {ELOOP, LinkLoop, "link-loop", "cannot open the file: its path is a loop of symbolic links",
       "cannot open the file: its path is a loop of symbolic links"},
      {ENOSPC, StorageFull, "storage-full", "cannot open the file",
       "file cannot be written: no room left on the storage"},
      {EDQUOT, StorageFull, "storage-full", "cannot open the file",
       "file cannot be written: no room left on the storage"},
      {EIO, DeviceError, "device-error", "file cannot be read: the device reports an error",
       "file cannot be written: the device reports an error"},
      {EPIPE, PipeClosed, "pipe-closed", "cannot open the file", "file cannot be written"},
      {ENXIO, OtherFileFailure, "other", "cannot open the file", "file cannot be written"},
#endif
  };
  // The expected words are English, so the language is set before any FailureInWords call; the
  // global keeps this value after the test.
  RunLanguage = English;
  for (const Case& c : cases) {
    // Many rows share their expected values, so the numeric code is printed with any failed check
    // to tell which row it was.
    SCOPED_TRACE(c.Code);
    EXPECT_EQ(FailureOfSystemError(c.Code), c.Failure);
    EXPECT_STREQ(FailureName(c.Failure), c.Name);
    // The second argument chooses the reading words (false) or the writing words (true).
    EXPECT_EQ(FailureInWords(c.Failure, false), c.Reading);
    EXPECT_EQ(FailureInWords(c.Failure, true), c.Writing);
  }
}
