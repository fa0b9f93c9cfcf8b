// Files with more than one video stream, and --undo, which puts back the
// exact bytes a switch replaced, from the JSON lines of its run.
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "logs/undo_log.h"
#include "run_program.h"
#include "test_files.h"

using nlohmann::json;

static std::string Log(const std::string& name, const std::string& lines) {
  return MakeFile(name, Bytes(lines.begin(), lines.end()));
}

static Bytes RealFile(const char* name) { return ReadAll(std::string(REAL_AVI_FOLDER) + "/" + name); }

// ffmpeg's file with a Microsoft MPEG-4 V3 stream, then a V2 one at 4440.
TEST(Streams, EveryVideoStreamOfTheTargetsFamilyIsSwitchedAndTheOthersReported) {
  Bytes original = RealFile("ffmpeg-two-video.avi");
  std::string file = MakeFile("two-video.avi", original);

  ProgramRun run = Cli({"--to", "div3", file});
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Out,
            file +
                ": Microsoft MPEG4 V3 -> DivX V3 Low; stream 1: Microsoft MPEG4 V2 cannot become "
                "DivX V3 Low (MPEG-4 V2, not MPEG-4 V3; offers: DivX V2, Angel Potion V2); left unchanged\n");
  EXPECT_EQ(ReadAll(file), With(With(original, 112, "div3"), 188, "DIV3"));

  run = Cli({"--json", "--to", "ap42", file});
  EXPECT_EQ(run.ExitCode, 0) << "the second stream was switched";
  json j = json::parse(run.Out);
  EXPECT_EQ(j["result"], "switched");
  EXPECT_EQ(j["codec"], "DivX V3 Low") << "the file's codec is its first video stream's";
  EXPECT_EQ(j.count("previous"), 0u) << "the first stream was not switched";
  EXPECT_EQ(j["streams"][0]["result"], "refused");
  EXPECT_EQ(j["streams"][1]["result"], "switched");
  EXPECT_EQ(j["streams"][1]["codec"], "Angel Potion V2");
  EXPECT_EQ(j["streams"][1]["codes"], json::array({"ap42", "AP42"}));
  EXPECT_EQ(j["changes"], json::parse(R"([{"offset":4440,"before":"4d503432","after":"61703432"},
                                          {"offset":4516,"before":"4d503432","after":"41503432"}])"));

  // Its undo names the stream it restored.
  run = Cli({"--undo", Log("two-video.log", run.Out)});
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Out, file + ": stream 1: Angel Potion V2 -> Microsoft MPEG4 V2\n");
}

// Switching back picks the same decoder, but writes the dialog's codes; the
// log of the runs gives back the very bytes, here ffmpeg's lower-case
// compression code, run after run, last run first.
TEST(Undo, PutsBackTheExactBytesOfEveryRunInTheLog) {
  Bytes original = RealFile("ffmpeg-div3-lower.avi");  // "div3", "div3"
  std::string file = MakeFile("undo-runs.avi", original);
  std::string log;
  for (const char* target : {"mp43", "ap41", "div4"}) log += Cli({"--json", "--to", target, file}).Out;
  EXPECT_EQ(CodeAt(ReadAll(file), 188), "DIV3");
  std::string logFile = Log("undo-runs.log", "not JSON at all\n" + log + "{\"result\":\"shown\"}\n{\n");

  // A dry run writes nothing, so of several runs over one file it can
  // foresee only the last one's undo.
  ProgramRun dry = Cli({"-n", "--undo", logFile});
  EXPECT_EQ(dry.ExitCode, 1);
  std::string notNow = file + ": left unchanged: it no longer holds the codes the log says were written";
  EXPECT_EQ(Lines(dry.Out),
            (std::vector<std::string>{file + ": DivX V3 Fast -> Angel Potion V1 (dry run, nothing written)",
                                      notNow, notNow}));
  EXPECT_EQ(CodeAt(ReadAll(file), 112), "div4");

  // With a write-ahead log of its own: each undo of the file is still
  // planned on what the one before it left.
  ProgramRun run = Cli({"--json", "--log", ScratchDir() + "/undo-runs.wal", "--undo", logFile});
  EXPECT_EQ(run.ExitCode, 0) << run.Out;
  std::vector<std::string> lines = Lines(run.Out);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(json::parse(lines[0])["result"], "restored");
  EXPECT_EQ(json::parse(lines[2])["codec"], "DivX V3 Low");
  EXPECT_EQ(ReadAll(file), original);

  // An undo's own log undoes the undo.
  std::string undoLog = Log("undo-of-undo.log", run.Out);
  EXPECT_EQ(Cli({"--undo", undoLog}).ExitCode, 0);
  EXPECT_EQ(CodeAt(ReadAll(file), 112), "div4");
}

