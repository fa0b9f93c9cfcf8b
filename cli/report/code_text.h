// A four-character code as the user reads it.
#pragma once

#include <string>

#include "codec_table.h"

// Printable ASCII as it is, any other byte (a blank and the backslash too)
// as \xNN, so every byte shows.
std::string CodeForOutput(const FourCC& code);
