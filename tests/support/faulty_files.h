// Wraps the platform's file access so a test can make single operations fail
// and count what the engine asked for.
#pragma once

#include <stdint.h>

#include <atomic>
#include <functional>

#include "file_access.h"

struct FileFaults {
  int FailWriteNumber = 0;  // the n-th write of a call fails (1-based); 0: none
  // The n-th write puts only its first byte in place, then fails, as a full
  // disk or a lost network share may leave it; 0: none.
  int PartialWriteNumber = 0;
  int FailReadNumber = 0;  // the n-th read fails (1-based); 0: none
  // Why an injected read or write failed, as the system would say.
  FileFailure FailWith = OtherFileFailure;
  bool FailOpenReadWrite = false;
  // Refuses a read-write open of a file whose read-only attribute is set, as
  // Windows does for every user; the tests run as root too, whom the
  // platform lets through. The attribute is read by the test's own call, so
  // a name the engine gets wrong is no reason to let a write through.
  bool RefuseWritingReadOnly = true;
  bool FailGetAttributes = false;
  bool FailSetAttributes = false;
  int FailSetAttributesNumber = 0;  // the n-th call fails (1-based); 0: none
  // Runs once, right after the first read returns: to change the file
  // between a look at it and a write.
  std::function<void()> AfterFirstRead;
  // Run on every open that succeeded, and before every write and every
  // close, on whichever thread makes the call.
  std::function<void(const char* path, FileHandle file)> AfterOpen;
  std::function<void(FileHandle file)> BeforeWrite;
  std::function<void(FileHandle file)> BeforeClose;
  // Counted while installed, on whichever threads make the calls.
  std::atomic<int> Opens{0};
  std::atomic<int> ReadWriteOpens{0};
  std::atomic<int> Writes{0};
  std::atomic<int> Reads{0};
  std::atomic<int> SetAttributesCalls{0};
  std::atomic<int> GetAttributesCalls{0};
};

// Puts the wrapper in place for the lifetime of the object.
class InjectFileFaults {
 public:
  explicit InjectFileFaults(FileFaults* faults);
  ~InjectFileFaults();
};
