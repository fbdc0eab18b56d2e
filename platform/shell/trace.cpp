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

void trace_at(double t, std::string_view what) {
  auto& s = state();
  if (!s.out) return;
  std::fprintf(s.out, "%.3f %.*s\n", t, int(what.size()), what.data());
  std::fflush(s.out);
}

}  // namespace tavrin::shell
