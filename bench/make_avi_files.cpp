// Fills a folder with small AVI files for timing the command line over
// many files:   make_avi_files FOLDER COUNT
// Each is 1 KiB: a header of the usual layout, then the movie list with a
// first frame, whose first bytes are an MS-MPEG4 V3 intra picture's, as
// ffmpeg writes them; so a run reads what each stream's first frame says,
// from the read that took the header, as it does in a real writer's file.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include <algorithm>

#include "avi_fixture.h"
#include "riff_builder.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: make_avi_files FOLDER COUNT\n");
    return 2;
  }
  Bytes header = AviHeader("div3", "DIV3", 212);
  Bytes frame = {0x09, 0x7b, 0xc0, 0xf3, 0x4b, 0x06, 0xa0, 0x0c, 0x81, 0xd0, 0x3e, 0x83};
  frame.resize(1024 - header.size() - 20, 0x55);
  Bytes movie = Cat({Code("LIST"), Le32((uint32_t)frame.size() + 12), Code("movi"), Code("00dc"),
                     Le32((uint32_t)frame.size()), frame});
  header.insert(header.end(), movie.begin(), movie.end());
  // The RIFF size, to the end of the file.
  Bytes riffSize = Le32((uint32_t)header.size() - 8);
  std::copy(riffSize.begin(), riffSize.end(), header.begin() + 4);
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
