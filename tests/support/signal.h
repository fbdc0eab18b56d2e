#pragma once

// Measuring instruments for audio tests: test signals, levels, spectra, filter edges.
// Every function works on mono float buffers; split stereo into two buffers first.

#include <cstdint>
#include <span>
#include <vector>

namespace tavrin::test {

inline constexpr float SAMPLE_RATE = 44100.0f;

// ---- Generators -------------------------------------------------------------------------------

// amplitude * sin(2 pi f n / fs + phase), frames long.
std::vector<float> sine(float frequency, float amplitude, int frames,
                        float sample_rate = SAMPLE_RATE, float phase = 0.0f);
// A single sample of `amplitude` at `position`, zeros elsewhere.
std::vector<float> impulse(int frames, int position = 0, float amplitude = 1.0f);
// Uniform white noise in [-amplitude, amplitude], reproducible for a given seed.
std::vector<float> white_noise(int frames, float amplitude = 1.0f, std::uint32_t seed = 1);

// ---- Levels -----------------------------------------------------------------------------------

// 20 log10 of a linear amplitude; -400 dB for zero.
double to_db(double linear);
double from_db(double db);

double rms(std::span<const float> x);
double peak(std::span<const float> x);       // largest |x|
double rms_dbfs(std::span<const float> x);   // full scale = a sine of amplitude 1 reads -3.01 dB
double peak_dbfs(std::span<const float> x);  // full scale = 1.0
double energy(std::span<const float> x);     // sum of squares

// Amplitude (peak, linear) of the component at `frequency`, by Goertzel over the whole span with
// a Hann window; a sine of amplitude A reads A (within a few tenths of a dB for >= 20 cycles).
double goertzel_amplitude(std::span<const float> x, double frequency,
                          double sample_rate = SAMPLE_RATE);
double goertzel_db(std::span<const float> x, double frequency, double sample_rate = SAMPLE_RATE);

// Largest |x[n] - x[n-1]|: shows clicks and steps.
double max_step(std::span<const float> x);
// Largest |x[n] - 2 x[n-1] + x[n-2]|: a click stands out of it even when the level changes.
double max_curvature(std::span<const float> x);
// Index of the sample with the largest |x|, or -1 for an empty span.
int peak_index(std::span<const float> x);

// ---- Spectra ----------------------------------------------------------------------------------

// Magnitude spectrum of the first `size` samples (size a power of two; zero-padded if x is
// shorter), Hann-windowed and scaled so a sine of amplitude A at a bin centre reads A.
// Returns size/2 + 1 bins; bin k is at k * sample_rate / size.
std::vector<double> magnitude_spectrum(std::span<const float> x, int size);
// Average of the magnitude spectra of consecutive `size`-sample frames (Welch, 50 % overlap):
// a steady estimate for noise-like signals.
std::vector<double> averaged_spectrum(std::span<const float> x, int size);
// As magnitude_spectrum with a Kaiser window (beta 20) instead of Hann: its side lobes lie
// 150 dB down, so a component 100 dB under a tone a few dozen bins away still shows. The main
// lobe spans 7 bins either side of a tone.
std::vector<double> deep_spectrum(std::span<const float> x, int size);
// The strongest component of a deep_spectrum apart from a tone heard at `tone_frequency`: its
// main lobe (with a margin) and the bins next to DC are left out; a tone at or past Nyquist is
// not heard, so only the bins next to DC are. Amplitude as the spectrum reads it.
struct Spur {
  double amplitude = 0.0;
  double frequency = 0.0;
};
Spur strongest_spur(const std::vector<double>& spectrum, double tone_frequency,
                    double sample_rate = SAMPLE_RATE);
double bin_frequency(int bin, int size, double sample_rate = SAMPLE_RATE);
int frequency_bin(double frequency, int size, double sample_rate = SAMPLE_RATE);

// In-place radix-2 complex FFT (size a power of two).
void fft(std::vector<double>& re, std::vector<double>& im);

// ---- Responses --------------------------------------------------------------------------------

// Frequency response in dB of an impulse response, at `frequency` (exact DFT at that frequency).
double response_db(std::span<const float> impulse_response, double frequency,
                   double sample_rate = SAMPLE_RATE);
// The frequency between lo and hi where a magnitude response (dB, relative to its value at
// `reference_frequency`) first falls `drop_db` below the reference, searching upwards with
// bisection on response_db. Returns -1 if the response never falls that far in [lo, hi].
double cutoff_frequency(std::span<const float> impulse_response, double reference_frequency,
                        double lo, double hi, double drop_db = 3.0,
                        double sample_rate = SAMPLE_RATE);

}  // namespace tavrin::test
