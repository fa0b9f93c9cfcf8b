// The program's entry on Windows.
#include <windows.h>

#include <string>
#include <vector>

#include "system/platform.h"
#include "wide_strings.h"

// The arguments come as UTF-16 (linked with -municode), wildcards expanded
// by the C runtime, and go on as UTF-8.
extern "C" int wmain(int argc, wchar_t** wideArgs) {
  std::vector<std::string> args;
  for (int i = 0; i < argc; i++) args.push_back(Utf8FromWide(wideArgs[i]));
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(&a[0]);
  argv.push_back(nullptr);
  return CommandLineMain(argc, argv.data());
}

// Asks the C runtime to expand wildcards in the arguments (*.avi), as
// Windows console programs are expected to; the shell does not.
int _dowildcard = -1;
