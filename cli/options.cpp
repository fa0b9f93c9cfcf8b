#include "options.h"

#include <getopt.h>
#include <string.h>

#include "decoders.h"
#include "file_work.h"
#include "messages.h"
#include "platform.h"

namespace {
enum LongOnly {
  OptTo = 256,
  OptStrict,
  OptAnyCase,
  OptUndo,
  OptLog,
  OptDecoders,
  OptJson,
  OptLang,
  OptVersion
};

const struct option LongOptions[] = {
    {"to", required_argument, nullptr, OptTo},
    {"strict", no_argument, nullptr, OptStrict},
    {"any-case", no_argument, nullptr, OptAnyCase},
    {"undo", required_argument, nullptr, OptUndo},
    {"log", required_argument, nullptr, OptLog},
    {"decoders", no_argument, nullptr, OptDecoders},
    {"dry-run", no_argument, nullptr, 'n'},
    {"recursive", no_argument, nullptr, 'r'},
    {"quiet", no_argument, nullptr, 'q'},
    {"json", no_argument, nullptr, OptJson},
    {"lang", required_argument, nullptr, OptLang},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, OptVersion},
    {"jobs", required_argument, nullptr, 'j'},
    {nullptr, 0, nullptr, 0},
};
// The leading ':' makes a missing argument ':' rather than '?'; the '+' is
// not there, so options may follow the files, as GNU tools allow.
const char ShortOptions[] = ":rnqhj:";
}  // namespace

Language LanguageOfArguments(int argc, char** argv) {
  for (int i = 1; i < argc; i++) {
    if (strcmp(argv[i], "--") == 0) break;
    if (strcmp(argv[i], "--lang") == 0 && i + 1 < argc) return LanguageOfLocale(argv[i + 1]);
    if (strncmp(argv[i], "--lang=", 7) == 0) return LanguageOfLocale(argv[i] + 7);
  }
  return UserLanguage();
}

// A whole number from 1 to MostJobs, in decimal digits only.
static bool ReadJobs(const char* text, int* jobs) {
  int n = 0;
  for (const char* c = text; *c; c++) {
    if (*c < '0' || *c > '9' || n > MostJobs) return false;
    n = n * 10 + (*c - '0');
  }
  if (!*text || n < 1 || n > MostJobs) return false;
  *jobs = n;
  return true;
}

static std::string CodecProblem(const std::string& name) {
  return std::string(Text(TextUnknownCodecName)) + " '" + name + "'; " + Text(TextTheCodecsAre) + "\n" +
         CodecList();
}

ParseResult ParseOptions(int argc, char** argv, RunSettings* s, std::string* problem) {
  opterr = 0;  // the problems are said here, in the run's language
  optind = 1;
  bool help = false, version = false;
  for (int c; (c = getopt_long(argc, argv, ShortOptions, LongOptions, nullptr)) != -1;) {
    switch (c) {
      case 'r': s->Recursive = true; break;
      case 'n': s->Request.DryRun = true; break;
      case 'q': s->Quiet = true; break;
      case 'h': help = true; break;
      case OptVersion: version = true; break;
      case OptJson: s->Json = true; break;
      case OptStrict: s->Request.Strict = true; break;
      case OptAnyCase: s->Request.AnyCase = true; break;
      case OptUndo: s->UndoLog = optarg; break;
      case OptLog: s->LogPath = optarg; break;
      case OptDecoders: s->ListDecoders = true; break;
      case 'j':
        if (!ReadJobs(optarg, &s->Jobs)) {
          *problem = Text(TextBadJobs) + std::to_string(MostJobs);
          return UsageProblem;
        }
        break;
      case OptLang:
        if (strcmp(optarg, "ru") != 0 && strcmp(optarg, "en") != 0) {
          *problem = Text(TextBadLanguage);
          return UsageProblem;
        }
        break;
      case OptTo:
        s->Playable = SameTextIgnoringCase(optarg, "playable");
        if (!s->Playable && !CodecFromName(optarg, &s->Request.Target)) {
          *problem = CodecProblem(optarg);
          return UsageProblem;
        }
        break;
      case ':':  // an option without its argument
        switch (optopt) {
          case 'j': *problem = Text(TextBadJobs) + std::to_string(MostJobs); break;
          case OptTo: *problem = Text(TextNeedsCodecName); break;
          case OptLang: *problem = Text(TextBadLanguage); break;
          case OptLog: *problem = Text(TextLogNeedsFile); break;
          default: *problem = Text(TextUndoAlone); break;
        }
        return UsageProblem;
      default: {
        std::string option = optopt ? std::string("-") + (char)optopt : std::string(argv[optind - 1]);
        *problem = std::string(Text(TextUnknownOption)) + " '" + option + "'";
        return UsageProblem;
      }
    }
  }
  // Asking for help or the version does only that, wherever it stands.
  if (help) return ShowHelp;
  if (version) return ShowVersion;
  for (int i = optind; i < argc; i++) s->Paths.push_back(argv[i]);
  // Decoders are looked up where there are any to look up.
  if ((s->ListDecoders || s->Playable) && !DecodersHere()) {
    *problem = Text(TextDecodersAreWindows);
    return UsageProblem;
  }
  if (s->ListDecoders) return RunFiles;
  if (!s->UndoLog.empty()) {
    bool alone = s->Paths.empty() && s->Request.Target == NoCodec && !s->Playable && !s->Recursive &&
                 !s->Request.Strict;
    if (!alone) *problem = Text(TextUndoAlone);
    return alone ? RunFiles : UsageProblem;
  }
  if (s->Paths.empty()) {
    *problem = Text(TextNoFiles);
    return UsageProblem;
  }
  return RunFiles;
}