TEST(Undo, LeavesAFileThatNoLongerHoldsWhatTheLogSays) {
  Bytes v3 = AviHeader("div3", "DIV3");
  std::string file = MakeFile("undo-changed.avi", v3);
  std::string log = Log("undo-changed.log", Cli({"--json", "--to", "mp43", file}).Out);
  Bytes changed = With(ReadAll(file), 188, "XVID");
  MakeFile("undo-changed.avi", changed);
  std::string missing = ScratchDir() + "/undo-gone.avi";
  json record = {{"path", missing},
                 {"result", "switched"},
                 {"changes", {{{"offset", 112}, {"before", "64697633"}, {"after", "6d703433"}}}}};
  std::string gone = Log("undo-gone.log", record.dump() + "\n");

  ProgramRun run = Cli({"--undo", log});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Out, file + ": left unchanged: it no longer holds the codes the log says were written\n");
  EXPECT_EQ(ReadAll(file), changed);
  run = Cli({"--json", "--undo", gone});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(json::parse(run.Out)["status"], "NotFound");
}

#ifndef _WIN32
// A name that is not UTF-8 stands in the log as its bytes, and is found by
// them again.
TEST(Undo, FindsANameThatIsNotUtf8ByItsBytes) {
  Bytes v3 = AviHeader("div3", "DIV3");
  std::string file = MakeFile("undo \xff name.avi", v3);
  std::string log = Log("undo-bytes.log", Cli({"--json", "--to", "mp43", file}).Out);
  ASSERT_EQ(CodeAt(ReadAll(file), 112), "mp43");
  ProgramRun run = Cli({"--undo", log});
  EXPECT_EQ(run.ExitCode, 0) << run.Out;
  EXPECT_EQ(ReadAll(file), v3);
}
#endif

TEST(Undo, TakesALogAlone) {
  std::string file = MakeFile("undo-alone.avi", AviHeader("div3", "DIV3"));
  for (std::vector<std::string> args : {std::vector<std::string>{"--undo", file, file},
                                        {"--undo", file, "--to", "mp43"},
                                        {"--strict", "--undo", file},
                                        {"-r", "--undo", file},
                                        {"--undo"}}) {
    ProgramRun run = Cli(args);
    EXPECT_EQ(run.ExitCode, 2) << args.size();
    EXPECT_NE(run.Err.find("--undo takes a log alone"), std::string::npos) << run.Err;
  }
  // A log that cannot be read is a fault of the command, as a --log that
  // cannot be opened is.
  std::string missing = NativePath(ScratchDir() + "/no-such.log");
  ProgramRun run = Cli({"--undo", missing});
  EXPECT_EQ(run.ExitCode, 2);
  EXPECT_EQ(run.Err, "mpeg4switch-cli: " + missing + ": cannot read the log: file not found\n");
  std::string folder = MakeFolder("a-folder.log");
  run = Cli({"--undo", folder});
  EXPECT_EQ(run.ExitCode, 2);
  EXPECT_EQ(run.Err, "mpeg4switch-cli: " + folder + ": cannot read the log: is a folder, not a file\n");
}

