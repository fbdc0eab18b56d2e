/*
 * Shows one recorded take as a toggle row and passes its presses to the playlist. The constructor
 * lays out the labels and fills them through show_take, the same call that later puts the row on
 * another take while scrolling. A press by the user goes through _on_toggled to the playlist,
 * whereas show_take changes the pressed state silently. The number's colour must follow that state
 * on both ways, because draw fills the badge behind it only while the row is pressed.
 */
#include "scenes/com_scene/playlist_file_name_button.h"

#include <algorithm>
#include <memory>

#include "platform/ui/theme.h"
#include "scenes/com_scene/fitted_label.h"
#include "scenes/recorder/record_playlist.h"

namespace tavrin::app {

namespace th = ui::theme;

namespace {

constexpr double BADGE = 60;
constexpr double SIDE_W = 150;
constexpr double TEXT_X = 100;
constexpr render::Rect MIDI_MARK{0, 66, 76, 32};  // x from the side column

}  // namespace

PlaylistFileNameButton::PlaylistFileNameButton(const RecordFile& file, int number,
                                               RecordPlaylist* playlist, double width)
    : ui::ToggleButton(std::to_string(number), "", render::Rect{0, 0, width, HEIGHT}),
      playlist_node(playlist) {
  const double badge_y = (HEIGHT - BADGE) / 2;
  number_ = add<ui::Label>("number", "", render::Rect{20, badge_y, BADGE, BADGE});
  number_->align = render::Align::Center;
  number_->font_size = th::SMALL_FONT_SIZE;
  number_->color = th::MUTED;

  const double text_w = width - TEXT_X - SIDE_W - 16;
  name_ = add<FittedLabel>("name", "", render::Rect{TEXT_X, 12, text_w, 52});
  name_->font_size = 32;
  name_->color = th::TEXT;

  // Shorter than the name to leave room for the MIDI mark: the date ends at width - 254 and the
  // mark begins at width - 246.
  date_ = add<ui::Label>("date", "", render::Rect{TEXT_X, 64, text_w - MIDI_MARK.w - 12, 36});
  date_->font_size = th::SMALL_FONT_SIZE;
  date_->color = th::MUTED;

  const double mark_x = width - SIDE_W - 20 - MIDI_MARK.w;
  midi_ =
      add<ui::Label>("midi", "MIDI", render::Rect{mark_x, MIDI_MARK.y, MIDI_MARK.w, MIDI_MARK.h});
  midi_->align = render::Align::Center;
  midi_->font_size = 20;
  midi_->color = th::ACCENT;

  time_ = add<ui::Label>("time", "", render::Rect{width - SIDE_W - 20, 16, SIDE_W, 44});
  time_->align = render::Align::Right;
  time_->font_size = 32;

  size_ = add<ui::Label>("size", "", render::Rect{width - SIDE_W - 20, 60, SIDE_W, 36});
  size_->align = render::Align::Right;
  size_->font_size = th::SMALL_FONT_SIZE;
  size_->color = th::MUTED;

  show_take(file, number, false);
  on_toggled = [this](bool on) { _on_toggled(on); };
}

void PlaylistFileNameButton::show_take(const RecordFile& file, int number, bool selected) {
  // The node name follows the take number, so a reused row is found under its current number.
  if (number != file_number) set_name(std::to_string(number));
  path = file.path.string();
  file_number = number;
  file_name = file.file_name;
  file_length = file.file_length;
  file_size = file.file_size;
  const std::string shown = std::to_string(number);
  // Four digits and more get smaller to stay within the badge.
  number_->font_size = std::min(th::SMALL_FONT_SIZE, 90.0 / double(shown.size()));
  number_->set_text(shown);
  name_->set_text(file_name);
  time_->set_text(length_text());
  // Without a readable length the time shows "--:--", in the muted colour.
  time_->color = file_length ? th::TEXT : th::MUTED;
  size_->set_text(file_size_converter(file_size));
  date_->set_text(record_date_text(file.modified));
  has_midi = file.has_midi;
  midi_->set_visible(has_midi);
  // Without a signal, as scrolling a row onto the selected take must not select it again, nor
  // moving it off release it. _on_toggled therefore does not run, and the number's colour is set
  // here.
  set_pressed_no_signal(selected);
  number_->color = selected ? th::STAGE : th::MUTED;
}

void PlaylistFileNameButton::_on_toggled(bool on) {
  number_->color = on ? th::STAGE : th::MUTED;
  // The handle gives null once the playlist is gone; the press then changes only the row's looks.
  RecordPlaylist* playlist = playlist_node.get();
  if (!playlist) return;
  if (on)
    playlist->select_entry(*this);
  else
    playlist->release_entry(*this);
}

void PlaylistFileNameButton::draw(render::Canvas& canvas) {
  const double o = effective_opacity();
  const render::Rect r{0, 0, size.x, size.y};
  const render::Color face = is_held() ? th::RAISED_PRESSED : th::RAISED;
  canvas.fill_rounded_rect(r, th::RADIUS, th::faded(face, o));
  if (pressed()) canvas.stroke_rounded_rect(r, th::RADIUS, 4, th::faded(th::ACCENT, o));
  // The centre is x = 50, the middle of the number label, which spans 20 to 80.
  const Vec2 badge{20 + BADGE / 2, size.y / 2};
  if (pressed())
    canvas.fill_circle(badge, BADGE / 2, th::faded(th::ACCENT, o));
  else
    canvas.stroke_circle(badge, BADGE / 2 - 1, 2, th::faded(th::MUTED, o * 0.6));
  if (has_midi) {
    // Taken from the label's own rectangle, so the outline stays around the text if the label is
    // moved.
    const render::Rect m{midi_->position.x, midi_->position.y, midi_->size.x, midi_->size.y};
    canvas.stroke_rounded_rect(m, m.h / 2, 2, th::faded(th::ACCENT, o * 0.8));
  }
}

}  // namespace tavrin::app
