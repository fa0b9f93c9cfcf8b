// A run stopped part way, by a signal or console event, a second one, or a
// kill: what it printed, its exit code, that no stream is left
// half-switched, and that --undo of what it left (its output, or its --log
// file after a kill) gives every file back byte for byte. The stop comes at
// a chosen point through the program's test seam (test_stops.h), which
// goes through the same handler as the system's own signal or event. Wine
// does not deliver console events from another process
// (GenerateConsoleCtrlEvent reaches no handler there), so on Windows the
// seam calls the handler on a thread of its own, as Windows does.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "riff_builder.h"
#include "run_program.h"
#include "test_files.h"

using nlohmann::json;

namespace {

const int FileCount = 40;

std::string NameOf(int i) { return std::string(i < 10 ? "f0" : "f") + std::to_string(i) + ".avi"; }

// Switched, refused (another family), and two streams 5000 bytes apart,
// which are written in two writes.
Bytes Content(int i) {
  if (i % 4 == 3) return AviHeader("mp42", "MP42");
  if (i % 6 == 5) {
    return Riff({List("hdrl", {MainHeader(), VideoList("div3", "DIV3"), Chunk("JUNK", Bytes(5000, 0)),
                               VideoList("DIV3", "DIV3")}),
                 Movie()});
  }
  return AviHeader("div3", "DIV3");
}

// Every stream's two codes are both the original ones or both the
// target's. Each stream header ("strh", 56 bytes) is followed by its
// format, so its codes stand 12 and 88 bytes after the chunk's id.
bool NoStreamHalfSwitched(const Bytes& now, const Bytes& original) {
  if (now.size() != original.size()) return false;
  for (size_t at = 0; at + 92 <= original.size(); at++) {
    if (CodeAt(original, at) != "strh") continue;
    std::string codes = CodeAt(now, at + 12) + CodeAt(now, at + 88);
    std::string before = CodeAt(original, at + 12) + CodeAt(original, at + 88);
    if (codes != before && codes != "mp43MP43") return false;
  }
  return true;
}

struct StopCase {
  const char* Where;
  int File;
  const char* How;
  const char* Jobs;  // "" for the default
  bool Log;          // with --log, undone from it
  int ExitCode;
  bool Clean;  // a single stop: the run ends on its own and says so
  // The most files done: the chosen one and those before it, and those
  // under way when the stop came: with workers, one a worker at most, as
  // the seam starts no later file before the chosen one is at its point,
  // however slowly its worker is scheduled.
  int MostDone;
};

}  // namespace

