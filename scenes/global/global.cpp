/*
 * Owns the process-wide object through context(): create_global builds it, global() hands it out
 * and destroy_global drops it. Entering the tree completes the settings and takes the recording
 * tap. The rest are helpers for screens: times and chord names as text, a test of a preset against
 * the stored guitar type in appdata as memory holds it, and the fret spacing measured from the
 * nodes of scene_tree.
 */
#include "scenes/global/global.h"

#include <cmath>
#include <memory>
#include <stdexcept>

#include "platform/scene/scene_tree.h"
#include "platform/ui/control.h"
#include "scenes/global/app_context.h"

namespace tavrin::app {

namespace {

Value names(std::initializer_list<const char*> list) {
  List out;
  for (const char* n : list) out.emplace_back(n);
  return Value(std::move(out));
}

// Two digits at least: 0 -> "00", 7 -> "07", 42 -> "42", 75 -> "75".
std::string two_digits(long long n) {
  std::string text = std::to_string(n);
  if (text.size() < 2) text.insert(0, 1, '0');
  return text;
}

std::string replace_all(std::string text, std::string_view from, std::string_view to) {
  // The search resumes after the inserted text, so a replacement containing the pattern is not
  // replaced again. The pattern must not be empty: it would match at every position and the loop
  // would never end.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

}  // namespace

const Value Global::PRESET_MATCH_APP_TYPE = Value(Dict{
    {"0", names({"Amplify", "Chorus", "Compressor", "Delay", "Distortion", "EQ", "Filter",
                 "Limiter", "Panner", "Phaser", "Reverb", "StereoEnhance"})},
    {"1", names({"Amplify", "Delay", "EQ", "Panner", "Reverb"})},
    {"2", names({"Amplify", "Delay", "EQ", "Panner", "Reverb"})},
});

Global::Global(GlobalOptions options)
    : Documents(options), privacy_policy_link(TAVRIN_PRIVACY_POLICY_URL) {
  // Notes are stamped with the time of the frame they were played in, as the trace is.
  string_notes.now = [this] { return scene_tree ? scene_tree->time() : 0.0; };
}

void Global::enter_tree() {
  update_data_field();
  take_record_tap();
}

std::string Global::sec_to_min(double seconds) {
  // Written as !(seconds > 0) so that NaN is caught along with zero and negatives. 3725.9 becomes
  // 3725 whole seconds, which gives "62:05".
  if (!(seconds > 0) || !std::isfinite(seconds)) return "00:00";
  // Fractions of a second are dropped, never rounded up. Past an hour the minutes keep counting.
  const long long whole = static_cast<long long>(std::floor(seconds));
  std::string text = two_digits(whole / 60);
  text += ':';
  text += two_digits(whole % 60);
  return text;
}

std::string Global::shortened_chord_name(std::string_view name) {
  std::string text(name);
  text = replace_all(std::move(text), "sharp", "#");
  text = replace_all(std::move(text), "major", "");
  text = replace_all(std::move(text), "minor", "m");
  return text;
}

bool Global::preset_match_to_app_type(const Value& preset) const {
  const Value& type = appdata.get({"settings", "app_mode"});
  if (!type.is_number()) return false;
  const double t = type.as_number();
  // A fractional type is refused, not truncated: 1.5 must not pass as type 1.
  if (t != std::floor(t)) return false;
  const Value& allowed = PRESET_MATCH_APP_TYPE[std::to_string(static_cast<long long>(t))];
  // An empty preset is refused here, since the loop below would accept it without checking a name.
  if (!preset.is_dict() || preset.as_dict().empty() || !allowed.is_list()) return false;
  for (const auto& [effect, params] : preset.as_dict()) {
    bool found = false;
    for (const Value& name : allowed.as_list()) {
      if (name.as_text() == effect) {
        found = true;
        break;
      }
    }
    if (!found) return false;
  }
  return true;
}

Global& create_global(GlobalOptions options) {
  // The object is fully built before the pointer is set, so on a first call its constructor cannot
  // use global(), which would throw.
  context().global = std::make_unique<Global>(std::move(options));
  return *context().global;
}

Global& global() {
  if (!context().global) throw std::logic_error("global() used before create_global()");
  return *context().global;
}

void destroy_global() {
  context().global.reset();
}

void Global::get_current_fret_distance() {
  if (!scene_tree) return;
  std::vector<scene::Node*> frets = scene_tree->get_nodes_in_group("frets");
  if (frets.empty() || !frets.front()->parent()) return;
  auto* second = dynamic_cast<ui::Control*>(frets.front()->parent()->child(1));
  if (!second) return;
  // With the second child at y = 60, the slide step becomes 14 * 60 = 840.
  current_fret_distance = second->position.y;
  current_slide_step_by_fret_distance = 14 * current_fret_distance;
}

}  // namespace tavrin::app
