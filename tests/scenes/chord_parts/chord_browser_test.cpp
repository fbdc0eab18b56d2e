// The chord browser, pressed the way a player does: keys and chord types as two radio groups,
// every position of the chosen chord as a diagram, and a diagram adding its chord to the pad.

#include "platform/ui/scroll_container.h"
#include "scenes/chord_parts/chord_builder.h"
#include "scenes/chord_parts/chord_lib.h"
#include "scenes/chord_parts/option_button.h"
#include "scenes/chord_parts/visual_chord.h"
#include "tests/scenes/chord_parts/chord_screens_fixture.h"

namespace tavrin::test {
namespace {

using app::ChordBuilder;
using app::ChordOptionButton;
using app::VisualChord;

class ChordBrowserTest : public ChordScreensTest {
 protected:
  void SetUp() override {
    ChordScreensTest::SetUp();
    browser = open<ChordBuilder>(ChordBuilder::PATH);
    ASSERT_NE(browser, nullptr);
  }
  ChordOptionButton* key_button(const char* key) {
    return browser->find<ChordOptionButton>(std::string("keys/container/") + key);
  }
  ChordOptionButton* suffix_button(std::string_view suffix) {
    return browser->find<ChordOptionButton>("suffixes/container/" +
                                            ChordBuilder::suffix_button_name(suffix));
  }
  // Scrolls the chord types until the button is in view, as a player would, then taps it.
  void tap_suffix(std::string_view suffix) {
    ChordOptionButton* b = suffix_button(suffix);
    ASSERT_NE(b, nullptr) << suffix;
    scroll_into_view(browser->find<ui::Control>("suffixes"), b);
    tap(b);
  }
  std::vector<std::string> texts(const std::vector<ChordOptionButton*>& buttons) {
    std::vector<std::string> out;
    for (auto* b : buttons) out.push_back(b->teks);
    return out;
  }
  // What the diagrams show: one title and one set of frets per diagram.
  void expect_positions(const std::string& key, const std::string& suffix) {
    const auto positions = app::chord_lib_positions(key, suffix);
    const auto shown = browser->diagrams();
    ASSERT_EQ(shown.size(), positions.size()) << key << " " << suffix;
    for (size_t i = 0; i < shown.size(); ++i) {
      EXPECT_EQ(shown[i]->title(), key + " " + suffix);
      EXPECT_EQ(shown[i]->frets, positions[i].frets);
      EXPECT_EQ(shown[i]->base_fret, positions[i].base_fret);
      EXPECT_TRUE(shown[i]->use_barres);
    }
  }
  static std::vector<std::string> pressed_texts(const std::vector<ChordOptionButton*>& buttons) {
    std::vector<std::string> out;
    for (const ChordOptionButton* b : buttons)
      if (b->pressed()) out.push_back(b->teks);
    return out;
  }
  static bool any_pressed(const std::vector<ChordOptionButton*>& buttons) {
    for (auto* b : buttons)
      if (b->pressed()) return true;
    return false;
  }

