// Runs another program of this build and collects what it printed.
#pragma once

#include <string>
#include <vector>

struct ProgramRun {
  // The exit code; for a program ended by a signal (POSIX), 128 and the
  // signal's number, as a shell shows it.
  int ExitCode;
  std::string Out;  // with Windows' "\r\n" turned into "\n"
  std::string Err;
};

struct ProgramOptions {
  // Changes to the environment the program gets: each "NAME=value" sets a
  // variable ("NAME=" to the empty text), each "-NAME" removes it.
  std::vector<std::string> Env;
  // Given on standard input, which then ends; without it the program
  // shares this one's.
  bool GiveInput = false;
  std::string Input;
  // POSIX: the program runs as this user and group instead of this one's
  // (the tests run as root), from a copy of it that user may reach; -1
  // keeps them.
  int User = -1;
  // The arguments are UTF-8, whatever the ANSI code page (Windows): names
  // it cannot spell reach the program whole.
  bool Utf8Arguments = false;
  // Standard output goes to this file ("/dev/full") instead of Out.
  std::string OutputTo;
  // Only this many lines of standard output are read, then its pipe is
  // closed, as `| head -n N` closes it; -1: all of it.
  int OutputLines = -1;
};

// The path of `name` in the folder this test program lies in.
std::string BesideThisProgram(const std::string& name);

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const ProgramOptions& options = {});

// The same with the arguments in UTF-8 (ProgramOptions::Utf8Arguments).
ProgramRun RunProgramUtf8(const std::string& program, const std::vector<std::string>& args);

// mpeg4switch-cli of this build, and it run in English or in `language`
// ("ru", "en"): as users get it, or, where the run is given one of the
// tests' switches (MPEG4SWITCH_TEST_...), the tests' own build, which alone
// takes them (tests/cli/test_switches.cpp).
std::string CliPath();
std::string TestCliPath();
ProgramRun Cli(std::vector<std::string> args, const ProgramOptions& options = {});
ProgramRun CliIn(const char* language, std::vector<std::string> args, const ProgramOptions& options = {});

std::vector<std::string> Lines(const std::string& text);

// Show's lines without the marks of what plays here, which only Windows
// gives; the tests of decoders look at them.
std::string WithoutPlayMarks(std::string text);
