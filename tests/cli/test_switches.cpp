// The tests' own build of the program reads their switches from its
// environment (run/test_switches.h):
//   MPEG4SWITCH_TEST_STOP="WHERE:FILE:HOW"   stops the run (run/test_stops.h)
//   MPEG4SWITCH_TEST_CLOCK_STANDS=1          the trial of workers' clock stands still
//   MPEG4SWITCH_TEST_NO_LIBAVCODEC=1         as on a machine without libavcodec
//   MPEG4SWITCH_TEST_LOG_PIPE=FIFO           each line of the --log file goes to the
//                                            FIFO too, once on the log: the log's
//                                            flushes wait while the test reads none
#include "run/test_switches.h"

#include <stdlib.h>

#ifndef _WIN32
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <mutex>

// The lines, after the log file, into the pipe; opened with the first,
// which waits for the test's reader.
static bool AppendThroughPipe(const std::string& pipe, LogHandle log, const std::string& bytes) {
  static std::once_flag opened;
  static int fd = -1;
  std::call_once(opened, [&] { fd = open(pipe.c_str(), O_WRONLY | O_CLOEXEC); });
  if (!AppendToLog(log, bytes)) return false;
  for (size_t put = 0; put < bytes.size();) {
    ssize_t n = fd < 0 ? -1 : write(fd, bytes.data() + put, bytes.size() - put);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    put += (size_t)n;
  }
  return true;
}
#endif

void ReadTestSwitches(TestSwitches* switches) {
  if (const char* stop = getenv("MPEG4SWITCH_TEST_STOP")) switches->Stop = stop;
  switches->ClockStands = getenv("MPEG4SWITCH_TEST_CLOCK_STANDS") != nullptr;
  switches->NoLibavcodec = getenv("MPEG4SWITCH_TEST_NO_LIBAVCODEC") != nullptr;
#ifndef _WIN32
  if (const char* pipe = getenv("MPEG4SWITCH_TEST_LOG_PIPE")) {
    std::string path = pipe;
    switches->LogAppend = [path](LogHandle log, const std::string& bytes) {
      return AppendThroughPipe(path, log, bytes);
    };
  }
#endif
}
