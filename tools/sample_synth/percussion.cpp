/*
 * Renders each drum-kit sound from scratch as a buffer of doubles, then hands it to finish for its
 * fades and conversion to float samples. A name picks a voice and its numbers in render, and the
 * voice fills a buffer of fixed length sample by sample: oscillators, noise or both, shaped by
 * filters and by exponential envelopes in seconds. Cymbals and hats start from one shared metallic
 * source and overwrite it in place. Oscillator phases and filter states live inside one call, so
 * voices share nothing between calls.
 */
#include "tools/sample_synth/percussion.h"

#include <cmath>

#include "tools/sample_synth/filters.h"
#include "tools/sample_synth/finishing.h"

namespace tavrin::synth {
namespace {

size_t frames_of(double seconds) {
  return size_t(seconds * SAMPLE_RATE);
}
double time_of(size_t n) {
  return double(n) / SAMPLE_RATE;
}

// A band-limited square wave (polyBLEP), so the metal's many partials do not alias.
class Square {
 public:
  // Phase counts cycles and must start in [0, 1); hz must stay below the sample rate, since next()
  // takes off at most one cycle per sample.
  Square(double hz, double phase) : step_(hz / SAMPLE_RATE), phase_(phase) {}
  double next() {
    double v = phase_ < 0.5 ? 1.0 : -1.0;
    // The wave jumps up at phase 0 and down at phase 0.5, so the correction is added at the first
    // and subtracted, half a cycle on, at the second.
    v += blep(phase_);
    v -= blep(std::fmod(phase_ + 0.5, 1.0));
    phase_ += step_;
    if (phase_ >= 1.0) phase_ -= 1.0;
    return v;
  }

