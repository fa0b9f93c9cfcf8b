/*
 * Prints each engine code as its type name and integer value.
 */
#include "engine_printers.h"

void PrintTo(HeaderStatus status, std::ostream* os) { *os << "HeaderStatus " << (int)status; }

void PrintTo(StreamVerdict verdict, std::ostream* os) { *os << "StreamVerdict " << (int)verdict; }
