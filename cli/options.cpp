#include "options.h"

#include <getopt.h>
#include <string.h>

#include <functional>

#include "decoders.h"
#include "report/messages.h"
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

// The width --help keeps within: a terminal's narrowest.
const size_t HelpColumns = 80;

// The codecs by family, each with the code that names it: for --help and
// for an unknown name; with `nineOnly`, the dialog's nine, for --strict. A
// family starts a line with its name, and goes on, indented, where the line
// would be too long.
static std::string CodecList(bool nineOnly = false) {
  std::string text;
  for (int family = NoFamily + 1; family < FamilyCount; family++) {
    std::string line = std::string("  ") + FamilyName((CodecFamily)family) + ":";
    bool first = true;
    for (CodecId id = FirstCodec; id < CodecCount; id = NextCodec(id)) {
      if (FamilyOf(id) != family || (nineOnly && !IsDialogCodec(id))) continue;
      std::string code = NameCodeText(id);
      // A codec known only by its code is named by it: "DIV5", not "DIV5 (div5)".
      std::string name = DisplayName(id);
      std::string item = SameTextIgnoringCase(name.c_str(), code.c_str()) ? name : name + " (" + code + ")";
      if (!first) line += ",";
      first = false;
      if (line.size() + 1 + item.size() > HelpColumns) {
        text += line + "\n";
        line = "   ";
      }
      line += " " + item;
    }
    if (!first) text += line + "\n";
  }
  return text;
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

// What an option given without its argument is told.
static std::string MissingArgument(int option) {
  switch (option) {
    case 'j': return JobsProblem();
    case OptTo: return Text(TextNeedsCodecName);
    case OptLang: return Text(TextBadLanguage);
    case OptLog: return Text(TextLogNeedsFile);
  }
  return Text(TextUndoAlone);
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
  const char* language = nullptr;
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
          language = optarg;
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
        std::string option = optopt ? std::string("-") + (char)optopt : std::string(argv[optind - 1]);
        fault([option] { return std::string(Text(TextUnknownOption)) + " '" + option + "'"; });
        break;
      }
    }
  }
  if (s->Request.Strict && s->Request.Target != NoCodec && !IsDialogCodec(s->Request.Target)) {
    fault([name = toName] { return StrictCodecProblem(name); });
  }
  RunLanguage = !language ? UserLanguage() : strcmp(language, "ru") == 0 ? Russian : English;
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

// How a run is stopped, as this system stops it.
static std::string Stopping() {
#ifdef _WIN32
  if (RunLanguage == Russian) {
    return "Ctrl+C, Ctrl+Break или закрытие окна не даёт начать новые файлы, начатые\n"
           "заканчиваются и выводятся, затем итог; код выхода 130 после Ctrl+C, 149 после\n"
           "Ctrl+Break, 129 после закрытия окна, 143 при выходе из системы или её\n"
           "завершении. Второе такое событие прерывает сразу.\n";
  }
  return "Ctrl+C, Ctrl+Break or closing the window starts no new file, finishes and\n"
         "prints those under way, then the summary; the status is 130 after Ctrl+C,\n"
         "149 after Ctrl+Break, 129 when the window was closed, 143 at logoff or\n"
         "shutdown. A second one ends the run at once.\n";
#else
  if (RunLanguage == Russian) {
    return "Ctrl+C (SIGINT, SIGTERM, SIGHUP) не даёт начать новые файлы, начатые\n"
           "заканчиваются и выводятся, затем итог; код выхода 128 + номер сигнала\n"
           "(130 после Ctrl+C). Второй сигнал прерывает сразу.\n";
  }
  return "Ctrl+C (SIGINT, SIGTERM, SIGHUP) starts no new file, finishes and prints\n"
         "those under way, then the summary; the status is 128 + the signal (130 after\n"
         "Ctrl+C). A second signal ends the run at once.\n";
#endif
}

