/*
 * Runs a take from the count-in to its saved file, and keeps the looper's loop and its layers.
 * Pressing record starts a one-bar count-in; the per-frame step begins the take when the mixer's
 * clock reaches the end of that bar, and from then on captured frames spill to a file on disk.
 * Stopping opens the save popup, where the take is previewed, saved under a name, made into the
 * loop, added as a layer or discarded. The flag for a take over a playing loop is set at the press
 * and read again at the save, so it must survive the stop. A take still open when the screen is
 * left stays on disk and is offered by the next one.
 */
#include "scenes/recorder/recorder.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "platform/audio/capture.h"
#include "platform/audio/format/wav.h"
#include "platform/audio/mixer.h"
#include "platform/audio/sound_convert.h"
#include "platform/audio/stream.h"
#include "platform/core/number_text.h"
#include "platform/scene/animation_player.h"
#include "platform/scene/scene_tree.h"
#include "platform/scene/timer.h"
#include "platform/shell/trace.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/line_edit.h"
#include "platform/ui/slider.h"
#include "scenes/dialogs/dialog.h"
#include "scenes/dialogs/popup.h"
#include "scenes/global/app_context.h"
#include "scenes/global/choice_save.h"
#include "scenes/global/document_reads.h"
#include "scenes/global/global.h"
#include "scenes/guitar/volume_control.h"
#include "scenes/recorder/storage_refusal.h"
#include "scenes/recorder/stream_player.h"
#include "scenes/recorder/take_limits.h"
#include "scenes/recorder/take_name.h"

