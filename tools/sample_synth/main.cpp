// sample_synth: synthesizes every sound of the app into an asset folder, or into one demo WAV
// that plays them all one after another, as the player colours them.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/dsp/filter_chain.h"
#include "platform/audio/format/wav.h"
#include "scenes/global/tone_colours.h"
#include "tools/sample_synth/parallel_jobs.h"
#include "tools/sample_synth/sample_wav.h"
#include "tools/sample_synth/sound_catalogue.h"

namespace {

namespace fs = std::filesystem;
using tavrin::audio::WavData;
using tavrin::synth::sample_wav;

constexpr int RATE = tavrin::synth::SAMPLE_RATE;
constexpr double DEMO_GAP_S = 0.5;

const char* USAGE =
    "usage: sample_synth --out DIR [--timing]   write every sound under DIR\n"
    "       sample_synth --demo FILE.wav        write every sound, one after another, into FILE\n"
    "       sample_synth --list                 print the path of every sound\n";

// Written beside the target and renamed over it, so an interrupted build never leaves half a file.
bool write_atomically(const fs::path& path, const WavData& wav, std::string* error) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  fs::path temp = path;
  // The suffix goes after the whole name, so "1.wav" is written as "1.wav.part" in the same
  // folder, and the rename never has to cross file systems.
  temp += ".part";
  if (!tavrin::audio::write_wav(temp, wav, error)) return false;
  fs::rename(temp, path, ec);
  if (ec) *error = ec.message();
  return !ec;
}

int write_all(const fs::path& out, bool timing) {
  const auto catalogue = tavrin::synth::sound_catalogue();
  // One slot per sound: each job writes only its own index, so the jobs need no lock. An error
  // left empty means that sound was written.
  std::vector<std::string> errors(catalogue.size());
  std::vector<double> seconds(catalogue.size());
  const auto start = std::chrono::steady_clock::now();
  tavrin::synth::run_parallel(catalogue.size(), [&](size_t i) {
    const auto t0 = std::chrono::steady_clock::now();
    const WavData wav = sample_wav(catalogue[i].render());
    // A failure that came without a message still gets one, or the loop below would count the
    // sound as written.
    if (!write_atomically(out / catalogue[i].path, wav, &errors[i]) && errors[i].empty())
      errors[i] = "could not write";
    seconds[i] = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  });
  // Elapsed time of the whole run, not the sum of the per-sound times, which can be larger when
  // jobs overlap.
  const double total =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  int failed = 0;
  // Reporting waits until the jobs are done, so the lines come out in catalogue order. One failed
  // sound doesn't stop the others, but it makes the exit code 1.
  for (size_t i = 0; i < catalogue.size(); ++i) {
    if (!errors[i].empty()) {
      std::fprintf(stderr, "sample_synth: %s: %s\n", catalogue[i].path.c_str(), errors[i].c_str());
      ++failed;
    } else if (timing) {
      std::printf("%-40s %.3f s\n", catalogue[i].path.c_str(), seconds[i]);
    }
  }
  if (timing) std::printf("%zu sounds in %.3f s\n", catalogue.size(), total);
  return failed == 0 ? 0 : 1;
}

// "sound/<set>/<n>.wav" -> "<set>".
std::string_view set_of(std::string_view path) {
  // For "sound/nylon/3.wav" the slashes are at 5 and 11, so five characters from index 6 give
  // "nylon". With fewer than two slashes the result is empty. The view points into the caller's
  // path, which must outlive it.
  const size_t a = path.find('/'), b = path.rfind('/');
  return a == std::string_view::npos || b <= a ? std::string_view{} : path.substr(a + 1, b - a - 1);
}

// Renders all the sounds into memory first, each into its own slot, then joins them in catalogue
// order, whatever order the jobs finish in.
int write_demo(const fs::path& file) {
  const auto catalogue = tavrin::synth::sound_catalogue();
  std::vector<std::vector<float>> sounds(catalogue.size());
  tavrin::synth::run_parallel(catalogue.size(), [&](size_t i) {
    sounds[i] = catalogue[i].render();
    // The string samples are bare: heard here through their set's colour, as the player has it.
    tavrin::audio::FilterChain colour;
    // Each sound gets a fresh chain, so no filter state passes from one sound to another or is
    // shared between jobs.
    colour.set(tavrin::app::tone_colour_for_set(set_of(catalogue[i].path)), RATE);
    colour.process(sounds[i].data(), int(sounds[i].size()));
  });
  std::vector<float> all;
  double at = 0.0;
  for (size_t i = 0; i < sounds.size(); ++i) {
    // Printed before the sound is appended, so the time shown is where it starts in the file.
    std::printf("%7.2f s  %s\n", at, catalogue[i].path.c_str());
    all.insert(all.end(), sounds[i].begin(), sounds[i].end());
    all.insert(all.end(), size_t(DEMO_GAP_S * RATE), 0.0f);
    // Taken from the sample count, so rounding doesn't build up. After a first sound of 88200
    // samples and a gap of 22050, the next one starts at 2.5 s.
    at = double(all.size()) / RATE;
  }
  std::string error;
  if (!write_atomically(file, sample_wav(all), &error)) {
    std::fprintf(stderr, "sample_synth: %s: %s\n", file.string().c_str(), error.c_str());
    return 1;
  }
  std::printf("wrote %s (%.1f s)\n", file.string().c_str(), at);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  bool timing = false;
  fs::path out, demo;
  bool list = false;
  for (size_t i = 0; i < args.size(); ++i) {
    // An option that needs a value but comes last fails this test and falls through to the usage
    // message. Taking the value advances i, so it isn't read as an option itself.
    if (args[i] == "--out" && i + 1 < args.size())
      out = args[++i];
    else if (args[i] == "--demo" && i + 1 < args.size())
      demo = args[++i];
    else if (args[i] == "--timing")
      timing = true;
    else if (args[i] == "--list")
      list = true;
    else {
      std::fputs(USAGE, stderr);
      return 2;
    }
  }
  // When several modes are given, the list wins over the demo and the demo over the folder. With
  // none of them, as with --timing alone, the usage is printed and the exit code is 2.
  if (list) {
    for (const auto& s : tavrin::synth::sound_catalogue()) std::puts(s.path.c_str());
    return 0;
  }
  if (!demo.empty()) return write_demo(demo);
  if (!out.empty()) return write_all(out, timing);
  std::fputs(USAGE, stderr);
  return 2;
}
