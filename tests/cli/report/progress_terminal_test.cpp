// The status line as a person at a terminal meets it: the program runs
// with its output on a pseudo-terminal, slowed by its --log's lines going
// to a FIFO too (the tests' build of the program, MPEG4SWITCH_TEST_LOG_PIPE)
// that the test leaves unread for a while (the run's writes wait for them),
// so that the run is long enough for the line to show. The screen it
// leaves, worked out from the bytes as a terminal would draw them, holds
// only the records and the summary. With standard error on a pipe, or with
// -q, nothing of the line is written at all.
#ifndef _WIN32
#include <fcntl.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <ctype.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "riff_builder.h"
#include "run_program.h"
#include "test_files.h"

namespace {

const int Files = 600;

// Opens the FIFO for reading, which lets the program open it for writing,
// and reads nothing for a second and a half: then all of it.
class HeldFifo {
 public:
  explicit HeldFifo(const std::string& path) : path_(path) {
    unlink(path.c_str());
    mkfifo(path.c_str(), 0600);
    reader_ = std::thread([this] {
      int fd = open(path_.c_str(), O_RDONLY);
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      char buffer[65536];
      while (read(fd, buffer, sizeof buffer) > 0) {
      }
      close(fd);
    });
  }
  ~HeldFifo() { reader_.join(); }

 private:
  std::string path_;
  std::thread reader_;
};

// Opens the FIFO for reading with room for a few lines in it, and reads
// it slowly: a log on slow storage, which the run's files wait for, one
// batch after another, for some seconds.
class SlowFifo {
 public:
  explicit SlowFifo(const std::string& path) : path_(path) {
    unlink(path.c_str());
    mkfifo(path.c_str(), 0600);
    reader_ = std::thread([this] {
      int fd = open(path_.c_str(), O_RDONLY);
      fcntl(fd, F_SETPIPE_SZ, 4096);
      char buffer[512];
      while (read(fd, buffer, sizeof buffer) > 0) std::this_thread::sleep_for(std::chrono::milliseconds(8));
      close(fd);
    });
  }
  ~SlowFifo() { reader_.join(); }

 private:
  std::string path_;
  std::thread reader_;
};

// Everything the program writes to a terminal `columns` wide that is both
// its standard output and its standard error; where `logPipe` is given, the
// tests' build, its --log's lines going to that FIFO too.
std::string RunOnTerminal(const std::vector<std::string>& args, int columns,
                          const std::string& logPipe = "") {
  int master, slave;
  struct winsize size = {24, (unsigned short)columns, 0, 0};
  if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) return "openpty failed";
  std::string program = logPipe.empty() ? CliPath() : TestCliPath();
  std::vector<char*> argv = {(char*)program.c_str()};
  for (const std::string& a : args) argv.push_back((char*)a.c_str());
  argv.push_back(nullptr);
  pid_t child = fork();
  if (child == 0) {
    setsid();
    dup2(slave, 0);
    dup2(slave, 1);
    dup2(slave, 2);
    close(master);
    close(slave);
    if (!logPipe.empty()) setenv("MPEG4SWITCH_TEST_LOG_PIPE", logPipe.c_str(), 1);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(slave);
  std::string out;
  char buffer[4096];
  // Once the program has ended, reading the terminal fails.
  for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;) out.append(buffer, (size_t)n);
  close(master);
  int status;
  waitpid(child, &status, 0);
  return out;
}

// The lines a terminal shows after drawing `bytes`: a carriage return goes
// back to the line's start, a line end to the next line, anything else is
// drawn over what was there. Blanks at a line's end do not show.
std::vector<std::string> Screen(const std::string& bytes) {
  std::vector<std::string> lines(1);
  size_t column = 0;
  for (char c : bytes) {
    if (c == '\r') {
      column = 0;
    } else if (c == '\n') {
      lines.emplace_back();
      column = 0;
    } else {
      std::string& line = lines.back();
      if (line.size() <= column) line.resize(column + 1, ' ');
      line[column++] = c;
    }
  }
  std::vector<std::string> shown;
  for (std::string& line : lines) {
    line.erase(line.find_last_not_of(' ') + 1);
    if (!line.empty()) shown.push_back(line);
  }
  return shown;
}

