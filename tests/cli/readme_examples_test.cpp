// The README's examples, run: each ```console block, command by command
// ("$ " lines, run by bash in a folder of the block's own, with this
// build's program first on PATH), its output compared with the lines the
// block shows after the command, byte for byte, standard output and error
// together as a terminal shows them. A line "..." stands for any lines.
// The files a block names are made from the comment before it:
//   <!-- example files: film.avi div3 DIV3; two.avi div3 DIV3 mp42 MP42; notes.avi text -->
// a path, then the handler and format codes of each video stream, or
// "text" for a file that is no AVI file, or "real" and a file of
// tests/data/real, with the codes put at 112 and 188 where two follow:
//   <!-- example files: relabelled.avi real ffmpeg-fmp4.avi div3 DIV3 --> The examples run in English
// unless a command sets LANG, as the README's reader's would.
#ifndef _WIN32
#include <gtest/gtest.h>
#include <string.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "riff_builder.h"
#include "run_program.h"
#include "test_files.h"

namespace {

struct Command {
  std::string Line;                   // as typed, after "$ "
  std::vector<std::string> Expected;  // the lines the README shows after it
};

struct Example {
  int LineNumber;     // of the block's opening fence
  std::string Files;  // the comment's list, or ""
  std::vector<Command> Commands;
  std::vector<std::string> Unrunnable;  // lines before the first command
};

std::vector<Example> ReadExamples(const std::string& path) {
  std::ifstream in(path);
  std::vector<Example> examples;
  std::string line, files;
  const std::string filesMark = "<!-- example files: ";
  bool inBlock = false;
  for (int number = 1; std::getline(in, line); number++) {
    size_t indent = line.find_first_not_of(' ');
    std::string text = indent == std::string::npos ? "" : line.substr(indent);
    if (!inBlock) {
      if (text.rfind(filesMark, 0) == 0) {
        files = text.substr(filesMark.size(), text.rfind(" -->") - filesMark.size());
      } else if (text == "```console") {
        examples.push_back({number, files, {}, {}});
        files.clear();
        inBlock = true;
      }
      continue;
    }
    if (text == "```") {
      inBlock = false;
      continue;
    }
    Example& e = examples.back();
    if (text.rfind("$ ", 0) == 0) {
      e.Commands.push_back({text.substr(2), {}});
    } else if (e.Commands.empty()) {
      e.Unrunnable.push_back(text);
    } else {
      e.Commands.back().Expected.push_back(text);
    }
  }
  // A blank line parts one command's output from the next command.
  for (Example& e : examples) {
    for (Command& c : e.Commands) {
      while (!c.Expected.empty() && c.Expected.back().empty()) c.Expected.pop_back();
    }
  }
  return examples;
}

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// Makes the files of the comment's list in `folder`.
void MakeFiles(const std::string& folder, const std::string& list) {
  std::istringstream entries(list);
  for (std::string entry; std::getline(entries, entry, ';');) {
    std::vector<std::string> words = Words(entry);
    ASSERT_GE(words.size(), 2u) << entry;
    std::string name = folder + "/" + words[0];
    for (size_t slash = name.find('/', folder.size() + 1); slash != std::string::npos;
         slash = name.find('/', slash + 1)) {
      mkdir(ScratchDir().append("/").append(name.substr(0, slash)).c_str(), 0755);
    }
    if (words[1] == "text") {
      MakeFile(name, BytesOf("Notes on the films.\n"));
      continue;
    }
    if (words[1] == "real") {
      ASSERT_TRUE(words.size() == 3 || words.size() == 5) << entry;
      Bytes real = ReadAll(std::string(REAL_AVI_FOLDER) + "/" + words[2]);
      ASSERT_GE(real.size(), 192u) << entry;
      if (words.size() == 5) {
        memcpy(&real[112], words[3].data(), 4);
        memcpy(&real[188], words[4].data(), 4);
      }
      MakeFile(name, real);
      continue;
    }
    ASSERT_EQ(words.size() % 2, 1u) << "a handler and a format code a stream: " << entry;
    if (words.size() == 3) {
      MakeFile(name, AviHeader(words[1].c_str(), words[2].c_str()));
      continue;
    }
    std::vector<Bytes> header = {MainHeader()};
    for (size_t i = 1; i + 1 < words.size(); i += 2)
      header.push_back(VideoList(words[i].c_str(), words[i + 1].c_str()));
    MakeFile(name, Riff({List("hdrl", header), Movie()}));
  }
}

// Whether `got` is `expected`, where a line "..." of it stands for any
// lines (none too).
bool Matches(const std::vector<std::string>& expected, size_t e, const std::vector<std::string>& got,
             size_t g) {
  if (e == expected.size()) return g == got.size();
  if (expected[e] == "...") {
    for (size_t skip = g; skip <= got.size(); skip++) {
      if (Matches(expected, e + 1, got, skip)) return true;
    }
    return false;
  }
  return g < got.size() && got[g] == expected[e] && Matches(expected, e + 1, got, g + 1);
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

// The codecs of the README's table of families, each as it is named there:
// a cell's items, the parts in parentheses (their codes) and the bold marks
// left out.
std::vector<std::string> FamilyTableNames(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> names;
  bool inTable = false;
  for (std::string line; std::getline(in, line);) {
    if (line == "| Family | Codecs (codes) |") inTable = true;
    if (!inTable || line.rfind("|---", 0) == 0 || line.rfind("| Family", 0) == 0) continue;
    if (line.rfind("| ", 0) != 0) break;
    std::string cell = line.substr(line.find('|', 1) + 1);
    cell = cell.substr(0, cell.rfind('|'));
    std::string name;
    int depth = 0;
    for (char c : cell + ",") {
      if (c == '(') depth++;
      if (c == ')') depth--;
      if (depth > 0 || c == ')' || c == '*') continue;
      if (c != ',') {
        name += c;
        continue;
      }
      size_t from = name.find_first_not_of(' '), to = name.find_last_not_of(' ');
      if (from != std::string::npos) names.push_back(name.substr(from, to - from + 1));
      name.clear();
    }
  }
  return names;
}

// "MPEG-4 V1: Microsoft MPEG4 V1 (mpg4), ...", one line a family, however
// a text breaks them: each line that starts with a family's name begins one,
// the lines after it until the next go on with it.
std::vector<std::string> FamilyLines(const std::vector<std::string>& lines) {
  std::vector<std::string> families;
  for (std::string line : lines) {
    size_t from = line.find_first_not_of(' ');
    if (from == std::string::npos) continue;
    line = line.substr(from);
    bool starts = line.rfind("MPEG-4 ", 0) == 0 || line.rfind("H.264:", 0) == 0;
    if (starts) {
      families.push_back(line);
    } else if (!families.empty()) {
      families.back() += " " + line;
    }
  }
  return families;
}

}  // namespace

// The manual page lists the codecs as --help does, which takes them from
// the table.
TEST(Manual, ListsTheCodecsAsTheHelpDoes) {
  std::ifstream manual(MANUAL_PATH);
  std::vector<std::string> listed;
  bool inList = false;
  for (std::string line; std::getline(manual, line);) {
    if (line.find("The families, each codec with the") != std::string::npos) inList = true;
    if (!inList || line == ".RS" || line == ".br") continue;
    if (line == ".RE") break;
    listed.push_back(line);
  }
  std::string help = Cli({"--help"}).Out;
  std::vector<std::string> helpLines = Lines(help.substr(help.find("Codecs, by family")));
  helpLines.erase(helpLines.begin());
  size_t end = 0;
  while (end < helpLines.size() && !helpLines[end].empty()) end++;
  helpLines.resize(end);
  // The sentence that names the list goes before its first family.
  EXPECT_EQ(FamilyLines(listed), FamilyLines(helpLines));
}

// Every codec the README names, --to takes by that name: a user copies it.
TEST(Readme, EveryCodecItNamesIsOneToTakes) {
  std::vector<std::string> names = FamilyTableNames(README_PATH);
  ASSERT_GE(names.size(), 25u) << "the README's table of families was not found";
  std::string missing = ScratchDir() + "/no-such.avi";
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ProgramRun run = Cli({"-n", "--to", name, missing});
    EXPECT_EQ(run.ExitCode, 1) << run.Err;
    EXPECT_EQ(run.Out, missing + ": file not found\n");
  }
}

