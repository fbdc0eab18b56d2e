/*
 * Builds the list of sounds as pairs of a path and a closure, so listing them synthesizes nothing
 * until a render is called.
 */
#include "tools/sample_synth/sound_catalogue.h"

#include "tools/sample_synth/guitar_strings.h"
#include "tools/sample_synth/percussion.h"
#include "tools/sample_synth/strum.h"

namespace tavrin::synth {

std::vector<SoundAsset> sound_catalogue() {
  std::vector<SoundAsset> all;
  for (const SampleSetName& set : SAMPLE_SETS)
    for (int string = 1; string <= STRING_COUNT; ++string)
      all.push_back({"sound/" + std::string(set.name) + "/" + std::to_string(string) + ".wav",
                     [s = set.set, string] { return string_sample(s, string); }});
  // The closure copies only the view, so the characters behind PERCUSSION_NAMES must outlive the
  // returned entries.
  for (std::string_view name : PERCUSSION_NAMES)
    all.push_back({"sound/percussion/" + std::string(name) + ".wav",
                   [name] { return percussion_sample(name); }});
  all.push_back({TEST_STRUM_PATH, [] { return test_strum_sample(); }});
  return all;
}

}  // namespace tavrin::synth
