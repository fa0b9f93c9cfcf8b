// mpeg4switch-cli: shows or switches the MPEG-4 codec AVI files declare, for
// scripts and machines without a desktop.
#include <stdio.h>

#include <string>

#include "decoders.h"
#include "logs/log_choice.h"
#include "options.h"
#include "report/decoder_report.h"
#include "report/messages.h"
#include "report/usage.h"
#include "run/file_runs.h"
#include "run/run.h"
#include "run/test_stops.h"
#include "run/test_switches.h"
#include "system/platform.h"
#include "version.h"

int CommandLineMain(int argc, char** argv) {
  TestSwitches testing;
  ReadTestSwitches(&testing);
  if (testing.NoLibavcodec) LeaveLibavcodecOut();
  RunState run;
  run.ClockStands = testing.ClockStands;
  std::string problem;
  switch (ParseOptions(argc, argv, &run.Settings, &problem)) {
    case ShowHelp: Print(&run, stdout, Usage(DefaultJobs)); return Finish(&run, 0);
    case ShowVersion:
      Print(&run, stdout, MPEG4SWITCH_CLI_NAME " " MPEG4SWITCH_VERSION "\n");
      return Finish(&run, 0);
    case UsageProblem:
      Print(&run, stderr, Complaint(problem) + Text(TextTryHelp) + "\n");
      return Finish(&run, 2);
    case RunFiles: break;
  }

  const RunSettings& s = run.Settings;
  if (s.ListDecoders) {
    for (CodecId id = FirstCodec; id < CodecCount; id = NextCodec(id)) {
      Print(&run, stdout, (s.Json ? DecodersJson(id) : DecodersLine(id)) + "\n");
    }
    return Finish(&run, 0);
  }
  // What plays here is asked by a show and by --to playable: where nothing
  // can be asked, that is said once, with what would give an answer.
  bool shows = s.Request.Target == NoCodec && !s.Playable && s.UndoLog.empty();
  if ((shows || s.Playable) && !DecodersCanBeAsked() && !s.Quiet)
    Print(&run, stderr, Complaint(Text(TextInstallLibavcodec)));
  // A decoder is asked about a stream's first frame where what becomes of
  // the file depends on which family the stream is and its bytes cannot
  // tell, or where the user asks.
  run.Settings.Request.Decoders = &SystemDecoders;
  switch (s.Decoding) {
    case RunSettings::DecodeAll: run.Settings.Request.Decode = DecodeEvery; break;
    case RunSettings::DecodeNone: run.Settings.Request.Decode = DecodeNone; break;
    case RunSettings::DecodeByDefault: run.Settings.Request.Decode = DecodeWhereNeeded; break;
  }
  // Each codec's decoders are looked up here, once for the whole run.
  if (s.Playable) {
    PlayableTargets(run.Settings.PlayableTargets, s.Request.Strict);
    run.Settings.Request.TargetByCodec = run.Settings.PlayableTargets;
    PlayableByFamily(run.Settings.PlayableByFamily);
    run.Settings.Request.TargetByFamily = run.Settings.PlayableByFamily;
  }
  // The log is opened before any file is touched: a run that cannot keep
  // it does not start.
  if (!s.LogPath.empty()) {
    // The command line is right: only why the log cannot be kept is said.
    auto refuse = [&](const std::string& reason) {
      Print(&run, stderr,
            Complaint(std::string(Text(TextCannotOpenLog)) + " '" + s.LogPath + "'" +
                      (reason.empty() ? "" : ": " + reason)));
      return Finish(&run, 2);
    };
    TextId refused = LogRefused(s.LogPath);
    if (refused != TextCount) return refuse(Text(refused));
    LogStorage storage;
    if (testing.LogAppend) storage.Append = testing.LogAppend;
    run.Log.reset(new WriteAheadLog(storage));
    FileFailure why;
    std::string systemWords;
    if (!run.Log->Open(s.LogPath, &why, &systemWords))
      return refuse(LogNotOpenedInWords(why, ClassifyPath(FolderOf(s.LogPath)) == Folder, systemWords));
    refused = LogRefusedOnceOpen(run.Log->Handle(), s.Paths, &run.LogIdentity);
    if (refused != TextCount) return refuse(Text(refused));
    run.LogIdentified = true;
  }
  CatchStopSignals();
  ArmTestStop(testing.Stop);
  StartProgress(&run);
  StartJobs(&run);
  int undoFailed = s.UndoLog.empty() ? 0 : UndoAll(&run);  // its exit code, where its log was not taken
  if (!undoFailed) SwitchAll(&run);
  EndJobs(&run);
  int code = undoFailed ? undoFailed : run.AllSucceeded ? 0 : 1;
  // A log that failed is named, with why, by the summary.
  if (run.Log && !run.Log->Close()) code = 1;
  if (!undoFailed) PrintSummary(&run);
  code = Finish(&run, code);
  if (int signal = StopSignal()) EndStopped(signal);
  return code;
}
