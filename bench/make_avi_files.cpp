// Fills a folder with small AVI headers for timing the command line over
// many files:   make_avi_files FOLDER COUNT
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: make_avi_files FOLDER COUNT\n");
    return 2;
  }
  unsigned char header[1024] = {};
  memcpy(header, "RIFF", 4);
  memcpy(header + 8, "AVI ", 4);
  memcpy(header + 112, "div3", 4);
  memcpy(header + 188, "DIV3", 4);
  int count = atoi(argv[2]);
  for (int i = 0; i < count; i++) {
    std::string path = std::string(argv[1]) + "/clip" + std::to_string(i) + ".avi";
    FILE* f = fopen(path.c_str(), "wb");
    if (!f || fwrite(header, 1, sizeof header, f) != sizeof header || fclose(f) != 0) {
      perror(path.c_str());
      return 1;
    }
  }
  return 0;
}
