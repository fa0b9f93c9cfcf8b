// The paths a run takes, found ahead of the work: the paths given, and with
// -r the *.avi files of the folders given, in the order the work takes
// them. So a long run knows early how many files there are, and can say
// how long it has left. Only paths wait, and only so many bytes of them
// (the bound, 64 MiB by default): past that, the walk waits for the work.
//
// The walk starts on the caller's thread, for as many folder listings as
// HeadStart says, and goes on on a thread of its own only where folders are
// left then. A walk that ends within them (a folder of thousands of files,
// a few subfolders) costs no thread: a process that has started one pays
// for it in every later call of the C library (locks, cancellation points)
// for the rest of the run.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "run/folder_walk.h"
#include "system/platform.h"

struct FoundPath {
  FilePlace Place;  // where it is; for Given, only its path
  // NothingUnder: a folder given under which the walk found nothing at all,
  // no file to take nor a folder it could not read.
  enum { Given, Walked, UnreadableFolder, NothingUnder } How;
  PathKind Kind;    // for Walked, and for Given with -r: what it reaches; else not looked at yet
  FileFailure Why;  // for UnreadableFolder
};

class WalkAhead {
 public:
  struct Settings {
    bool Recursive = false;
    // The bytes of paths that may wait at once: some hundreds of thousands
    // of paths.
    size_t MostWaiting = 64 << 20;
    // Folder listings made before the walk moves to a thread of its own.
    int HeadStart = 16;
    // For the tests: called on the walk's thread when it waits for the
    // work to take paths, the bound reached.
    std::function<void()> WhenFull;
  };

  // Starts finding `paths`; with Recursive, walking the folders among them.
  // `found` is called for each path found, `allFound` once every one is:
  // here, or on the walk's thread once it has one.
  WalkAhead(std::vector<std::string> paths, const Settings& settings, std::function<void()> found,
            std::function<void()> allFound);
  // Stops the walk where it is, if it has not ended.
  ~WalkAhead();

  // The next path, in order, waiting for it as needed; false once every
  // path was taken, or the run is to stop.
  bool Next(FoundPath* path);

  // Whether the walk went on on a thread of its own; for the tests.
  bool HasThread() const { return threaded_; }

 private:
  // Walks on for up to `listings` folder listings (-1: to the end);
  // answers whether the walk is over.
  bool Walk(int listings);
  void Add(FoundPath path);
  void DeliverBatch();  // hands the walk's batch over to the run
  void End();

  std::vector<std::string> paths_;
  size_t nextPath_ = 0;  // of paths_, the next to look at
  Settings settings_;
  std::function<void()> found_, allFound_;
  FolderWalk folders_;
  bool inFolder_ = false;  // folders_ has a folder given under way
  size_t foundUnder_ = 0;  // paths found under it so far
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
  bool threaded_ = false;          // set before the walk's thread starts, never after
  std::thread walker_;
};
