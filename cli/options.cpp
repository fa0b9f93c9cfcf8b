#include "options.h"

#include <getopt.h>
#include <string.h>

#include <functional>

#include "codec_table.h"
#include "report/messages.h"
#include "report/usage.h"
#include "system/platform.h"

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
  OptVersion,
  OptDecode,
  OptNoDecode
};

const struct option LongOptions[] = {
    {"to", required_argument, nullptr, OptTo},
    {"strict", no_argument, nullptr, OptStrict},
    {"any-case", no_argument, nullptr, OptAnyCase},
    {"undo", required_argument, nullptr, OptUndo},
    {"log", required_argument, nullptr, OptLog},
    {"decoders", no_argument, nullptr, OptDecoders},
    {"decode", no_argument, nullptr, OptDecode},
    {"no-decode", no_argument, nullptr, OptNoDecode},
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

// --strict keeps the dialog's rules, and so its nine codecs.
static std::string StrictCodecProblem(const std::string& name) {
  return std::string(Text(TextNotOfTheNine)) + " '" + name + "'; " + Text(TextTheCodecsAre) + "\n" +
         CodecList(true);
}

static std::string JobsProblem() { return Text(TextBadJobs) + std::to_string(MostJobs); }

// The long option of `value` where it takes no argument: a value given to
// it ("--json=1") is refused with `value` in optopt (for "--recursive=x",
// its short option's letter, which alone is never refused).
static const char* TakingNoValue(int value) {
  for (const struct option* o = LongOptions; o->name; o++) {
    if (value != 0 && o->val == value && o->has_arg == no_argument) return o->name;
  }
  return nullptr;
}

static std::string TakesNoValue(const char* name) {
  return Filled(TextTakesNoValue, {std::string("--") + name});
}

// What an option given without its argument is told (and, by mingw's
// getopt, one given a value it takes none of).
static std::string MissingArgument(int option) {
  if (const char* name = TakingNoValue(option)) return TakesNoValue(name);
  switch (option) {
    case 'j': return JobsProblem();
    case OptTo: return Text(TextNeedsCodecName);
    case OptLang: return Text(TextBadLanguage);
    case OptLog: return Text(TextLogNeedsFile);
  }
  return Text(TextUndoAlone);
}

// What getopt_long refused, named as the user wrote it: a value given to a
// long option that takes none (glibc answers '?' for it, the BSD getopt of
// mingw ':'); a long option it does not know, with 0 in optopt, named by
// `arg`, the argument it stepped past; an unknown short option's letter.
static std::string MistakenOption(int optopt, const char* arg) {
  if (const char* name = TakingNoValue(optopt)) return TakesNoValue(name);
  std::string option = optopt ? std::string("-") + (char)optopt : std::string(arg);
  // An unknown long option is named whole, without a value given to it.
  if (!optopt && option.find('=') != std::string::npos) option.erase(option.find('='));
  return std::string(Text(TextUnknownOption)) + " '" + option + "'";
}

ParseResult ParseOptions(int argc, char** argv, RunSettings* s, std::string* problem) {
  opterr = 0;  // the problems are said here, in the run's language
  optind = 1;
  bool help = false, version = false;
  // The first problem, said once every option is read: a --lang after it
  // still sets the language it is said in.
  std::function<std::string()> said;
  auto fault = [&](std::function<std::string()> text) {
    if (!said) said = std::move(text);
  };
  bool languageGiven = false;
  Language chosen = English;
  std::string toName;  // as --to gave it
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
      case OptDecode: s->Decoding = RunSettings::DecodeAll; break;
      case OptNoDecode: s->Decoding = RunSettings::DecodeNone; break;
      case 'j':
        if (!ReadJobs(optarg, &s->Jobs)) fault(JobsProblem);
        break;
      case OptLang:
        if (strcmp(optarg, "ru") == 0 || strcmp(optarg, "en") == 0) {
          chosen = optarg[0] == 'r' ? Russian : English;
          languageGiven = true;
        } else {
          fault([] { return std::string(Text(TextBadLanguage)); });
        }
        break;
      case OptTo: {
        s->Playable = SameTextIgnoringCase(optarg, "playable");
        std::string name = toName = optarg;
        if (!s->Playable && !CodecFromName(optarg, &s->Request.Target))
          fault([name] { return CodecProblem(name); });
        break;
      }
      case ':':  // an option without its argument
        fault([option = optopt] { return MissingArgument(option); });
        break;
      default: {
        fault([option = optopt, arg = std::string(argv[optind - 1])] {
          return MistakenOption(option, arg.c_str());
        });
        break;
      }
    }
  }
  if (s->Request.Strict && s->Request.Target != NoCodec && !IsDialogCodec(s->Request.Target)) {
    fault([name = toName] { return StrictCodecProblem(name); });
  }
  RunLanguage = languageGiven ? chosen : UserLanguage();
  if (said) {
    *problem = said();
    return UsageProblem;
  }
  // Asking for help or the version does only that, wherever it stands.
  if (help) return ShowHelp;
  if (version) return ShowVersion;
  for (int i = optind; i < argc; i++) s->Paths.push_back(argv[i]);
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
