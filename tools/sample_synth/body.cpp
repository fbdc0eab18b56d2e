/*
 * Feeds each dry sample to all the resonators side by side, never one into another, and adds their
 * level-weighted outputs to it in place.
 */
#include "tools/sample_synth/body.h"

#include <cstddef>

#include "tools/sample_synth/filters.h"

namespace tavrin::synth {

void apply_body(std::vector<double>& x, const std::vector<BodyMode>& modes) {
  std::vector<Resonator> bank(modes.size());
  for (size_t i = 0; i < modes.size(); ++i) bank[i].set(modes[i].hz, modes[i].t60);
  for (double& v : x) {
    double sum = v;
    for (size_t i = 0; i < modes.size(); ++i) sum += modes[i].level * bank[i].process(v);
    v = sum;
  }
}

}  // namespace tavrin::synth
