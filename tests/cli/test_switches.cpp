// The tests' own build of the program reads their switches from its
// environment (run/test_switches.h):
//   MPEG4SWITCH_TEST_STOP="WHERE:FILE:HOW"   stops the run (run/test_stops.h)
//   MPEG4SWITCH_TEST_CLOCK_STANDS=1          the trial of workers' clock stands still
//   MPEG4SWITCH_TEST_NO_LIBAVCODEC=1         as on a machine without libavcodec
#include "run/test_switches.h"

#include <stdlib.h>

void ReadTestSwitches(TestSwitches* switches) {
  if (const char* stop = getenv("MPEG4SWITCH_TEST_STOP")) switches->Stop = stop;
  switches->ClockStands = getenv("MPEG4SWITCH_TEST_CLOCK_STANDS") != nullptr;
  switches->NoLibavcodec = getenv("MPEG4SWITCH_TEST_NO_LIBAVCODEC") != nullptr;
}
