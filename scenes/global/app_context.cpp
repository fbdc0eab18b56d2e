#include "scenes/global/app_context.h"

#include "scenes/dialogs/popup.h"
#include "scenes/dialogs/share.h"
#include "scenes/global/global.h"

namespace tavrin::app {

AppContext::AppContext() = default;
AppContext::~AppContext() = default;

AppContext& context() {
  static AppContext the_context;
  return the_context;
}

void reset_context() {
  AppContext& c = context();
  // The shared state first, as a run ends it; then what the screens left behind.
  c.global.reset();
  c.playing_screen.reset();
  c.popup.reset();
  c.detached_popup.reset();
  c.share.reset();
  c.detached_share.reset();
  c.document_notices.clear();
  c.fast_switch_list.reset();
  c.latency_note_shown = false;
  c.take_left_with_its_screen = false;
  c.sample_cache.clear();
}

}  // namespace tavrin::app
