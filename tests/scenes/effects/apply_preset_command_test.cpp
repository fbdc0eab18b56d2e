/*
 * Runs the built program as a separate process with --apply-preset and judges it by its exit
 * status, its stderr and the WAV it writes. Each test makes its take and preset files in its own
 * temporary folder, runs the command, then reads the output back to measure tone levels, length or
 * exact samples. Good input must end with status 0; refused input must end with status 1, a reason
 * on stderr and no output file. Where a test runs several cases, they share one output path, so
 * what an earlier case left there matters to the later ones.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/dsp/pcm.h"
#include "platform/audio/format/wav.h"
#include "scenes/presets/preset_keys.h"
#include "tests/support/signal.h"
#include "tests/support/temp_dir.h"

namespace tavrin::app {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// The result of one run: the exit status, or -1 when the process did not exit normally, and
// everything it wrote to stderr.
struct CommandRun {
  int status;
  std::string err;
};

// Runs the built program with the given arguments; stderr is kept.
CommandRun run_tavrin(const std::vector<std::string>& args, const fs::path& dir) {
  // Each argument is put in single quotes so that spaces, as in "No Such Preset", reach the
  // program intact. An argument must therefore not contain a single quote itself.
  std::string command = std::string("'") + TAVRIN_EXE + "' --apply-preset";
  for (const std::string& a : args) command += " '" + a + "'";
  const fs::path err = dir / "stderr.txt";
  // The redirection truncates the file, so a second run in the same folder leaves only its own
  // messages there.
  command += " 2>'" + err.string() + "'";
  const int raw = std::system(command.c_str());
  std::ifstream in(err);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The exit code has meaning only after a normal exit. A crash gives -1, which matches neither
  // the 0 nor the 1 that the tests expect, so it cannot pass for a refusal.
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text};
}

void write_text(const fs::path& path, const std::string& text) {
  // The stream is a temporary and closes at the end of this statement, so the file is complete
  // before a command reads it.
  std::ofstream(path) << text;
}

// Two tones, 100 Hz and 1 kHz, as a 16-bit stereo take of one second.
fs::path write_take(const fs::path& dir) {
  // The sum peaks at 0.2 at most. Even with one tone doubled by a 6 dB boost it stays at 0.3, far
  // from full scale, so clipping does not disturb the measured levels.
  const auto low = test::sine(100, 0.1f, 44100), high = test::sine(1000, 0.1f, 44100);
  audio::WavData wav;
  for (size_t i = 0; i < low.size(); ++i) {
    const int16_t s = audio::float_to_pcm16(low[i] + high[i]);
    // The same sample goes in twice, once for each channel.
    wav.samples.push_back(s);
    wav.samples.push_back(s);
  }
  const fs::path path = dir / "take.wav";
  EXPECT_TRUE(audio::write_wav(path, wav, nullptr));
  return path;
}

std::vector<float> left_of(const fs::path& path) {
  std::string error;
  auto wav = audio::read_wav(path, &error);
  EXPECT_TRUE(wav) << error;
  std::vector<float> left;
  // A failed EXPECT does not stop the function, so this return keeps the missing WAV from being
  // dereferenced; callers get an empty vector.
  if (!wav) return left;
  // Steps over whole frames, so only the first channel is taken whatever the channel count is.
  for (size_t i = 0; i < wav->samples.size(); i += static_cast<size_t>(wav->channels)) {
    left.push_back(audio::pcm16_to_float(wav->samples[i]));
  }
  return left;
}

TEST(ApplyPresetCommand, AnEqPresetFileRaisesItsBandAsSet) {
  TempDir dir;
  const fs::path take = write_take(dir.path());
  write_text(dir.path() / "eq.json", R"({"EQ": {"eq_1000hz": 6}})");
  const CommandRun run = run_tavrin({"--preset-file", (dir.path() / "eq.json").string(), "--in",
                                     take.string(), "--out", (dir.path() / "out.wav").string()},
                                    dir.path());
  ASSERT_EQ(run.status, 0) << run.err;
  const auto in = left_of(take), out = left_of(dir.path() / "out.wav");
  // Skips the first 8192 samples, where a filter is still settling, and takes half a second. That
  // length holds exactly 50 cycles of 100 Hz and 500 of 1 kHz, so neither tone leaks into the
  // measurement of the other. It needs at least 30242 samples.
  const auto middle = [](const std::vector<float>& x) { return std::span(x).subspan(8192, 22050); };
  // The levels are compared as output minus input, so the take's own loudness drops out. The 1 kHz
  // tone must gain the 6 dB that was set, and the 100 Hz tone below must stay as it was.
  EXPECT_NEAR(test::goertzel_db(middle(out), 1000) - test::goertzel_db(middle(in), 1000), 6.0, 0.3);
  EXPECT_NEAR(test::goertzel_db(middle(out), 100) - test::goertzel_db(middle(in), 100), 0.0, 0.3);
}

TEST(ApplyPresetCommand, AStoredPresetKeepsItsTailAndWritesNothingInTheUserData) {
  TempDir dir;
  const fs::path take = write_take(dir.path());
  const fs::path user = dir.path() / "user";
  fs::create_directory(user);
  const CommandRun run =
      run_tavrin({"--preset", "Metal", "--in", take.string(), "--out",
                  (dir.path() / "metal.wav").string(), "--user-data-dir", user.string()},
                 dir.path());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("Distortion"), std::string::npos);
  EXPECT_TRUE(fs::is_empty(user));
  // The taps at 750 and 955 ms ring on after the take's one second, then the file ends.
  const auto out = left_of(dir.path() / "metal.wav");
  // Stops the test if the file is too short for the window read below, which ends at sample 81271.
  ASSERT_GT(out.size(), 44100u + 40000u);
  EXPECT_LT(out.size(), 44100u * 3);
  // 33075 samples are 750 ms, so the window opens just as the first tap finishes repeating the
  // take. What sounds there comes from later echoes: the 955 ms tap goes on until about sample
  // 86215.
  EXPECT_GT(test::rms(std::span(out).subspan(44100 + 33075, 4096)), 0.01);
}

TEST(ApplyPresetCommand, RefusesWhatItCannotApplyWithStatusOne) {
  TempDir dir;
  const fs::path take = write_take(dir.path());
  // Three ways for a file to be wrong: JSON cut off in the middle, a number too large for a
  // double, and a string where a number belongs.
  write_text(dir.path() / "broken.json", R"({"EQ": {"eq_1000hz": )");
  write_text(dir.path() / "huge.json", R"({"EQ": {"eq_1000hz": 1e999}})");
  write_text(dir.path() / "text.json", R"({"Delay": {"delay_dry": "loud"}})");
  const fs::path out = dir.path() / "out.wav";
  const std::vector<std::vector<std::string>> cases = {
      {"--preset", "No Such Preset", "--user-data-dir", dir.path().string()},
      {"--preset-file", (dir.path() / "broken.json").string()},
      {"--preset-file", (dir.path() / "huge.json").string()},
      {"--preset-file", (dir.path() / "text.json").string()},
      {"--preset-file", (dir.path() / "missing.json").string()},
  };
  // Taken by value because each case gets the common --in and --out arguments added to it.
  for (auto args : cases) {
    SCOPED_TRACE(args[1]);
    args.insert(args.end(), {"--in", take.string(), "--out", out.string()});
    const CommandRun run = run_tavrin(args, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("tavrin: "), std::string::npos);
    // Nothing may be left behind by a refusal, not even a partial file; the path is the same for
    // each case, so one stray file would fail the later ones too.
    EXPECT_FALSE(fs::exists(out));
  }
}

TEST(ApplyPresetCommand, AnUnknownPresetNameIsAnsweredWithTheStoredNames) {
  TempDir dir;
  const fs::path take = write_take(dir.path());
  // A name one letter short of a stored one: it must be refused, not matched to the nearest, and
  // the message must help the user find the right one.
  const CommandRun run =
      run_tavrin({"--preset", "Metl", "--in", take.string(), "--out",
                  (dir.path() / "out.wav").string(), "--user-data-dir", dir.path().string()},
                 dir.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("no preset named \"Metl\""), std::string::npos) << run.err;
  // A settings document not made yet holds the built-in presets.
  EXPECT_NE(run.err.find("the stored presets are \"Clean\", \"Metal\""), std::string::npos)
      << run.err;
}

}  // namespace
}  // namespace tavrin::app

namespace tavrin::app {
namespace {

TEST(ApplyPresetCommand, ATakeItCannotPlayIsRefusedWithItsReason) {
  TempDir dir;
  audio::WavData wide;
  wide.sample_rate = 48000;
  wide.samples.assign(9600, 1000);
  ASSERT_TRUE(audio::write_wav(dir.path() / "48k.wav", wide, nullptr));
  // Long enough to hold a WAV header, so it is refused for its content and not for being short.
  write_text(dir.path() / "noise.wav", std::string(2000, 'x'));
  // A preset with no settings is accepted, as the next test shows, so a refusal here can only come
  // from the take.
  write_text(dir.path() / "empty.json", "{}");
  const struct {
    const char* in;
    const char* reason;
  } cases[] = {
      {"48k.wav", "48k.wav: is a 16-bit 48 kHz WAV; only 44.1 kHz is played"},
      {"noise.wav", "not a WAV"},
      {"missing.wav", "cannot open"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    const fs::path out = dir.path() / "out.wav";
    const CommandRun run = run_tavrin({"--preset-file", (dir.path() / "empty.json").string(),
                                       "--in", (dir.path() / c.in).string(), "--out", out.string()},
                                      dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(out));
  }
}

TEST(ApplyPresetCommand, APresetThatSwitchesNothingOnGivesTheTakeBackSampleForSample) {
  TempDir dir;
  // A mono take with loud samples: every 16-bit value must survive the trip through float.
  audio::WavData take;
  take.channels = 1;
  // Steps through 30000 different values from -23000 to 22999: sample 0 is -23000, sample 1 is
  // -15081, and sample 6 has wrapped round to -21486. They reach about 0.7 of full scale, below
  // the limiter's ceiling, so nothing has reason to change them.
  for (int i = 0; i < 30000; ++i) take.samples.push_back(int16_t((i * 7919) % 46000 - 23000));
  ASSERT_TRUE(audio::write_wav(dir.path() / "mono.wav", take, nullptr));
  write_text(dir.path() / "empty.json", "{}");
  const CommandRun run =
      run_tavrin({"--preset-file", (dir.path() / "empty.json").string(), "--in",
                  (dir.path() / "mono.wav").string(), "--out", (dir.path() / "out.wav").string()},
                 dir.path());
  ASSERT_EQ(run.status, 0) << run.err;
  std::string error;
  auto out = audio::read_wav(dir.path() / "out.wav", &error);
  ASSERT_TRUE(out) << error;
  EXPECT_EQ(out->channels, 2);
  EXPECT_EQ(out->sample_rate, 44100);
  // The take is mono, so its sample count is also its frame count.
  ASSERT_EQ(out->frames(), take.samples.size());  // nothing rings on
  for (size_t i = 0; i < out->frames(); ++i) {
    // The output is interleaved stereo: samples 2i and 2i + 1 must both equal the one mono sample
    // i.
    ASSERT_EQ(out->samples[2 * i], take.samples[i]) << i;
    ASSERT_EQ(out->samples[2 * i + 1], take.samples[i]) << i;
  }
}

TEST(ApplyPresetCommand, TheTailEndsWhereItFallsSilentOrAtTenSeconds) {
  TempDir dir;
  const fs::path take = write_take(dir.path());
  // Only the 500 ms tap is on, so the last sample of the take is heard again 22050 frames later
  // and nothing follows it.
  write_text(dir.path() / "echo.json",
             R"({"Delay": {"delay_tap1_active": 1, "delay_tap1DelayMs": 500,
                 "delay_tap1LevelDb": -6, "delay_tap2_active": 0}})");
  // Feedback at 0 dB repeats at the same level each time and never fades, so only the ten-second
  // limit can end this file.
  write_text(dir.path() / "endless.json",
             R"({"Delay": {"delay_feedback_active": 1, "delay_feedbackDelayMs": 100,
                 "delay_feedbackLevelDb": 0, "delay_tap1_active": 0, "delay_tap2_active": 0}})");
  // Expected lengths are 66150 frames, give or take 2, for the echo and exactly 485100 for the
  // endless one: one second of take plus 441000 frames of tail.
  const struct {
    const char* preset;
    size_t frames;  // the take's second and its tail
    size_t slack;
  } cases[] = {
      {"echo.json", 44100 + 22050, 2},  // the one echo of the take's last sample, then silence
      {"endless.json", 44100 + 441000, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.preset);
    const CommandRun run = run_tavrin({"--preset-file", (dir.path() / c.preset).string(), "--in",
                                       take.string(), "--out", (dir.path() / "out.wav").string()},
                                      dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const auto out = left_of(dir.path() / "out.wav");
    EXPECT_NEAR(double(out.size()), double(c.frames), double(c.slack));
    // The last 4410 frames are a tenth of a second. Two 0.1 tones repeated at -6 dB have an rms
    // near 0.05, so a file padded with silence would fall below the limit.
    EXPECT_GT(test::rms(std::span(out).subspan(out.size() - 4410)), 0.01);  // sounding to the end
  }
}

}  // namespace
}  // namespace tavrin::app

namespace tavrin::app {
namespace {

// Every key of every effect set to one number: switches on, everything else at that value.
std::string every_key_at(const std::string& number) {
  // Builds the JSON in one pass, opening a new object whenever the effect's name changes. For an
  // effect A with a switch x and a value y, then B with a value z, the number 5 gives {"A": {"x":
  // 1, "y": 5}, "B": {"z": 5}}. The keys of one effect must stand together in preset_keys(), or
  // its object would be opened twice. The number is pasted in as raw text, which lets callers pass
  // things that are not valid numbers.
  std::string json = "{";
  std::string_view effect;
  for (const PresetKey& k : preset_keys()) {
    if (k.effect != effect) {
      json += std::string(effect.empty() ? "" : "}, ") + "\"" + std::string(k.effect) + "\": {";
      effect = k.effect;
    } else {
      json += ", ";
    }
    json += "\"" + std::string(k.key) + "\": " + (k.is_switch ? std::string("1") : number);
  }
  // Closes the last effect and then the document, so the list must have at least one key.
  return json + "}}";
}

TEST(ApplyPresetCommand, ExtremeNumbersPlayWithinTheCeilingAndNonFiniteOnesAreRefused) {
  TempDir dir;
  // A quarter second jumping between the rails: the hardest a chain is fed.
  audio::WavData take;
  for (int i = 0; i < 11025; ++i) {
    // Holds each level for 37 samples: 0 to 36 at the top, 37 to 73 at the bottom, 74 to 110 at
    // zero, then round again.
    const int16_t s = (i / 37) % 3 == 0 ? 32767 : (i / 37) % 3 == 1 ? -32768 : 0;
    take.samples.insert(take.samples.end(), {s, s});
  }
  ASSERT_TRUE(audio::write_wav(dir.path() / "loud.wav", take, nullptr));
  // The master limiter's ceiling, -0.3 dBFS, as a 16-bit level; a NaN would come out at -32768.
  const int ceiling = int(std::floor(std::pow(10.0, -0.3 / 20.0) * 32768.0));
  const fs::path out = dir.path() / "out.wav";
  // Rewrites the same preset file and output path on each call, so callers must remove the old
  // output first if they want to learn anything from its presence.
  const auto apply = [&](const std::string& preset) {
    write_text(dir.path() / "extreme.json", preset);
    return run_tavrin({"--preset-file", (dir.path() / "extreme.json").string(), "--in",
                       (dir.path() / "loud.wav").string(), "--out", out.string()},
                      dir.path());
  };

  // All of these are finite as doubles: values at or near the largest, the smallest above zero, a
  // negative zero, and an integer too long for 64 bits. They must be accepted and still give sound
  // within the ceiling.
  for (const char* number : {"1e308", "-1e308", "1.7976931348623157e308", "4.9e-324", "-0.0",
                             "123456789012345678901234567890"}) {
    SCOPED_TRACE(number);
    fs::remove(out);
    const CommandRun run = apply(every_key_at(number));
    ASSERT_EQ(run.status, 0) << run.err;
    std::string error;
    const auto wav = audio::read_wav(out, &error);
    ASSERT_TRUE(wav) << error;
    // The output may be longer than the take, because a tail can follow, but never shorter.
    ASSERT_GE(wav->frames(), take.frames());
    int peak = 0;
    // Widened to int so that -32768 has a positive counterpart; as 32768 it lies above the ceiling
    // of 31655 and is caught.
    for (int16_t s : wav->samples) peak = std::max(peak, std::abs(int(s)));
    EXPECT_LE(peak, ceiling);
  }

  // Three kinds of refusal: words that are not JSON numbers, numbers that overflow a double, and
  // valid JSON that holds a string or null where a number belongs.
  for (const char* number : {"NaN", "nan", "Infinity", "-Infinity", "inf", "1e999", "-1e400",
                             "\"NaN\"", "\"1e308\"", "null"}) {
    SCOPED_TRACE(number);
    // The loop above left a good file here, which would otherwise look like the output of a
    // refused run.
    fs::remove(out);
    const CommandRun run = apply(every_key_at(number));
    EXPECT_EQ(run.status, 1);
    // Searching backwards from position 0 can only match at the very start, so the message must be
    // the first thing on stderr.
    EXPECT_EQ(run.err.rfind("tavrin: ", 0), 0u) << run.err;
    EXPECT_FALSE(fs::exists(out));
  }
}

}  // namespace
}  // namespace tavrin::app
