#include "platform/audio/effects/equalizer.h"

#include <algorithm>
#include <iterator>

#include "platform/audio/dsp/simd.h"

namespace tavrin::audio {

namespace {
constexpr ParamInfo PARAMS[] = {
    {"band_32hz_db", -60.0f, 24.0f, 0.0f, "dB"},   {"band_100hz_db", -60.0f, 24.0f, 0.0f, "dB"},
    {"band_320hz_db", -60.0f, 24.0f, 0.0f, "dB"},  {"band_1000hz_db", -60.0f, 24.0f, 0.0f, "dB"},
    {"band_3200hz_db", -60.0f, 24.0f, 0.0f, "dB"}, {"band_10000hz_db", -60.0f, 24.0f, 0.0f, "dB"},
};
}

// One parameter per band, in the bands' order.
static_assert(std::size(PARAMS) == Equalizer::BAND_COUNT);

Equalizer::Equalizer() : EffectBase("EQ", PARAMS) {}

void Equalizer::update_band(int band, float gain_db) {
  Band& b = bands_[static_cast<size_t>(band)];
  b.coefficients = rbj_peaking(sample_rate_, BAND_HZ[static_cast<size_t>(band)], BAND_Q, gain_db);
  b.coefficients_db = gain_db;
}

void Equalizer::clear_state() {
  for (Band& b : bands_) {
    b.left.clear();
    b.right.clear();
  }
}

void Equalizer::on_snap() {
  for (int band = 0; band < BAND_COUNT; ++band) update_band(band, param(band).value());
}

namespace {

// COUNT sections in series over frames [from, to), both channels side by side in one vector,
// the sections' states held in registers for the whole run.
template <int COUNT>
[[gnu::always_inline]] inline void run_bands(Equalizer::Band* const* bands, float* left,
                                             float* right, int from, int to) {
  StereoBiquad section[COUNT];
  for (int k = 0; k < COUNT; ++k)
    section[k].load(bands[k]->coefficients, bands[k]->left, bands[k]->right);
  // Frame by frame through every band: the bands' recursions then overlap in the processor.
  for (int i = from; i < to; ++i) {
    simd::D2 x = {left[i], right[i]};
    for (int k = 0; k < COUNT; ++k) x = section[k].process(x);
    left[i] = static_cast<float>(x[0]);
    right[i] = static_cast<float>(x[1]);
  }
  for (int k = 0; k < COUNT; ++k) section[k].save(bands[k]->left, bands[k]->right);
}

}  // namespace

void Equalizer::render(float* left, float* right, int frames) {
  render_block(left, right, frames);
}

TAVRIN_WIDE_KERNEL void Equalizer::render_block(float* left, float* right, int frames) {
  for (int start = 0; start < frames;) {
    bool gliding = false;
    for (int band = 0; band < BAND_COUNT; ++band) gliding = gliding || param(band).ramping();
    // While a band glides its coefficients follow every sub-block; otherwise the rest of the
    // block runs at once.
    const int n = gliding ? std::min(SUB_BLOCK, frames - start) : frames - start;
    std::array<Band*, BAND_COUNT> active{};
    int count = 0;
    for (int band = 0; band < BAND_COUNT; ++band) {
      Smoother& gain = param(band);
      Band& b = bands_[static_cast<size_t>(band)];
      if (gain.ramping() || gain.value() != b.coefficients_db) update_band(band, gain.advance(n));
      // A flat band whose state has died away is an identity: skip it.
      const bool idle = b.coefficients_db == 0.0f && b.left.s1 == 0.0 && b.left.s2 == 0.0 &&
                        b.right.s1 == 0.0 && b.right.s2 == 0.0;
      if (!idle) active[static_cast<size_t>(count++)] = &b;
    }
    switch (count) {
      case 1:
        run_bands<1>(active.data(), left, right, start, start + n);
        break;
      case 2:
        run_bands<2>(active.data(), left, right, start, start + n);
        break;
      case 3:
        run_bands<3>(active.data(), left, right, start, start + n);
        break;
      case 4:
        run_bands<4>(active.data(), left, right, start, start + n);
        break;
      case 5:
        run_bands<5>(active.data(), left, right, start, start + n);
        break;
      case 6:
        run_bands<6>(active.data(), left, right, start, start + n);
        break;
      default:
        break;
    }
    start += n;
  }
  for (Band& b : bands_) {
    b.left.settle();
    b.right.settle();
  }
}

}  // namespace tavrin::audio
