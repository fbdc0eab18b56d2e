#include "scenes/global/sample_sets.h"

namespace tavrin::app {

std::string_view sample_set_of(std::string_view asset_path) {
  constexpr std::string_view SOUND = "sound/";
  if (asset_path.substr(0, SOUND.size()) != SOUND) return {};
  const std::string_view rest = asset_path.substr(SOUND.size());
  const size_t slash = rest.find('/');
  return slash == std::string_view::npos ? std::string_view{} : rest.substr(0, slash);
}

double release_seconds_for_set(std::string_view set) {
  // A palm-muted note has next to nothing left to damp.
  if (set == "clean_mute" || set == "nylon_mute" || set == "distortion_mute") return 0.035;
  // Nylon is soft under the fingertip and rings into it a little longer than steel does.
  if (set.substr(0, 5) == "nylon") return 0.085;
  return 0.055;
}

}  // namespace tavrin::app
