/*
 * Shows the player's stored chords as a scrolling grid of diagrams, two to a row, with buttons to
 * add, delete and leave. The diagrams are built from the global chord data when the screen becomes
 * ready, and layout then places them, sizes the scrolled container and shows the hint if there are
 * none. A deletion runs layout again without rebuilding. Leaving by a button or by a back request
 * ends in leave_to.
 */
#include "scenes/chord_parts/user_custom_chord_list.h"

#include <memory>

#include "platform/render/frame.h"
#include "platform/scene/scene_tree.h"
#include "platform/ui/button.h"
#include "platform/ui/theme.h"
#include "scenes/chord_parts/chord_screens.h"
#include "scenes/chord_parts/visual_chord.h"
#include "scenes/dialogs/dialog.h"
#include "scenes/global/document_reads.h"
#include "scenes/global/global.h"
#include "scenes/widgets/icons.h"

namespace tavrin::app {

namespace th = ui::theme;
using render::Rect;

namespace {

constexpr Rect LIST{0, 124, render::FRAME_WIDTH, 1024};
constexpr double DIAGRAM_W = VisualChord::WIDTH * UserCustomChordList::DIAGRAM_SCALE;
constexpr double DIAGRAM_H = VisualChord::HEIGHT * UserCustomChordList::DIAGRAM_SCALE;
constexpr double DIAGRAM_GAP = 20;
// Half of what two diagrams and the gap between them leave free, which centres the pair of
// columns.
constexpr double DIAGRAM_LEFT = (LIST.w - 2 * DIAGRAM_W - DIAGRAM_GAP) / 2;

}  // namespace

UserCustomChordList::UserCustomChordList() : ui::Control("user_custom_chord_list", render::FRAME) {
  filter = scene::TouchFilter::Stop;
  auto* title = add<ui::Label>("title", "My chords", Rect{24, 16, 520, 96});
  title->font_size = th::TITLE_FONT_SIZE;
  auto* ok = add<ui::Button>("btn_ok", "OK", Rect{568, 16, 128, 96});
  ok->color = th::ACCENT_DARK;
  ok->on_pressed = [this] { _on_ok_pressed(); };

  scroll_ = add<ui::ScrollContainer>("chords", LIST);
  list_ = scroll_->add<ui::Control>("container", Rect{0, 0, LIST.w, 0});
  empty_ = add<ui::Label>("empty",
                          "No chords of your own yet. Press New chord, set each string and save "
                          "it by name: it will be listed here.",
                          Rect{80, 420, 560, 200});
  empty_->autowrap = true;
  empty_->align = render::Align::Center;
  empty_->color = th::MUTED;
  empty_->hide();

  btn_delete_ = add<ui::ToggleButton>("btn_delete", "Delete", Rect{24, 1164, 232, 96});
  btn_delete_->text_color = th::RECORDING;
  btn_delete_->draw_icon = draw_trash_icon;
  btn_delete_->on_toggled = [this](bool on) { _on_delete_toggled(on); };
  auto* add_button = add<ui::Button>("btn_add", "+  New chord", Rect{272, 1164, 424, 96});
  add_button->on_pressed = [this] { _on_add_pressed(); };
}

void UserCustomChordList::_ready() {
  build_user_chord_data();
}

// Clears the container first, so it can run again without doubling the diagrams.
void UserCustomChordList::build_user_chord_data() {
  while (list_->child_count() > 0) list_->remove_child(list_->child(list_->child_count() - 1));
  const Value& chords = stored_user_chords(global().chordsdata);
  for (const auto& [name, record] : chords.as_dict()) {
    auto diagram = std::make_unique<VisualChord>();
    diagram->set_record(record);
    diagram->user_chord_name = name;
    diagram->scale = {DIAGRAM_SCALE, DIAGRAM_SCALE};
    diagram->on_deleted = [this](VisualChord&) { layout(); };
    VisualChord* shown = static_cast<VisualChord*>(list_->add_child(std::move(diagram)));
    // The toggle may already be on when the list is rebuilt, so new diagrams take their delete
    // mode from it.
    shown->set_delete_mode(btn_delete_->pressed());
  }
  layout();
}

// A diagram queued for deletion is still a child of the container; leaving it out lets the others
// close the gap at once.
std::vector<VisualChord*> UserCustomChordList::diagrams() const {
  std::vector<VisualChord*> out;
  for (const auto& c : list_->children())
    if (auto* d = dynamic_cast<VisualChord*>(c.get()); d && !d->is_queued_for_deletion())
      out.push_back(d);
  return out;
}

// Fills row by row: with five diagrams, the last has i = 4 and lands in column 0 of row 2, and (5
// + 1) / 2 gives 3 rows.
void UserCustomChordList::layout() {
  const std::vector<VisualChord*> shown = diagrams();
  for (size_t i = 0; i < shown.size(); ++i)
    shown[i]->position = {DIAGRAM_LEFT + double(i % 2) * (DIAGRAM_W + DIAGRAM_GAP),
                          DIAGRAM_GAP / 2 + double(i / 2) * (DIAGRAM_H + DIAGRAM_GAP)};
  const size_t rows = (shown.size() + 1) / 2;
  // Rows start half a gap down, so a whole gap per row leaves the other half, 10, below the last
  // one.
  list_->size.y = rows ? double(rows) * (DIAGRAM_H + DIAGRAM_GAP) : 0;
  scroll_->set_scroll(scroll_->scroll());  // kept within the new length
  empty_->set_visible(shown.empty());
}

void UserCustomChordList::_on_delete_toggled(bool on) {
  for (VisualChord* d : diagrams()) d->set_delete_mode(on);
}

// Only the first request counts: leaving_ stays set, so a second press cannot ask for another
// scene change.
void UserCustomChordList::leave_to(const char* path) {
  if (leaving_ || !tree()) return;
  leaving_ = true;
  tree()->change_scene(path);
}

void UserCustomChordList::_on_add_pressed() {
  leave_to(CUSTOM_CHORD_BUILDER_SCREEN);
}

void UserCustomChordList::_on_ok_pressed() {
  leave_to(CHORD_PAD_SCREEN);
}

void UserCustomChordList::_input(const input::InputEvent& e) {
  if (!std::holds_alternative<input::BackRequest>(e)) return;
  // An open question takes the back request for itself; only without one does it act as OK.
  if (cancel_open_question(*this)) return;
  _on_ok_pressed();
}

void UserCustomChordList::draw(render::Canvas& canvas) {
  canvas.fill_rect({0, 0, size.x, size.y}, th::STAGE);
}

}  // namespace tavrin::app
