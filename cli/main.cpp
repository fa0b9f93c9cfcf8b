// mpeg4switch-cli: shows or switches the MPEG-4 codec AVI files declare, for
// scripts and machines without a desktop.
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "messages.h"
#include "platform.h"
#include "switch_file.h"
#include "undo_log.h"
#include "version.h"

struct Options {
  bool Json = false;
  bool Recursive = false;
  bool Quiet = false;
  bool Strict = false;
  std::string UndoLog;  // --undo: the log to undo, "-" for standard input
  SwitchRequest Request = {NoCodec, false, false};
  std::vector<std::string> Paths;
};

// What the run has reported so far, written by Report only.
static int Counts[ActionCount];
static bool AllSucceeded = true;
static bool OutputFailed = false;

static std::string CodecList() {
  std::string text;
  bool listed[CodecCount] = {};
  for (CodecId id = MsMpeg4V1; id <= AngelPotionV2; id++) {
    if (listed[id]) continue;
    // A codec and its offers make up its family.
    std::vector<CodecId> family = {id};
    OfferList offers = Offers(id);
    family.insert(family.end(), offers.Ids, offers.Ids + offers.Count);
    text += " ";
    for (size_t i = 0; i < family.size(); i++) {
      listed[family[i]] = true;
      text += std::string(i ? ", " : " ") + DisplayName(family[i]) + " (" + HandlerText(family[i]) + ")";
    }
    text += "\n";
  }
  return text;
}

static void Print(FILE* stream, const std::string& text) {
  if (!WriteText(stream, text)) OutputFailed = true;
}

static int UsageError(const std::string& message) {
  Print(stderr, "mpeg4switch-cli: " + message + "\n" + Text(TextTryHelp) + "\n");
  return 2;
}

static void Report(const Options& options, const FileReport& report) {
  Counts[report.Action]++;
  bool ok = Succeeded(report);
  if (!ok) AllSucceeded = false;
  if (options.Quiet && ok) return;
  Print(stdout, (options.Json ? ReportJson(report) : ReportLine(report)) + "\n");
}

// "files: 3 (switched: 2, refused: 1)", in the run's language.
static std::string Summary() {
  int total = 0;
  std::string counts;
  for (int a = 0; a < ActionCount; a++) {
    if (!Counts[a]) continue;
    total += Counts[a];
    counts += std::string(counts.empty() ? "" : ", ") + ActionLabel((FileAction)a) + ": " +
              std::to_string(Counts[a]);
  }
  return std::string(Text(TextTotal)) + ": " + std::to_string(total) + " (" + counts + ")";
}

static bool IsAviName(const std::string& name) {
  if (name.size() < 4) return false;
  std::string ext = name.substr(name.size() - 4);
  for (char& c : ext) c = (char)tolower((unsigned char)c);
  return ext == ".avi";
}

static void Walk(const Options& options, const std::string& folder) {
  std::vector<FolderEntry> entries;
  if (!ListFolder(folder, &entries)) {
    Report(options,
           FileReport{folder, UnreadableFolder, {NotFound, {}, {}}, options.Request.Target, WalkedHeader});
    return;
  }
  std::sort(entries.begin(), entries.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.Name < b.Name; });
  for (const FolderEntry& e : entries) {
    std::string path = JoinPath(folder, e.Name);
    if (e.Kind == FolderItself) {
      Walk(options, path);
    } else if (e.Kind == OtherEntry && IsAviName(e.Name)) {
      Report(options, ProcessFile(path, options.Request, options.Strict, e.Path));
    }
  }
}

// The language comes first, so that even an error about another argument
// is said in it.
static Language LanguageOf(int argc, char** argv) {
  for (int i = 1; i < argc - 1; i++) {
    if (strcmp(argv[i], "--") == 0) break;
    if (strcmp(argv[i], "--lang") == 0) return LanguageOfLocale(argv[i + 1]);
  }
  return UserLanguage();
}

