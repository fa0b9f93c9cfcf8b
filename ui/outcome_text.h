// What the dialog tells the user about a file after a probe or a patch.
#pragma once

#include "header_patch.h"

// The codec's display name after a probe that found one of the nine codecs,
// else why the file cannot be used. Windows-1251.
const char* OutcomeText(HeaderResult outcome);

// The text for a status alone; for Done, the unknown-codec text.
const char* StatusText(HeaderStatus status);
