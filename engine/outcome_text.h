// What the program tells the user about a file after a probe. One place for
// both front ends.
#pragma once

#include "header_patch.h"

// The codec's display name after a probe that found one of the nine codecs,
// else why the file cannot be used. Windows-1251.
const char* OutcomeText(HeaderResult outcome);

// The text for a status alone; for Done, the unknown-codec text.
const char* StatusText(HeaderStatus status);

// The status's name as the code spells it ("Done", "NotFound", ...), for
// machine-readable output.
const char* StatusName(HeaderStatus status);
