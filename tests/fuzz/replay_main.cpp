// Runs the fuzz target over inputs built here (every codec to every target,
// in the usual layout and in others) and over the files of a corpus, as an
// ordinary test:   header_fuzz_replay [CORPUS_DIR...]
// With --write-seeds DIR it writes the built inputs to DIR instead, to start
// a fuzzing corpus.
#include <dirent.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "avi_fixture.h"
#include "codec_table.h"
#include "test_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

static std::string CodeText(CodecId id, bool handler) {
  const FourCC& code = handler ? CodesFor(id).Handler : CodesFor(id).Compression;
  return std::string((const char*)code.Bytes, 4);
}

static std::vector<Bytes> Seeds() {
  std::vector<Bytes> files;
  for (CodecId from = FirstCodec; from < CodecCount; from = NextCodec(from)) {
    std::string handler = CodeText(from, true), compression = CodeText(from, false);
    files.push_back(AviHeader(handler.c_str(), compression.c_str(), 240));
    files.push_back(AviHeaderLaidOut("vids", 64, handler.c_str(), compression.c_str(), 240));
  }
  Bytes usual = AviHeader("div3", "DIV3", 240);
  files.push_back(AviHeaderLaidOut("vids", 48, "div3", "DIV3", 240));
  files.push_back(AviHeaderLaidOut("auds", 56, "div3", "DIV3", 240));
  files.push_back(With(usual, 164, "JUNK"));
  files.push_back(AviHeader("DIV3", "DIV3", 240));
  files.push_back(AviHeader("Mp42", "MP42", 240));
  for (size_t n : {0, 3, 4, 11, 12, 115, 116, 150, 191, 192}) files.push_back(Prefix(usual, n));
  files.push_back(With(usual, 8, "WAVE"));
  // Real writers' headers, cut where their header lists end or soon after.
  for (const char* name : {"ffmpeg-audio-first.avi", "ffmpeg-two-video.avi", "ffmpeg-pipe.avi",
                           "gst-mp42-sound.avi", "vlc-div3.avi", "mencoder-div3.avi"}) {
    Bytes real = ReadAll(std::string(REAL_AVI_FOLDER) + "/" + name);
    files.push_back(Prefix(real, std::min<size_t>(real.size(), 9000)));
  }

  std::vector<Bytes> inputs;
  for (const Bytes& file : files) {
    for (uint8_t target = 0; target < CodecCount; target++) {
      for (uint8_t flags = 0; flags < 32; flags++) {
        Bytes input = {target, flags};
        input.insert(input.end(), file.begin(), file.end());
        inputs.push_back(input);
      }
    }
  }
  return inputs;
}

int main(int argc, char** argv) {
  std::vector<Bytes> inputs = Seeds();
  if (argc == 3 && strcmp(argv[1], "--write-seeds") == 0) {
    for (size_t i = 0; i < inputs.size(); i++) {
      std::string path = std::string(argv[2]) + "/seed-" + std::to_string(i);
      FILE* f = fopen(path.c_str(), "wb");
      if (!f || fwrite(inputs[i].data(), 1, inputs[i].size(), f) != inputs[i].size() || fclose(f) != 0) {
        perror(path.c_str());
        return 1;
      }
    }
    return 0;
  }
  size_t fromCorpus = 0;
  for (int a = 1; a < argc; a++) {
    DIR* dir = opendir(argv[a]);
    if (!dir) {
      perror(argv[a]);
      return 1;
    }
    while (struct dirent* e = readdir(dir)) {
      if (e->d_name[0] == '.') continue;
      inputs.push_back(ReadAll(std::string(argv[a]) + "/" + e->d_name));
      fromCorpus++;
    }
    closedir(dir);
  }
  for (const Bytes& input : inputs) LLVMFuzzerTestOneInput(input.data(), input.size());
  printf("%zu inputs (%zu from the corpus) kept every invariant\n", inputs.size(), fromCorpus);
  return 0;
}