// However the log comes: without a newline at its end, with a record longer
// than any buffer, from standard input, and foreseen by a dry run.
TEST(Undo, ReadsEveryRecordOfTheLogWhateverItsShape) {
  Bytes v3 = AviHeader("div3", "DIV3");
  enum Shape { Plain, NoNewlineAtTheEnd, Long };
  struct Case {
    const char* What;
    Shape Record;
    std::vector<std::string> Args;  // before the log
    bool FromInput;
    bool DryRun;
  };
  const Case cases[] = {
      {"no newline at the end", NoNewlineAtTheEnd, {}, false, false},
      {"a record of over 4 KiB", Long, {}, false, false},
      {"standard input", Plain, {"--undo", "-"}, true, false},
      {"a dry run", Plain, {"-n"}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    std::string file = MakeFile("undo-shape.avi", v3);
    std::string record = Cli({"--json", "--to", "mp43", file}).Out;
    ASSERT_EQ(CodeAt(ReadAll(file), 112), "mp43");
    if (c.Record == NoNewlineAtTheEnd) record.pop_back();
    if (c.Record == Long) {
      json padded = json::parse(record);
      padded["message"] = std::string(5000, 'x');
      record = padded.dump() + "\n";
    }
    ProgramOptions options;
    std::vector<std::string> args = c.Args;
    if (c.FromInput) {
      options.GiveInput = true;
      options.Input = record;
    } else {
      args.push_back("--undo");
      args.push_back(Log("undo-shape.log", record));
    }
    ProgramRun run = Cli(args, options);
    EXPECT_EQ(run.ExitCode, 0) << run.Out << run.Err;
    EXPECT_EQ(Lines(run.Out).size(), 1u) << run.Out;
    EXPECT_EQ(ReadAll(file), c.DryRun ? With(With(v3, 112, "mp43"), 188, "MP43") : v3);
  }
}

// The output of a run killed while it printed ends in part of a line: that
// line is said and skipped, and the records before it are undone.
TEST(Undo, SkipsALineCutOffAndSaysSo) {
  Bytes v3 = AviHeader("div3", "DIV3");
  std::string first = MakeFile("undo-cut-1.avi", v3);
  std::string second = MakeFile("undo-cut-2.avi", v3);
  std::string out = Cli({"--json", "--to", "mp43", first, second}).Out;
  std::string cut = out.substr(0, out.find('\n') + 1) + out.substr(out.find('\n') + 1, 40);
  std::string log = Log("undo-cut.log", cut);
  ProgramRun run = Cli({"--undo", log});
  EXPECT_EQ(run.ExitCode, 0) << run.Out;
  EXPECT_EQ(run.Out, first + ": Microsoft MPEG4 V3 -> DivX V3 Low\n");
  EXPECT_NE(run.Err.find(log + ": a line cut off or damaged, skipped: line 2"), std::string::npos) << run.Err;
  EXPECT_EQ(ReadAll(first), v3);
  EXPECT_EQ(CodeAt(ReadAll(second), 112), "mp43") << "its record was cut off";
}

// A log in which no line is a record (a run's text output, say) undoes
// nothing, and says so; lines that are no record among records are counted.
TEST(Undo, ALogWithoutRecordsIsAnError) {
  Bytes v3 = AviHeader("div3", "DIV3");
  std::string file = MakeFile("undo-text.avi", v3);
  std::string other = MakeFile("undo-text-2.avi", v3);
  std::string text = Log("text.log", Cli({"--to", "mp43", file}).Out);
  ProgramRun run = Cli({"--undo", text});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Err, "mpeg4switch-cli: no records in " + text + ": was it written with --json?\n");
  EXPECT_EQ(CodeAt(ReadAll(file), 112), "mp43");

  // Its only line cut off: no record either, and it is said.
  std::string record = Cli({"--json", "-n", "--to", "mp43", file}).Out;
  std::string cut = Log("cut-only.log", record.substr(0, 40));
  run = Cli({"--undo", cut});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_NE(run.Err.find("no records in " + cut), std::string::npos) << run.Err;

  std::string records = Cli({"--json", "--to", "mp43", other}).Out;
  std::string mixed = Log("mixed.log", "a line of text\n" + records + "another\n\n");
  run = Cli({"--undo", mixed});
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Err, "files: 1 (restored: 1); lines of the log skipped: 2\n");
  EXPECT_EQ(ReadAll(other), v3);

  // Records of a run that wrote nothing: nothing to put back, which is said.
  std::string shown = Log("shown.log", Cli({"--json", file, other}).Out);
  run = Cli({"--undo", shown});
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Err,
            "mpeg4switch-cli: nothing to put back: the log records no write to the files it names (2)\n");
}

