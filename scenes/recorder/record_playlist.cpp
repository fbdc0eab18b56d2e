/*
 * Lists the saved takes and plays, renames, deletes and shares the selected one. The selection is
 * held as a path, current_file_path, not as a row, because rows are rebuilt and reused while the
 * list scrolls. Choosing a row stops the old take, stores the new path and presses the play
 * button, whose handler loads the file and starts the player; from then on the per-frame step
 * moves the progress bar. Files may change on disk behind the list, so deleting and renaming read
 * the directory again and rebuild the rows from it.
 */
#include "scenes/recorder/record_playlist.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/audio/format/wav_file.h"
#include "platform/audio/mixer.h"
#include "platform/render/frame.h"
#include "platform/shell/trace.h"
#include "platform/ui/theme.h"
#include "scenes/com_scene/fitted_label.h"
#include "scenes/com_scene/playlist_file_name_button.h"
#include "scenes/dialogs/popup.h"
#include "scenes/dialogs/share.h"
#include "scenes/global/global.h"
#include "scenes/recorder/record_files.h"
#include "scenes/recorder/take_rename.h"
#include "scenes/widgets/icons.h"

namespace tavrin::app {

namespace th = ui::theme;
using render::Rect;

namespace {

// The list ends at y 896 (184 + 712), 16 above the transport bar at 912. SCROLL.h is also the view
// height that rows_in_reach and show_take_in_view calculate with, so a new height here changes
// which rows are built.
constexpr Rect SCROLL{24, 184, 672, 712};
constexpr Rect TRANSPORT{0, 912, render::FRAME_WIDTH, 368};
// Distance from one row's top to the next: the row's height and a gap of 12. Row i lies at i *
// ROW_STEP, and get_file_list takes the last gap off the total.
constexpr double ROW_STEP = PlaylistFileNameButton::HEIGHT + 12;
// Rows built beyond the view on either side: a fling shows built rows at once, and a list of up
// to some forty takes is built whole.
constexpr int MARGIN_ROWS = 32;

constexpr const char* NOTHING_SELECTED = "Choose a take to play";
constexpr const char* CANNOT_OPEN_DIR = "An error occurred when trying to access the path.";
constexpr const char* CANNOT_PLAY = "This take cannot be played: it is not a readable WAV file.";

// A WAV of another format is said by what it is; anything else is no readable WAV.
std::string cannot_play_notice(const std::string& path) {
  // Runs after the player has refused the file, to tell a WAV in an unsupported format from a file
  // with no readable format at all.
  const std::optional<audio::WavFormat> format = audio::read_wav_format(path, nullptr);
  if (!format) return CANNOT_PLAY;
  return "This take cannot be played: it is " + format->describe() +
         "; takes must be 16-bit 44.1 kHz.";
}
constexpr const char* CANNOT_DELETE = "The take could not be deleted.";

// The file name of the take's MIDI file when one lies beside it, asked at the time it matters:
// the list may be older than the folder.
std::optional<std::string> midi_beside(const std::string& take) {
  // The error code overload keeps a failing file system from throwing here; a query that fails
  // counts as no MIDI file.
  std::error_code ec;
  const std::filesystem::path midi = midi_path_of(take);
  if (!std::filesystem::is_regular_file(midi, ec)) return std::nullopt;
  return midi.filename().string();
}

std::string takes_text(size_t n) {
  return n == 1 ? "1 take" : std::to_string(n) + " takes";
}

ui::Button* icon_button(ui::Control* parent, const char* name, Rect r,
                        void (*icon)(render::Canvas&, const Rect&, render::Color)) {
  auto* b = parent->add<ui::Button>(name, "", r);
  b->draw_icon = icon;
  return b;
}

}  // namespace

RecordPlaylist::RecordPlaylist() : ui::Control("record_playlist", render::FRAME) {
  filter = scene::TouchFilter::Stop;
  player_ = add<TakePlayer>("player");
  player_->on_finished = [this] { _on_player_finished(); };
  build_header();

  scroll_ = add<ui::ScrollContainer>("scroll", SCROLL);
  // The list starts with no height; get_file_list sets it from the number of takes, since the rows
  // built at one time don't cover the whole length.
  list_ = scroll_->add<ui::Control>("list", Rect{0, 0, SCROLL.w, 0});
  scroll_->on_scrolled = [this] { show_rows(); };
  empty_ = add<ui::Label>("empty",
                          "No recordings yet. Record a take on the guitar screen and save it: it "
                          "will be listed here.",
                          Rect{SCROLL.x + 40, SCROLL.y + 200, SCROLL.w - 80, 200});
  empty_->autowrap = true;
  empty_->align = render::Align::Center;
  empty_->color = th::MUTED;
  empty_->hide();

  build_transport();
}

void RecordPlaylist::build_header() {
  auto* exit = icon_button(this, "btn_exit", Rect{24, 32, 96, 96}, draw_back_icon);
  exit->flat = true;
  exit->on_pressed = [this] { _on_btn_exit_pressed(); };

  auto* title = add<ui::Label>("title", "Recordings", Rect{232, 32, 256, 56});
  title->font_size = th::TITLE_FONT_SIZE;
  title->align = render::Align::Center;
  count_ = add<ui::Label>("count", "", Rect{232, 88, 256, 40});
  count_->font_size = th::SMALL_FONT_SIZE;
  count_->align = render::Align::Center;
  count_->color = th::MUTED;

  btn_rename_ = icon_button(this, "btn_rename", Rect{492, 32, 96, 96}, draw_pencil_icon);
  btn_rename_->on_pressed = [this] { _on_btn_rename_pressed(); };

  btn_delete_ = icon_button(this, "btn_delete", Rect{600, 32, 96, 96}, draw_trash_icon);
  btn_delete_->text_color = th::RECORDING;
  btn_delete_->on_pressed = [this] { _on_btn_delete_pressed(); };
}

void RecordPlaylist::build_transport() {
  auto* bar = add<ui::Panel>("transport", TRANSPORT);
  now_playing_ = bar->add<FittedLabel>("now_playing", NOTHING_SELECTED, Rect{40, 28, 640, 48});
  now_playing_->font_size = 32;
  now_playing_->align = render::Align::Center;
  now_playing_->color = th::MUTED;

  time_start_ = bar->add<ui::Label>("time_start", "00:00", Rect{32, 92, 104, 96});
  time_start_->font_size = th::SMALL_FONT_SIZE;
  slide_bar_ = bar->add<ui::Slider>("slide_bar", Rect{140, 92, 440, 96}, 0, 0, 0);
  // While a take plays or is paused, a touch or a drag on the bar goes to that point of it.
  slide_bar_->editable = false;
  // The elapsed time follows the bar, so during a drag it shows the point under the finger while
  // the player is still elsewhere.
  slide_bar_->on_value_changed = [this](double v) { time_start_->set_text(Global::sec_to_min(v)); };
  // The player moves when the drag ends, not at each value on the way, so the take isn't restarted
  // over and over during one drag.
  slide_bar_->on_drag_ended = [this] { seek(slide_bar_->value()); };
  time_end_ = bar->add<ui::Label>("time_end", "00:00", Rect{584, 92, 104, 96});
  time_end_->font_size = th::SMALL_FONT_SIZE;
  time_end_->align = render::Align::Right;

  btn_stop_ = icon_button(bar, "btn_stop", Rect{132, 212, 128, 120}, draw_square_stop_icon);
  btn_stop_->on_pressed = [this] { _on_btn_stop_pressed(); };

  btn_play_ = bar->add<ui::ToggleButton>("btn_play", "", Rect{284, 204, 152, 136});
  btn_play_->color = th::ACCENT_DARK;
  // The icon is chosen from the toggle's state at each drawing, so code that changes the state
  // without a signal needs no separate icon update.
  btn_play_->draw_icon = [this](render::Canvas& c, const Rect& r, render::Color ink) {
    if (btn_play_->pressed())
      draw_pause_icon(c, r, ink);
    else
      draw_play_icon(c, r, ink);
  };
  btn_play_->on_toggled = [this](bool on) { _on_btn_play_toggled(on); };

  btn_share_ = icon_button(bar, "btn_share", Rect{460, 212, 128, 120}, draw_share_icon);
  btn_share_->on_pressed = [this] { _on_btn_share_pressed(); };
}

void RecordPlaylist::_ready() {
  show_selection(nullptr);
  set_file_buttons_enabled(false);
  btn_stop_->set_disabled(true);
  get_file_list();
}

// The pointers are borrowed from list_, which owns the rows: they are void once remove_child has
// dropped the row. The vector itself is a copy, so callers may remove or move rows while they walk
// it.
std::vector<PlaylistFileNameButton*> RecordPlaylist::entries() const {
  std::vector<PlaylistFileNameButton*> out;
  for (const auto& c : list_->children())
    if (auto* e = dynamic_cast<PlaylistFileNameButton*>(c.get())) out.push_back(e);
  return out;
}

// Leaves current_file_path alone: when the selected take is still in the directory, show_rows
// finds it by path and builds its row as selected. A caller that wants no selection has to clear
// it itself.
void RecordPlaylist::get_file_list() {
  while (list_->child_count() > 0) list_->remove_child(list_->child(list_->child_count() - 1));
  // A directory that can't be opened gives a notice and then an empty list, so the rest of the
  // method runs the same way for both.
  auto files = list_record_files(global().user_data_dir());
  if (!files) {
    popup().show_popup(CANNOT_OPEN_DIR);
    files.emplace();
  }
  files_ = std::move(*files);
  // One gap less than rows: three takes need 3 * ROW_STEP - 12. The empty case is set apart, as
  // the formula would give -12.
  list_->size.y = files_.empty() ? 0 : double(files_.size()) * ROW_STEP - 12;
  scroll_->set_scroll(scroll_->scroll());  // kept within the new length
  // Called outright, as the rows were all dropped above and must be built again even when the
  // scroll position stays where it was.
  show_rows();
  empty_->set_visible(files_.empty());
  count_->set_text(files_.empty() ? "" : takes_text(files_.size()));
}

// Returns a half-open range of indices into files_, first included and last not. At scroll 0 the
// first row works out as 0 - 32 and is clamped to 0; near the end the last is clamped to the
// number of takes. With no takes both are 0, so the loops over the range do nothing.
std::pair<size_t, size_t> RecordPlaylist::rows_in_reach() const {
  const double top = scroll_->scroll().y;
  const double first = std::floor(top / ROW_STEP) - MARGIN_ROWS;
  const double last = std::ceil((top + SCROLL.h) / ROW_STEP) + MARGIN_ROWS;
  const double n = double(files_.size());
  return {size_t(std::clamp(first, 0.0, n)), size_t(std::clamp(last, 0.0, n))};
}

// Sorts the present rows into those still in reach and spare ones, then fills each missing index
// from a spare row, or with a new one when no spare is left. Rows already in place aren't touched,
// so a row under a finger keeps its take as long as it stays in reach.
void RecordPlaylist::show_rows() {
  const auto [first, last] = rows_in_reach();
  std::vector<bool> built(last - first, false);
  std::vector<PlaylistFileNameButton*> spare;
  for (PlaylistFileNameButton* row : entries()) {
    // file_number counts from 1 and files_ from 0. The number is a row's only link to its take, so
    // it must match files_; get_file_list drops the rows before it replaces files_ for that
    // reason.
    const size_t i = size_t(row->file_number - 1);
    if (i >= first && i < last)
      built[i - first] = true;
    else
      spare.push_back(row);
  }
  bool changed = false;
  for (size_t i = first; i < last; ++i) {
    if (built[i - first]) continue;
    const RecordFile& file = files_[i];
    // A reused row still carries the state of the take it showed before, so the selected state is
    // worked out afresh from the path.
    const bool selected = !current_file_path.empty() && file.path.string() == current_file_path;
    PlaylistFileNameButton* row;
    if (!spare.empty()) {
      row = spare.back();
      spare.pop_back();
      row->show_take(file, int(i + 1), selected);
    } else {
      row = list_->add<PlaylistFileNameButton>(file, int(i + 1), this, SCROLL.w);
      if (selected) row->show_take(file, int(i + 1), true);
    }
    row->position.y = double(i) * ROW_STEP;
    changed = true;
  }
  // In the order of their takes, as a list built whole would be.
  if (changed) {
    // Reused rows keep their old place among the children: scrolling down turns a row from the top
    // into one at the bottom. Places are filled from 0 upwards, so those before k are already
    // right when row k is moved.
    std::vector<PlaylistFileNameButton*> rows = entries();
    std::sort(rows.begin(), rows.end(),
              [](const auto* a, const auto* b) { return a->file_number < b->file_number; });
    for (size_t k = 0; k < rows.size(); ++k)
      if (list_->child(k) != rows[k]) list_->move_child(rows[k], int(k));
  }
  // Rows left over are dropped later in one call; the flag keeps several scroll steps in a frame
  // from queueing several.
  if (!spare.empty() && !trim_pending_ && tree()) {
    trim_pending_ = true;
    tree()->call_deferred(this, [this] { trim_rows(); });
  }
}

void RecordPlaylist::trim_rows() {
  trim_pending_ = false;
  // The reach is worked out again, because the list may have scrolled since the call was queued
  // and a row that was spare then can be wanted now.
  const auto [first, last] = rows_in_reach();
  for (PlaylistFileNameButton* row : entries()) {
    const size_t i = size_t(row->file_number - 1);
    if (i < first || i >= last) list_->remove_child(row);
  }
}

void RecordPlaylist::set_file_buttons_enabled(bool enabled) {
  btn_play_->set_disabled(!enabled);
  btn_share_->set_disabled(!enabled);
  btn_delete_->set_disabled(!enabled);
  btn_rename_->set_disabled(!enabled);
}

// Null shows the state with nothing selected. The bar's range is cut to whole seconds, so a take
// of 83.7 seconds gives a bar from 0 to 83; a take whose length is unknown gets a range of 0.
void RecordPlaylist::show_selection(const PlaylistFileNameButton* entry) {
  const double length = entry && entry->file_length ? std::floor(*entry->file_length) : 0.0;
  slide_bar_->set_range(0, length);
  time_end_->set_text(entry ? entry->length_text() : "00:00");
  now_playing_->set_text(entry ? entry->file_name : NOTHING_SELECTED);
  now_playing_->color = entry ? th::TEXT : th::MUTED;
  slide_bar_->set_disabled(!entry);
}

// Lets go of the old selection before the new path is stored. In the other order, the release of
// the old row would be judged against the new path.
void RecordPlaylist::select_entry(PlaylistFileNameButton& entry) {
  bool selection_built = false;
  for (PlaylistFileNameButton* other : entries()) {
    if (other != &entry && other->pressed()) other->set_pressed(false);
    selection_built = selection_built || other->path == current_file_path;
  }
  // The selected take's entry may be out of reach: it is let go all the same.
  if (!selection_built && !current_file_path.empty() && current_file_path != entry.path)
    release_take(current_file_path);
  // The player must be stopped before play is pressed below: with the previous take merely paused,
  // the play handler would resume that one instead of loading the new file.
  stop_playback();
  current_file_path = entry.path;
  show_selection(&entry);
  scroll_->ensure_visible(entry);
  play_recorded_sound_from_list_button();
}

void RecordPlaylist::release_entry(PlaylistFileNameButton& entry) {
  release_take(entry.path);
}

void RecordPlaylist::release_take(const std::string& path) {
  // A release for a take that isn't the selected one changes nothing, so letting up the other rows
  // can't stop the take now playing.
  if (path != current_file_path) return;
  stop_playback();
  current_file_path.clear();
  show_selection(nullptr);
  set_file_buttons_enabled(false);
}

// Loads nothing itself: pressing the toggle leads to _on_btn_play_toggled, which does. The buttons
// are enabled first, and if loading fails they stay enabled, so an unplayable take can still be
// deleted, renamed or shared.
void RecordPlaylist::play_recorded_sound_from_list_button() {
  set_file_buttons_enabled(true);
  btn_play_->set_pressed(true);
}

bool RecordPlaylist::play_recorded_sound_from_file() {
  std::string error;
  if (!player_->load(current_file_path, &error)) {
    // The player's own error text goes to the trace; the user gets a notice worded from the file's
    // format instead.
    shell::trace("playlist " + error);
    popup().show_popup(cannot_play_notice(current_file_path));
    return false;
  }
  player_->play(START_SECONDS);
  return true;
}

// On means resume when a take is paused, and otherwise load the selected file and play from the
// start point. Off means pause when a take is sounding; with nothing sounding it just disables the
// stop button.
void RecordPlaylist::_on_btn_play_toggled(bool on) {
  if (!on) {
    if (player_->is_playing() && !player_->is_paused()) {
      player_->set_paused(true);
    } else {
      btn_stop_->set_disabled(true);
    }
    return;
  }
  if (current_file_path.empty()) {
    // Let up without a signal: with one, this handler would be entered again for the off state.
    btn_play_->set_pressed_no_signal(false);
    set_file_buttons_enabled(false);
    btn_stop_->set_disabled(true);
    return;
  }
  if (player_->is_playing() && player_->is_paused()) {
    player_->set_paused(false);
  } else if (!play_recorded_sound_from_file()) {
    btn_play_->set_pressed_no_signal(false);
    btn_stop_->set_disabled(true);
    return;
  }
  btn_stop_->set_disabled(false);
}

// The player is stopped before the play button is let up. The other way round, the button's
// handler would find the take still playing and pause it.
void RecordPlaylist::stop_playback() {
  btn_stop_->set_disabled(true);
  player_->stop();
  slide_bar_->set_value(0);
  time_start_->set_text("00:00");
  btn_play_->set_pressed(false);
}

void RecordPlaylist::_on_player_finished() {
  if (current_file_path.empty()) return;
  stop_playback();
}

void RecordPlaylist::_process(double) {
  // The bar can be moved as long as a take is loaded and running or paused; after a stop there is
  // no position to seek to.
  slide_bar_->editable = player_->is_playing();
  // The finger on the bar says where the take is going, not the player.
  if (player_->is_playing() && !player_->is_paused() && !slide_bar_->is_dragged())
    slide_bar_->set_value(player_->get_playback_position());
}

void RecordPlaylist::seek(double seconds) {
  if (!player_->is_playing()) return;
  // Read before play, which sets the take going again; the pause is then put back, so a paused
  // take doesn't start sounding because of a seek.
  const bool paused = player_->is_paused();
  // Paused, the take waits at the new point: the two reach the audio thread together.
  std::optional<audio::Mixer::Batch> together;
  if (global().mixer) together.emplace(*global().mixer);
  player_->play(seconds);
  if (paused) player_->set_paused(true);
}

void RecordPlaylist::_on_btn_delete_pressed() {
  if (current_file_path.empty()) return;
  // The question names both files when a MIDI file is there, so the user sees what will go.
  // Nothing is deleted here; delete_recording_file does that.
  std::string names = std::filesystem::path(current_file_path).filename().string();
  if (const std::optional<std::string> midi = midi_beside(current_file_path))
    names += " and " + *midi;
  ask_to_delete(*this, "rec_file", *this, names);
}

// The player lets go of the file before it is removed. Whatever the outcome, the selection is
// cleared and the directory read again, so a take that couldn't be deleted is listed once more,
// unselected.
void RecordPlaylist::delete_recording_file(const std::string& path) {
  stop_playback();
  player_->unload();
  std::error_code ec;
  // A file that is already gone also makes remove return false, and so gets the same notice as one
  // the system refuses to delete.
  const bool removed = !path.empty() && std::filesystem::remove(path, ec);
  if (!removed) {
    popup().show_popup(CANNOT_DELETE);
  } else if (const std::optional<std::string> midi = midi_beside(path)) {
    // Its notes go with it: a MIDI file left behind would be paired with the next take so named.
    if (!std::filesystem::remove(midi_path_of(path), ec))
      popup().show_popup("The take is deleted; its MIDI file " + *midi + " could not be.");
  }
  current_file_path.clear();
  show_selection(nullptr);
  get_file_list();
  set_file_buttons_enabled(false);
}

void RecordPlaylist::_on_btn_rename_pressed() {
  // One card at a time, and none while a confirmation is open, as either would then act on a take
  // the other is asking about.
  if (current_file_path.empty() || rename_card_ || open_confirm_dialog(*this) || !tree()) return;
  auto card =
      std::make_unique<RenameCard>(std::filesystem::path(current_file_path).stem().string());
  card->on_ok = [this](const std::string& name) { rename_selected_take(name); };
  // The handle is set before the card is moved away: from then on the tree owns it, and this
  // screen merely refers to it.
  rename_card_ = card.get();
  // Over the whole screen, so that a drag on it never scrolls the list beneath.
  tree()->add_child_deferred(this, std::move(card));
}

void RecordPlaylist::rename_selected_take(const std::string& name) {
  RenameCard* card = rename_card_.get();
  if (!card || current_file_path.empty()) return;
  // Three outcomes: refused, where the card stays open; accepted with the path unchanged, where
  // the list needs no new reading; and renamed, where the selection has to follow the file.
  const RenamedTake renamed = rename_take(current_file_path, name);
  if (!renamed.notice.empty()) popup().show_popup(renamed.notice);
  if (!renamed.ok) return;  // the card stays for another name
  card->close();
  rename_card_ = nullptr;
  if (renamed.path.string() == current_file_path) return;
  // A take playing goes on: the player reads the file it opened, whatever its name now.
  current_file_path = renamed.path.string();
  // Must come after the new path is stored, so that the rebuilt row is recognised as the selected
  // one.
  get_file_list();
  const auto it = std::find_if(files_.begin(), files_.end(),
                               [&](const RecordFile& f) { return f.path == renamed.path; });
  // The list is in order of name, so the take may now stand far from where it was; it is looked up
  // by path and brought into view.
  if (it != files_.end()) show_take_in_view(size_t(it - files_.begin()));
  // Only the name is refreshed: show_selection would also set the range of a bar that may be
  // moving with the playing take.
  now_playing_->set_text(std::filesystem::path(current_file_path).stem().string());
}

// A row that isn't wholly inside the view is scrolled to its middle, with (SCROLL.h - HEIGHT) / 2
// left above it. A row already in full view stays put, so the list doesn't jump.
void RecordPlaylist::show_take_in_view(size_t i) {
  const double top = double(i) * ROW_STEP;
  const double y = scroll_->scroll().y;
  if (top < y || top + PlaylistFileNameButton::HEIGHT > y + SCROLL.h)
    scroll_->set_scroll({0, top - (SCROLL.h - PlaylistFileNameButton::HEIGHT) / 2});
  show_rows();
}

void RecordPlaylist::_on_btn_share_pressed() {
  if (current_file_path.empty()) return;
  const std::string name = std::filesystem::path(current_file_path).filename().string();
  std::error_code ec;
  // Sharing is given an absolute path; if it can't be worked out, the directory is used as it
  // stands.
  const auto dir = std::filesystem::absolute(global().user_data_dir(), ec);
  share().share_wav_file((ec ? global().user_data_dir() : dir).string() + "/" + name,
                         midi_beside(current_file_path).value_or(""));
}

void RecordPlaylist::_on_btn_exit_pressed() {
  if (leaving_ || !tree()) return;
  // Set once and not reset here, so a second press before the scene has changed doesn't ask for
  // the change again.
  leaving_ = true;
  player_->stop();
  tree()->change_scene(GUITAR_SCREEN);
}

// The back request closes the topmost thing first: an open question, then the rename card, and
// with neither open the screen itself.
void RecordPlaylist::_input(const input::InputEvent& e) {
  if (!std::holds_alternative<input::BackRequest>(e)) return;
  if (cancel_open_question(*this)) return;
  if (RenameCard* card = rename_card_.get()) {
    rename_card_ = nullptr;
    card->_on_btn_rename_cancel_pressed();
    return;
  }
  _on_btn_exit_pressed();
}

void RecordPlaylist::draw(render::Canvas& canvas) {
  canvas.fill_rect({0, 0, size.x, size.y}, th::STAGE);
}

void register_record_playlist_screen(scene::SceneTree& tree) {
  tree.register_screen(RecordPlaylist::PATH, [] { return std::make_unique<RecordPlaylist>(); });
}

}  // namespace tavrin::app
