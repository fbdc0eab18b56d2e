#pragma once

// What the app knows of a packaged string sample by its set, the folder it lies in
// ("sound/<set>/<string>.wav"): how long a released note of the set takes to die away.

#include <string_view>

namespace tavrin::app {

// "sound/clean/1.wav" -> "clean"; empty for a path outside "sound/<set>/".
std::string_view sample_set_of(std::string_view asset_path);

// Seconds a released note of the set takes to die away under the finger that damps it.
double release_seconds_for_set(std::string_view set);

}  // namespace tavrin::app