// Answers -1 when the run goes on, else the exit code.
static int ParseArguments(int argc, char** argv, Options* options) {
  bool optionsEnd = false;
  for (int i = 1; i < argc; i++) {
    std::string arg = argv[i];
    if (optionsEnd || arg.empty() || arg[0] != '-' || arg == "-") {
      options->Paths.push_back(arg);
    } else if (arg == "--") {
      optionsEnd = true;
    } else if (arg == "--help" || arg == "-h") {
      Print(stdout, Usage(CodecList()));
      return 0;
    } else if (arg == "--version") {
      Print(stdout, "mpeg4switch-cli " MPEG4SWITCH_VERSION "\n");
      return 0;
    } else if (arg == "--json") {
      options->Json = true;
    } else if (arg == "-r" || arg == "--recursive") {
      options->Recursive = true;
    } else if (arg == "-q" || arg == "--quiet") {
      options->Quiet = true;
    } else if (arg == "-n" || arg == "--dry-run") {
      options->Request.DryRun = true;
    } else if (arg == "--any-case") {
      options->Request.AnyCase = true;
    } else if (arg == "--strict") {
      options->Strict = true;
    } else if (arg == "--undo" || arg.compare(0, 7, "--undo=") == 0) {
      if (arg == "--undo") {
        if (++i >= argc) return UsageError(Text(TextUndoAlone));
        options->UndoLog = argv[i];
      } else {
        options->UndoLog = arg.substr(7);
      }
    } else if (arg == "--lang") {
      std::string lang = ++i < argc ? argv[i] : "";
      if (lang != "ru" && lang != "en") return UsageError(Text(TextBadLanguage));
    } else if (arg == "--to" || arg.compare(0, 5, "--to=") == 0) {
      std::string name;
      if (arg == "--to") {
        if (++i >= argc) return UsageError(Text(TextNeedsCodecName));
        name = argv[i];
      } else {
        name = arg.substr(5);
      }
      if (!CodecFromName(name, &options->Request.Target)) {
        return UsageError(std::string(Text(TextUnknownCodecName)) + " '" + PathForOutput(name) + "'; " +
                          Text(TextTheCodecsAre) + "\n" + CodecList());
      }
    } else {
      return UsageError(std::string(Text(TextUnknownOption)) + " '" + PathForOutput(arg) + "'");
    }
  }
  if (!options->UndoLog.empty()) {
    bool alone = options->Paths.empty() && options->Request.Target == NoCodec && !options->Recursive &&
                 !options->Strict;
    return alone ? -1 : UsageError(Text(TextUndoAlone));
  }
  if (options->Paths.empty()) return UsageError(Text(TextNoFiles));
  return -1;
}

static int Finish(int code) {
  // Buffered output that cannot be written shows only when it is flushed.
  if (fflush(stdout) != 0 || ferror(stdout)) OutputFailed = true;
  if (OutputFailed) {
    WriteText(stderr, std::string("mpeg4switch-cli: ") + Text(TextCannotWriteOutput) + "\n");
    return 3;
  }
  return code;
}

// Puts back what the log's records say was written, last record first.
static bool Undo(const Options& options) {
  bool stdinLog = options.UndoLog == "-";
  FILE* log = stdinLog ? stdin : fopen(options.UndoLog.c_str(), "rb");
  std::vector<LoggedWrite> writes;
  bool read = log && ReadWriteLog(log, &writes);
  if (log && !stdinLog) fclose(log);
  if (!read) {
    Print(stderr,
          "mpeg4switch-cli: " + PathForOutput(options.UndoLog) + ": " + Text(TextCannotReadLog) + "\n");
    return false;
  }
  for (const LoggedWrite& w : writes) {
    Report(options, UndoFile(w.Path, w.Changes, options.Request.DryRun, ClassifyPath(w.Path)));
  }
  return true;
}

int main(int argc, char** argv) {
  RunLanguage = LanguageOf(argc, argv);
  Options options;
  int code = ParseArguments(argc, argv, &options);
  if (code >= 0) return Finish(code);

  if (!options.UndoLog.empty() && !Undo(options)) return Finish(1);
  for (const std::string& path : options.Paths) {
    PathKind kind = ClassifyPath(path);
    if (options.Recursive && kind == Folder) {
      Walk(options, path);
    } else {
      Report(options, ProcessFile(path, options.Request, options.Strict, kind));
    }
  }
  int reported = 0;
  for (int count : Counts) reported += count;
  if (reported > 1 && !options.Quiet) Print(stderr, Summary() + "\n");
  return Finish(AllSucceeded ? 0 : 1);
}
