/*
 * Builds the status line's text and keeps it drawn in place. ProgressText lays out the counts and
 * drops parts until the line fits the terminal. ProgressLine keeps the counts under lock_: Found,
 * FoundAll and Done update them and call Draw, which writes only once the first delay and then the
 * interval between draws have passed. PrintOver and End erase the line first, and after End
 * nothing is drawn again.
 */
#include "report/progress_line.h"

#include <stdio.h>

#include <algorithm>
#include <vector>

#include "report/messages.h"

// 0:07, 12:34, 1:02:03.
static std::string Clock(std::chrono::steady_clock::duration d) {
  long long s = std::chrono::duration_cast<std::chrono::seconds>(d).count();
  char text[32];
  // From an hour up it shows hours too: 3723 s gives "1:02:03", while 7 s gives "0:07".
  if (s >= 3600) {
    snprintf(text, sizeof text, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
  } else {
    snprintf(text, sizeof text, "%lld:%02lld", s / 60, s % 60);
  }
  return text;
}

// Characters, not bytes: the Russian texts are UTF-8.
static size_t Width(const std::string& utf8) {
  size_t n = 0;
  // Counts every byte but UTF-8 continuation bytes (10xxxxxx), so a two-byte Cyrillic letter
  // counts once.
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

static std::string Cut(const std::string& utf8, size_t width) {
  size_t n = 0, i = 0;
  for (; i < utf8.size(); i++) {
    // n is compared before it grows, so the loop stops on the lead byte of character width+1, and
    // the cut keeps exactly `width` whole characters.
    if (((unsigned char)utf8[i] & 0xC0) != 0x80 && n++ == width) break;
  }
  return utf8.substr(0, i);
}

std::string ProgressText(const ProgressCounts& c, int columns) {
  // Most useful first.
  std::vector<std::string> parts;
  std::string found = Grouped(c.Found) + (c.FoundAll ? "" : "+");
  parts.push_back(Grouped(c.Done) + " " + Text(TextProgressOf) + " " + found +
                  (c.FoundAll ? "" : std::string(" ") + Text(TextProgressFound)));
  parts.push_back(Text(c.DryRun ? TextWouldSwitch : TextSwitched) + std::string(": ") + Grouped(c.Switched));
  parts.push_back(Text(TextFailed) + std::string(": ") + Grouped(c.Failed));
  parts.push_back(Clock(c.Elapsed));
  if (c.FoundAll && c.Done > 0 && c.Done < c.Found) {
    // The time per file done so far, times the files left: 10 s for 4 of 10 files gives 2.5 s × 6
    // = 15 s.
    parts.push_back(Filled(TextProgressLeft, {Clock(c.Elapsed / c.Done * (c.Found - c.Done))}));
  }
  // A width of 0 or 1 leaves no room, and the first part is then cut to nothing.
  size_t room = columns > 1 ? (size_t)columns - 1 : 0;
  while (parts.size() > 1) {
    std::string line;
    for (size_t i = 0; i < parts.size(); i++) line += (i ? ", " : "") + parts[i];
    if (Width(line) <= room) return line;
    // The time left and the time so far go last of all; the counts before.
    parts.erase(parts.end() - (parts.size() > 3 ? 3 : 1));
  }
  return Cut(parts[0], room);
}

ProgressLine::ProgressLine(bool show, Terminal terminal, bool dryRun)
    : show_(show), terminal_(std::move(terminal)), start_(show ? terminal_.Now() : Clock::time_point()) {
  counts_.DryRun = dryRun;
}

void ProgressLine::Found() {
  if (!show_) return;
  std::lock_guard<std::mutex> hold(lock_);
  counts_.Found++;
  Draw();
}

void ProgressLine::FoundAll() {
  if (!show_) return;
  std::lock_guard<std::mutex> hold(lock_);
  counts_.FoundAll = true;
  Draw();
}

void ProgressLine::Done(bool switched, bool failed) {
  if (!show_) return;
  std::lock_guard<std::mutex> hold(lock_);
  counts_.Done++;
  counts_.Switched += switched;
  counts_.Failed += failed;
  Draw();
}

void ProgressLine::Draw() {
  if (ended_) return;
  Clock::time_point now = terminal_.Now();
  // Events between draws still update counts_; they show at the next draw.
  if (now - start_ < ProgressDelay || (drawnBefore_ && now - drawn_ < ProgressInterval)) return;
  drawnBefore_ = true;
  drawn_ = now;
  counts_.Elapsed = now - start_;
  std::string text = ProgressText(counts_, terminal_.Columns());
  size_t width = Width(text);
  // Over what was there: spaces where the new line is shorter.
  std::string pad(shown_ > width ? shown_ - width : 0, ' ');
  terminal_.Write("\r" + text + pad);
  shown_ = width;
}

void ProgressLine::PrintOver(const std::function<void()>& print) {
  std::lock_guard<std::mutex> hold(lock_);
  // print runs with lock_ held, so events from other threads wait and cannot draw into its output.
  Erase();
  print();
}

// The whole line, up to its last column but one: what the terminal itself
// echoed after the status line (a "^C") goes too.
void ProgressLine::Erase() {
  // Nothing drawn since the last erase means nothing is written.
  if (shown_ == 0) return;
  int columns = terminal_.Columns();
  size_t line = std::max(shown_, columns > 1 ? (size_t)columns - 1 : 0);
  terminal_.Write("\r" + std::string(line, ' ') + "\r");
  shown_ = 0;
}

void ProgressLine::End() {
  std::lock_guard<std::mutex> hold(lock_);
  Erase();
  ended_ = true;
}
