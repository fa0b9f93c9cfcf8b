// Fills a folder with small AVI headers for timing the command line over
// many files:   make_avi_files FOLDER COUNT
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "avi_fixture.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: make_avi_files FOLDER COUNT\n");
    return 2;
  }
  Bytes header = AviHeader("div3", "DIV3", 1024);
  int count = atoi(argv[2]);
  for (int i = 0; i < count; i++) {
    std::string path = std::string(argv[1]) + "/clip" + std::to_string(i) + ".avi";
    FILE* f = fopen(path.c_str(), "wb");
    if (!f || fwrite(header.data(), 1, header.size(), f) != header.size() || fclose(f) != 0) {
      perror(path.c_str());
      return 1;
    }
  }
  return 0;
}
