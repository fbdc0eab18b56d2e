#pragma once

// What the player reads for a percussion sound: a short name for a pad of the guitar's bar
// ("Snare 2", two lines at most) and a full one for the drum pads setup ("Closed hi-hat"). The
// stored value stays the sound's own name (hat_closed).

#include <string>
#include <string_view>

namespace tavrin::app {

// Empty for a name the percussion library lacks.
std::string percussion_pad_caption(std::string_view sound);
std::string percussion_full_name(std::string_view sound);

}  // namespace tavrin::app
