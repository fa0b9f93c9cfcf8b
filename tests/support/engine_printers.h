// How GoogleTest shows the engine's codes in a failure message.
#pragma once

#include <ostream>

#include "avi_header.h"

void PrintTo(HeaderStatus status, std::ostream* os);
void PrintTo(StreamVerdict verdict, std::ostream* os);
