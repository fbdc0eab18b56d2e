#include "platform/ui/text_layout.h"

namespace tavrin::ui {

namespace {

// "?" or "!" set apart by a space still ends its sentence: it never starts a line alone.
bool closing_punctuation(std::string_view word) {
  return !word.empty() && word.find_first_not_of("?!.,;:)") == std::string_view::npos;
}

}  // namespace

std::vector<std::string> wrap_text(render::Canvas& canvas, std::string_view text, double size,
                                   double width) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    size_t nl = text.find('\n', start);
    std::string_view para = text.substr(start, nl == std::string_view::npos ? nl : nl - start);
    std::string line;
    size_t i = 0;
    while (i <= para.size()) {
      size_t sp = para.find(' ', i);
      if (sp == std::string_view::npos) sp = para.size();
      std::string_view word = para.substr(i, sp - i);
      std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
      if (!line.empty() && !closing_punctuation(word) &&
          canvas.measure_text(candidate, size).x > width) {
        lines.push_back(std::move(line));
        line = std::string(word);
      } else {
        line = std::move(candidate);
      }
      i = sp + 1;
    }
    lines.push_back(std::move(line));
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return lines;
}

}  // namespace tavrin::ui
