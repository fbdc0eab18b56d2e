#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/scene/scene_tree.h"
#include "scenes/dialogs/popup.h"
#include "scenes/dialogs/share.h"
#include "scenes/global/app_context.h"
#include "scenes/global/document_notices.h"
#include "scenes/global/global.h"
#include "scenes/global/playing_screen.h"
#include "scenes/guitar/grip.h"
#include "scenes/guitar/guitar.h"
#include "scenes/guitar/senar.h"
#include "tests/support/temp_dir.h"

namespace tavrin::app {
namespace {

constexpr const char* DEVICE = "app-context-test-device";

struct StandInScreen : scene::Node, PlayingScreen {
  StandInScreen() : scene::Node("guitar") {}
};

// Everything one run leaves behind, each part changed from what a fresh run starts with; the
// next run must find none of it, while the tree and its nodes are still there.
TEST(AppContext, AResetRunLeavesNothingOfItsStateForTheNextRun) {
  tavrin::test::TempDir dir;
  create_global({dir.path(), DEVICE});
  global().fast_presset_switch_data = {"Warm"};
  fast_switch_list();
  popup().show_popup("Saved");  // before the tree has one: the detached popup
  scene::SceneTree tree;
  Popup* shown = install_popup(tree);
  Share* shared = install_share(tree);
  auto* screen = tree.root()->add<StandInScreen>();
  set_current_playing_screen(screen);
  queue_document_notice("Settings could not be read");
  const std::string sample = TonePath::sample(TONE_SETS[0], 1);
  const audio::StreamPtr decoded = packaged_sample(sample);
  ASSERT_TRUE(decoded);
  ASSERT_EQ(packaged_sample(sample), decoded);

  reset_context();

  EXPECT_THROW(global(), std::logic_error);
  EXPECT_EQ(current_playing_screen(), nullptr);
  EXPECT_NE(&popup(), shown);
  EXPECT_EQ(popup().last_text(), "");
  EXPECT_NE(&share(), shared);
  EXPECT_TRUE(take_queued_document_notices().empty());
  EXPECT_NE(packaged_sample(sample), decoded);
  create_global({dir.path(), DEVICE});
  EXPECT_EQ(fast_switch_list(), (std::vector<std::optional<std::string>>{"Clean", "Metal"}));
  reset_context();
}

}  // namespace
}  // namespace tavrin::app
