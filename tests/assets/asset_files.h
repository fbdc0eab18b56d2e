#pragma once

// Reading the build's generated assets for measurement.

#include <filesystem>
#include <string>
#include <vector>

namespace tavrin::test {

// The build's asset folder (TAVRIN_ASSET_DIR).
std::filesystem::path asset_dir();

struct Sound {
  std::vector<float> samples;  // mono; a stereo file is averaged
  int sample_rate = 0;
  double seconds() const { return sample_rate ? double(samples.size()) / sample_rate : 0.0; }
};

// Empty samples when the file is missing or not a WAV the app could play.
Sound load_sound(const std::string& relative_path);

// The samples between two times, clamped to the sound.
std::vector<float> excerpt(const Sound& s, double from_s, double to_s);

// Open notes of standard tuning, string 1 (E4) to 6 (E2).
double open_note_hz(int string);

// "sound/<set>/<string>.wav", as the catalogue names a string sample.
std::string string_sample_path(const std::string& set, int string);
Sound load_string_sample(const std::string& set, int string);

// A string sample as the player will sound it: through its set's tone colour, after any pitch
// change.
std::vector<float> as_heard(const std::string& set, std::vector<float> samples);

}  // namespace tavrin::test
