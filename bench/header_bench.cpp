// What a probe and a patch cost against the size of the file. Both touch
// only the header, so the cost should not grow with the file.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "avi_fixture.h"
#include "header_patch.h"

static std::string Folder() {
  static std::string folder;
  if (folder.empty()) {
    const char* tmp = getenv("TMPDIR");
    folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/mpeg4switch-bench-XXXXXX";
    if (!mkdtemp(&folder[0])) abort();
  }
  return folder;
}

// A file of `size` bytes that declares DivX V3 Low. All but its first page
// is a hole, so even the 4 GiB one takes no room on disk.
static std::string SparseAvi(int64_t size) {
  std::string path = Folder() + "/" + std::to_string(size) + ".avi";
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
  if (fd < 0 || ftruncate(fd, (off_t)size) != 0) abort();
  Bytes header = AviHeader("div3", "DIV3", 4096);
  if (pwrite(fd, header.data(), header.size(), 0) != (ssize_t)header.size()) abort();
  close(fd);
  return path;
}

static void Probe(benchmark::State& state) {
  std::string path = SparseAvi(state.range(0));
  for (auto _ : state) {
    ProcessHeader(path.c_str(), NoCodec);
    if (HeaderOutcome.Status != Done) state.SkipWithError("probe failed");
  }
  unlink(path.c_str());
}

static void Patch(benchmark::State& state) {
  std::string path = SparseAvi(state.range(0));
  CodecId next = MsMpeg4V3;
  for (auto _ : state) {
    ProcessHeader(path.c_str(), next);
    if (HeaderOutcome.Status != Done) state.SkipWithError("patch failed");
    next = next == MsMpeg4V3 ? DivxV3Low : MsMpeg4V3;
  }
  unlink(path.c_str());
}

static void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(4 << 10)->Arg(100 << 20)->Arg(int64_t(4) << 30);
}

BENCHMARK(Probe)->Apply(Sizes);
BENCHMARK(Patch)->Apply(Sizes);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  rmdir(Folder().c_str());
  return 0;
}
