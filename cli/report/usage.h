// What --help prints, and the list of codecs it and the problems of the
// command line name, in the run's language.
#pragma once

#include <string>

// The codecs by family, each with the code that names it; with `nineOnly`,
// the dialog's nine, for --strict.
std::string CodecList(bool nineOnly = false);

// The --help text, which gives the files worked on at once by default.
std::string Usage(int defaultJobs);
