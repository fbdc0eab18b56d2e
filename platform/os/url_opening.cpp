#include "platform/os/url_opening.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

extern char** environ;

namespace tavrin::os {

namespace {

class Decided final : public UrlOpening {
 public:
  explicit Decided(bool opened) : outcome_(opened ? OpenOutcome::Opened : OpenOutcome::Failed) {}
  OpenOutcome outcome() override { return outcome_; }

 private:
  OpenOutcome outcome_;
};

// What the waiting thread learns of the opener; shared, since the thread may outlive the opening.
struct ExitState {
  std::atomic<bool> done{false};
  std::atomic<bool> succeeded{false};
};

class RunningOpener final : public UrlOpening {
 public:
  RunningOpener(std::shared_ptr<ExitState> state, double grace_seconds)
      : state_(std::move(state)),
        deadline_(std::chrono::steady_clock::now() +
                  std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                      std::chrono::duration<double>(grace_seconds))) {}

  OpenOutcome outcome() override {
    if (decided_ != OpenOutcome::Deciding) return decided_;
    if (state_->done.load(std::memory_order_acquire))
      decided_ = state_->succeeded.load(std::memory_order_acquire) ? OpenOutcome::Opened
                                                                   : OpenOutcome::Failed;
    else if (std::chrono::steady_clock::now() >= deadline_)
      decided_ = OpenOutcome::Opened;
    return decided_;
  }

 private:
  std::shared_ptr<ExitState> state_;
  std::chrono::steady_clock::time_point deadline_;
  OpenOutcome decided_ = OpenOutcome::Deciding;
};

}  // namespace

std::shared_ptr<UrlOpening> decided_opening(bool opened) {
  return std::make_shared<Decided>(opened);
}

#ifdef __EMSCRIPTEN__
// A page runs no programs: the browser services open addresses themselves.
std::shared_ptr<UrlOpening> run_opener(const std::string&, std::string_view, double) {
  return decided_opening(false);
}
#else
std::shared_ptr<UrlOpening> run_opener(const std::string& program, std::string_view address,
                                       double grace_seconds) {
  if (program.empty() || address.empty()) return decided_opening(false);
  posix_spawn_file_actions_t files;
  if (posix_spawn_file_actions_init(&files) != 0) return decided_opening(false);
  // Whatever the opener prints is its own: the app's terminal stays quiet.
  for (int fd : {0, 1, 2})
    posix_spawn_file_actions_addopen(&files, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  std::string arg(address);
  std::vector<char*> argv{const_cast<char*>(program.c_str()), arg.data(), nullptr};
  pid_t pid = -1;
  const int err = posix_spawnp(&pid, program.c_str(), &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (err != 0) return decided_opening(false);

  auto state = std::make_shared<ExitState>();
  // The opener may run for as long as the handler it starts: it is waited for off the main
  // thread, and reaped whenever it ends.
  std::thread([pid, state] {
    int status = 0;
    pid_t got;
    do {
      got = waitpid(pid, &status, 0);
    } while (got < 0 && errno == EINTR);
    const bool ok = got == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    state->succeeded.store(ok, std::memory_order_release);
    state->done.store(true, std::memory_order_release);
  }).detach();
  return std::make_shared<RunningOpener>(std::move(state), grace_seconds);
}
#endif

}  // namespace tavrin::os