TEST(Stop, AStoppedRunLeavesNoStreamHalfSwitchedAndIsUndoneExactly) {
#ifdef _WIN32
  const StopCase cases[] = {
      {"opened", 4, "C", "1", false, 130, true, 5},
      {"logged", 6, "BREAK", "", false, 149, true, 7 + 16},
      {"held", 9, "CLOSE", "4", false, 129, true, 10 + 16},
      {"opened", 5, "LOGOFF", "1", false, 143, true, 6},
      {"opened", 3, "C,C", "1", false, 130, false, 3},
      {"logged", 6, "KILL", "1", true, 137, false, 6},
      {"held", 9, "KILL", "4", true, 137, false, 10 + 16},
      // Under Wine files are slow, so the default tries workers, which
      // wait for the log themselves: one at a time here.
      {"appended", 6, "KILL", "1", true, 137, false, 7},
  };
#else
  const StopCase cases[] = {
      {"opened", 4, "INT", "1", false, 130, true, 5},
      {"logged", 6, "TERM", "", false, 143, true, 7 + 16},
      {"held", 9, "HUP", "4", false, 129, true, 10 + 16},
      {"opened", 3, "INT,INT", "1", false, 130, false, 3},
      {"logged", 6, "KILL", "1", true, 137, false, 6},
      {"held", 9, "KILL", "4", true, 137, false, 10 + 16},
      // With --log one at a time, a file's write waits for its line while
      // the next files are planned: killed with lines appended but not yet
      // flushed, or flushed but the file not yet written; stopped there.
      {"appended", 6, "KILL", "", true, 137, false, 7},
      {"logged", 6, "KILL", "", true, 137, false, 7},
      {"appended", 6, "TERM", "", true, 143, true, 7},
  };
#endif
  int round = 0;
  for (const StopCase& c : cases) {
    std::string stop = std::string(c.Where) + ":" + std::to_string(c.File) + ":" + c.How;
    SCOPED_TRACE(stop + " -j " + c.Jobs);
    std::string name = "stop" + std::to_string(round++);
    std::string folder = MakeFolder(name);
    std::vector<Bytes> originals;
    for (int i = 0; i < FileCount; i++) {
      originals.push_back(Content(i));
      MakeFile(name + "/" + NameOf(i), originals.back());
    }
    std::string log = NativePath(ScratchDir() + "/" + name + ".log");
    std::vector<std::string> args = {"--json", "-r", "--to", "mp43", folder};
    if (*c.Jobs) args.insert(args.begin(), {"-j", c.Jobs});
    if (c.Log) args.insert(args.begin(), {"--log", log});
    ProgramOptions options;
    options.Env = {"MPEG4SWITCH_TEST_STOP=" + stop};
    ProgramRun run = Cli(args, options);
    EXPECT_EQ(run.ExitCode, c.ExitCode) << run.Err;

    // A record for each file done, in order, from the first on; every file
    // changed has one, and so the chosen file when the stop let it finish.
    std::vector<std::string> lines = Lines(run.Out);
    for (size_t i = 0; i < lines.size(); i++) {
      json record = json::parse(lines[i], nullptr, false);
      ASSERT_TRUE(record.is_object()) << lines[i];
      EXPECT_EQ(record["path"], NativePath(folder + "/" + NameOf((int)i)));
    }
    // No file started after the stop.
    EXPECT_LE((int)lines.size(), c.MostDone);
    if (c.Clean) {
      EXPECT_GT((int)lines.size(), c.File) << "the chosen file is finished";
      EXPECT_NE(run.Err.find("; interrupted\n"), std::string::npos) << run.Err;
    }
    for (int i = 0; i < FileCount; i++) {
      Bytes now = ReadAll(NativePath(folder + "/" + NameOf(i)));
      EXPECT_TRUE(NoStreamHalfSwitched(now, originals[i])) << NameOf(i);
      if (i >= (int)lines.size() && !c.Log) {
        EXPECT_EQ(now, originals[i]) << NameOf(i) << " changed, no record";
      }
    }

    std::string undoFrom = c.Log ? log : MakeFile(name + "-out.log", Bytes(run.Out.begin(), run.Out.end()));
    // A run killed before its log's first flush wrote nothing: its log is
    // empty, and there is nothing to undo.
    bool nothingLogged = c.Log && ReadAll(log).empty();
    if (!nothingLogged) {
      ProgramRun undo = Cli({"--undo", undoFrom});
      EXPECT_EQ(undo.ExitCode, 0) << undo.Out << undo.Err;
    }
    for (int i = 0; i < FileCount; i++) {
      EXPECT_EQ(ReadAll(NativePath(folder + "/" + NameOf(i))), originals[i]) << NameOf(i);
    }
  }
}