 private:
  // Nonzero only within one sample either side of the wrap. At t = 0 it gives -1, which turns the
  // square's 1 into 0; just before the wrap it nears 1, which lifts -1 to 0. Both sides of the
  // jump thus meet in the middle.
  double blep(double t) const {
    if (t < step_) {
      t /= step_;
      return t + t - t * t - 1.0;
    }
    if (t > 1.0 - step_) {
      t = (t - 1.0) / step_;
      return t * t + t + t + 1.0;
    }
    return 0.0;
  }
  double step_, phase_;
};

// The cymbals' shared source: six detuned squares whose products sound like struck metal.
std::vector<double> metal(double seconds, double pitch, uint64_t seed) {
  // In Hz at pitch 1; a pitch of 0.85 takes 205.3 down to about 174.5 Hz. The divisor 6.0 below
  // has to follow the number of entries.
  static constexpr double RATIOS[] = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
  Noise noise(seed);
  std::vector<Square> bank;
  for (double r : RATIOS) bank.emplace_back(r * pitch, noise.uniform());
  std::vector<double> out(frames_of(seconds));
  for (double& v : out) {
    double sum = 0;
    for (auto& sq : bank) sum += sq.next();
    v = sum / 6.0;
  }
  return out;
}

// decay_tau is the time to fall to 1/e, not a T60. The open hat's 0.45 over 2.5 s leaves about
// 0.4% at the end; the closed hat's 0.035 is gone long before its 0.5 s are up.
std::vector<double> hi_hat(double decay_tau, double seconds, uint64_t seed) {
  std::vector<double> src = metal(seconds, 1.0, seed);
  Noise noise(seed + 7);
  Biquad band, hp1, hp2;
  band.set(Biquad::Kind::BAND_PASS, 7500.0, 0.9);
  // Two equal high-passes run in series for a steeper cut than one gives; each needs its own
  // object because a filter carries state from sample to sample.
  hp1.set(Biquad::Kind::HIGH_PASS, 6000.0, 0.707);
  hp2.set(Biquad::Kind::HIGH_PASS, 6000.0, 0.707);
  for (size_t n = 0; n < src.size(); ++n) {
    double t = time_of(n);
    double v = src[n] + 0.5 * noise.bipolar();
    // The second factor rises from zero in under a couple of milliseconds, so the strike doesn't
    // begin on a step.
    double env = std::exp(-t / decay_tau) * (1.0 - std::exp(-t / 0.0004));
    src[n] = env * hp2.process(hp1.process(band.process(v)));
  }
  return src;
}

// pitch moves the squares and both band-passes together, while the high-pass and the darkening
// stay put.
std::vector<double> crash(double t60, double seconds, double pitch, uint64_t seed) {
  std::vector<double> src = metal(seconds, pitch, seed);
  Noise noise(seed + 11);
  Biquad low_band, high_band, hp;
  low_band.set(Biquad::Kind::BAND_PASS, 3400.0 * pitch, 0.8);
  high_band.set(Biquad::Kind::BAND_PASS, 7100.0 * pitch, 0.8);
  hp.set(Biquad::Kind::HIGH_PASS, 900.0, 0.707);
  OnePole darkening;
  // 60 dB is a factor of 1000 and ln(1000) is about 6.91, so a t60 of 3 s gives a tau of about
  // 0.434 s.
  const double tau = t60 / 6.91;
  for (size_t n = 0; n < src.size(); ++n) {
    double t = time_of(n);
    // The crash darkens as it fades: the top of the spectrum goes first.
    darkening.set_cutoff(4000.0 + 14000.0 * std::exp(-t / 0.6));
    // One noise draw roughens the metal by varying its level, the other adds plain hiss that
    // doesn't depend on the metal.
    double wash = src[n] * (0.6 + 0.4 * noise.bipolar()) + 0.6 * noise.bipolar();
    double v = low_band.process(wash) + 0.8 * high_band.process(wash) + 0.25 * wash;
    // The last factor is the strike's accent: a boost of up to 1.8 that sinks back to 1 with a tau
    // of 50 ms.
    double env =
        std::exp(-t / tau) * (1.0 - std::exp(-t / 0.002)) * (1.0 + 0.8 * std::exp(-t / 0.05));
    src[n] = env * darkening.process(hp.process(v));
  }
  return src;
}

// Sums sixteen decaying sines, one full pass over the buffer for each, then adds the mallet on
// top.
std::vector<double> gong(double seconds) {
  static constexpr double RATIOS[] = {0.56, 0.92, 1.19, 1.71, 2.0,  2.74, 3.0, 3.76,
                                      4.07, 4.51, 5.12, 5.81, 6.33, 7.02, 7.9, 8.62};
  const double f = 96.0;
  std::vector<double> out(frames_of(seconds), 0.0);
  Noise noise(91);
  for (size_t i = 0; i < std::size(RATIOS); ++i) {
    const double r = RATIOS[i];
    // Higher partials die sooner and start weaker: the first has a T60 of 7.5 s, the last 7.5 /
    // 4.75, about 1.6 s, at a level near 0.31.
    const double t60 = 7.5 / (1.0 + 0.25 * i);
    const double level = 1.0 / (1.0 + 0.15 * i);
    // Upper partials swell after the strike as energy spreads up from the low modes.
    const double swell = 0.02 + 0.12 * i;
    const double phase0 = 2.0 * PI * noise.uniform();
    double phase = phase0;
    for (size_t n = 0; n < out.size(); ++n) {
      double t = time_of(n);
      // A slight downward glide, as the big plate's tension relaxes.
      double hz = f * r * (1.0 + 0.004 * std::exp(-t / 0.8));
      // The phase is accumulated because hz changes with time; sin(2 pi hz t) would bend the pitch
      // wrongly during the glide.
      phase += 2.0 * PI * hz / SAMPLE_RATE;
      double env = std::exp(-6.91 * t / t60) * (1.0 - std::exp(-t / swell));
      out[n] += level * env * std::sin(phase);
    }
  }
  // The felt mallet's thump.
  OnePole mallet;
  mallet.set_cutoff(300.0);
  for (size_t n = 0; n < out.size(); ++n) {
    double t = time_of(n);
    out[n] += 0.5 * mallet.process(noise.bipolar() * std::exp(-t / 0.01));
  }
  return out;
}

// Times are in seconds and each tau is a fall to 1/e. render fills the fields by position, so
// their order matters.
struct DrumSpec {
  double start_hz, end_hz, sweep_tau, amp_tau, seconds;
  double overtone_ratio = 0.0, overtone_level = 0.0;
  double click = 0.1;
};

// Membranes: a sine that drops in pitch as the head settles, plus a stick click.
std::vector<double> drum(const DrumSpec& s, uint64_t seed) {
  std::vector<double> out(frames_of(s.seconds));
  Noise noise(seed);
  OnePole click_tone;
  click_tone.set_cutoff(3000.0);
  double phase = 0, phase2 = 0;
  for (size_t n = 0; n < out.size(); ++n) {
    double t = time_of(n);
    // The kick goes from 220 towards 52 Hz with a tau of 0.035 s, so 35 ms in it is at about 114
    // Hz.
    double hz = s.end_hz + (s.start_hz - s.end_hz) * std::exp(-t / s.sweep_tau);
    phase += 2.0 * PI * hz / SAMPLE_RATE;
    // With a ratio of 0, as for the kick, phase2 never leaves 0 and the overtone is silent.
    phase2 += 2.0 * PI * hz * s.overtone_ratio / SAMPLE_RATE;
    double body = std::sin(phase) * std::exp(-t / s.amp_tau);
    double overtone = s.overtone_level * std::sin(phase2) * std::exp(-t / (0.4 * s.amp_tau));
    double click = s.click * click_tone.process(noise.bipolar()) * std::exp(-t / 0.0015);
    // tanh rounds off the peaks and holds the membrane within 1; the click is added after it and
    // so keeps its edge.
    out[n] = std::tanh(1.3 * (body + overtone)) + click;
  }
  return out;
}

// Two gliding sines for the head and filtered noise for the wires, each with its own decay; the
// callers let the wires outlast the tone.
std::vector<double> snare(double low_hz, double high_hz, double tone_tau, double wire_tau,
                          double seconds, uint64_t seed) {
  std::vector<double> out(frames_of(seconds));
  Noise noise(seed);
  Biquad wires, hp;
  wires.set(Biquad::Kind::BAND_PASS, 4500.0, 0.6);
  hp.set(Biquad::Kind::HIGH_PASS, 1000.0, 0.707);
  double p1 = 0, p2 = 0;
  for (size_t n = 0; n < out.size(); ++n) {
    double t = time_of(n);
    // Both modes start 15% sharp, 185 Hz at about 213, and settle with a tau of 10 ms.
    double drop = 1.0 + 0.15 * std::exp(-t / 0.01);
    p1 += 2.0 * PI * low_hz * drop / SAMPLE_RATE;
    p2 += 2.0 * PI * high_hz * drop / SAMPLE_RATE;
    double tone = (std::sin(p1) + 0.6 * std::sin(p2)) * std::exp(-t / tone_tau);
    double w = noise.bipolar();
    double rattle = (1.0 * wires.process(w) + 0.3 * hp.process(w)) * std::exp(-t / wire_tau);
    out[n] = 1.5 * tone + rattle;
  }
  return out;
}

// One short hit drives three resonators side by side, so the modes start together and ring on
// after it.
std::vector<double> wood_block(double hz, uint64_t seed) {
  const double seconds = 0.35;
  std::vector<double> out(frames_of(seconds), 0.0);
  Resonator main, upper, top;
  main.set(hz, 0.2);
  upper.set(hz * 2.76, 0.1);
  top.set(hz * 5.4, 0.05);
  Noise noise(seed);
  OnePole stick;
  stick.set_cutoff(6000.0);
  for (size_t n = 0; n < out.size(); ++n) {
    double t = time_of(n);
    // A hard stick: a pulse of a fraction of a millisecond with a touch of noise.
    double hit =
        (n < 12 ? std::sin(PI * n / 12.0) : 0.0) + 0.3 * noise.bipolar() * std::exp(-t / 0.001);
    hit = stick.process(hit);
    out[n] = main.process(hit) + 0.5 * upper.process(hit) + 0.15 * top.process(hit);
  }
  return out;
}

// A fingertip sliding along wound strings: each winding it crosses gives a tick, and the ticks
// come faster and slower as the hand speeds up and slows down.
std::vector<double> finger_slide() {
  const double seconds = 0.7, start = 0.03, length = 0.4;
  std::vector<double> out(frames_of(seconds), 0.0);
  Noise noise(77);
  Resonator low, high;
  low.set(1400.0, 0.04);
  high.set(4200.0, 0.03);
  Biquad hp1, hp2, swish;
  hp1.set(Biquad::Kind::HIGH_PASS, 500.0, 0.707);
  hp2.set(Biquad::Kind::HIGH_PASS, 500.0, 0.707);
  swish.set(Biquad::Kind::BAND_PASS, 3000.0, 0.7);
  double ticks = 0.0;
  for (size_t n = 0; n < out.size(); ++n) {
    double t = time_of(n);
    double u = (t - start) / length;
    // A smooth bump from 0 to 1 and back between 0.03 and 0.43 s; outside that the hand rests, and
    // the remaining time is for ringing out.
    double speed = (u > 0 && u < 1) ? std::pow(std::sin(PI * u), 2.0) : 0.0;
    double before = ticks;
    ticks += 650.0 * speed / SAMPLE_RATE;
    // ticks counts windings crossed, and passing a whole number fires a one-sample pulse. The bump
    // averages one half, so the slide crosses about 650 * 0.5 * 0.4 = 130 windings.
    double pulse = std::floor(ticks) > std::floor(before) ? 1.0 : 0.0;
    double excite = pulse * (0.95 + 0.05 * noise.uniform());
    double v = low.process(excite) + 0.6 * high.process(excite);
    v += 0.12 * speed * swish.process(noise.bipolar());
    out[n] = hp2.process(hp1.process(v));
  }
  return out;
}

std::vector<double> render(std::string_view name) {
  if (name == "kick_bass") return drum({220, 52, 0.035, 0.28, 1.2, 0, 0, 0.08}, 3);
  if (name == "snare_1") return snare(185, 330, 0.06, 0.18, 1.0, 5);
  if (name == "snare_2") return snare(230, 410, 0.045, 0.12, 0.9, 6);
  if (name == "tom_1") return drum({250, 205, 0.06, 0.22, 1.4, 1.59, 0.35, 0.12}, 21);
  if (name == "tom_2") return drum({200, 160, 0.07, 0.27, 1.6, 1.59, 0.35, 0.12}, 22);
  if (name == "tom_3") return drum({155, 122, 0.08, 0.33, 1.8, 1.59, 0.33, 0.12}, 23);
  if (name == "tom_4") return drum({118, 90, 0.09, 0.42, 2.2, 1.59, 0.3, 0.12}, 24);
  if (name == "hat_closed") return hi_hat(0.035, 0.5, 31);
  if (name == "hat_open") return hi_hat(0.45, 2.5, 32);
  if (name == "crash_1") return crash(3.0, 5.5, 1.0, 41);
  if (name == "crash_2") return crash(4.0, 7.0, 0.85, 42);
  if (name == "gong") return gong(7.5);
  if (name == "finger_slide") return finger_slide();
  static constexpr double WOOD_HZ[] = {2400, 1950, 1550, 1200, 880};
  // Relies on the five wooden names standing together from index 13 of PERCUSSION_NAMES; wooden_3
  // is entry 15, so i = 2 and it gets 1550 Hz. A name inserted before them would shift the match.
  for (int i = 0; i < 5; ++i)
    if (name == std::string_view(PERCUSSION_NAMES[13 + i])) return wood_block(WOOD_HZ[i], 50 + i);
  // An unknown name yields an empty buffer, which percussion_sample passes on as an empty result.
  return {};
}

}  // namespace

std::vector<float> percussion_sample(std::string_view name) {
  std::vector<double> x = render(name);
  if (x.empty()) return {};
  // Taken before the buffer is moved into finish.
  const double seconds = double(x.size()) / SAMPLE_RATE;
  // The gong and both crashes get a fixed 1.5 s; the others a quarter of their length, such as
  // 0.125 s for the closed hat.
  const double fade_out = name == "gong" || name.starts_with("crash") ? 1.5 : 0.25 * seconds;
  return finish(std::move(x), {.fade_in_ms = 0.3, .fade_out_s = fade_out});
}

}  // namespace tavrin::synth
