#pragma once

// An address handed to the system's opener, followed until the opener has said what became of
// it, so that the app tells the user what happened and not what it hoped for. Main thread.

#include <memory>
#include <string>
#include <string_view>

namespace tavrin::os {

enum class OpenOutcome {
  Deciding,  // the opener still runs and its grace time has not passed
  Opened,    // a handler took the address
  Failed,    // no handler took it, or the opener could not start
};

class UrlOpening {
 public:
  virtual ~UrlOpening() = default;
  // Never blocks; once decided, the answer stays.
  virtual OpenOutcome outcome() = 0;
};

// An opening whose answer is known at once.
std::shared_ptr<UrlOpening> decided_opening(bool opened);

// Runs `program` with the address as its one argument (as data, never through a shell), with its
// input and output on /dev/null. Opened when it exits with status 0, or when it still runs after
// `grace_seconds` (an opener that runs the handler itself returns only when the handler closes);
// Failed when it cannot start or exits with another status.
std::shared_ptr<UrlOpening> run_opener(const std::string& program, std::string_view address,
                                       double grace_seconds);

}  // namespace tavrin::os
