#pragma once

// Keeps what libraries print on the standard error stream (the sound and display libraries'
// own messages while a device or the video starts) out of sight for as long as it lives.

namespace tavrin::os {

class QuietStderr {
 public:
  // `quiet` false lets everything through (--verbose).
  explicit QuietStderr(bool quiet);
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace tavrin::os
