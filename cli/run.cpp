/*
 * Tallies each file's result by action, prints its line or JSON object to standard output, and
 * afterwards prints a per-action summary to standard error. Any failed write sets OutputFailed,
 * which Finish turns into exit code 3.
 */
#include "run.h"

#include "messages.h"
#include "platform.h"

void Print(Run* run, FILE* stream, const std::string& text) {
  if (!WriteText(stream, text)) run->OutputFailed = true;
}

void Report(Run* run, const FileReport& report) {
  run->Counts[report.Action]++;
  bool ok = Succeeded(report);
  if (!ok) run->AllSucceeded = false;
  // Quiet hides only successful files; the count and AllSucceeded above are still updated.
  if (run->Settings.Quiet && ok) return;
  Print(run, stdout, (run->Settings.Json ? ReportJson(report) : ReportLine(report)) + "\n");
}

// "files: 3 (switched: 2, refused: 1)", in the run's language.
void PrintSummary(Run* run) {
  int total = 0;
  std::string counts;
  for (int a = 0; a < ActionCount; a++) {
    if (!run->Counts[a]) continue;
    total += run->Counts[a];
    counts += std::string(counts.empty() ? "" : ", ") + ActionLabel((FileAction)a) + ": " +
              std::to_string(run->Counts[a]);
  }
  // A single file gives no summary: one switched file makes total 1.
  if (total < 2 || run->Settings.Quiet) return;
  Print(run, stderr, std::string(Text(TextTotal)) + ": " + std::to_string(total) + " (" + counts + ")\n");
}

int Finish(Run* run, int code) {
  // Buffered output that cannot be written shows only when it is flushed.
  if (fflush(stdout) != 0 || ferror(stdout)) run->OutputFailed = true;
  if (run->OutputFailed) {
    WriteText(stderr, std::string("mpeg4switch-cli: ") + Text(TextCannotWriteOutput) + "\n");
    // A failed write overrides whatever code the caller passed.
    return 3;
  }
  return code;
}
