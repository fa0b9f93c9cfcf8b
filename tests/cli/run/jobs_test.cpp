// Working on many files at once (-j) changes nothing but the time: the
// same output in the same order, the same exit code and the same files as
// one file at a time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_program.h"
#include "test_files.h"

#ifdef _WIN32
#include <direct.h>
#include <windows.h>
#define chdir _chdir
#define getcwd _getcwd
#else
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

// What the files of the mixed folder hold, by their number.
Bytes Content(int i) {
  switch (i % 8) {
    case 0: return AviHeader("div3", "DIV3");               // switched
    case 1: return AviHeader("DIV4", "DIV4");               // switched, upper case
    case 2: return AviHeader("mp43", "MP43");               // already there
    case 3: return AviHeader("mp42", "MP42");               // refused: another family
    case 4: return BytesOf("not a video", 300);             // failed: not an AVI file
    case 5: return Prefix(AviHeader("div3", "DIV3"), 150);  // failed: damaged header
    case 6: return AviHeader("xvid", "XVID");               // failed: unknown codec
    default: return AviHeader("ap41", "AP41");              // switched
  }
}

const int FileCount = 240;
const int Subfolders = 3;

std::string NameOf(int i) {
  return "sub" + std::to_string(i % Subfolders) + "/clip" + std::to_string(i) + ".avi";
}
// A second name of the same file, listed right after the first, so that
// both are in flight at once.
std::string LinkNameOf(int i) {
  return "sub" + std::to_string(i % Subfolders) + "/clip" + std::to_string(i) + ".link.avi";
}
bool Linked(int i) { return i % 10 == 0; }

// A fresh folder `name` of FileCount files in Subfolders subfolders: every
// kind of result, some read-only, some with a hard link beside them.
std::string MakeMixedFolder(const std::string& name) {
  std::string folder = MakeFolder(name);
  for (int s = 0; s < Subfolders; s++) MakeFolder(name + "/sub" + std::to_string(s));
  for (int i = 0; i < FileCount; i++) {
    std::string path = MakeFile(name + "/" + NameOf(i), Content(i));
    if (Linked(i)) {
      EXPECT_TRUE(MakeHardLink(path, NativePath(folder + "/" + LinkNameOf(i))));
    }
    if (i % 9 == 0) SetReadOnly(path, true);
  }
  return folder;
}

std::vector<Bytes> FilesOf(const std::string& folder) {
  std::vector<Bytes> files;
  for (int i = 0; i < FileCount; i++) files.push_back(ReadAll(NativePath(folder + "/" + NameOf(i))));
  return files;
}

struct Outcome {
  ProgramRun Result;
  std::vector<Bytes> Files;
};

// Runs the command line in `folder`, so that it prints the same relative
// paths whichever folder it works in.
Outcome RunIn(const std::string& folder, std::vector<std::string> args) {
  char here[4096];
  EXPECT_NE(getcwd(here, sizeof here), nullptr);
  EXPECT_EQ(chdir(folder.c_str()), 0);
  args.insert(args.begin(), {"--lang", "en"});
  ProgramRun run = RunProgram(CliPath(), args);
  EXPECT_EQ(chdir(here), 0);
  return {run, FilesOf(folder)};
}

// `args` with -j `jobs`, or as they are for "" (the default); with
// `log`, each run keeps a --log file of its own beside the folder.
std::vector<std::string> WithJobs(const std::string& jobs, std::vector<std::string> args,
                                  const std::string& log = "") {
  if (!jobs.empty()) args.insert(args.begin(), {"-j", jobs});
  if (!log.empty()) args.insert(args.begin(), {"--log", NativePath("../" + log)});
  return args;
}