std::string Usage() {
  std::string jobs = std::to_string(DefaultJobs);
  std::string codecList = CodecList();
  if (RunLanguage == Russian) {
    return "Запуск: mpeg4switch-cli [ПАРАМЕТРЫ] ФАЙЛ...\n"
           "       mpeg4switch-cli [-n] [--json] [--log ФАЙЛ] --undo ЖУРНАЛ\n"
           "Показывает, какой кодек MPEG-4 объявлен в каждом AVI-файле, или меняет его на\n"
           "КОДЕК, переписывая коды в заголовке (по 8 байт на видеопоток, на месте;\n"
           "видеоданные не затрагиваются).\n"
           "\n"
           "  --to КОДЕК     переключить каждый видеопоток семейства КОДЕКА на КОДЕК: его\n"
           "                 имя (\"Microsoft MPEG4 V3\", \"DivX 5\") или любой его код (mp43,\n"
           "                 dx50), в любом регистре; поток самого КОДЕКА получает его\n"
           "                 собственные коды (коды окна). --to playable: на первый кодек\n"
           "                 семейства, который здесь воспроизводится\n"
           "  --decoders     какие декодеры здесь принимают каждый кодек: в Windows\n"
           "                 установленные, в других системах декодеры libavcodec, по коду\n"
           "                 формата\n"
           "  --decode       декодировать здесь первый кадр каждого потока (по умолчанию —\n"
           "                 только где его байты не говорят о семействе, при показе и с\n"
           "                 --to playable); --no-decode: ни одного\n"
           "  --strict       правила окна: девять его кодеков, коды только первого потока,\n"
           "                 в байтах 112 и 188, запись только при обычном устройстве\n"
           "                 заголовка, коды только в регистре окна\n"
           "  --any-case     с --strict: узнавать коды в любом регистре (без --strict так\n"
           "                 всегда)\n"
           "  --undo ЖУРНАЛ  вернуть ровно те байты, что заменил прошлый запуск, по его\n"
           "                 выводу --json или файлу --log (\"-\": со стандартного ввода)\n"
           "  --log ФАЙЛ     до записи в каждый файл дописать в ФАЙЛ, что будет записано,\n"
           "                 и сбросить на диск: --undo ФАЙЛ вернёт всё, даже после\n"
           "                 аварийного прерывания\n"
           "  -n, --dry-run  сказать, что было бы сделано, и ничего не записывать\n"
           "  -r             взять файлы *.avi в указанных папках и во всех вложенных\n"
           "  -q, --quiet    выводить только проблемы\n"
           "  -j, --jobs N   обрабатывать до N файлов одновременно: это быстрее на сетевых\n"
           "                 дисках; вывод тот же и в том же порядке. Без -j: до " +
           jobs +
           ",\n"
           "                 если файлы оказываются медленными\n"
           "  --json         по объекту JSON на файл, по одному в строке\n"
           "  --lang ru|en   язык вывода (иначе по LC_ALL, LC_MESSAGES, LANG или языку\n"
           "                 интерфейса Windows)\n"
           "  --help         эта справка\n"
           "  --version      версия\n"
           "\n"
           "Кодеки по семействам; поток переключается только внутри своего семейства:\n" +
           codecList +
           "\n"
           "Кодек потока узнаётся по обоим кодам, а если такой пары нет ни у одного, по коду\n"
           "обработчика; если и тот ничей (VLC пишет его задом наперёд, \"3VID\"),\n"
           "по коду формата; DIV3 в формате — это DivX V3 Low. Кодек файла — кодек его\n"
           "первого видеопотока. Первый кадр потока говорит, что он такое: MPEG-4 Part 2,\n"
           "H.264 или старый MS-MPEG4 (V1, V2 или V3). Коды, которым поток противоречит,\n"
           "не воспроизводятся; --to playable и --to кодека семейства потока исправляют\n"
           "их поверх семейства кодов, а --to, оставляющий противоречие, отвергается.\n"
           "\n"
           "Код выхода: 0, если каждый файл показан с известным кодеком,\n"
           "переключён или восстановлен; 1, если хоть один нет; 2 при ошибке в параметрах;\n"
           "3, если вывод не удалось записать.\n" +
           Stopping();
  }
  return "Usage: mpeg4switch-cli [OPTIONS] FILE...\n"
         "       mpeg4switch-cli [-n] [--json] [--log FILE] --undo LOG\n"
         "Shows which MPEG-4 codec each AVI file declares, or switches it to CODEC by\n"
         "rewriting the codes in its header (8 bytes a video stream, in place; the\n"
         "video data is not touched).\n"
         "\n"
         "  --to CODEC     switch each video stream of CODEC's family to CODEC: its name\n"
         "                 (\"Microsoft MPEG4 V3\", \"DivX 5\") or any of its codes (mp43,\n"
         "                 dx50), in any letter case; a stream of CODEC itself gets its\n"
         "                 own codes (the dialog's). --to playable: to the first codec of\n"
         "                 its family that plays here\n"
         "  --decoders     which decoders here take each codec: on Windows the installed\n"
         "                 ones, elsewhere libavcodec's, by the format code\n"
         "  --decode       ask a decoder here to decode every stream's first frame (by\n"
         "                 default only where its bytes cannot tell its family, when\n"
         "                 showing and with --to playable); --no-decode: none\n"
         "  --strict       the dialog's rules: its nine codecs, the first stream's codes\n"
         "                 only, at bytes 112 and 188, written only in a header laid out\n"
         "                 as usual, and recognised only in the dialog's letter case\n"
         "  --any-case     with --strict: recognise codes in any letter case (without\n"
         "                 --strict they always are)\n"
         "  --undo LOG     put back the very bytes an earlier run replaced, from its\n"
         "                 --json output or its --log file (\"-\": standard input)\n"
         "  --log FILE     before writing each file, append what will be written to FILE\n"
         "                 and flush it to storage: --undo FILE puts everything back,\n"
         "                 even after a crash or a kill\n"
         "  -n, --dry-run  say what would be done, and write nothing\n"
         "  -r             take the *.avi files in the folders given and their subfolders\n"
         "  -q, --quiet    print only problems\n"
         "  -j, --jobs N   work on up to N files at once, which pays on network storage;\n"
         "                 the output is the same, in the same order. Without -j: up to\n"
         "                 " +
         jobs +
         " once files prove slow\n"
         "  --json         one JSON object per file, one per line\n"
         "  --lang ru|en   the language of the output (else from LC_ALL, LC_MESSAGES, LANG\n"
         "                 or the Windows display language)\n"
         "  --help         show this text\n"
         "  --version      show the version\n"
         "\n"
         "Codecs, by family; a stream is switched only within its family:\n" +
         codecList +
         "\n"
         "A stream's codec is told by its two codes together, else by its handler code,\n"
         "else, where that is no codec's (VLC writes it byte-reversed, \"3VID\"),\n"
         "by its format code; a format code DIV3 is DivX V3 Low. A file's codec is its\n"
         "first video stream's. A stream's first frame says what it is: MPEG-4 Part 2,\n"
         "H.264 or an old MS-MPEG4 stream (V1, V2 or V3). Codes the stream contradicts\n"
         "do not play; --to playable and --to a codec of the stream's family mend them\n"
         "across the codes' family, and a --to that keeps them is refused.\n"
         "\n"
         "Exit status: 0 when every file was shown with a known codec,\n"
         "switched or restored, 1 when any was not, 2 for a usage error, 3 when the\n"
         "output could not be written.\n" +
         Stopping();
}
