/*
 * Parses "WHERE:FILE:HOW" once into globals, which each hook then compares against. For "held",
 * the file before the chosen one waits for Held, and workers on later files wait for Reached, each
 * for at most MostWait. Stop either waits for output to close or passes each comma-separated part
 * of HOW on in turn.
 */
#include "run/test_stops.h"

#include <stdlib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

#include "system/platform.h"

namespace {
bool Armed = false;
TestStopPoint Where;
uint64_t File;
std::string How;

// For "held": whether the chosen file's result waits yet; for the files
// after the chosen one, whether it has reached its point.
std::mutex Lock;
std::condition_variable Changed;
bool Held = false;
bool Reached = false;
const auto MostWait = std::chrono::seconds(10);
}  // namespace

void ArmTestStop(const std::string& text) {
  size_t first = text.find(':'), second = text.find(':', first + 1);
  if (first == std::string::npos || second == std::string::npos) return;
  std::string where = text.substr(0, first);
  if (where == "opened") {
    Where = StopOnceOpened;
  } else if (where == "appended") {
    Where = StopOnceAppended;
  } else if (where == "logged") {
    Where = StopOnceLogged;
  } else if (where == "held") {
    Where = StopWhileHeld;
  } else if (where == "printed") {
    Where = StopOncePrinted;
  } else {
    return;
  }
  // A FILE that is not a number reads as 0, as strtoull makes it.
  File = strtoull(text.substr(first + 1, second - first - 1).c_str(), nullptr, 10);
  How = text.substr(second + 1);
  Armed = true;
}

bool TestStopConcerns(uint64_t file) {
  // For "held", the file before the chosen one needs hooks too, so that it can be held back once
  // opened.
  return Armed && (file == File || (Where == StopWhileHeld && file + 1 == File));
}

static void Stop() {
  if (How == "OUTPUT-CLOSED") {
    WaitUntilOutputClosed();
    return;
  }
  // For "INT,INT" the loop passes "INT" twice; after the last part, from goes one past the size
  // and the loop ends.
  for (size_t from = 0; from <= How.size();) {
    size_t comma = How.find(',', from);
    if (comma == std::string::npos) comma = How.size();
    StopAsTestSays(How.substr(from, comma - from));
    from = comma + 1;
  }
}

void AtTestStop(TestStopPoint where, uint64_t file) {
  if (!Armed) return;
  if (Where == StopWhileHeld && where == StopOnceOpened && file + 1 == File) {
    std::unique_lock<std::mutex> hold(Lock);
    // Either way this file then goes on: once the chosen file's result is held, or once MostWait
    // has passed.
    Changed.wait_for(hold, MostWait, [] { return Held; });
    return;
  }
  if (where != Where || file != File) return;
  // Held is set before Stop and announced after it, together with Reached, by the one notify_all
  // below.
  if (where == StopWhileHeld) {
    std::lock_guard<std::mutex> hold(Lock);
    Held = true;
  }
  Stop();
  {
    std::lock_guard<std::mutex> hold(Lock);
    Reached = true;
  }
  Changed.notify_all();
}

void BeforeWorkerStarts(uint64_t file) {
  // "held" orders its files itself.
  if (!Armed || Where == StopWhileHeld || file <= File) return;
  std::unique_lock<std::mutex> hold(Lock);
  Changed.wait_for(hold, MostWait, [] { return Reached; });
}
