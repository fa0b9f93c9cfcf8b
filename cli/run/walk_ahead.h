// The paths a run takes, found ahead of the work: the paths given, and with
// -r the *.avi files of the folders given, found on a thread of their own,
// in the order the work takes them. So a long run knows early how many files there
// are, and can say how long it has left. Only paths wait, and only so many
// bytes of them (MostWaiting): past that, the walk waits for the work.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "system/platform.h"

struct FoundPath {
  std::string Path;
  enum { Given, Walked, UnreadableFolder } How;
  PathKind Kind;    // for Walked, and for Given with -r: what it reaches; else not looked at yet
  OpenFailure Why;  // for UnreadableFolder
};

class WalkAhead {
 public:
  // Starts finding `paths`; with `recursive`, walking the folders among
  // them. `found` is called for each path found, `allFound` once every one
  // is: on the walk's thread with -r, else here, at once.
  WalkAhead(std::vector<std::string> paths, bool recursive, std::function<void()> found,
            std::function<void()> allFound);
  // Stops the walk where it is, if it has not ended.
  ~WalkAhead();

  // The next path, in order, waiting for it as needed; false once every
  // path was taken, or the run is to stop.
  bool Next(FoundPath* path);

  // The bytes of paths that may wait at once: some hundreds of thousands of
  // paths.
  static const size_t MostWaiting = 64 << 20;

 private:
  void Find();  // the walk's thread
  void Add(FoundPath path);
  void Hand();  // the walk's batch over to the run

  std::vector<std::string> paths_;
  bool recursive_;
  std::function<void()> found_, allFound_;
  // The paths pass in batches, so that the two threads meet once a batch,
  // not once a path.
  std::vector<FoundPath> batch_;  // the walk's, not yet handed over
  std::deque<FoundPath> taking_;  // the run's, handed over
  std::mutex lock_;
  std::condition_variable added_;  // for Next: a path, or the end
  std::condition_variable taken_;  // for the walk: room again, or to quit
  std::deque<FoundPath> waiting_;  // handed over, not yet taken
  size_t waitingBytes_ = 0;        // of the paths handed over and not yet taken
  bool ended_ = false;             // the walk is over
  bool quit_ = false;              // the run wants no more
  std::thread walker_;
};
