#pragma once

#include <string>

namespace tavrin {

// A number as captions and texts show it: plain decimal rounded to six decimals, no trailing
// zeros, no decimal point when whole (0.25, 16000, -11.42, 1).
std::string number_text(double value);

}  // namespace tavrin
