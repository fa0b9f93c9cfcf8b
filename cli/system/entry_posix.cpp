// The program's entry on POSIX systems.
#include "system/platform.h"

int main(int argc, char** argv) { return CommandLineMain(argc, argv); }
