// Runs another program of this build and collects what it printed.
#pragma once

#include <string>
#include <vector>

struct ProgramRun {
  int ExitCode;
  std::string Out;  // with Windows' "\r\n" turned into "\n"
  std::string Err;
};

// The path of `name` in the folder this test program lies in.
std::string BesideThisProgram(const std::string& name);

// `env` changes the environment the program gets (POSIX only): each
// "NAME=value" sets a variable ("NAME=" to the empty text), each "-NAME"
// removes it.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& env = {});

// The same with the arguments in UTF-8, whatever the ANSI code page: names
// that it cannot spell reach the program whole.
ProgramRun RunProgramUtf8(const std::string& program, const std::vector<std::string>& args);

std::vector<std::string> Lines(const std::string& text);