// The status lines drawn: what follows a carriage return up to the next
// one or a line end, where it is a count "N of M".
std::vector<std::string> StatusLines(const std::string& bytes) {
  std::vector<std::string> lines;
  for (size_t at = bytes.find('\r'); at != std::string::npos; at = bytes.find('\r', at + 1)) {
    size_t end = bytes.find_first_of("\r\n", at + 1);
    std::string line = bytes.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
    size_t of = line.find(" of ");
    if (!line.empty() && isdigit((unsigned char)line[0]) && of != std::string::npos && of < 8)
      lines.push_back(line);
  }
  return lines;
}

std::string MakeFiles(const std::string& name) {
  std::string folder = MakeFolder(name);
  for (int i = 0; i < Files; i++)
    MakeFile(name + "/f" + std::to_string(1000 + i) + ".avi", AviHeader("div3", "DIV3"));
  return folder;
}

}  // namespace

TEST(ProgressOnTerminal, AppearsWhileTheRunIsLongAndLeavesOnlyRecordsAndTheSummary) {
  std::string folder = MakeFiles("progress-tty");
  std::string fifo = ScratchDir() + "/progress-tty.fifo";
  std::string out;
  {
    HeldFifo log(fifo);
    out = RunOnTerminal({"--lang", "en", "--log", fifo + ".log", "-r", "--to", "mp43", folder}, 30, fifo);
  }
  std::vector<std::string> drawn = StatusLines(out);
  EXPECT_FALSE(drawn.empty()) << "the line was drawn";
  for (const std::string& line : drawn) {
    EXPECT_LT(line.size(), 30u) << "within the terminal's width, so never wrapped: " << line;
  }
  std::vector<std::string> screen = Screen(out);
  ASSERT_EQ(screen.size(), (size_t)Files + 1) << out.substr(out.size() > 2000 ? out.size() - 2000 : 0);
  for (int i = 0; i < Files; i++) {
    EXPECT_EQ(screen[i],
              folder + "/f" + std::to_string(1000 + i) + ".avi: DivX V3 Low -> Microsoft MPEG4 V3");
  }
  EXPECT_EQ(screen.back(), "files: 600 (switched: 600)");
}

// The walk runs ahead of the work: every file is known early, and the time
// left shows while the run goes on.
TEST(ProgressOnTerminal, TellsTheTimeLeftEarlyInTheRun) {
  std::string folder = MakeFiles("progress-left");
  std::string fifo = ScratchDir() + "/progress-left.fifo";
  std::string out;
  {
    SlowFifo log(fifo);
    out = RunOnTerminal({"--lang", "en", "--log", fifo + ".log", "-r", "--to", "mp43", folder}, 100, fifo);
  }
  int firstLeft = -1;
  for (const std::string& line : StatusLines(out)) {
    if (line.find(" left") == std::string::npos) continue;
    firstLeft = std::stoi(line.substr(0, line.find(' ')));
    break;
  }
  // How many files are done by the first draw depends on this machine's
  // pace; that the walk is far enough ahead for it is walk_ahead_test's.
  EXPECT_GE(firstLeft, 0) << "the time left was never drawn";
  EXPECT_EQ(Screen(out).back(), "files: 600 (switched: 600)");
}

TEST(ProgressOnTerminal, IsNeverWrittenToAPipeNorWithQuiet) {
  std::string folder = MakeFiles("progress-pipe");
  std::string fifo = ScratchDir() + "/progress-pipe.fifo";
  {
    HeldFifo log(fifo);
    ProgramOptions piped;
    piped.Env = {"MPEG4SWITCH_TEST_LOG_PIPE=" + fifo};
    ProgramRun run = Cli({"--log", fifo + ".log", "-r", "--to", "mp43", folder}, piped);
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Err, "files: 600 (switched: 600)\n");
  }
  {
    HeldFifo log(fifo);
    // Quiet, the terminal gets the count of the files changed, and no
    // status line before it.
    EXPECT_EQ(RunOnTerminal({"--log", fifo + ".log", "-q", "-r", "--to", "div3", folder}, 80, fifo),
              "files: 600 (switched: 600)\r\n");
  }
}
#endif
