// mpeg4switch-cli: shows or switches the MPEG-4 codec AVI files declare, for
// scripts and machines without a desktop.
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform.h"
#include "switch_file.h"
#include "text_encoding.h"

#ifndef MPEG4SWITCH_VERSION
#define MPEG4SWITCH_VERSION "unknown"
#endif

struct Options {
  bool Json = false;
  bool Recursive = false;
  CodecId Target = NoCodec;
  std::vector<std::string> Paths;
};

// Whether every file so far was shown or switched.
static bool AllSucceeded = true;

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

static std::string Usage() {
  return "Usage: mpeg4switch-cli [--json] [-r] [--to NAME] FILE...\n"
         "Shows which MPEG-4 codec each AVI file declares, or switches it to NAME by\n"
         "rewriting the two codes in its header (8 bytes, in place; the video data is\n"
         "not touched, so a file can always be switched back).\n"
         "\n"
         "  --to NAME   switch each file whose codec offers NAME: a codec name as the\n"
         "              dialog lists it (\"Microsoft MPEG4 V3\") or its handler code (mp43)\n"
         "  -r          take the *.avi files in the folders given, and in their subfolders\n"
         "  --json      one JSON object per file, one per line\n"
         "  --help      show this text\n"
         "  --version   show the version\n"
         "\n"
         "Codecs, by family; a file is switched only within its family:\n" +
         CodecList() +
         "\n"
         "Exit status: 0 when every file was shown or switched, 1 when any could not be,\n"
         "2 for a usage error.\n";
}

static int UsageError(const std::string& message) {
  WriteText(stderr, "mpeg4switch-cli: " + message + "\nTry 'mpeg4switch-cli --help'.\n");
  return 2;
}

static void Report(const Options& options, const FileReport& report) {
  if (!Succeeded(report)) AllSucceeded = false;
  WriteText(stdout, (options.Json ? ReportJson(report) : ReportLine(report)) + "\n");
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
    Report(options, FileReport{folder, UnreadableFolder, Done, NoCodec, NoCodec, options.Target});
    return;
  }
  std::sort(entries.begin(), entries.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.Name < b.Name; });
  for (const FolderEntry& e : entries) {
    std::string path = JoinPath(folder, e.Name);
    if (e.Kind == FolderItself) {
      Walk(options, path);
    } else if (e.Kind == OtherEntry && IsAviName(e.Name)) {
      Report(options, ProcessFile(path, options.Target));
    }
  }
}

int main(int argc, char** argv) {
  Options options;
  bool optionsEnd = false;
  for (int i = 1; i < argc; i++) {
    std::string arg = argv[i];
    if (optionsEnd || arg.empty() || arg[0] != '-' || arg == "-") {
      options.Paths.push_back(arg);
    } else if (arg == "--") {
      optionsEnd = true;
    } else if (arg == "--help" || arg == "-h") {
      WriteText(stdout, Usage());
      return 0;
    } else if (arg == "--version") {
      WriteText(stdout, "mpeg4switch-cli " MPEG4SWITCH_VERSION "\n");
      return 0;
    } else if (arg == "--json") {
      options.Json = true;
    } else if (arg == "-r" || arg == "--recursive") {
      options.Recursive = true;
    } else if (arg == "--to" || arg.compare(0, 5, "--to=") == 0) {
      std::string name;
      if (arg == "--to") {
        if (++i >= argc) return UsageError("--to needs a codec name");
        name = argv[i];
      } else {
        name = arg.substr(5);
      }
      if (!CodecFromName(name, &options.Target)) {
        return UsageError("unknown codec '" + PathForOutput(name) + "'; the codecs are:\n" +
                          Utf8From1251(CodecList().c_str()));
      }
    } else {
      return UsageError("unknown option '" + PathForOutput(arg) + "'");
    }
  }
  if (options.Paths.empty()) return UsageError("no files given");

  for (const std::string& path : options.Paths) {
    if (options.Recursive && ClassifyPath(path) == Folder) {
      Walk(options, path);
    } else {
      Report(options, ProcessFile(path, options.Target));
    }
  }
  return AllSucceeded ? 0 : 1;
}
