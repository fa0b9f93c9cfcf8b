// What ends the Windows program should an exception escape: a line and
// abort(), as the compiler's own handler does, without its name demangler
// (some 45 KiB of the program, which is copied onto every machine it runs
// on; the name of an exception's type is of no use to its user). Defined
// here, the library's handler of this name is never linked in.
#include <stdio.h>
#include <stdlib.h>

#include "version.h"

namespace __gnu_cxx {
void __verbose_terminate_handler() {
  fputs(MPEG4SWITCH_CLI_NAME ": terminate called after an exception\n", stderr);
  abort();
}
}  // namespace __gnu_cxx
