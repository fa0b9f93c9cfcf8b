// Without -j, whether workers pay is found out rather than assumed: files
// are done one at a time until a few in a row each take long, as every file
// does on network storage; then workers are tried on the next files, and
// kept only if they do them in at most half the time a file took before.
// On a local disk a file takes some microseconds, less than handing it to
// a worker would cost; under an emulator a file takes long for want of
// processor time, which workers do not add.
#pragma once

#include <chrono>
#include <functional>

class WorkersTrial {
 public:
  typedef std::chrono::steady_clock Clock;

  // `jobs` is -j as given, 0 when it was not: only then is anything tried.
  // `now` tells the time (the tests' own clock, or the system's).
  WorkersTrial(int jobs, std::function<Clock::time_point()> now)
      : state_(jobs == 0 ? Waiting : Decided), now_(std::move(now)) {}

  // A file done one at a time took `time`: answers whether the trial's
  // workers are to start now.
  bool StartAfter(Clock::duration time);

  // A file was given to the trial's workers: answers whether the trial has
  // had enough of them, so that it is to be judged (Keep) once they are done.
  bool HadEnough();

  // Once the trial's files are done: whether the workers paid, and are kept
  // for the rest of the run.
  bool Keep();

  // Whether the workers were judged, or are never tried (-j given).
  bool IsDecided() const { return state_ == Decided; }

 private:
  enum State { Waiting, OnTrial, Decided } state_;
  std::function<Clock::time_point()> now_;
  int slowInARow_ = 0;          // files that took long, one after another
  Clock::duration slowTime_{};  // their time, together
  Clock::time_point started_;   // of the trial
  int given_ = 0;               // files given to workers on trial
};