// Every step over fresh copies of the mixed folder, with `jobs` at once: a
// switch in text, given the folder, a subfolder again, a file by a second
// path, a missing file and an unwritable one among them; a quiet dry run;
// two switches in JSON, and the undo of both from their log, which names
// each switched file twice.
// With `logged`, every run keeps a --log file.
std::vector<Outcome> EveryStep(const std::string& jobs, const UnwritableFile& unwritable,
                               bool logged = false) {
  std::vector<Outcome> steps;
  std::string name = "jobs-" + (jobs.empty() ? "default" : jobs) + (logged ? "-logged" : "");
  auto logOf = [&](int step) { return logged ? name + "-" + std::to_string(step) + ".wal" : ""; };
  std::string text = MakeMixedFolder(name + "-text");
  steps.push_back(RunIn(text, WithJobs(jobs,
                                       {"--to", "mp43", "-r", ".", NativePath("sub0/../sub0/clip0.avi"),
                                        "missing.avi", unwritable.Path, "sub1", NativePath("sub2/clip5.avi")},
                                       logOf(0))));
  std::string dry = MakeMixedFolder(name + "-dry");
  steps.push_back(RunIn(dry, WithJobs(jobs, {"-q", "-n", "--to", "div3", "-r", "."}, logOf(1))));
  std::string json = MakeMixedFolder(name + "-json");
  steps.push_back(
      RunIn(json, WithJobs(jobs, {"--json", "--to", "mp43", "-r", ".", unwritable.Path}, logOf(2))));
  steps.push_back(RunIn(json, WithJobs(jobs, {"--json", "--to", "div4", "-r", "."}, logOf(3))));
  std::string log = steps[2].Result.Out + steps[3].Result.Out;
  MakeFile(name + ".log", Bytes(log.begin(), log.end()));
  steps.push_back(
      RunIn(json, WithJobs(jobs, {"--json", "--undo", NativePath("../" + name + ".log")}, logOf(4))));
  return steps;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(Jobs, AnyNumberAtOnceGivesWhatOneAtATimeGives) {
  UnwritableFile unwritable;
  std::vector<Outcome> one = EveryStep("1", unwritable);

  // The steps meet what they are meant to: each kind of result, in the
  // middle of the others.
  const std::string& text = one[0].Result.Out;
  EXPECT_EQ(one[0].Result.ExitCode, 1);
  EXPECT_TRUE(Has(text, NativePath("./sub0/clip0.avi") + ": DivX V3 Low -> Microsoft MPEG4 V3\n")) << text;
  EXPECT_TRUE(Has(text, NativePath("./sub0/clip0.link.avi") + ": already Microsoft MPEG4 V3\n"));
  EXPECT_TRUE(Has(text, NativePath("sub0/../sub0/clip0.avi") + ": already Microsoft MPEG4 V3\n"));
  EXPECT_TRUE(Has(text, unwritable.Path + ": file cannot be written")) << text;
  EXPECT_TRUE(Has(text, "missing.avi: file not found\n"));
  EXPECT_TRUE(Has(text, "not an AVI file\n"));
  EXPECT_TRUE(Has(one[0].Result.Err, "files: "));
  EXPECT_EQ(one[0].Files[3], Content(3));
  EXPECT_NE(one[0].Files[9], Content(9));                     // read-only, switched all the same
  EXPECT_EQ(one[1].Files[0], Content(0));                     // a dry run
  EXPECT_FALSE(Has(one[1].Result.Out, "would be switched"));  // quiet
  EXPECT_EQ(one[4].Result.ExitCode, 0) << one[4].Result.Out;
  EXPECT_EQ(one[4].Files, one[1].Files);  // every byte back

  // The default works one at a time here, natively; under Wine, where
  // every file is slow, it tries workers and keeps them or not. With --log
  // one at a time, writes wait for the log while further files are planned,
  // two names of one file among them.
  struct Variant {
    const char* Jobs;
    bool Logged;
  };
  for (Variant v : {Variant{"2", false}, {"7", false}, {"32", false}, {"", false}, {"", true}, {"7", true}}) {
    const char* jobs = v.Jobs;
    std::vector<Outcome> many = EveryStep(jobs, unwritable, v.Logged);
    for (size_t step = 0; step < one.size(); step++) {
      SCOPED_TRACE(std::string("-j ") + (*jobs ? jobs : "by default") + (v.Logged ? " --log" : "") +
                   ", step " + std::to_string(step));
      EXPECT_EQ(many[step].Result.Out, one[step].Result.Out);
      EXPECT_EQ(many[step].Result.Err, one[step].Result.Err);
      EXPECT_EQ(many[step].Result.ExitCode, one[step].Result.ExitCode);
      EXPECT_TRUE(many[step].Files == one[step].Files);
    }
  }
}

}  // namespace