TEST(Readme, EveryConsoleExampleGivesWhatItShows) {
  std::vector<Example> examples = ReadExamples(README_PATH);
  ASSERT_FALSE(examples.empty()) << "no ```console block in " << README_PATH;
  // The examples show what plays on a machine with FFmpeg's libavcodec, as
  // the tests' machines have it.
  ASSERT_EQ(Cli({"--decoders"}).Out.find("no libavcodec here"), std::string::npos)
      << "the README's examples need libavcodec (Debian's ffmpeg package)";
  std::string program = CliPath();
  std::string programFolder = program.substr(0, program.rfind('/'));
  for (size_t i = 0; i < examples.size(); i++) {
    const Example& example = examples[i];
    SCOPED_TRACE("README.md, the example at line " + std::to_string(example.LineNumber));
    EXPECT_TRUE(example.Unrunnable.empty())
        << "a console block begins with a command: " << Joined(example.Unrunnable);
    EXPECT_FALSE(example.Commands.empty());
    std::string folder = "readme-" + std::to_string(i);
    std::string path = MakeFolder(folder);
    MakeFiles(folder, example.Files);
    for (const Command& c : example.Commands) {
      ProgramOptions options;
      options.Env = {"PATH=" + programFolder + ":/usr/bin:/bin", "LANG=C.UTF-8", "-LC_ALL", "-LC_MESSAGES",
                     "-LANGUAGE"};
      options.GiveInput = true;
      ProgramRun run =
          RunProgram("/bin/bash", {"-c", "cd '" + path + "' && { " + c.Line + "\n} 2>&1"}, options);
      std::vector<std::string> got = Lines(run.Out);
      EXPECT_TRUE(Matches(c.Expected, 0, got, 0)) << "$ " << c.Line << "\nshows in the README:\n"
                                                  << Joined(c.Expected) << "gives:\n"
                                                  << Joined(got) << run.Err;
    }
  }
}
#endif
