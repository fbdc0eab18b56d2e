#pragma once

// The guide settings' test strum: one down-strum of an open E major chord on the clean strings.

#include <vector>

namespace tavrin::synth {

std::vector<float> test_strum_sample();

}  // namespace tavrin::synth
