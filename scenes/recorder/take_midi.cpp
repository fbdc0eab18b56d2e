/*
 * Records the strings' MIDI messages between begin() and end(), timed from begin(), and turns them
 * into a six-track file. From there the notes are written beside the WAV by save_beside(), dropped
 * by discard(), or parked on disk by park() for a later object with the same parked path. Notes in
 * memory take precedence over parked ones when saving.
 */
#include "scenes/recorder/take_midi.h"

#include "platform/storage/atomic_file.h"
#include "scenes/global/live_midi.h"
#include "scenes/global/global.h"

namespace tavrin::app {


TakeMidi::~TakeMidi() {
  end();
}

void TakeMidi::begin() {
  // Ends a take still running, so its listener is removed before another is added, and deletes
  // parked notes that would otherwise be saved with the new take.
  discard();
  Global& g = global();
  start_ = g.string_notes.now ? g.string_notes.now() : 0.0;
  program_ = general_midi_program();
  // The listener holds `this`, so it must be removed before the object goes; the destructor's
  // end() sees to that.
  listener_ = g.string_notes.add_listener([this](double t, const midi::Message& m) {
    events_.push_back({t - start_, m});
  });
}

void TakeMidi::end() {
  // 0 means no listener, so end() may be called again freely, as the other methods do.
  if (listener_ == 0) return;
  Global& g = global();
  // A note still held when the take stops ends with it.
  const double stop = (g.string_notes.now ? g.string_notes.now() : start_) - start_;
  // One flag per channel and key: key 64 on channel 2 is 2 * 128 + 64 = 320, and the loop below
  // gets both back with 320 / 128 and 320 % 128.
  std::vector<bool> sounding(128 * 16, false);
  for (const auto& e : events_) {
    const int kind = e.bytes[0] & 0xF0, ch = e.bytes[0] & 0x0F;
    if (kind == 0x90) sounding[size_t(ch * 128 + e.bytes[1])] = true;
    if (kind == 0x80) sounding[size_t(ch * 128 + e.bytes[1])] = false;
  }
  for (int i = 0; i < 128 * 16; ++i)
    if (sounding[size_t(i)]) events_.push_back({stop, midi::note_off(i / 128, i % 128)});
  g.string_notes.remove_listener(listener_);
  listener_ = 0;
}

void TakeMidi::discard() {
  end();
  events_.clear();
  std::error_code ec;
  std::filesystem::remove(parked_, ec);
}

void TakeMidi::forget() {
  end();
  events_.clear();
}

void TakeMidi::take_back(const std::filesystem::path& wav) {
  std::error_code ec;
  const std::filesystem::path written = midi_path_of(wav);
  // symlink_status does not follow links, so a symbolic link of that name is left where it is.
  if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(written, ec))) return;
  // Notes still in memory write themselves again; parked ones go back to their place.
  if (has_notes())
    std::filesystem::remove(written, ec);
  else
    std::filesystem::rename(written, parked_, ec);
}

void TakeMidi::park() {
  end();
  std::string error;
  if (has_notes()) storage::write_file_atomic(parked_, file_bytes(""), &error,
                                              storage::FileAccess::Shared,
                                              storage::ExistingTarget::FileOnly);
  events_.clear();
}

// Only note-ons count: a take with nothing but bends writes no file.
bool TakeMidi::has_notes() const {
  for (const auto& e : events_)
    if ((e.bytes[0] & 0xF0) == 0x90) return true;
  return false;
}

std::string TakeMidi::file_bytes(const std::string& title) const {
  std::vector<midi::Track> tracks(6);
  // Each track gets only its own channel's setup, at time 0 and ahead of the recorded events.
  const std::vector<midi::Message> setup = StringNotes::setup_messages(program_);
  for (int s = 1; s <= 6; ++s) {
    midi::Track& t = tracks[size_t(s - 1)];
    t.name = "String " + std::to_string(s);
    const int ch = StringNotes::channel_of(s);
    for (const midi::Message& m : setup)
      if ((m[0] & 0x0F) == ch) t.events.push_back({0.0, m});
  }
  for (const auto& e : events_) {
    const int string = e.bytes[0] & 0x0F;  // channel_of(s) is s
    if (string >= 1 && string <= 6) tracks[size_t(string - 1)].events.push_back(e);
  }
  return midi::standard_midi_file(title, tracks);
}

std::filesystem::path TakeMidi::midi_path_of(const std::filesystem::path& wav) {
  std::filesystem::path p = wav;
  return p.replace_extension(".mid");
}

// With no notes in memory the parked file is moved instead, and a missing one counts as success
// because the take had nothing to save.
bool TakeMidi::save_beside(const std::filesystem::path& wav, std::string* error) const {
  const std::filesystem::path target = midi_path_of(wav);
  if (has_notes())
    return storage::write_file_atomic(target, file_bytes(wav.stem().string()), error,
                                      storage::FileAccess::Shared,
                                      storage::ExistingTarget::FileOnly);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(parked_, ec))) return true;
  std::filesystem::rename(parked_, target, ec);
  if (ec && error) *error = ec.message() + " (while moving the notes)";
  return !ec;
}

}  // namespace tavrin::app
