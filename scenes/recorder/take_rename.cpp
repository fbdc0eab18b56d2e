/*
 * Renames a take and its MIDI file as a pair, in two moves. The name is checked first, then the
 * WAV is moved, then the MIDI file; when the second move fails, the first is undone so that the
 * two keep matching names.
 */
#include "scenes/recorder/take_rename.h"

#include <system_error>

#include "platform/storage/file_move.h"
#include "scenes/recorder/record_files.h"
#include "scenes/recorder/recorder.h"
#include "scenes/recorder/storage_refusal.h"
#include "scenes/recorder/take_name.h"

namespace tavrin::app {

namespace fs = std::filesystem;

namespace {

// Anything at `p`, a dangling link too.
bool taken(const fs::path& p) {
  // symlink_status looks at the link itself, which is how a dangling one is found.
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

RenamedTake refused(const fs::path& take, std::string notice) {
  return {false, take, std::move(notice)};
}

RenamedTake failed(const fs::path& take, const storage::MoveResult& moved,
                   const std::string& error) {
  // A file can appear between the check in rename_take() and the move, so the move's own answer is
  // turned into the same notice.
  if (moved.exists) return refused(take, Recorder::NOTICE_NAME_EXISTS);
  return refused(take, storage_failure_notice(NOTICE_RENAME_FAILED, error));
}

}  // namespace

RenamedTake rename_take(const fs::path& take, std::string_view name) {
  if (auto why = refuse_record_name(name, RECORD_EXTENSION)) return refused(take, *why);
  const std::string file_name = std::string(name) + std::string(RECORD_EXTENSION);
  const fs::path to = take.parent_path() / file_name;
  // Must come before the taken() checks, which would find the take itself and refuse its own name.
  if (to == take) return {true, take, ""};
  const fs::path midi_from = midi_path_of(take);
  const fs::path midi_to = midi_path_of(to);
  // The looper writes its file over whatever is there; a MIDI file of that name would be paired
  // with this take.
  if (file_name == RECORDED_LOOP_FILE || taken(to) || taken(midi_to))
    return refused(take, Recorder::NOTICE_NAME_EXISTS);

  std::error_code ec;
  // Most of the work below hangs on this: without a MIDI file the rename is finished after one
  // move.
  const bool has_midi = fs::is_regular_file(midi_from, ec);
  std::string error;
  const storage::MoveResult moved =
      storage::move_file_into_place(take, to, storage::MoveMode::NoReplace, &error);
  if (!moved.ok) return failed(take, moved, error);
  if (!has_midi) return {true, to, ""};

  const storage::MoveResult midi_moved =
      storage::move_file_into_place(midi_from, midi_to, storage::MoveMode::NoReplace, &error);
  if (midi_moved.ok) return {true, to, ""};
  // The two keep one name: the take goes back to its own.
  std::string back_error;
  // Once the take is back under its old name, the notice gives the cause of the MIDI move's
  // failure, not of this one.
  if (storage::move_file_into_place(to, take, storage::MoveMode::NoReplace, &back_error).ok)
    return failed(take, midi_moved, error);
  // Neither the MIDI move nor the way back worked. The result is still ok, with the new path,
  // because that is where the take now is.
  return {
      true, to,
      "The take is renamed; its MIDI file kept the name " + midi_from.filename().string() + "."};
}

}  // namespace tavrin::app