// Every kind of run stops at the first signal and says it was interrupted,
// even one that prints nothing else: a stop at the very first file, a
// quiet run, and an undo, which starts no further file either.
TEST(Stop, EveryRunStopsAtOnceAndSaysItWasInterrupted) {
#ifdef _WIN32
  const char* interrupt = "C";
#else
  const char* interrupt = "INT";
#endif
  struct Case {
    const char* Name;
    int File;
    bool Quiet;
    bool Undo;
  };
  const Case cases[] = {
      {"the first file", 0, false, false}, {"quiet", 3, true, false}, {"an undo", 3, false, true}};
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::string name = "stop-said" + std::to_string(round++);
    std::string folder = MakeFolder(name);
    for (int i = 0; i < FileCount; i++) MakeFile(name + "/" + NameOf(i), AviHeader("div3", "DIV3"));
    std::vector<std::string> args = {"-j", "1", "-r", "--to", "mp43", folder};
    if (c.Undo) {
      std::string out = Cli({"--json", "-r", "--to", "mp43", folder}).Out;
      args = {"-j", "1", "--undo", MakeFile(name + ".log", Bytes(out.begin(), out.end()))};
    }
    if (c.Quiet) args.insert(args.begin(), "-q");
    ProgramOptions options;
    options.Env = {"MPEG4SWITCH_TEST_STOP=opened:" + std::to_string(c.File) + ":" + interrupt};
    ProgramRun run = Cli(args, options);
    EXPECT_EQ(run.ExitCode, 130) << run.Err;
    EXPECT_NE(run.Err.find("; interrupted\n"), std::string::npos) << run.Err;
    if (c.Quiet) {
      EXPECT_EQ(run.Out, "");
    }
    // No file started after the stop: the chosen one is finished, no other.
    int done = 0;
    for (int i = 0; i < FileCount; i++) {
      done += CodeAt(ReadAll(NativePath(folder + "/" + NameOf(i))), 112) == (c.Undo ? "div3" : "mp43");
    }
    EXPECT_EQ(done, c.File + 1);
  }
}

#ifndef _WIN32
// One SIGTERM ends a run that waits to open its --undo log (a FIFO no one
// writes to): a handler that let the call go on would leave it waiting.
TEST(Stop, OneSignalEndsARunWaitingForItsLog) {
  std::string fifo = NativePath(ScratchDir() + "/waiting.fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string program = CliPath();
  pid_t child = fork();
  if (child == 0) {
    execl(program.c_str(), program.c_str(), "--undo", fifo.c_str(), (char*)nullptr);
    _exit(127);
  }
  // Time to start and reach the open; a signal before the handlers are in
  // place ends it the same way.
  usleep(300 * 1000);
  kill(child, SIGTERM);
  int status = 0;
  bool ended = false;
  for (int i = 0; i < 100 && !ended; i++) {
    ended = waitpid(child, &status, WNOHANG) == child;
    if (!ended) usleep(50 * 1000);
  }
  if (!ended) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    FAIL() << "still waiting 5 s after SIGTERM";
  }
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
}

// The program run with a --log on a file system of its own that is full
// from the start, mounted in a mount namespace of the program's own (which
// needs root): its storage fails at the first line. Skipped where no
// namespace can be made.
static ProgramRun WithFullLog(const std::string& full, const std::vector<std::string>& args) {
  std::string command = "mount -t tmpfs -o size=4k tmpfs '" + full + "' && head -c 4096 /dev/zero >'" + full +
                        "/filler' && exec '" + CliPath() + "' --lang en --log '" + full + "/run.log'";
  for (const std::string& a : args) command += " '" + a + "'";
  return RunProgram("/usr/bin/unshare", {"-m", "sh", "-c", command});
}

// A log that cannot be written keeps every file from being written, and
// stops the run like a failed output: no file is started after it, and
// the summary says why. Over many files, only those planned ahead of its
// failure are reported (at most 256 one at a time), not every file given.
TEST(Stop, ALogThatFailsStopsTheRun) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting needs root";
  std::string full = MakeFolder("full-fs");
  std::string file = MakeFile("unlogged.avi", AviHeader("div3", "DIV3"));
  ProgramRun run = WithFullLog(full, {"--to", "mp43", file});
  if (run.Err.find("unshare:") != std::string::npos || run.Err.find("mount:") != std::string::npos)
    GTEST_SKIP() << "no mount namespace here: " << run.Err;
  const std::string failed = "cannot write the log file " + full +
                             "/run.log: no room left on the storage; no file was started after that\n";
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Out, file + ": left unchanged: the log could not be written\n");
  EXPECT_EQ(run.Err, "files: 1 (not written: 1); " + failed);
  EXPECT_EQ(ReadAll(file), AviHeader("div3", "DIV3"));

  const int Many = 600;
  std::string folder = MakeFolder("unlogged-many");
  for (int i = 0; i < Many; i++) MakeFile("unlogged-many/" + NameOf(i), AviHeader("div3", "DIV3"));
  for (const char* jobs : {"1", "8", ""}) {
    SCOPED_TRACE(jobs);
    std::vector<std::string> args = {"-r", "--to", "mp43", folder};
    if (*jobs) args.insert(args.begin(), {"-j", jobs});
    run = WithFullLog(full, args);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_LE(Lines(run.Out).size(), 300u);
    EXPECT_NE(run.Err.find("; " + failed), std::string::npos) << run.Err;
  }
  for (int i = 0; i < Many; i++) ASSERT_EQ(CodeAt(ReadAll(folder + "/" + NameOf(i)), 112), "div3");
}

