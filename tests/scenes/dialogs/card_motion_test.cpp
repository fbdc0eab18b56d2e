/*
 * Drives each card's animation to its start, middle and end and checks how far it has faded and
 * risen. A table supplies, per card, a way to open it, the node paths, the animation's name and
 * length, the resting position and the distance travelled. One loop opens the card over a fresh
 * guitar screen, flushes the tree so the card can be found, then seeks to fixed points instead of
 * running frames.
 */
#include <functional>
#include <memory>
#include <string>

#include "platform/scene/animation_player.h"
#include "scenes/dialogs/dialog.h"
#include "scenes/dialogs/exit_dialog.h"
#include "scenes/dialogs/msg_dialog.h"
#include "scenes/dialogs/popup.h"
#include "tests/scenes/dialogs/dialogs_fixture.h"

namespace tavrin::test {
namespace {

// Every card comes in the same way: what lies under it fades in while the card rises into its
// place; the delete question goes the reverse way.
TEST_F(DialogsTest, CardsFadeInRisingIntoTheirPlaceAndTheDeleteQuestionSinksAsItFades) {
  struct Case {
    std::string what;
    std::function<void(DialogsTest&)> open;
    std::string layer, card, animation;
    double length;
    Vec2 home;
    double rise;
    bool coming_in;
  };
  // Turns a factory into an opener. The node is added deferred, so it can't be looked up until the
  // flush that follows `c.open`.
  auto add = [](auto make) {
    return [make](DialogsTest& t) { t.tree->add_child_deferred(t.tree->current_scene(), make()); };
  };
  auto confirm = add([] { return std::make_unique<app::ConfirmDialog>(); });
  const Case cases[] = {
      {"message",
       add([] { return std::make_unique<app::MsgDialog>("title", "text"); }),
       "msg_dialog",
       "msg_dialog/dialog",
       "show",
       0.25,
       {50, 340},
       40,
       true},
      {"delete question", confirm, "dialog", "dialog/dlg", "show", 0.25, {60, 450}, 40, true},
      {"delete question", confirm, "dialog", "dialog/dlg", "close", 0.25, {60, 450}, 40, false},
      {"exit",
       [](DialogsTest& t) { app::add_exit_dialog(t.tree->current_scene()); },
       "exit_dialog",
       "exit_dialog/dialog",
       "show_dialog",
       0.25,
       {50, 212},
       60,
       true},
      {"notice",
       [](DialogsTest&) { app::popup().show_popup("a notice"); },
       "popup",
       "popup",
       "show",
       app::Popup::FADE_LENGTH,
       {40, 850},
       24,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what + " " + c.animation);
    open("scenes/guitar");
    c.open(*this);
    tree->flush();
    auto* layer = node<ui::Control>(c.layer);
    auto* card = node<ui::Control>(c.card);
    auto* anim = node<scene::AnimationPlayer>(c.layer + "/anim");
    ASSERT_TRUE(layer && card && anim);
    anim->play(c.animation);
    for (double part : {0.0, 0.5, 1.0}) {
      anim->seek(part * c.length);
      // `in` is how far the card has arrived. For the closing delete question at part 0.5 it is
      // 0.5, so y is 450 + 0.5 * 40 = 470; at part 1 it is 0 and y is 490.
      const double in = c.coming_in ? part : 1 - part;
      EXPECT_DOUBLE_EQ(layer->opacity, in) << "at " << part;
      EXPECT_DOUBLE_EQ(card->position.x, c.home.x) << "at " << part;
      EXPECT_DOUBLE_EQ(card->position.y, c.home.y + (1 - in) * c.rise) << "at " << part;
    }
    open("scenes/setting");
  }
}

}  // namespace
}  // namespace tavrin::test
