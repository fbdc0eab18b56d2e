/*
 * Builds the replay's text line by line on a running clock, t_. Each step is stamped with the
 * present time and then moves the clock on, so steps must be added in the order the user makes
 * them.
 */
#include "tests/e2e_tour/tour.h"

#include <cstdio>

namespace tavrin::test {

void Tour::line_at(double t, const std::string& line) {
  char at[32];
  std::snprintf(at, sizeof at, "%.3f ", t);
  replay_ += at + line + "\n";
}

std::string Tour::replay() const {
  char at[32];
  std::snprintf(at, sizeof at, "%.3f ", t_ + 0.2);
  return replay_ + at + "quit\n";
}

void Tour::act(const std::string& line, double wait) {
  line_at(t_, line);
  t_ += wait;
}

void Tour::look(const std::string& name, const std::string& screen, bool played) {
  line_at(t_, "tree tour/" + name + ".tsv");
  line_at(t_, "shot tour/" + name + ".png");
  looks_.push_back({name, screen, t_, played});
  t_ += 0.1;
}

void Tour::back(const std::string& name, const std::string& from, Landing landing,
                const std::string& to) {
  // Keeps the time of the request itself, before t_ moves on, so screens opened later can be told
  // from earlier ones.
  backs_.push_back({name, from, landing, to, t_});
  line_at(t_, "back");
  t_ += SETTLE;
  line_at(t_, "tree tour/" + name + ".back.tsv");
  t_ += 0.1;
}

}  // namespace tavrin::test