// A log on a file system that fills up part way: the files whose lines
// reached it are written, the rest not, and the log undoes every one. The
// small file system is mounted in a namespace of the program's own, which
// needs root.
TEST(Stop, ALogThatFillsItsFileSystemUndoesWhatWasWritten) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting needs root";
  const int Many = 300;
  std::string folder = MakeFolder("filling");
  for (int i = 0; i < Many; i++) MakeFile("filling/" + NameOf(i), AviHeader("div3", "DIV3"));
  std::string small = MakeFolder("small-fs");
  std::string kept = ScratchDir() + "/filled.log";
  std::string script = "mount -t tmpfs -o size=8k tmpfs '" + small + "' && '" + CliPath() +
                       "' --lang en -j 1 --log '" + small + "/run.log' -r --to mp43 '" + folder +
                       "'; status=$?; cp '" + small + "/run.log' '" + kept + "'; exit $status";
  ProgramRun run = RunProgram("/usr/bin/unshare", {"-m", "sh", "-c", script});
  if (run.Err.find("unshare:") != std::string::npos || run.Err.find("mount:") != std::string::npos)
    GTEST_SKIP() << "no mount namespace here: " << run.Err;
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_NE(run.Err.find("cannot write the log file " + small +
                         "/run.log: no room left on the storage; no file was started after that\n"),
            std::string::npos)
      << run.Err;
  EXPECT_LT(Lines(run.Out).size(), (size_t)Many);
  int written = 0;
  for (int i = 0; i < Many; i++) written += CodeAt(ReadAll(folder + "/" + NameOf(i)), 112) == "mp43";
  EXPECT_GT(written, 0) << "the log took some lines before it filled up";
  ProgramRun undo = Cli({"--undo", kept});
  for (int i = 0; i < Many; i++)
    ASSERT_EQ(CodeAt(ReadAll(folder + "/" + NameOf(i)), 112), "div3") << undo.Out;
}
#endif

// A --log that will not open is a fault of the command, which says why.
TEST(Stop, ALogThatCannotBeOpenedIsAUsageError) {
  std::string file = MakeFile("no-log.avi", AviHeader("div3", "DIV3"));
  std::string missing = NativePath(ScratchDir() + "/no such folder/x.log");
  ProgramRun run = Cli({"--log", missing, "--to", "mp43", file});
  EXPECT_EQ(run.ExitCode, 2);
  // The command is right: the reason, and no word of --help.
  EXPECT_EQ(run.Err,
            "mpeg4switch-cli: cannot open the log file '" + missing + "': its folder does not exist\n");
#ifndef _WIN32
  // A folder there is, in which the system makes no file: its own words.
  run = Cli({"--log", "/proc/no-such.log", "--to", "mp43", file});
  EXPECT_EQ(run.ExitCode, 2);
  EXPECT_EQ(run.Err,
            "mpeg4switch-cli: cannot open the log file '/proc/no-such.log': No such file or directory\n");
  // A folder the user may not write in.
  std::string closed = MakeFolder("log-closed");
  ASSERT_EQ(chmod(ScratchDir().c_str(), 0755), 0);
  ASSERT_EQ(chmod(closed.c_str(), 0755), 0);
  ProgramOptions other;
  other.User = 65534;
  run = Cli({"--log", closed + "/run.log", "--to", "mp43", file}, other);
  EXPECT_EQ(run.ExitCode, 2);
  EXPECT_EQ(run.Err, "mpeg4switch-cli: cannot open the log file '" + closed +
                         "/run.log': file cannot be written: this user may not write it\n");
#endif
  EXPECT_EQ(ReadAll(file), AviHeader("div3", "DIV3"));
}
