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

static Bytes Real(const char* name) { return ReadAll(std::string(REAL_AVI_FOLDER) + "/" + name); }

// A real file's first 9,000 bytes, which hold its header list and first
// frames, or all of a shorter one.
static Bytes Head(const char* name) {
  Bytes file = Real(name);
  return Prefix(file, std::min<size_t>(file.size(), 9000));
}

// The data of the first chunk of stream 0 after "movi", as far as 4 KiB.
static Bytes FirstFrame(const Bytes& file) {
  std::string text(file.begin(), file.end());
  size_t movie = text.find("movi");
  size_t at = std::min(text.find("00dc", movie), text.find("00db", movie));
  if (movie == std::string::npos || at == std::string::npos || at + 8 > file.size()) return {};
  size_t from = at + 8, to = std::min(file.size(), from + 4096);
  return Bytes(file.begin() + from, file.begin() + to);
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
  // Real writers' headers, cut where their header lists end or soon after,
  // most with their first frames: of each family, and under codes of
  // another family (their codes at 112 and 188, as ffmpeg lays them out).
  for (const char* name : {"ffmpeg-audio-first.avi", "ffmpeg-two-video.avi", "ffmpeg-pipe.avi",
                           "gst-mp42-sound.avi", "vlc-div3.avi", "mencoder-div3.avi", "ffmpeg-h264.avi",
                           "gst-h264.avi", "mencoder-xvid.avi", "gst-mpeg4.avi"}) {
    files.push_back(Head(name));
  }
  Bytes part2 = Head("ffmpeg-fmp4.avi"), old = Head("ffmpeg-mp43.avi");
  files.push_back(With(With(part2, 112, "div3"), 188, "DIV3"));
  files.push_back(With(With(old, 112, "XVID"), 188, "XVID"));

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
  // Files shown whole, their first frames decoded: real writers' files of
  // each family, under their own codes and another family's, and with
  // picture sizes at and past the bounds.
  Bytes v3 = Head("ffmpeg-div4.avi");
  std::vector<Bytes> shown = {
      v3, part2, old, With(With(part2, 112, "div3"), 188, "DIV3"), With(With(old, 112, "XVID"), 188, "XVID"),
      Head("ffmpeg-mp42.avi"), Head("ffmpeg-h264.avi"), Head("mencoder-xvid.avi"),
      Head("ffmpeg-xvid-gmc-qpel-packed.avi"),
      // Decoders that stumble at the last row, or
      // read a frame short of its end.
      Head("vlc-div2-taller.avi"), With(With(Head("gst-mp42-sound.avi"), 112, "div3"), 188, "DIV3")};
  const uint8_t sizes[][8] = {{0x56, 0x55, 0, 0, 0, 0, 1, 0},       {0, 0x40, 0, 0, 0, 0x40, 0, 0},
                              {0, 0x40, 0, 0, 0x10, 0, 0, 0},       {0xA0, 0, 0, 0, 0, 0, 0, 0x80},
                              {0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0}, {0xA0, 0, 0, 0, 0x88, 0xFF, 0xFF, 0xFF},
                              {0, 0x40, 0, 0, 0, 0x20, 0, 0},       {1, 0x10, 0, 0, 0, 0x10, 0, 0}};
  for (const uint8_t* size : sizes) {
    Bytes crafted = v3;
    std::copy(size, size + 8, crafted.begin() + 176);  // the format's biWidth and biHeight
    shown.push_back(crafted);
  }
  // Time bases that give frame rates and lengths too small or too large to
  // say: the stream header's dwScale, dwRate (at 128) and dwLength (at 140).
  const uint32_t times[][3] = {{10000, 4, 2}, {0xFFFFFFFF, 1, 0xFFFFFFFF}, {1, 0xFFFFFFFF, 1}, {0, 0, 5}};
  for (const uint32_t* t : times) {
    Bytes crafted = v3;
    for (int i = 0; i < 4; i++) {
      crafted[128 + i] = (uint8_t)(t[0] >> (8 * i));
      crafted[132 + i] = (uint8_t)(t[1] >> (8 * i));
      crafted[140 + i] = (uint8_t)(t[2] >> (8 * i));
    }
    shown.push_back(crafted);
  }
  for (const Bytes& file : shown) {
    Bytes input = {0, 64};
    input.insert(input.end(), file.begin(), file.end());
    inputs.push_back(input);
  }
  // Logs: records of each kind, a line of NUL bytes, a name with a NUL in
  // its bytes, a line cut off, and none at all.
  const std::string logs[] = {
      "{\"path\":\"a.avi\",\"result\":\"switched\",\"changes\":[{\"offset\":112,\"before\":\"64697633\","
      "\"after\":\"6d703433\"}]}\n{\"path\":\"a.avi\",\"result\":\"shown\"}\n",
      std::string("{\"path\":\"a.avi\",\"result\":\"shown\"}\n") + std::string(1, '\0') + "\n",
      "{\"path\":\"x\",\"path_bytes\":\"61006176\",\"result\":\"writing\",\"changes\":[{\"offset\":"
      "4294967295,"
      "\"before\":\"00000000\",\"after\":\"00000000\"}]}\n",
      "{\"path\":\"a.avi\",\"result\":\"switch",
      "",
  };
  for (const std::string& log : logs) {
    Bytes input = {0, 128};
    input.insert(input.end(), log.begin(), log.end());
    inputs.push_back(input);
  }
  // First frames alone, whole and cut short.
  for (const char* name : {"ffmpeg-xvid.avi", "ffmpeg-fmp4.avi", "ffmpeg-h264.avi", "gst-h264.avi",
                           "ffmpeg-mp43.avi", "mencoder-xvid.avi"}) {
    Bytes frame = FirstFrame(Real(name));
    for (size_t size : {frame.size(), (size_t)40, (size_t)9}) {
      Bytes input = {0, 32};
      input.insert(input.end(), frame.begin(), frame.begin() + std::min(size, frame.size()));
      inputs.push_back(input);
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
