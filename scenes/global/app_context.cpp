#include "scenes/global/app_context.h"

#include <optional>

#include "scenes/dialogs/popup.h"
#include "scenes/dialogs/share.h"
#include "scenes/global/global.h"

namespace tavrin::app {

AppContext::AppContext() = default;
AppContext::~AppContext() = default;

namespace {

std::optional<AppContext>& the_context() {
  static std::optional<AppContext> c;
  return c;
}

}  // namespace

AppContext& context() {
  std::optional<AppContext>& c = the_context();
  if (!c) c.emplace();
  return *c;
}

void reset_context() {
  std::optional<AppContext>& c = the_context();
  if (!c) return;
  // The shared state first, as a run ends it; the rest goes with the context.
  c->global.reset();
  c.emplace();
}

}  // namespace tavrin::app
