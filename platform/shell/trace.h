#pragma once

// The --trace stream: one line per notice shown, screen change, sample start and stop, and file
// written, each with the run's time: "1.250 notice Changed to Metal". Main thread only. Off
// unless the shell turns it on, so callers may trace freely.

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace tavrin::shell {

// nullptr turns tracing off.
void set_trace_output(std::FILE* out);
// Where the time of each line comes from (the scene tree's clock).
void set_trace_clock(std::function<double()> clock);
bool trace_enabled();
// `what` is the kind and its details, e.g. "notice Changed to Metal" or "screen scenes/guitar".
// Each stays one line whatever it holds: a backslash is written "\\", a tab "\t", a line feed
// "\n", a carriage return "\r" and any other control character "\xNN" (a name typed with an
// escape in it cannot paint over a terminal or split a line).
void trace(std::string_view what);
// The same at a given time (what a frame wrote after its clock moved on).
void trace_at(double time, std::string_view what);
// `what` as a trace line writes it.
std::string trace_escaped(std::string_view what);

}  // namespace tavrin::shell
