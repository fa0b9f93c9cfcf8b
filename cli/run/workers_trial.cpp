#include "run/workers_trial.h"

#include "run/settings.h"

// A file's work that takes this long waits on its storage, mostly: a local
// disk with the header cached answers in some microseconds, a round trip
// over a network alone takes a tenth of a millisecond or more, and a file
// needs about six.
const auto SlowFile = std::chrono::microseconds(500);
const int SlowFilesToStart = 3;
// The trial: enough files for each worker to do a few, which on network
// storage takes some three files' time. The workers are kept if they did a
// file, on the whole, in half the time or less the slow ones took each.
const int TrialFiles = 3 * DefaultJobs;

bool WorkersTrial::StartAfter(Clock::duration time) {
  if (state_ != Waiting) return false;
  if (time < SlowFile) {
    slowInARow_ = 0;
    slowTime_ = {};
    return false;
  }
  slowTime_ += time;
  if (++slowInARow_ < SlowFilesToStart) return false;
  state_ = OnTrial;
  started_ = now_();
  return true;
}

bool WorkersTrial::HadEnough() { return state_ == OnTrial && ++given_ == TrialFiles; }

bool WorkersTrial::Keep() {
  state_ = Decided;
  auto perFile = (now_() - started_) / TrialFiles;
  return perFile * 2 <= slowTime_ / slowInARow_;
}
