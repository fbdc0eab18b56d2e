// spectrograms: renders one open note, one fret-12 note, a natural harmonic and a strum through
// the player as it was (samples and player of BEFORE_ASSETS, each sample straight into the guitar
// bus, a harmonic at its cell's pitch) and as it is (the assets of this build through the app's
// colour buses, the harmonic at its node), and writes each as a small spectrogram PNG.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "scenes/guitar/natural_harmonics.h"
#include "tools/png_writer/png_writer.h"
#include "tools/sonograms/note_render.h"
#include "tools/sonograms/sonogram.h"

namespace {

namespace fs = std::filesystem;
using tavrin::tools::Note;
using tavrin::tools::Player;

constexpr double SECONDS = 2.5;

double semitones(int n) {
  return std::exp2(n / 12.0);
}

struct Sound {
  const char* name;
  // The notes, as the player of each kind plays the same touch.
  std::vector<Note> (*notes)(Player player);
};

std::vector<Note> open_low_e(Player) {
  return {{"sound/clean/6.wav", 1.0, 0.0, 0.05}};
}

std::vector<Note> fret_12_low_e(Player) {
  return {{"sound/clean/6.wav", semitones(12), 0.0, 0.05}};
}

// A finger over the 7th fret's wire of the low E: before, the harmonic sample at the 7th fret's
// pitch; now, the partial whose node lies there.
std::vector<Note> harmonic_7th(Player player) {
  if (player == Player::BEFORE) return {{"sound/nylon_harm/6.wav", semitones(7), 0.0, 0.05}};
  const tavrin::app::NaturalHarmonic h = tavrin::app::natural_harmonic_over_fret(7);
  return {{"sound/nylon_harm/6.wav", double(h.partial), h.level_db, 0.05}};
}

// E major, open shape, struck down from the low E, the strings 16 ms apart.
std::vector<Note> strum(Player) {
  const int frets[] = {0, 2, 2, 1, 0, 0};  // string 6 first
  std::vector<Note> notes;
  for (int i = 0; i < 6; ++i)
    notes.push_back({"sound/clean/" + std::to_string(6 - i) + ".wav", semitones(frets[i]), -4.0,
                     0.05 + 0.016 * i});
  return notes;
}

constexpr Sound SOUNDS[] = {
    {"open", open_low_e}, {"fret12", fret_12_low_e}, {"harmonic", harmonic_7th}, {"strum", strum}};

}  // namespace

int main(int argc, char** argv) {
  fs::path before, now, out;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--before") before = argv[i + 1];
    if (a == "--now") now = argv[i + 1];
    if (a == "--out") out = argv[i + 1];
  }
  if (before.empty() || now.empty() || out.empty()) {
    std::fputs(
        "usage: spectrograms --before BEFORE_ASSETS --now ASSETS --out DIR\n"
        "  writes DIR/sound_<open|fret12|harmonic|strum>_<before|now>.png\n",
        stderr);
    return 2;
  }
  for (const Sound& s : SOUNDS) {
    for (Player p : {Player::BEFORE, Player::NOW}) {
      std::string error;
      const bool was = p == Player::BEFORE;
      const std::vector<float> x =
          tavrin::tools::render_notes(was ? before : now, p, s.notes(p), SECONDS, &error);
      if (x.empty()) {
        std::fprintf(stderr, "spectrograms: %s\n", error.c_str());
        return 1;
      }
      const tavrin::tools::Picture pic = tavrin::tools::spectrogram(x);
      const fs::path file =
          out / (std::string("sound_") + s.name + (was ? "_before" : "_now") + ".png");
      if (!tavrin::paint::write_png(file, pic.width, pic.height, 3, pic.rgb.data())) {
        std::fprintf(stderr, "spectrograms: cannot write %s\n", file.string().c_str());
        return 1;
      }
      std::printf("%s\n", file.string().c_str());
    }
  }
  return 0;
}
