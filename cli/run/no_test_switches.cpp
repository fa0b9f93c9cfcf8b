// The program users get is told nothing by the tests (test_switches.h).
#include "run/test_switches.h"

void ReadTestSwitches(TestSwitches*) {}
