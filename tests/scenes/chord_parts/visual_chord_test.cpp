// The chord diagram: what it draws for a record (its marks as elements, and the pixels of the
// drawn box at the sizes both screens use), when it draws a barre, and what pressing it does to
// the chord pad and the user chords.

#include <algorithm>
#include <optional>

#include "platform/ui/label.h"
#include "scenes/chord_parts/chord_builder.h"
#include "scenes/chord_parts/chord_lib.h"
#include "scenes/chord_parts/user_custom_chord_list.h"
#include "scenes/chord_parts/visual_chord.h"
#include "tests/scenes/chord_parts/chord_screens_fixture.h"

namespace tavrin::test {
namespace {

using app::Barre;
using app::BlackHole;
using app::Hole;
using app::VisualChord;
using app::XMark;

// Puts chord diagrams on a bare host screen and checks the marks among their children, the pixels
// they draw offscreen, and what a tap does to the pad document. show() adds a diagram to the
// current scene and runs a frame, after which marks() and barre_span() read the result by element
// type. The base SetUp() has to come first, because it makes the tree the host screen is
// registered on. Tests that show several diagrams free one before the next, since they share one
// position.
class VisualChordTest : public ChordScreensTest {
 protected:
  void SetUp() override {
    ChordScreensTest::SetUp();
    tree->register_screen("test/host", [] { return std::make_unique<ui::Control>("host"); });
    open<ui::Control>("test/host");
  }
  // The record, barre switch and scale are set before the diagram joins the scene. The scene takes
  // ownership, so the returned pointer is good until the diagram is freed or the screen changes.
  VisualChord* show(const Value& record, bool use_barres = false, double scale = 1.0) {
    auto d = std::make_unique<VisualChord>();
    d->set_record(record);
    d->use_barres = use_barres;
    d->scale = {scale, scale};
    d->position = {40, 200};
    auto* shown = static_cast<VisualChord*>(tree->current_scene()->add_child(std::move(d)));
    frames();
    return shown;
  }
  // Looks at direct children only and keeps their order, so labels inside a mark are not searched.
  template <class T>
  static std::vector<T*> marks(const VisualChord* d) {
    std::vector<T*> out;
    for (const auto& c : d->children())
      if (auto* m = dynamic_cast<T*>(c.get())) out.push_back(m);
    return out;
  }
  static std::optional<int> barre_span(const VisualChord* d) {
    auto bars = marks<Barre>(d);
    if (bars.empty()) return std::nullopt;
    // A second barre is reported as a failure, yet the first one's span is still returned so the
    // caller's comparison can run.
    EXPECT_EQ(bars.size(), 1u);
    return bars[0]->span();
  }
};

// Which string a mark sits over, from where it is drawn.
int string_under(const ui::Control* mark) {
  for (int s = 1; s <= 6; ++s)
    if (std::abs(mark->center().x - VisualChord::GRID.x_of(s)) < 1) return s;
  // Strings count from 1, so 0 marks a position that is over none of them and fails the comparison
  // in the test.
  return 0;
}

TEST_F(VisualChordTest, OpenCMajorDrawsCrossRingsAndNumberedDots) {
  // From string 6 down: -1 gives the cross, the zeros on strings 3 and 1 give rings, and frets 3,
  // 2 and 1 give dots on strings 5, 4 and 2.
  VisualChord* d = show(chord_value({-1, 3, 2, 0, 1, 0}, {0, 3, 2, 0, 1, 0}, 1, "C", "major"));
  EXPECT_EQ(d->find<ui::Label>("name")->text(), "C major");
  EXPECT_EQ(d->find<ui::Label>("base_fret")->text(), "1");
  EXPECT_FALSE(d->find<ui::Control>("capo")->visible());

  auto crosses = marks<XMark>(d);
  ASSERT_EQ(crosses.size(), 1u);
  EXPECT_EQ(string_under(crosses[0]), 6);
  EXPECT_EQ(crosses[0]->center(), VisualChord::open_string_hole_x_pos(6));
  std::vector<int> rings;
  for (Hole* h : marks<Hole>(d)) rings.push_back(string_under(h));
  // Sorted so that the order in which the diagram adds its marks does not matter.
  std::sort(rings.begin(), rings.end());
  EXPECT_EQ(rings, (std::vector<int>{1, 3}));

  struct Dot {
    int senar, row, finger;
    // The defaulted comparison also supplies equality, and it orders dots by string first, as in
    // the expected list.
    auto operator<=>(const Dot&) const = default;
  };
  std::vector<Dot> dots;
  for (BlackHole* b : marks<BlackHole>(d)) {
    const int s = string_under(b);
    // Stays 0 when the dot's centre matches none of the four rows exactly.
    int row = 0;
    for (int r = 1; r <= 4; ++r)
      if (b->center() == VisualChord::black_hole_pos(s, r)) row = r;
    dots.push_back({s, row, b->finger_num()});
    EXPECT_EQ(b->find<ui::Label>("Label")->text(), std::to_string(b->finger_num()));
  }
  std::sort(dots.begin(), dots.end());
  EXPECT_EQ(dots, (std::vector<Dot>{{2, 1, 1}, {4, 2, 2}, {5, 3, 3}}));
  EXPECT_FALSE(barre_span(d));
}

TEST_F(VisualChordTest, TheDrawnBoxShowsDotAndCrossAtEitherScreensSize) {
  render::OffscreenFrame frame(font());
  ASSERT_TRUE(frame.ok());
  for (double scale : {app::ChordBuilder::DIAGRAM_SCALE, app::UserCustomChordList::DIAGRAM_SCALE}) {
    SCOPED_TRACE(scale);
    VisualChord* d =
        show(chord_value({-1, 3, 2, 0, 1, 0}, {0, 3, 2, 0, 1, 0}, 1, "C", "major"), false, scale);
    tree->draw(frame.begin_frame());
    frame.end_frame();
    // Points are given in the diagram's own coordinates; to_frame() turns them into frame pixels,
    // so the same points serve both scales.
    auto at = [&](Vec2 local) {
      Vec2 p = d->to_frame(local);
      return frame.pixel(int(p.x), int(p.y));
    };
    // Beside the finger number, inside the dot on string 5, row 3.
    const Vec2 dot = VisualChord::black_hole_pos(5, 3);
    EXPECT_LT(colour_distance(at(dot + Vec2{15, 0}), app::chord_ink::DOT), 30);
    EXPECT_LT(colour_distance(at(VisualChord::open_string_hole_x_pos(6)), app::chord_ink::CROSS),
              60);
    // Between the strings, off every mark: the card.
    EXPECT_LT(colour_distance(at({115, 66}), app::chord_ink::CARD), 20);
    EXPECT_LT(colour_distance(at({115, 256}), app::chord_ink::CARD), 20);
    // The next diagram goes to the same position, so this one must be gone before it is drawn.
    d->queue_free();
    frames();
  }
}

TEST_F(VisualChordTest, BarreFromFingerOneOnTheFirstRowOnly) {
  // One case below needs a library chord with strings 6, 2 and 1 on a common fret that is not
  // relative fret 1. The check stops the test if the library's first position is no longer that
  // one.
  const std::vector<int> fsharp_first_frets{2, 4, 4, 3, 2, 2};
  const app::ChordPosition fsharp = app::chord_lib_positions("Fsharp", "major").at(0);
  ASSERT_EQ(std::vector<int>(fsharp.frets.begin(), fsharp.frets.end()), fsharp_first_frets);
  struct Case {
    const char* what;
    Value record;
    bool use_barres;
    std::optional<int> span;
  };
  // A barre needs finger 1 at relative fret 1 on more than one string, and its span is the highest
  // such string number. With frets 1 3 3 2 1 1 those are strings 6, 2 and 1, so the span is 6;
  // with strings 4, 3 and 2 it is 4. In the case with only string 1 at fret 1, finger 1 is also on
  // strings 4 and 3, but at fret 3, so they do not count.
  const Case cases[] = {
      {"F shape at fret 8", chord_value({1, 3, 3, 2, 1, 1}, {1, 3, 4, 2, 1, 1}, 8, "C", "major"),
       true, 6},
      {"three strings at fret 5", chord_value({-1, -1, 1, 1, 1, 4}, {0, 0, 1, 1, 1, 4}, 5), true,
       4},
      {"first F sharp major: nothing at relative fret 1",
       app::chord_record("Fsharp", "major", fsharp), true, std::nullopt},
      {"finger 1 on one string", chord_value({-1, 3, 2, 0, 1, 0}, {0, 3, 2, 0, 1, 0}), true,
       std::nullopt},
      {"only string 1 at fret 1", chord_value({-1, -1, 3, 3, 2, 1}, {0, 0, 1, 1, 2, 1}), true,
       std::nullopt},
      {"user chord: barres not asked for", chord_value({1, 3, 3, 2, 1, 1}, {1, 3, 4, 2, 1, 1}),
       false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VisualChord* d = show(c.record, c.use_barres);
    EXPECT_EQ(barre_span(d), c.span);
    if (c.span) {
      Barre* bar = marks<Barre>(d)[0];
      EXPECT_EQ(bar->name(), "barre" + std::to_string(*c.span));
      // String 6 is on the left, so the bar starts left of its highest-numbered string and runs
      // past string 1, even where string 1 is fretted higher up.
      EXPECT_LT(bar->position.x, VisualChord::GRID.x_of(*c.span));
      EXPECT_GT(bar->position.x + bar->size.x, VisualChord::GRID.x_of(1));
      EXPECT_EQ(bar->center().y, VisualChord::barres_pos(1).y);
      for (ui::Label* l : bar->labels()) EXPECT_EQ(l->text(), "1");
    }
    d->queue_free();
    frames();
  }
}

TEST_F(VisualChordTest, PressingAddsUnderThePadKeySavesAndGoesToThePad) {
  VisualChord* d = show(chord_value({-1, 3, 2, 0, 1, 0}, {0, 3, 2, 0, 1, 0}, 3, "C", "sus2"));
  tap(d);
  EXPECT_EQ(screen(), app::CHORD_PAD_SCREEN);
  const Value saved = saved_document();
  // The pad key is the chord's key and suffix, an underscore and the base fret: C, sus2 and 3 give
  // Csus2_3.
  ASSERT_TRUE(saved["current_active_chords"].as_dict().contains("Csus2_3"));
  EXPECT_EQ(saved["current_active_chords"]["Csus2_3"],
            chord_value({-1, 3, 2, 0, 1, 0}, {0, 3, 2, 0, 1, 0}, 3, "C", "sus2"));
  // A new chord goes behind those already on the pad.
  EXPECT_EQ(saved["current_active_chords"].as_dict().keys().back(), "Csus2_3");
}

TEST_F(VisualChordTest, AChordAlreadyOnThePadIsRefusedAndNothingChanges) {
  // The starting document already holds this key, which the C major record at base fret 1 below
  // produces again.
  ASSERT_TRUE(pad().as_dict().contains("Cmajor_1"));
  const Value before = pad();
  VisualChord* d = show(chord_value({-1, 3, 2, 0, 1, 0}, {0, 3, 2, 0, 1, 0}, 1, "C", "major"));
  tap(d);
  EXPECT_EQ(notice(), VisualChord::TAKEN_NOTICE);
  EXPECT_EQ(screen(), "test/host");
  // Memory is compared first, because saved_document() then loads the file over it.
  EXPECT_EQ(pad(), before);
  EXPECT_EQ(saved_document()["current_active_chords"], before);
}

}  // namespace
}  // namespace tavrin::test