// A log is read as bytes, every line bounded: a line of NUL bytes, one
// longer than any record, and a record whose name holds a NUL (which would
// name another file, cut there) are skipped and said, and the records
// around them are undone. A device is no log.
TEST(Undo, ReadsOnlyWhatTheLogHolds) {
  Bytes v3 = AviHeader("div3", "DIV3");
  std::string file = MakeFile("undo-bytes.avi", v3);
  std::string cut = MakeFile("undo-bytes-cut.avi", v3);  // the name before the NUL
  std::string records = Cli({"--json", "--to", "mp43", file, cut}).Out;
  std::string first = records.substr(0, records.find('\n') + 1);
  json second = json::parse(records.substr(records.find('\n') + 1));
  std::string name = second["path"];
  second["path_bytes"] = "";
  for (unsigned char c : name + std::string(1, '\0') + ".avi") {
    char hex[3];
    snprintf(hex, sizeof hex, "%02x", c);
    second["path_bytes"] = second["path_bytes"].get<std::string>() + hex;
  }
  std::string log = Log("undo-bytes.log", std::string("\0\0\n", 3) + "{" + std::string(2 << 20, 'x') + "}\n" +
                                              second.dump() + "\n" + first);
  ProgramRun run = Cli({"--undo", log});
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(run.Out, file + ": Microsoft MPEG4 V3 -> DivX V3 Low\n");
  EXPECT_NE(run.Err.find(log + ": a line cut off or damaged, skipped: line 2\n"), std::string::npos)
      << run.Err;
  EXPECT_NE(run.Err.find(log + ": a line cut off or damaged, skipped: line 3\n"), std::string::npos)
      << run.Err;
  EXPECT_NE(run.Err.find("; lines of the log skipped: 3\n"), std::string::npos) << run.Err;
  EXPECT_EQ(ReadAll(file), v3);
  EXPECT_EQ(CodeAt(ReadAll(cut), 112), "mp43") << "a name with a NUL names no file";

#ifndef _WIN32
  run = Cli({"--undo", "/dev/zero"});
  EXPECT_EQ(run.ExitCode, 2);
  EXPECT_EQ(run.Err, "mpeg4switch-cli: /dev/zero: cannot read the log: it is a device, which holds no log\n");
#endif
}

// A log that never ends (a pipe fed forever) is read only until the run is
// stopped: the stop is looked at between reads, the first of it ends the
// reading.
TEST(Undo, AnEndlessLogIsReadNoFurtherOnceTheRunIsStopped) {
  FILE* endless = tmpfile();
  ASSERT_TRUE(endless);
  std::string block(1 << 16, 'x');
  for (int i = 0; i < 64; i++) ASSERT_EQ(fwrite(block.data(), 1, block.size(), endless), block.size());
  rewind(endless);
  int asked = 0;
  LogLines lines;
  EXPECT_FALSE(ReadLogLines(endless, &lines, [&] { return ++asked > 1; }));
  EXPECT_EQ(asked, 2);
  EXPECT_LE(ftell(endless), 64 << 10) << "read on after the stop";
  fclose(endless);
}

// A --log file says each file twice, before its write and after; two runs
// appended to one log. Each write is undone once, last first, and the lines
// before a write that a later record settles are no second undo.
TEST(Undo, AWriteAheadLogUndoesEachWriteOnce) {
  Bytes v3 = AviHeader("div3", "DIV3");
  std::string first = MakeFile("undo-wal-1.avi", v3);
  std::string second = MakeFile("undo-wal-2.avi", v3);
  std::string log = NativePath(ScratchDir() + "/undo-wal.log");
  remove(log.c_str());
  ASSERT_EQ(Cli({"--log", log, "--to", "mp43", first, second}).ExitCode, 0);
  ASSERT_EQ(Cli({"--log", log, "--to", "div3", first}).ExitCode, 0);

  ProgramRun run = Cli({"--undo", log});
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(run.Out, first + ": DivX V3 Low -> Microsoft MPEG4 V3\n" + second +
                         ": Microsoft MPEG4 V3 -> DivX V3 Low\n" + first +
                         ": Microsoft MPEG4 V3 -> DivX V3 Low\n");
  EXPECT_EQ(ReadAll(first), v3);
  EXPECT_EQ(ReadAll(second), v3);
}

// A --log file of an older version gave each write's changes again in its
// outcome line, after the line before the write: each write is undone once.
TEST(Undo, AnOlderWriteAheadLogUndoesEachWriteOnce) {
  Bytes v3 = AviHeader("div3", "DIV3");
  std::string file = MakeFile("undo-older-wal.avi", v3);
  json record = json::parse(Cli({"--json", "--to", "mp43", file}).Out);
  json intent = {{"path", record["path"]}, {"result", "writing"}, {"changes", record["changes"]}};
  json outcome = {{"path", record["path"]}, {"result", "switched"}, {"ok", true},
                  {"status", "Done"},       {"reason", nullptr},    {"changes", record["changes"]}};
  std::string log = Log("undo-older-wal.log", intent.dump() + "\n" + outcome.dump() + "\n");

  ProgramRun run = Cli({"--undo", log});
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(run.Out, file + ": Microsoft MPEG4 V3 -> DivX V3 Low\n");
  EXPECT_EQ(ReadAll(file), v3);
}
