// Every run that writes keeps a way back, whatever else it is asked: its
// JSON output or its --log file names exactly the files it changed, and
// --undo of that record puts back every byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "run_program.h"
#include "test_files.h"

using nlohmann::json;

namespace {

// A folder of files a switch writes, refuses, finds done already or
// cannot read; --to playable writes the codecs that play nowhere here.
struct FolderFile {
  const char* Name;
  Bytes Content;
};
const std::vector<FolderFile>& FolderFiles() {
  static const std::vector<FolderFile> files = {
      {"a/v3.avi", AviHeader("div3", "DIV3")},     {"a/v3-upper.avi", AviHeader("DIV3", "DIV3")},
      {"a/v2.avi", AviHeader("mp42", "MP42")},     {"b/mp43.avi", AviHeader("mp43", "MP43")},
      {"b/ap42.avi", AviHeader("ap42", "AP42")},   {"b/div1.avi", AviHeader("div1", "DIV1")},
      {"b/text.avi", BytesOf("not a video", 300)},
  };
  return files;
}

// The folder's files by path, made fresh under `name`.
std::map<std::string, Bytes> MakeFolderOfFiles(const std::string& name) {
  std::string root = MakeFolder(name);
  MakeFolder(name + "/a");
  MakeFolder(name + "/b");
  std::map<std::string, Bytes> made;
  for (const FolderFile& f : FolderFiles()) made[MakeFile(name + "/" + f.Name, f.Content)] = f.Content;
  return made;
}

// The files of `before` whose bytes are no longer those.
std::set<std::string> Changed(const std::map<std::string, Bytes>& before) {
  std::set<std::string> changed;
  for (const auto& f : before) {
    if (ReadAll(f.first) != f.second) changed.insert(ForwardSlashes(f.first));
  }
  return changed;
}

// The files JSON lines record as written: a switch's and an undo's
// records, or a --log file's outcome lines.
std::set<std::string> RecordedWrites(const std::string& lines) {
  std::set<std::string> written;
  for (const std::string& line : Lines(lines)) {
    json j = json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) continue;
    if (j["result"] == "switched" || j["result"] == "restored") written.insert(ForwardSlashes(j["path"]));
  }
  return written;
}

std::string TextOf(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace

TEST(Records, EveryFileWrittenIsRecordedAndUndoneWhateverTheOptions) {
  struct Case {
    const char* What;
    std::vector<std::string> Options;  // with the target; the folder follows
    bool Json, Log;
    const char* Switched;  // the summary's word for them, in the run's language
  };
  const std::vector<Case> cases = {
      {"--json", {"--json", "--to", "mp43"}, true, false, ""},
      {"-q --json", {"-q", "--json", "--to", "mp43"}, true, false, ""},
      {"-q --json -j 8", {"-q", "--json", "-j", "8", "--to", "mp43"}, true, false, ""},
      {"-q --json -j 1 in Russian",
       {"-q", "--json", "-j", "1", "--lang", "ru", "--to", "div3"},
       true,
       false,
       ""},
      {"-q --json to the one that plays", {"-q", "--json", "--to", "playable"}, true, false, ""},
      {"-q --json --strict", {"-q", "--json", "--strict", "--to", "mp43"}, true, false, ""},
      {"-q with a log", {"-q", "--to", "mp43"}, false, true, "switched"},
      {"-q with a log, -j 8, in Russian",
       {"-q", "-j", "8", "--lang", "ru", "--to", "div3"},
       false,
       true,
       (const char*)u8"переключено"},
      {"-q --json with a log, to the one that plays", {"-q", "--json", "--to", "playable"}, true, true, ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    std::string name = "records-" + std::to_string(n++);
    std::map<std::string, Bytes> before = MakeFolderOfFiles(name);
    std::string log = NativePath(ScratchDir() + "/" + name + ".log");
    std::vector<std::string> args = c.Options;
    if (c.Log) args.insert(args.begin(), {"--log", log});
    args.insert(args.end(), {"-r", NativePath(ScratchDir() + "/" + name)});
    ProgramRun run = Cli(args);
    std::set<std::string> changed = Changed(before);
    // What plays here is this machine's: Wine has no decoder of the old
    // families, so that there --to playable writes nothing.
    bool playable = std::find(args.begin(), args.end(), "playable") != args.end();
    if (!playable) {
      EXPECT_FALSE(changed.empty()) << "the run was to write";
    }
    std::string record = c.Json ? run.Out : TextOf(ReadAll(log));
    EXPECT_EQ(RecordedWrites(record), changed) << run.Out << run.Err;
    if (c.Json && c.Log) {
      EXPECT_EQ(RecordedWrites(TextOf(ReadAll(log))), changed);
    }
    if (!c.Json) {
      // Quiet text says what could not be done, and how many were changed.
      std::string said = std::string(c.Switched) + ": " + std::to_string(changed.size()) + ",";
      EXPECT_NE(run.Err.find(said), std::string::npos) << run.Err;
    }

    // The record's undo is itself a run that writes: quiet, it records
    // every file it puts back, and its own undo switches them again.
    std::map<std::string, Bytes> switched;
    for (const auto& f : before) switched[f.first] = ReadAll(f.first);
    std::string recordFile = c.Json ? MakeFile(name + ".json", BytesOf(run.Out)) : log;
    ProgramRun undo = Cli({"-q", "--json", "--undo", recordFile});
    EXPECT_EQ(undo.ExitCode, 0) << undo.Out << undo.Err;
    for (const auto& f : before) EXPECT_EQ(ReadAll(f.first), f.second) << f.first;
    EXPECT_EQ(RecordedWrites(undo.Out), changed);
    if (changed.empty()) continue;
    ProgramRun redo = Cli({"-q", "--json", "--undo", MakeFile(name + "-undo.json", BytesOf(undo.Out))});
    EXPECT_EQ(redo.ExitCode, 0);
    for (const auto& f : switched) EXPECT_EQ(ReadAll(f.first), f.second) << f.first;
  }
}

// Quiet, a run that changed nothing says nothing; one that did says how
// many, in its summary, whatever else it prints.
TEST(Records, QuietSaysOnlyProblemsAndHowManyFilesChanged) {
  MakeFolderOfFiles("quiet");
  std::string root = NativePath(ScratchDir() + "/quiet");
  ProgramRun run = Cli({"-q", "-r", "--to", "mp43", root});
  EXPECT_EQ(run.ExitCode, 1);
  // The three of other families, and the one that is no AVI file.
  EXPECT_EQ(Lines(run.Out).size(), 4u) << run.Out;
  EXPECT_NE(ForwardSlashes(run.Out).find("/quiet/a/v2.avi: Microsoft MPEG4 V2 cannot become"),
            std::string::npos);
  EXPECT_EQ(run.Err, "files: 7 (switched: 2, unchanged: 1, refused: 3, failed: 1)\n");

  // The same again: nothing left to change, nothing said of it.
  run = Cli({"-q", "-r", "--to", "mp43", root});
  EXPECT_EQ(Lines(run.Out).size(), 4u);
  EXPECT_EQ(run.Err, "");
  // A dry run changes nothing either.
  run = Cli({"-q", "-n", "-r", "--to", "div3", root});
  EXPECT_EQ(run.Err, "");
}
