#include "scenes/app/tool_apply_preset.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/dsp/pcm.h"
#include "platform/audio/file_player.h"
#include "platform/audio/format/wav.h"
#include "platform/audio/format/wav_writer.h"
#include "platform/audio/mixer.h"
#include "platform/os/device_id.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/encrypted_file.h"
#include "platform/storage/user_data_dir.h"
#include "scenes/global/effect_chain.h"
#include "scenes/global/global.h"
#include "scenes/presets/preset_file.h"

namespace tavrin::app {

namespace {

namespace fs = std::filesystem;

constexpr double TAIL_FLOOR_DBFS = -90.0;
constexpr double MAX_TAIL_SECONDS = 10.0;
constexpr int64_t QUIET_RUN_FRAMES = audio::SAMPLE_RATE / 10;
// Output frames gathered before they go to the disk.
constexpr size_t WRITE_FRAMES = 16384;

int fail(const std::string& message) {
  std::fprintf(stderr, "tavrin: %s\n", message.c_str());
  return 1;
}

// The settings document as the app would load it, read without creating, renaming or writing
// anything in the user-data directory; the defaults when there is none.
Value read_settings_document(const fs::path& dir) {
  const std::optional<std::string> id = os::device_id(dir, /*create_when_missing=*/false);
  const storage::UserDataDir data(dir);
  if (id) {
    storage::OpenResult current = storage::read_encrypted(
        data.file(SAVE_FILE_APPDATA_V2), Global::full_password_for(*id), SAVE_FILE_APPDATA_V2);
    if (current.value && current.value->is_dict()) return *current.value;
  }
  storage::OpenResult legacy = storage::read_encrypted(
      data.file(SAVE_FILE_APPDATA_LEGACY), Global::password_base(), SAVE_FILE_APPDATA_LEGACY);
  if (legacy.value && legacy.value->is_dict()) return *legacy.value;
  return Global::default_appdata();
}

// The refusal of a name the document does not hold, with the names it does.
std::string no_such_preset(const std::string& name, const Value* presets) {
  std::string names;
  if (presets && presets->is_dict()) {
    for (const std::string& stored : presets->as_dict().keys())
      names += (names.empty() ? "\"" : ", \"") + stored + "\"";
  }
  return "no preset named \"" + name + "\" in the settings document; " +
         (names.empty() ? std::string("it stores none") : "the stored presets are " + names);
}

}  // namespace

// Re-amping a take: IN through a stored or given preset on the preset bus, into OUT.
int run_apply_preset(const shell::CommandLine& cl) {
  const std::optional<std::string> name = cl.value("--preset");
  const std::optional<std::string> file = cl.value("--preset-file");
  const std::optional<std::string> in = cl.value("--in");
  const std::optional<std::string> out = cl.value("--out");
  if (name.has_value() == file.has_value() || !in || !out) {
    std::fputs(
        "tavrin: --apply-preset needs either --preset NAME or --preset-file FILE.json, and --in "
        "IN.wav "
        "--out OUT.wav\n",
        stderr);
    return 2;
  }

  Value preset;
  if (file) {
    std::string error;
    std::optional<Value> from_file = read_preset_file(*file, &error);
    if (!from_file) return fail(error);
    preset = std::move(*from_file);
  } else {
    const fs::path dir = cl.value("--user-data-dir") ? fs::path(*cl.value("--user-data-dir"))
                                                     : storage::default_user_data_dir();
    const Value settings = read_settings_document(dir);
    const Value* presets = settings.as_dict().find("presets");
    const Value* found = presets && presets->is_dict() ? presets->as_dict().find(*name) : nullptr;
    if (!found) return fail(no_such_preset(*name, presets));
    preset = *found;
  }
  const std::vector<std::string> problems = preset_problems(preset);
  if (!problems.empty()) return fail("preset not applied: " + problems.front());

  // The output is looked at first, so a FIFO or a device there is refused before any work.
  std::string error;
  if (!storage::may_replace(*out, storage::ExistingTarget::FileOnly, &error))
    return fail("cannot write " + *out + ": " + error);

  audio::Mixer mixer;
  setup_audio_buses(mixer);
  reset_bus_effects(mixer, Global::PRESET_BUS);
  // The take is read from the disk as it is played and the result written as it is made, so a
  // take of any length costs the same few megabytes.
  audio::FilePlayer player(mixer);
  if (!player.open(*in, &error)) return fail(error);  // it names the file
  player.set_bus(Global::PRESET_BUS);
  const PresetOutcome outcome = apply_preset_to_bus(mixer, Global::PRESET_BUS, preset);
  if (outcome.has_distortion) {
    std::fputs(
        "tavrin: note: \"Distortion\" selects the distorted string samples; it does nothing to a "
        "recording\n",
        stderr);
  }
  audio::WavWriter writer;
  if (!writer.open(*out, 2, audio::SAMPLE_RATE, &error, storage::ExistingTarget::FileOnly))
    return fail(error);
  player.play(0.0);

  const int64_t in_frames = player.frames();
  // The tail rings on past the take, within what a WAV file holds.
  const int64_t max_frames =
      std::min<int64_t>(in_frames + static_cast<int64_t>(MAX_TAIL_SECONDS * audio::SAMPLE_RATE),
                        int64_t(audio::WAV_MAX_DATA_BYTES / 4));
  const float floor = static_cast<float>(std::pow(10.0, TAIL_FLOOR_DBFS / 20.0));
  std::vector<int16_t> pending;  // the take's length of output, on its way to the file
  pending.reserve(2 * WRITE_FRAMES);
  std::vector<int16_t> tail;  // what rings on past the take: kept until its end is known
  std::vector<float> block(static_cast<size_t>(audio::MAX_BLOCK_FRAMES) * 2);
  int64_t done = 0;
  int64_t heard_until = 0;  // one past the last frame at or above the floor
  const auto write_pending = [&] {
    const bool ok = writer.append_pcm16(pending, &error);
    pending.clear();
    return ok;
  };
  while (done < max_frames) {
    const int frames =
        static_cast<int>(std::min<int64_t>(audio::MAX_BLOCK_FRAMES, max_frames - done));
    mixer.render(block.data(), frames);
    mixer.process_main_thread();
    for (int i = 0; i < frames; ++i) {
      const float left = block[2 * static_cast<size_t>(i)];
      const float right = block[2 * static_cast<size_t>(i) + 1];
      std::vector<int16_t>& to = done + i < in_frames ? pending : tail;
      to.push_back(audio::float_to_pcm16(left));
      to.push_back(audio::float_to_pcm16(right));
      if (std::max(std::abs(left), std::abs(right)) >= floor) heard_until = done + i + 1;
    }
    done += frames;
    if (pending.size() >= 2 * WRITE_FRAMES && !write_pending()) break;
    // Past the take, the tail has ended once a tenth of a second stays below the floor (a
    // single quiet block could be a slow wave crossing zero); the quiet run is cut off.
    if (done >= in_frames && done - heard_until >= QUIET_RUN_FRAMES) break;
  }
  tail.resize(static_cast<size_t>(std::max<int64_t>(heard_until - in_frames, 0)) * 2);
  if (!error.empty() || !write_pending() || !writer.append_pcm16(tail, &error) ||
      !writer.close(&error)) {
    writer.abort();
    return fail(error);
  }
  return 0;
}

}  // namespace tavrin::app
