#pragma once

// A take's notes as a Standard MIDI File beside its WAV ("NAME.mid" for "NAME.wav"): one track
// per string on that string's channel, the notes with their velocities and every bend, slide
// and whammy move as the string's own pitch bend, timed from the take's first frame. Kept in
// memory while the take runs (a few bytes a note), written when the take is saved; a take left
// for the next playing screen leaves its notes parked beside it. A take a crash left has none.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/midi/midi_file.h"

namespace tavrin::app {

class TakeMidi {
 public:
  // `parked`: where the notes of a take left for the next playing screen wait for its save.
  explicit TakeMidi(std::filesystem::path parked) : parked_(std::move(parked)) {}
  ~TakeMidi();
  TakeMidi(const TakeMidi&) = delete;
  TakeMidi& operator=(const TakeMidi&) = delete;

  // From now on the strings' notes are kept, with the General MIDI program of what they sound.
  void begin();
  // The take stopped: nothing more is kept; what was is saved or discarded.
  void end();
  // Drops the notes, and any parked for a take that is not kept.
  void discard();
  // The take was saved with its notes: nothing is kept any more (the file stays).
  void forget();
  // The take could not follow its notes to `wav`: they go back to wait, for another try.
  void take_back(const std::filesystem::path& wav);
  // The screen goes while its take waits for a name: the notes wait on the disk with it.
  void park();
  bool has_notes() const;
  // Writes the file beside `wav` (over a stale one a take deleted outside the app left), or moves
  // the parked notes there; true with nothing to write. False with the cause in error.
  bool save_beside(const std::filesystem::path& wav, std::string* error) const;
  // The file's bytes, for the same.
  std::string file_bytes(const std::string& title) const;

  static std::filesystem::path midi_path_of(const std::filesystem::path& wav);

 private:
  std::filesystem::path parked_;
  int listener_ = 0;
  double start_ = 0;
  int program_ = 0;
  std::vector<midi::TimedMessage> events_;  // every string's, in the order played
};

}  // namespace tavrin::app
