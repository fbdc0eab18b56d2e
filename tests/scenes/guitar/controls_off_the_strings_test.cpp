// Nothing of the guitar screen lies over a fret cell that shows: at every fret spacing, zoom,
// position and scroll, with either hand, either bar, either guitar type, during a take (its
// timer showing) and while the fret positions A to D are up. A press anywhere on a cell that
// shows reaches that cell.

#include <gtest/gtest.h>

#include "platform/ui/slider.h"
#include "tests/scenes/guitar/guitar_fixture.h"
#include "tests/scenes/playable_cells.h"

namespace tavrin::test {
namespace {

using app::Global;

class ControlsOffTheStrings : public GuitarTest {
 protected:
  void set_slider(const char* name, double v) {
    node<ui::Slider>(std::string("neck_setup/setup/") + name)->set_value(v);
  }
  ui::Slider* scroll() { return node<ui::Slider>("neck_setup/setup/camera_posy"); }

  // Every fret spacing, zoom and sideways position at their ends and middles, each scrolled to
  // the nut, the middle of its reach and the end.
  void sweep(const std::string& where) {
    for (double range : {0.0, 48.0, 96.0})
      for (double zoom : {0.0, 1.25, 2.5})
        for (double x : {160.0, 360.0, 560.0}) {
          set_slider("fret_range", range);
          set_slider("camera_zoom", zoom);
          set_slider("camera_posx", x);
          for (double at : {0.0, 0.5, 1.0}) {
            ui::Slider* s = scroll();
            s->set_value(s->min_value() + at * (s->max_value() - s->min_value()));
            SCOPED_TRACE(where + ", fret range " + std::to_string(range) + ", zoom " +
                         std::to_string(zoom) + ", x " + std::to_string(x) + ", scrolled " +
                         std::to_string(at));
            ASSERT_FALSE(visible_cells(tree->root()).empty());
            for (const std::string& fault : controls_over_cells(*tree)) ADD_FAILURE() << fault;
          }
        }
  }
};

TEST_F(ControlsOffTheStrings, AtEveryNeckSettingWithATakeRunning) {
  struct Case {
    int type;
    const char* hand;
    bool expand;
  };
  for (const Case& c :
       {Case{Global::GITAR_LISTRIK, "left", false}, Case{Global::GITAR_LISTRIK, "right", true},
        Case{Global::GITAR_FINGERSTYLE, "left", true},
        Case{Global::GITAR_FINGERSTYLE, "right", false}}) {
    const std::string where =
        std::string(c.type == Global::GITAR_FINGERSTYLE ? "fingerstyle" : "electric") + ", " +
        c.hand + " hand, " + (c.expand ? "expanded" : "compact");
    store([&](Value& s) {
      s["app_mode"] = c.type;
      s["hand_mode"]["current"] = c.hand;
      s["expand"] = c.expand;
    });
    open();
    tap("neck_setup/buttons/gui/btn_record");
    frames(120);  // past the count-in
    ASSERT_TRUE(screen()->recorder().is_recording) << where;
    ASSERT_TRUE(node<ui::Control>("record_popup/rec_timer/badge")->is_visible_in_tree());
    sweep(where);
  }
}

TEST_F(ControlsOffTheStrings, WhileTheFretPositionsShow) {
  for (const char* hand : {"left", "right"}) {
    store([&](Value& s) { s["hand_mode"]["current"] = hand; });
    open();
    const Vec2 at = centre_of("neck_setup/buttons/btn_change_camera_posy");
    down(3, at);
    frames();
    ASSERT_TRUE(node<ui::Control>("neck_setup/buttons/fretpos_shortcut")->is_visible_in_tree());
    for (const std::string& fault : controls_over_cells(*tree))
      ADD_FAILURE() << hand << ": " << fault;
    // Editing a stored place: the editor takes the group's row.
    tap("neck_setup/buttons/fretpos_shortcut/button_fretpos_setting");
    up(3, at);
    frames();
    tap("neck_setup/buttons/fretpos_shortcut/button_1");
    ASSERT_TRUE(node<ui::Control>("neck_setup/buttons/edtor")->is_visible_in_tree());
    for (const std::string& fault : controls_over_cells(*tree))
      ADD_FAILURE() << hand << ": " << fault;
    tap("neck_setup/buttons/edtor/btn_cancel");
    EXPECT_FALSE(node<ui::Control>("neck_setup/buttons/edtor")->is_visible_in_tree());
  }
}

// Where the player pressed at the default neck: low E at frets 5 and 6 (where the pedal and the
// record button were) and high E at fret 6 (where the scroll button was). Each sounds its cell
// and nothing else happens: no count-in, no notice, the pedal stays on.
TEST_F(ControlsOffTheStrings, LowAndHighEPlayWhereTheRoundButtonsWere) {
  open();
  struct Press {
    Vec2 at;
    int senar, cell;
  };
  for (const Press& p : {Press{{60, 880}, 6, 4}, Press{{60, 990}, 6, 5}, Press{{660, 990}, 1, 5}}) {
    SCOPED_TRACE("string " + std::to_string(p.senar) + " cell " + std::to_string(p.cell));
    app::Grip* cell = screen()->grip(p.senar, p.cell);
    ASSERT_TRUE(cell->is_visible_in_tree());
    const std::string notice_before = app::popup().last_text();
    down(0, p.at);
    EXPECT_TRUE(cell->senar->is_playing());
    frames(2);
    EXPECT_FALSE(screen()->recorder().in_count_in());
    EXPECT_EQ(app::popup().last_text(), notice_before);
    EXPECT_TRUE(node<ui::ToggleButton>("neck_setup/buttons/gui/btn_current_preset")->pressed());
    up(0, p.at);
    frames(2);
  }
}

}  // namespace
}  // namespace tavrin::test
