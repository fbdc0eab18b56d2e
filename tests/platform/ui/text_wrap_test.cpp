// Breaking text into lines: at spaces, and a word wider than the line (a long path in a notice)
// after a '/' where one fits, else between whole characters.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/text_layout.h"
#include "tests/platform/ui/recording_canvas.h"

namespace tavrin::ui {
namespace {

TEST(TextWrap, LinesBreakAtSpacesAndLongWordsAfterASlashOrACharacter) {
  test::RecordingCanvas canvas;  // 0.55 * size per byte: at size 20, ten bytes fill 110 units
  using Lines = std::vector<std::string>;
  struct Case {
    std::string text;
    Lines lines;
  };
  for (const Case& c : {
           Case{"one two three", {"one two", "three"}},
           Case{"one\ntwo", {"one", "two"}},
           Case{"/home/user/data/shot.png", {"/home/", "user/data/", "shot.png"}},
           Case{"Saved: abcdefghijklmnop", {"Saved:", "abcdefghij", "klmnop"}},
           Case{"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",  // seven e-acute
                {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9"}},
       }) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(wrap_text(canvas, c.text, 20, 110), c.lines);
  }
}

}  // namespace
}  // namespace tavrin::ui