  ChordBuilder* browser = nullptr;
};

TEST_F(ChordBrowserTest, StartsOnCMajorWithTheLibrarysKeysAsTheyAreSpelt) {
  EXPECT_EQ(texts(browser->key_buttons()),
            (std::vector<std::string>{"C", "Csharp", "D", "Eb", "E", "F", "Fsharp", "G", "Ab", "A",
                                      "Bb", "B"}));
  EXPECT_EQ(key_button("Csharp")->text(), "Csharp");
  EXPECT_EQ(texts(browser->suffix_buttons()), app::chord_lib_suffixes("C"));
  EXPECT_FALSE(any_pressed(browser->key_buttons()));
  EXPECT_FALSE(any_pressed(browser->suffix_buttons()));
  expect_positions("C", "major");
  ASSERT_EQ(browser->diagrams().size(), 4u);
  EXPECT_EQ(browser->diagrams()[0]->frets, (std::array<int, 6>{-1, 3, 2, 0, 1, 0}));
  EXPECT_EQ(browser->diagrams()[0]->base_fret, 1);
}

TEST_F(ChordBrowserTest, AKeyShowsItsOwnTypesAndMajorAndATypeKeepsTheKey) {
  tap(key_button("E"));
  EXPECT_TRUE(key_button("E")->pressed());
  const auto e_types = texts(browser->suffix_buttons());
  ASSERT_EQ(e_types.size(), 56u);
  EXPECT_EQ(e_types.front(), "major");
  EXPECT_EQ(e_types.back(), "m/G#");
  EXPECT_EQ(e_types, app::chord_lib_suffixes("E"));
  expect_positions("E", "major");

  // The list is taller than its place on the screen: the last type is reached by scrolling.
  auto* list = browser->find<ui::ScrollContainer>("suffixes");
  EXPECT_GT(list->content_size().y, list->size.y * 2);
  tap_suffix("m/G#");
  expect_positions("E", "m/G#");
  EXPECT_GT(list->scroll().y, 0);

  tap_suffix("m7");
  EXPECT_EQ(browser->suffix, "m7");
  expect_positions("E", "m7");
  EXPECT_EQ(browser->diagrams().size(), 5u);
  EXPECT_TRUE(key_button("E")->pressed());
  // The key and the type whose positions are shown are the two lit.
  EXPECT_EQ(pressed_texts(browser->suffix_buttons()), (std::vector<std::string>{"m7"}));
  EXPECT_EQ(pressed_texts(browser->key_buttons()), (std::vector<std::string>{"E"}));
  // The lit type pressed again lets go: the major chord, nothing lit among the types.
  tap_suffix("m7");
  expect_positions("E", "major");
  EXPECT_FALSE(any_pressed(browser->suffix_buttons()));
  tap_suffix("m7");

  tap(key_button("A"));
  EXPECT_TRUE(key_button("A")->pressed());
  EXPECT_FALSE(key_button("E")->pressed());
  EXPECT_FALSE(any_pressed(browser->suffix_buttons()));
  expect_positions("A", "major");
  EXPECT_EQ(browser->suffix_buttons().size(), 52u);
  EXPECT_EQ(list->scroll().y, 0);
}

TEST_F(ChordBrowserTest, PressingThePressedKeyAgainReturnsToCMajor) {
  tap(key_button("D"));
  expect_positions("D", "major");
  tap(key_button("D"));
  EXPECT_FALSE(any_pressed(browser->key_buttons()));
  expect_positions("C", "major");
  EXPECT_EQ(browser->suffix_buttons().size(), 44u);
}

TEST_F(ChordBrowserTest, FSharpsFirstDiagramGoesOnThePadUnderItsOwnSpelling) {
  tap(key_button("Fsharp"));
  ASSERT_FALSE(browser->diagrams().empty());
  VisualChord* first = browser->diagrams()[0];
  EXPECT_EQ(first->title(), "Fsharp major");
  const int base = first->base_fret;
  tap(first);
  EXPECT_EQ(screen(), app::CHORD_PAD_SCREEN);
  const std::string at = "Fsharpmajor_" + std::to_string(base);
  const Value saved = saved_document();
  ASSERT_TRUE(saved["current_active_chords"].as_dict().contains(at)) << at;
  EXPECT_EQ(saved["current_active_chords"][at]["key"].as_text(), "Fsharp");
  EXPECT_EQ(app::chord_display_name(at), "F#");
}

TEST_F(ChordBrowserTest, ADiagramScrolledPastIsNotPressedByTheScroll) {
  tap(key_button("E"));
  tap_suffix("m7");
  ASSERT_EQ(browser->diagrams().size(), 5u);
  const Value before = pad();
  // The fifth lies below the screen's edge; a drag that starts on the third brings it up and adds
  // nothing.
  VisualChord* fifth = browser->diagrams()[4];
  EXPECT_GT(fifth->frame_rect().y + fifth->frame_rect().h, 1280);
  const Vec2 on_third = browser->diagrams()[2]->frame_rect().center();
  drag(on_third, on_third - Vec2{0, 400});
  EXPECT_EQ(pad(), before);
  EXPECT_EQ(screen(), ChordBuilder::PATH);
  EXPECT_LT(fifth->frame_rect().y + fifth->frame_rect().h, 1280);
  const std::string at = "Em7_" + std::to_string(fifth->base_fret);
  tap(fifth);
  EXPECT_EQ(screen(), app::CHORD_PAD_SCREEN);
  EXPECT_TRUE(pad().as_dict().contains(at)) << at;
}

TEST_F(ChordBrowserTest, OkAndBackGoToThePadAddingNothing) {
  const Value before = pad();
  tap(browser->find<ui::Control>("btn_ok"));
  EXPECT_EQ(screen(), app::CHORD_PAD_SCREEN);
  browser = open<ChordBuilder>(ChordBuilder::PATH);
  back();
  EXPECT_EQ(screen(), app::CHORD_PAD_SCREEN);
  EXPECT_EQ(saved_document()["current_active_chords"], before);
}

}  // namespace
}  // namespace tavrin::test
