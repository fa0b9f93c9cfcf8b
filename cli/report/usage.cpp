#include "report/usage.h"

#include "codec_table.h"
#include "report/messages.h"

// The width --help keeps within: a terminal's narrowest.
const size_t HelpColumns = 80;

// The codecs by family, each with the code that names it: for --help and
// for an unknown name; with `nineOnly`, the dialog's nine, for --strict. A
// family starts a line with its name, and goes on, indented, where the line
// would be too long.
std::string CodecList(bool nineOnly) {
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

std::string Usage(int defaultJobs) {
#ifdef _WIN32
  TextId stopping = TextStoppingWindows;
#else
  TextId stopping = TextStoppingPosix;
#endif
  return Filled(TextUsage, {std::to_string(defaultJobs), CodecList()}) + Text(stopping);
}
