#include "platform/audio/effects/equalizer.h"

#include <algorithm>

namespace tavrin::audio {

namespace {
constexpr ParamInfo PARAMS[] = {
    {"band_32hz_db", -60.0f, 24.0f, 0.0f},   {"band_100hz_db", -60.0f, 24.0f, 0.0f},
    {"band_320hz_db", -60.0f, 24.0f, 0.0f},  {"band_1000hz_db", -60.0f, 24.0f, 0.0f},
    {"band_3200hz_db", -60.0f, 24.0f, 0.0f}, {"band_10000hz_db", -60.0f, 24.0f, 0.0f},
};
}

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

void Equalizer::render(float* left, float* right, int frames) {
  for (int start = 0; start < frames; start += SUB_BLOCK) {
    const int n = std::min(SUB_BLOCK, frames - start);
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
    if (count == 0) continue;
    // Frame by frame through every band: the bands' recursions then overlap in the processor.
    for (int i = start; i < start + n; ++i) {
      double l = left[i], r = right[i];
      for (int k = 0; k < count; ++k) {
        Band& b = *active[static_cast<size_t>(k)];
        l = b.left.process(b.coefficients, l);
        r = b.right.process(b.coefficients, r);
      }
      left[i] = static_cast<float>(l);
      right[i] = static_cast<float>(r);
    }
  }
  for (Band& b : bands_) {
    b.left.settle();
    b.right.settle();
  }
}

}  // namespace tavrin::audio
