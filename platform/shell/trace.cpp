/*
 * Writes timed lines to a stream set by the shell, and nothing while none is set. trace takes the
 * time from the clock, or 0 without one, and passes it to trace_at, which escapes the text and
 * writes the line.
 */
#include "platform/shell/trace.h"

namespace tavrin::shell {

namespace {

struct TraceState {
  std::FILE* out = nullptr;
  std::function<double()> clock;
};

TraceState& state() {
  static TraceState s;
  return s;
}

}  // namespace

void set_trace_output(std::FILE* out) {
  state().out = out;
}
void set_trace_clock(std::function<double()> clock) {
  state().clock = std::move(clock);
}
bool trace_enabled() {
  return state().out != nullptr;
}

void trace(std::string_view what) {
  auto& s = state();
  if (!s.out) return;
  trace_at(s.clock ? s.clock() : 0.0, what);
}

std::string trace_escaped(std::string_view what) {
  std::string out;
  out.reserve(what.size());
  for (const char ch : what) {
    // Unsigned, so that bytes from 0x80 up, as in UTF-8 text, are not negative and taken for
    // control characters.
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c < 0x20 || c == 0x7f) {
      static constexpr char HEX[] = "0123456789abcdef";
      out += "\\x";
      // High digit first: 0x1b becomes "\x1b".
      out += HEX[c >> 4];
      out += HEX[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

void trace_at(double t, std::string_view what) {
  auto& s = state();
  if (!s.out) return;
  const std::string line = trace_escaped(what);
  std::fprintf(s.out, "%.3f %.*s\n", t, int(line.size()), line.data());
  // Flushed line by line, so a reader sees each at once.
  std::fflush(s.out);
}

}  // namespace tavrin::shell
