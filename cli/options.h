// The command line's options, read with getopt_long: short options may be
// bundled (-rn), "--" ends them, and they may stand anywhere among the
// files.
#pragma once

#include <string>

#include "run/settings.h"

// What ParseOptions found to do.
enum ParseResult {
  RunFiles,      // go on with the settings
  ShowHelp,      // --help: print the usage, touch nothing
  ShowVersion,   // --version
  UsageProblem,  // Problem says what is wrong
};

// Reads the arguments, and sets the run's language: the one --lang asks
// for (an abbreviation such as --la too), else the user's. A problem is
// said in that language, wherever --lang stands.
ParseResult ParseOptions(int argc, char** argv, RunSettings* settings, std::string* problem);
