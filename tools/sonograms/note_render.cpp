/*
 * Renders a list of notes offline into one channel of samples. Each note gets its own player on a
 * shared mixer, with its stream, bus, pitch and volume set before any rendering; the mixer then
 * runs block by block, and players start as their time comes up. An empty result means a sample
 * failed to load.
 */
#include "tools/sonograms/note_render.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/audio/mixer.h"
#include "platform/audio/sample_player.h"
#include "platform/audio/stream_loading.h"
#include "scenes/global/colour_buses.h"
#include "scenes/global/effect_chain.h"
#include "scenes/global/global.h"

namespace tavrin::tools {

std::vector<float> render_notes(const std::filesystem::path& asset_dir, Player player,
                                const std::vector<Note>& notes, double seconds,
                                std::string* error) {
  // Declared before the players built on it, so it is destroyed after them.
  audio::Mixer mixer;
  app::setup_audio_buses(mixer);
  std::vector<std::unique_ptr<audio::SamplePlayer>> players;
  for (const Note& n : notes) {
    audio::StreamPtr stream = audio::load_stream(asset_dir / n.sample, error);
    if (!stream) return {};
    auto p = std::make_unique<audio::SamplePlayer>(mixer);
    p->set_stream(stream);
    const int bus = app::Global::GUITAR_BUS;
    p->set_bus(player == Player::NOW ? app::coloured_bus(bus, n.sample) : bus);
    p->set_pitch_scale(n.pitch_scale);
    p->set_volume_db(n.volume_db);
    players.push_back(std::move(p));
  }
  const int total = int(std::lround(seconds * audio::SAMPLE_RATE));
  std::vector<float> left;
  left.reserve(size_t(total));
  std::vector<float> block(2 * audio::MAX_BLOCK_FRAMES);
  for (int done = 0; done < total;) {
    for (size_t i = 0; i < notes.size(); ++i) {
      // The start becomes an offset inside the block: with 512-frame blocks, frame 2205 falls in
      // the one from 2048, at offset 157.
      const int start = int(std::lround(notes[i].start_s * audio::SAMPLE_RATE));
      if (start >= done && start < done + audio::MAX_BLOCK_FRAMES)
        players[i]->play(0.0, start - done);
    }
    const int n = std::min(audio::MAX_BLOCK_FRAMES, total - done);
    mixer.render(block.data(), n);
    mixer.process_main_thread();
    // Frames are interleaved in pairs, and only the first of each pair is kept.
    for (int f = 0; f < n; ++f) left.push_back(block[2 * size_t(f)]);
    done += n;
  }
  return left;
}

}  // namespace tavrin::tools
