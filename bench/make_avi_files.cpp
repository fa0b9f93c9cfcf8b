// Fills a folder with small AVI files for timing the command line over
// many files:   make_avi_files FOLDER COUNT [part2]
// Each is 1 KiB: a header of the usual layout, then the movie list with a
// first frame, as ffmpeg writes it; so a run reads what each stream's first
// frame says, from the read that took the header, as it does in a real
// writer's file. The frame begins as an MS-MPEG4 V3 intra picture under
// div3/DIV3, which a switch to an old family's codec decodes (its bytes
// cannot tell which old family it is); with "part2", as an MPEG-4 Part 2
// stream's headers under xvid/XVID, whose bytes tell their family.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include <algorithm>

#include "avi_fixture.h"
#include "riff_builder.h"

int main(int argc, char** argv) {
  bool part2 = argc == 4 && strcmp(argv[3], "part2") == 0;
  if (argc != 3 && !part2) {
    fprintf(stderr, "usage: make_avi_files FOLDER COUNT [part2]\n");
    return 2;
  }
  Bytes header = part2 ? AviHeader("xvid", "XVID", 212) : AviHeader("div3", "DIV3", 212);
  // A visual object sequence, an object, ffmpeg's layer, then a VOP.
  Bytes frame = part2 ? Bytes{0x00, 0x00, 0x01, 0xb0, 0x01, 0x00, 0x00, 0x01, 0xb5, 0x89, 0x13, 0x00,
                              0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x20, 0x00, 0xc4, 0x8d, 0x88, 0x00,
                              0xcd, 0x05, 0x04, 0x0f, 0x14, 0x43, 0x00, 0x00, 0x01, 0xb6}
                      : Bytes{0x09, 0x7b, 0xc0, 0xf3, 0x4b, 0x06, 0xa0, 0x0c, 0x81, 0xd0, 0x3e, 0x83};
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