namespace tavrin::app {

namespace {

// Returns null with the reason in error for a file that can't be read or that holds no samples.
// The sound is brought to the mixer's format first, which is why the stream can be made with a
// fixed 2 channels.
audio::StreamPtr load_sound(const std::filesystem::path& file, std::string* error) {
  auto wav = audio::read_wav(file, error);
  if (!wav) return nullptr;
  audio::WavData sound = audio::to_mixer_format(*wav);
  if (sound.samples.empty()) {
    if (error) *error = "no samples";
    return nullptr;
  }
  return std::make_shared<const audio::Stream>(sound.samples, 2, file);
}

// The mixer's frame clock: where the count-in's bar ends and the take begins.
uint64_t audio_clock() {
  const Global& g = global();
  // Without a mixer the clock stays at 0 and would never reach a due frame, so count_in_ended
  // starts the take in that case.
  return g.mixer ? g.mixer->get_rendered_frames() : 0;
}

void trace_file(const std::string& name) {
  if (shell::trace_enabled()) shell::trace("file " + name);
}

}  // namespace

// The path of midi_ is made from that of take_, so take_ has to be declared before midi_ in the
// class: members are constructed in order of declaration, not in the order of this list.
Recorder::Recorder(RecorderHost host)
    : host_(std::move(host)),
      take_(data_dir()),
      midi_(take_.path().string() + ".mid"),
      layers_(data_dir() / LOOP_FILE, LOOP_FROM) {
  metronome_ = std::make_unique<Metronome>(host_.screen);
  metronome_->set_tempo(tempo_in_range(stored_tempo(global().appdata)));
  build();
}

Recorder::~Recorder() {
  // The spill callback holds a pointer to this object and writes to take_; it must be gone before
  // the members are destroyed.
  if (Global& g = global(); g.record_effect_in_bus) g.record_effect_in_bus->set_spill(nullptr);
}

std::filesystem::path Recorder::data_dir() const {
  return global().user_data_dir();
}

bool Recorder::save_popup_visible() const {
  return popup_ && popup_->visible();
}

bool Recorder::in_count_in() const {
  return count_in_running_;
}

void Recorder::count_in_ended() {
  // Without a mixer there is no frame clock to wait for.
  if (count_in_running_ && !global().mixer) {
    // Cleared before the take starts, so the count-in can't start it twice.
    count_in_running_ = false;
    start_recording_now();
  }
  const scene::SceneTree* tree = host_.screen->tree();
  // The moment from which process_frame measures a stalled sound. A value of 0 means that the
  // count-in hasn't ended yet, or that there is no tree to tell the time, and then no stall is
  // looked for.
  count_in_shown_until_ = tree ? tree->time() : 0.0;
}

// One button for both directions: during a take it ends it, otherwise it begins a count-in. The
// controls disabled here are enabled again when the take starts, fails to start or is dealt with
// in the save popup.
void Recorder::_on_btn_record_pressed() {
  if (is_recording) {
    if (save_popup_visible()) return;
    if (host_.stop_sounds_at_stop && host_.stop_all_sound) host_.stop_all_sound();
    stop_branch();
    return;
  }
  // One take at a time: not during the lead-in, a take, the save popup or the recovery card.
  if (is_recording || in_count_in() || save_popup_visible() || recover_->visible()) return;
  if (host_.stop_all_sound) host_.stop_all_sound();
  if (host_.stop_toggle) host_.stop_toggle->set_disabled(true);
  btn_record_->set_disabled(true);
  if (host_.enable_bar) host_.enable_bar(false);
  if (loop_card_button_) loop_card_button_->set_pressed(false);
  // Over a playing loop the take is a layer: the loop waits through the count-in and starts
  // again from its cycle's start with the take.
  overdub = host_.has_looper && looper_is_playing && loop_player_->has_sound();
  // Stopping clears looper_is_playing, so overdub must be decided before this. From here on
  // overdub is what remembers that the take belongs over the loop.
  if (overdub) stop_loop_player();
  build_count_in();
  metronome_->start_bar();
  count_in_running_ = true;
  count_in_shown_until_ = 0;
  // One bar on from the current frame clock: with the clock at 100000 and a bar of 88200 frames,
  // the take is due at 188200. Counting in rendered frames ties the start to the sound, not to the
  // pace of the drawn frames.
  take_due_frame_ = audio_clock() + uint64_t(beat_frames(BEATS_PER_BAR, metronome_->tempo()));
  anim_->play("start_recording");
  if (host_.close_panels) host_.close_panels();
}

// Opens the take's file first, as that is the step that can fail, and starts the capture once
// there is somewhere to write.
void Recorder::start_recording_now() {
  Global& g = global();
  if (host_.stop_toggle) host_.stop_toggle->set_disabled(false);
  std::string error;
  if (!take_.begin(&error)) {
    // Undoes what the press on record set up: no layer is pending, and the bar and the record
    // button can be used again.
    overdub = false;
    shell::trace("recorder " + error);
    popup().show_popup(storage_failure_notice(NOTICE_CANNOT_RECORD, error));
    if (host_.enable_bar) host_.enable_bar(true);
    btn_record_->set_disabled(false);
    return;
  }
  set_stop_look(true);
  btn_record_->set_disabled(false);
  anim_->queue("rec_button");
  write_behind_noticed_ = false;
  // The spill is in place before the capture starts, so the first captured frames already have a
  // way to the file.
  if (g.record_effect_in_bus)
    g.record_effect_in_bus->set_spill(
        [this](std::span<const int16_t> frames) { return take_.append(frames); });
  {
    // The loop's first frame of the cycle and the take's first frame in one audio block.
    std::optional<audio::Mixer::Batch> together;
    if (g.mixer) together.emplace(*g.mixer);
    if (overdub) {
      set_loop_region();
      loop_player_->play(LOOP_FROM);
      show_loop_playing(true);
      looper_is_playing = true;
    }
    // Over a loop, the looper is left out of the capture: the take then holds the new playing
    // alone, and the loop is mixed in later, when the take is saved or added as a layer.
    g.start_recording({.looper = !overdub, .click = stored_record_click(g.appdata)});
  }
  midi_.begin();
  is_recording = true;
  curent_recording_time = 0;
  // The first timeout is due one second into the take; each timeout sets the next.
  timer_due_at_ = 1.0;
  timer_rec_->start(timer_due_at_);
  rec_time_->set_text("00:00");
  rec_time_->show();
  shell::trace("recorder take started");
}

std::string Recorder::write_behind_notice(const std::string& error) {
  const std::string cause =
      storage_is_full(error) ? "The storage is full"
                             : "The storage refuses the recording (" + storage_refusal(error) + ")";
  return cause + ": the take is kept in memory until it can be written.";
}

// The timer is started anew at each timeout for what remains to the next whole second. If it was
// due at 5 and comes 2.3 late, elapsed is 7.3: the display shows 7, the next is due at 8, and the
// timer is started with 0.7. Delays therefore don't add up.
void Recorder::_on_timer_rec_timeout() {
  if (!is_recording) return;
  // The whole seconds since the take started, on the tree's clock: a frame that comes late after
  // a stall counts every second that passed, not one.
  const double elapsed = timer_due_at_ + timer_rec_->overdue();
  // The small addition keeps a sum such as 6.9999999, which stands for 7, from being cut down to
  // 6.
  curent_recording_time = int(std::floor(elapsed + 1e-6));
  timer_due_at_ = double(curent_recording_time + 1);
  timer_rec_->start(timer_due_at_ - elapsed);
  rec_time_->set_text(Global::sec_to_min(curent_recording_time));
}

// A failure is traced and not shown, since the save popup follows and its own attempt reports what
// still can't be written.
void Recorder::end_take_spill() {
  std::string error;
  // What the disk refused stays with the capture; the save tries again.
  if (!take_.finish(&error)) shell::trace("recorder " + error);
}

// Ends the take and leaves it waiting in the save popup; nothing is saved or thrown away here.
// Reached from the record button and from process_frame when the capture has hit its limit.
void Recorder::stop_branch() {
  Global& g = global();
  // The toggle's off-branch closes the settings panel and its toggles.
  if (host_.stop_toggle) host_.stop_toggle->set_pressed(false);
  set_stop_look(false);
  anim_->play("show_rec_save_pop");
  // The capture stops before end_take_spill closes the file, so no more frames are on their way to
  // it.
  g.stop_recording();
  midi_.end();
  shell::trace("recorder take stopped");
  end_take_spill();
  take_length_->set_text(Global::sec_to_min(
      g.record_effect_in_bus ? g.record_effect_in_bus->get_recording_seconds() : 0.0));
  is_recording = false;
  curent_recording_time = 0;
  timer_rec_->stop();
  rec_time_->hide();
  // The loop falls silent with the take, but overdub stays set: the save buttons still need to
  // know that this take was played over it.
  if (looper_is_playing) stop_loop_player();
  rec_save_loop_->set_text(overdub ? "Add layer" : "As loop");
  // Stays in force until close_save_popup sets the mode back.
  g.app_mode = Global::FREEZE_MODE;
  if (host_.enable_bar) host_.enable_bar(false);
}

void Recorder::_on_rec_play_toggled(bool on) {
  if (on) {
    std::string error;
    // Frames still held in memory are written first, so that the preview can reach the end of the
    // take.
    if (Global& g = global(); g.record_effect_in_bus) g.record_effect_in_bus->flush_spill();
    // The take is played from its file, however long it is: nothing of it is loaded whole.
    const bool playable =
        take_.frames() > 0 && take_.finish(&error) && sound_player_->set_file(take_.path(), &error);
    if (!playable) {
      shell::trace("recorder " + (error.empty() ? std::string("the take is empty") : error));
      popup().show_popup(NOTICE_PREVIEW_FAILED);
      // Let up without a signal, so that the off branch doesn't run for a preview that never
      // began.
      rec_play_->set_pressed_no_signal(false);
      return;
    }
    // Tells the finished handler that a preview is running. The off branch clears it before
    // stopping the player, so a finish reported by that stop is ignored.
    player_play_from_bus = true;
    sound_player_->play(PREVIEW_FROM);
  } else {
    player_play_from_bus = false;
    sound_player_->stop();
  }
  rec_play_->find<ui::Control>("icon")->set_visible(!on);
  rec_play_->find<ui::Control>("icon_stop")->set_visible(on);
}

void Recorder::_on_sound_player_finished() {
  if (!player_play_from_bus) return;
  // Also called by stop_preview, possibly after the player has reported the end itself; with the
  // flag down the second call does nothing.
  player_play_from_bus = false;
  rec_play_->set_pressed_no_signal(false);
  rec_play_->find<ui::Control>("icon")->show();
  rec_play_->find<ui::Control>("icon_stop")->hide();
}

// Called ahead of saving, discarding and turning the take into a loop, all of which move, read or
// remove the file that the preview plays.
void Recorder::stop_preview() {
  sound_player_->stop();
  // The toggle follows: it never shows a stop mark while nothing plays.
  _on_sound_player_finished();
  // The take's file is not held open past its preview.
  sound_player_->set_stream(nullptr);
}

void Recorder::close_save_popup() {
  anim_->play("hide_rec_save_pop");
  global().app_mode = Global::SOLO_MODE;
  if (host_.enable_bar) host_.enable_bar(true);
  btn_record_->set_disabled(false);
}

// The popup's buttons can still be pressed while it is fading out, when the take is already saved
// or discarded. The handlers ask this first, so that a double press doesn't act on the take twice.
bool Recorder::save_popup_closing() const {
  return anim_->is_playing() && anim_->current_animation() == "hide_rec_save_pop";
}

void Recorder::_on_rec_discard_pressed() {
  if (save_popup_closing()) return;  // the take has been dealt with
  stop_preview();
  take_.discard();
  midi_.discard();
  close_save_popup();
}

// A failure at any step leaves the popup open and the take in place, so the user can try again or
// choose another name. The popup closes only after the take has reached its target.
void Recorder::_on_rec_save_pressed() {
  if (save_popup_closing()) return;
  stop_preview();
  const std::string name = rec_name_->text();
  if (auto refused = refuse_record_name(name, REC_FILE_EXT)) {
    popup().show_popup(*refused);
    return;
  }
  const std::string file_name = name + REC_FILE_EXT;
  const std::filesystem::path target = data_dir() / file_name;
  std::error_code ec;
  // The loop's file is no take's: the next loop would write over it, and the list hides it.
  if (file_name == RECORDED_LOOP_FILE || std::filesystem::exists(target, ec)) {
    popup().show_popup(NOTICE_NAME_EXISTS);
    return;
  }
  std::string error;
  Global& g = global();
  // The notes first: a take is kept with its notes or not at all.
  if (!midi_.save_beside(target, &error)) {
    shell::trace("recorder " + error);
    popup().show_popup(storage_failure_notice(NOTICE_SAVE_FAILED, error));
    return;
  }
  // One of three ways to fill the result: the frames in memory can't be written, the take is mixed
  // over its loop into a new file, or the take's own file is moved to the target.
  storage::MoveResult saved;
  if (g.record_effect_in_bus && !g.record_effect_in_bus->flush_spill()) {
    error = take_.last_write_error();
  } else if (overdub && loop_player_->stream()) {
    // A layer saved on its own keeps the loop it was played over, as it was heard.
    const audio::Stream& loop = *loop_player_->stream();
    // Uses the stored transition time, which fill_loop_player_stream also takes off the loop's
    // length, so that the loop repeats in the file as it did in the player.
    const LoopCycle cycle =
        loop_cycle(loop.frames(), LOOP_FROM, stored_loop_transition_time(g.appdata));
    saved.ok =
        take_.finish(&error) && write_take_over_loop(loop, cycle, take_.path(), target, &error);
    // The mixing function reports a taken name through its error text; it is carried over to the
    // same field the move sets, so one check below serves both ways.
    saved.exists = error == "exists";
    // The mix is a file of its own, so the take's file is still there and has to be removed; in
    // the other way the move has used it up.
    if (saved.ok) take_.discard();
  } else {
    saved = take_.save_as(target, storage::MoveMode::NoReplace, &error);
  }
  // The notes were written ahead of the sound; without a saved take they would lie there alone, so
  // they are taken back.
  if (!saved.ok || saved.exists) midi_.take_back(target);
  // Checked before the general failure, because another name helps here and the user should be
  // told that.
  if (saved.exists) {
    popup().show_popup(NOTICE_NAME_EXISTS);
    return;
  }
  if (!saved.ok) {
    shell::trace("recorder " + error);
    popup().show_popup(storage_failure_notice(NOTICE_SAVE_FAILED, error));
    return;
  }
  trace_file(file_name);
  // A take without a note has no notes to write.
  if (std::filesystem::exists(TakeMidi::midi_path_of(target), ec))
    trace_file(TakeMidi::midi_path_of(file_name).string());
  popup().show_popup(NOTICE_SAVED);
  midi_.forget();
  close_save_popup();
}

void Recorder::_on_rec_save_loop_pressed() {
  save_loop_sound();
}

// Makes the take a layer when it was played over a loop, and otherwise the new first loop. False
// means that the take wasn't saved, or that it was saved but the loop can't be read back; in the
// first case the popup stays open.
bool Recorder::save_loop_sound() {
  if (save_popup_closing()) return false;
  stop_preview();
  std::string error;
  Global& g = global();
  if (overdub && loop_player_->stream()) {
    // The steps run in order and stop at the first that fails: memory to file, file closed, then
    // the layer added from that file. A layer read before the flush would lack its last frames.
    const bool added = (!g.record_effect_in_bus || g.record_effect_in_bus->flush_spill()) &&
                       take_.finish(&error) &&
                       layers_.add(*loop_player_->stream(), take_.path(),
                                   stored_loop_transition_time(g.appdata), &error);
    if (!added) {
      shell::trace("recorder " + error);
      popup().show_popup(storage_failure_notice(NOTICE_LAYER_FAILED, error));
      return false;
    }
    // The layer is now part of the loop, so the take's own file isn't needed any more.
    take_.discard();
    trace_file(LOOP_FILE);
    popup().show_popup(NOTICE_LAYER_ADDED);
    close_save_popup();
    // The player still holds the loop from before the layer; it is read again from the file.
    reload_loop();
    return true;
  }
  storage::MoveResult saved;
  if (!g.record_effect_in_bus || g.record_effect_in_bus->flush_spill())
    saved = take_.save_as(data_dir() / LOOP_FILE, storage::MoveMode::Replace, &error);
  else
    error = take_.last_write_error();
  // Checked before the layers are cleared, so a failed save leaves the old loop's layers as they
  // were.
  if (!saved.ok) {
    shell::trace("recorder " + error);
    popup().show_popup(storage_failure_notice(NOTICE_LOOP_SAVE_FAILED, error));
    return false;
  }
  trace_file(LOOP_FILE);
  // A new first loop: the layers of the old one go with it.
  layers_.clear();
  popup().show_popup(NOTICE_LOOP_SAVED);
  close_save_popup();
  // A screen without a looper has no player to fill: saving the file is all there is to do.
  if (!host_.has_looper) return true;
  if (!fill_loop_player_stream()) {
    popup().show_popup(NOTICE_LOOP_UNREADABLE);
    return false;
  }
  return true;
}

void Recorder::reload_loop() {
  if (!fill_loop_player_stream()) popup().show_popup(NOTICE_LOOP_UNREADABLE);
  show_loop_state();
}

// Brings the player in line with the loop's file, after the layers have been mended with the
// current transition time. A mend that fails is traced and the file is loaded as it is; a file
// that can't be loaded leaves the player's stream unchanged.
bool Recorder::fill_loop_player_stream() {
  Global& g = global();
  std::string error;
  if (!layers_.mend(stored_loop_transition_time(g.appdata), &error))
    shell::trace("recorder loop: " + error);
  audio::StreamPtr loop = load_sound(data_dir() / LOOP_FILE, &error);
  if (!loop) {
    shell::trace("recorder loop: " + error);
    return false;
  }
  // The loop repeats before its end by the length of the transition: a file of 8 seconds with a
  // transition of 0.5 repeats at 7.5. A file of 0.3 seconds would come out at -0.2, and so keeps
  // its full 0.3.
  g.loop_stream_length = loop->seconds();
  const double transition = stored_loop_transition_time(g.appdata);
  g.current_loop_length = g.loop_stream_length - transition;
  // A loop shorter than its transition plays whole.
  if (!(g.current_loop_length > LOOP_FROM)) g.current_loop_length = g.loop_stream_length;
  loop_player_->set_stream(loop);
  // The region is set after the stream it applies to and before play, which starts inside it.
  set_loop_region();
  if (looper_is_playing) loop_player_->play(LOOP_FROM);
  show_loop_state();
  return true;
}

void Recorder::_on_looper_pressed() {
  if (!looper_) return;
  if (looper_is_playing) {
    stop_loop_player();
    return;
  }
  if (!loop_player_->has_sound()) {
    popup().show_popup(NOTICE_NO_LOOP);
    return;
  }
  // The length may have changed since the loop was loaded, so the region is set again before each
  // start.
  set_loop_region();
  loop_player_->play(LOOP_FROM);
  show_loop_playing(true);
  looper_is_playing = true;
}

void Recorder::stop_loop_player() {
  loop_player_->stop();
  show_loop_playing(false);
  looper_is_playing = false;
}

void Recorder::set_loop_region() {
  // If the player refuses the region, the one it had is removed, so no outdated end point stays in
  // force.
  if (!loop_player_->set_loop(LOOP_FROM, global().current_loop_length)) loop_player_->clear_loop();
}

// The recorder's step for each frame: starts a take that is due, keeps the loop repeating, and
// watches a running take for its size limit and for failed writes.
void Recorder::process_frame() {
  Global& g = global();
  metronome_->process_frame();
  // The take begins on the frame that ends the count-in's bar, the next bar's first beat.
  // A sound that stalled (no frames rendered) does not hold the take back for long.
  const scene::SceneTree* tree = host_.screen->tree();
  const bool stalled = count_in_shown_until_ > 0 && tree &&
                       tree->time() > count_in_shown_until_ + COUNT_IN_STALL_SECONDS;
  if (count_in_running_ && g.mixer && (audio_clock() >= take_due_frame_ || stalled)) {
    count_in_running_ = false;
    start_recording_now();
  }
  if (looper_is_playing) {
    // Follows a loop length changed while the loop plays. Differences below the time of half a
    // sample frame are taken as rounding, so the region isn't set anew at each frame.
    if (std::abs(loop_player_->loop_end() - g.current_loop_length) > 0.5 / audio::SAMPLE_RATE)
      set_loop_region();
    // A second means of repeating, for when the player has stopped or run past the end in spite of
    // its region, for example when the region was refused.
    if (!loop_player_->is_playing() ||
        loop_player_->get_playback_position() >= g.current_loop_length)
      loop_player_->play(LOOP_FROM);
  }
  // The capture stops itself at the most a WAV file holds: the take ends there, kept whole.
  if (is_recording && g.record_effect_in_bus && g.record_effect_in_bus->reached_limit()) {
    // Read before stop_branch, while the capture is still as the limit left it.
    const uint64_t frames = g.record_effect_in_bus->get_recording_frames();
    stop_branch();
    popup().show_popup(take_limit_notice(frames));
    return;
  }
  // One notice for each take, however many writes fail; start_recording_now resets the flag.
  if (is_recording && take_.write_failed() && !write_behind_noticed_) {
    write_behind_noticed_ = true;
    popup().show_popup(write_behind_notice(take_.last_write_error()));
  }
}

// Counts up from 1 to the first number without a file: with 1 and 3 taken the answer is 2. It only
// looks and reserves nothing, so the save that uses the name must still refuse to replace a file.
std::string Recorder::free_recovered_name() const {
  for (int n = 1;; ++n) {
    std::string name = std::string(RECOVERED_NAME) + " " + std::to_string(n);
    std::error_code ec;
    if (!std::filesystem::exists(data_dir() / (name + REC_FILE_EXT), ec)) return name;
  }
}

// Deals with the take file an earlier screen or run left behind. One that was set aside gets a
// notice, one left by a change of screen goes to the save popup, and any other is offered for
// recovery under a free name.
void Recorder::offer_left_over_take() {
  if (is_recording || recover_->visible()) return;
  // Read and cleared in one step before the search, so that the flag can't be applied to some
  // later take when none is found now.
  const bool left_with_screen = std::exchange(context().take_left_with_its_screen, false);
  std::string error;
  const TakeFile::LeftOver found = take_.adopt_left_over(&error);
  if (found.kind == TakeFile::LeftOver::Kind::SetAside) {
    popup().show_popup(left_over_set_aside_notice(found));
    return;
  }
  if (found.kind != TakeFile::LeftOver::Kind::Take) {
    if (!error.empty()) shell::trace("recorder " + error);
    return;
  }
  if (left_with_screen) {
    // The take ended as its screen was left: it waits in the save popup as a stopped take does.
    take_length_->set_text(Global::sec_to_min(double(found.frames) / audio::SAMPLE_RATE));
    anim_->play("show_rec_save_pop");
    global().app_mode = Global::FREEZE_MODE;
    if (host_.enable_bar) host_.enable_bar(false);
    popup().show_popup(NOTICE_TAKE_STOPPED_BY_LEAVING);
    return;
  }
  recover_text_->set_text(left_over_offer_text(found, free_recovered_name()));
  recover_->show();
  global().app_mode = Global::FREEZE_MODE;
}

void Recorder::_on_recover_keep_pressed() {
  // Looked for again instead of being taken from the offer's text, as the folder may have changed
  // while the card was open.
  const std::string name = free_recovered_name();
  std::string error;
  const storage::MoveResult saved =
      take_.save_as(data_dir() / (name + REC_FILE_EXT), storage::MoveMode::NoReplace, &error);
  // The card stays open on a failure, so the take can be tried again or discarded.
  if (!saved.ok) {
    shell::trace("recorder " + error);
    popup().show_popup(storage_failure_notice(NOTICE_SAVE_FAILED, error));
    return;
  }
  trace_file(name + REC_FILE_EXT);
  // Notes parked when its screen went (before the crash) are this take's.
  if (std::string midi_error; !midi_.save_beside(data_dir() / (name + REC_FILE_EXT), &midi_error))
    shell::trace("recorder " + midi_error);
  popup().show_popup("Recording has been saved as " + name + ".");
  recover_->hide();
  global().app_mode = Global::SOLO_MODE;
}

void Recorder::_on_recover_discard_pressed() {
  take_.discard();
  midi_.discard();
  recover_->hide();
  global().app_mode = Global::SOLO_MODE;
}

// Stops all that plays or waits, then leaves an unfinished or unsaved take on disk with the flag
// that tells the next screen to ask about it. A save popup that is already closing doesn't count,
// as its take has been dealt with.
void Recorder::leave() {
  Global& g = global();
  // A count-in that is still running is dropped, so no take starts on a screen being left.
  count_in_running_ = false;
  timer_rec_->stop();
  sound_player_->stop();
  loop_player_->stop();
  looper_is_playing = false;
  if (is_recording) {
    // The take ends here and stays on the disk; the next playing screen asks for its name.
    g.stop_recording();
    // The notes are kept for the next screen together with the take's file, which end_take_spill
    // closes below.
    midi_.park();
    shell::trace("recorder take stopped");
    end_take_spill();
    is_recording = false;
    context().take_left_with_its_screen = true;
  } else if ((save_popup_visible() && !save_popup_closing()) && take_.exists()) {
    // A stopped take not yet saved or discarded waits for the next screen's popup as well.
    midi_.park();
    context().take_left_with_its_screen = true;
  }
  // Comes after end_take_spill, so that the capture keeps its way to the file until the take is
  // closed.
  if (g.record_effect_in_bus) g.record_effect_in_bus->set_spill(nullptr);
}

}  // namespace tavrin::app

