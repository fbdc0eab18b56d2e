#pragma once

// Breaking a text into lines that fit a width, at spaces (a word longer than the width gets a
// line of its own), and at the text's own newlines. Closing punctuation after a space stays on
// the line before it.

#include <string>
#include <string_view>
#include <vector>

#include "platform/render/canvas.h"

namespace tavrin::ui {

std::vector<std::string> wrap_text(render::Canvas& canvas, std::string_view text, double size,
                                   double width);

}  // namespace tavrin::ui
