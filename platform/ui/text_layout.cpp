#include "platform/ui/text_layout.h"

namespace tavrin::ui {

namespace {

// "?" or "!" set apart by a space still ends its sentence: it never starts a line alone.
bool closing_punctuation(std::string_view word) {
  return !word.empty() && word.find_first_not_of("?!.,;:)") == std::string_view::npos;
}

// The longest start of `word` that fits `width`: up to its last '/' that fits (a path breaks
// between folders), else up to the last whole character that fits; at least one character.
size_t fitting_part(render::Canvas& canvas, std::string_view word, double size, double width) {
  size_t fits = 0, slash = 0;
  for (size_t end = 1; end <= word.size(); ++end) {
    if (end < word.size() && (static_cast<unsigned char>(word[end]) & 0xC0) == 0x80) continue;
    if (canvas.measure_text(word.substr(0, end), size).x > width) break;
    fits = end;
    if (word[end - 1] == '/') slash = end;
  }
  if (fits == 0) {  // not even one character: take it all the same
    fits = 1;
    while (fits < word.size() && (static_cast<unsigned char>(word[fits]) & 0xC0) == 0x80) ++fits;
  }
  return slash > 0 && fits < word.size() ? slash : fits;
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
      // A word wider than a whole line (a long path) is broken over lines of its own.
      while (line == word && !line.empty() && canvas.measure_text(line, size).x > width) {
        size_t cut = fitting_part(canvas, word, size, width);
        if (cut >= word.size()) break;
        lines.emplace_back(word.substr(0, cut));
        word.remove_prefix(cut);
        line = std::string(word);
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