namespace tavrin::app {

void Recorder::_on_btn_loop_card_toggled(bool on) {
  if (!loop_card_) return;
  loop_card_->set_visible(on);
  // The fields are brought up to date on opening; a hidden card may show old values without harm.
  if (!on) return;
  // The volume control may have changed the level since.
  loop_level_->set_value_no_signal(stored_volume_db(global(), "looper"));
  loop_level_text_->set_text(number_text(loop_level_->value()) + " dB");
  show_loop_state();
}

void Recorder::_on_btn_loop_undo_pressed() {
  // Layers can't change during a count-in or a take, since the take may be a layer over the very
  // loop that would be altered.
  if (is_recording || in_count_in()) return;
  if (layers_.count() == 0) {
    popup().show_popup(NOTICE_NO_LAYER);
    return;
  }
  std::string error;
  if (!layers_.undo(stored_loop_transition_time(global().appdata), &error)) {
    shell::trace("recorder " + error);
    popup().show_popup(storage_failure_notice(NOTICE_LOOP_SAVE_FAILED, error));
    return;
  }
  trace_file(LOOP_FILE);
  popup().show_popup(NOTICE_LAYER_UNDONE);
  // Undoing changes the loop's file, so the player has to read it again; a playing loop then
  // starts from its beginning.
  reload_loop();
}

void Recorder::_on_btn_loop_clear_pressed() {
  if (is_recording || in_count_in()) return;
  if (!loop_player_->has_sound() && layers_.count() == 0) {
    popup().show_popup(NOTICE_NO_LOOP);
    return;
  }
  // Just the question: the loop stays as it is until clear_loop runs.
  ask_to_delete(*host_.screen, "loop", *loop_card_, "the loop and its layers");
}

void Recorder::clear_loop() {
  // Asked again here, as a take may have begun since the question was put.
  if (is_recording || in_count_in()) return;
  if (looper_is_playing) stop_loop_player();
  layers_.clear();
  std::error_code ec;
  // The result isn't looked at: layers can be present without a loop file, and a missing file is
  // no failure.
  std::filesystem::remove(data_dir() / LOOP_FILE, ec);
  // Without a stream the player has no sound, which is what makes the looper button and the card
  // report that there is no loop.
  loop_player_->set_stream(nullptr);
  Global& g = global();
  g.loop_stream_length = 0;
  popup().show_popup(NOTICE_LOOP_CLEARED);
  show_loop_state();
}

void Recorder::_on_slider_loop_level_value_changed(double db) {
  Global& g = global();
  // The bus changes at once, so the new level is heard whether or not the choice can be saved.
  if (g.mixer) g.mixer->set_bus_volume_db(Global::LOOPER_BUS, db);
  loop_level_text_->set_text(number_text(db) + " dB");
  save_choice("the looper's volume",
              [db](Value& doc) { doc["settings"]["volume"]["looper"] = db; });
}

void Recorder::_on_btn_metronome_toggled(bool on) {
  metronome_->set_on(on);
  if (loop_card_button_) loop_card_button_->queue_redraw();
}

void Recorder::_on_btn_record_click_toggled(bool on) {
  // When the choice can't be saved the toggle goes back to where it was, without a signal, as that
  // would try to save again.
  if (!save_choice("the click in takes",
                   [on](Value& doc) { doc["settings"]["record_click"] = on; }))
    record_click_->set_pressed_no_signal(!on);
}

void Recorder::_on_btn_tap_tempo_pressed() {
  const scene::SceneTree* tree = host_.screen->tree();
  // A result of 0 or less gives no tempo to set. A usable one goes through the slider, so tapping
  // and dragging share the same range check and the same save.
  if (const int bpm = tap_tempo_.tap(tree ? tree->time() : 0.0); bpm > 0) tempo_->set_value(bpm);
}

void Recorder::_on_slider_tempo_value_changed(double bpm) {
  const int tempo = tempo_in_range(bpm);
  if (tempo_text_) tempo_text_->set_text(std::to_string(tempo) + " BPM");
  // The text above is written even so, but an unchanged tempo isn't saved again: a drag passes
  // through many values that come to the same whole number.
  if (tempo == metronome_->tempo()) return;
  metronome_->set_tempo(tempo);
  if (loop_card_button_) loop_card_button_->queue_redraw();
  save_choice("the tempo", [tempo](Value& doc) { doc["settings"]["tempo"] = int64_t(tempo); });
}

// Layers are counted apart from the loop's sound, so a loop that can't be read but still has
// layers reads as no loop and can nevertheless be cleared.
void Recorder::show_loop_state() {
  if (!loop_state_) return;
  const bool loop = loop_player_->has_sound();
  const int layers = layers_.count();
  loop_state_->set_text(!loop         ? "No loop"
                        : layers == 0 ? "The first loop"
                        : layers == 1 ? "1 layer over the first loop"
                                      : std::to_string(layers) + " layers over the first loop");
  loop_undo_->set_disabled(layers == 0);
  loop_clear_->set_disabled(!loop && layers == 0);
}

}  // namespace tavrin::app
