/*
 * Shows the stored presets as a scrolling column of rows and leads on to the editor or back to the
 * guitar. The constructor builds the fixed parts, and _ready fills in the rows from the loaded
 * document. The container's children are the only record of the rows, so adding or removing one
 * must be followed by lay_out_rows, which sets positions, scroll length and the empty notice. Rows
 * call back for editing and deletion, and every way out passes through change_to.
 */
#include "scenes/presets/prepare_preset.h"

#include <memory>

#include "platform/render/frame.h"
#include "platform/ui/theme.h"
#include "scenes/com_scene/preset_name_button.h"
#include "scenes/dialogs/dialog.h"
#include "scenes/global/document_reads.h"
#include "scenes/global/global.h"
#include "scenes/guitar/chosen_preset.h"
#include "scenes/presets/paste_card.h"
#include "scenes/presets/preset_editor.h"
#include "scenes/widgets/icons.h"

namespace tavrin::app {

namespace th = ui::theme;
using render::Rect;

namespace {

constexpr Rect SCROLL{24, 184, 672, 960};
// The 12 is the gap between rows; lay_out_rows takes the same 12 off the end, so the two must
// change together.
constexpr double ROW_STEP = PresetNameButton::HEIGHT + 12;

}  // namespace

PreparePreset::PreparePreset() : ui::Control("prepare_preset", render::FRAME) {
  filter = scene::TouchFilter::Stop;

  auto* back = add<ui::Button>("btn_exit", "", Rect{24, 32, 96, 96});
  back->flat = true;
  back->draw_icon = draw_back_icon;
  back->on_pressed = [this] { exit(); };

  auto* title = add<ui::Label>("title", "Presets", Rect{136, 32, 320, 56});
  title->font_size = th::TITLE_FONT_SIZE;
  count_ = add<ui::Label>("count", "", Rect{136, 88, 320, 40});
  count_->font_size = th::SMALL_FONT_SIZE;
  count_->color = th::MUTED;

  auto* paste = add<ui::Button>("btn_paste_preset", "Paste", Rect{352, 32, 132, 96});
  // paste_ is set only at the end of the constructor, which is early enough because this runs on a
  // press.
  paste->on_pressed = [this] { paste_->open(); };

  auto* create = add<ui::Button>("btn_new_preset", "New", Rect{496, 32, 200, 96});
  create->color = th::ACCENT_DARK;
  create->draw_icon = draw_plus_icon;
  create->on_pressed = [this] { new_preset(); };

  scroll_ = add<ui::ScrollContainer>("scroll", SCROLL);
  container_ = scroll_->add<ui::Control>("button_container", Rect{0, 0, SCROLL.w, 0});
  empty_ = add<ui::Label>(
      "empty", std::string(NO_PRESET_SUITS) + " Make one with New: it will be listed here.",
      Rect{SCROLL.x + 40, SCROLL.y + 160, SCROLL.w - 80, 200});
  empty_->autowrap = true;
  empty_->align = render::Align::Center;
  empty_->color = th::MUTED;
  empty_->hide();

  auto* hint =
      add<ui::Label>("hint", "Active presets are offered in the guitar screen's preset panel.",
                     Rect{40, 1160, 640, 96});
  hint->autowrap = true;
  hint->align = render::Align::Center;
  hint->font_size = th::SMALL_FONT_SIZE;
  hint->color = th::MUTED;

  // Runs only for a saved preset that suits the guitar type, so the row needs no further check. It
  // goes at the end, where _ready would also list the newest preset. The active count is left
  // alone, as pasting does not activate a preset.
  paste_ = add<PasteCard>([this](const std::string& name) {
    container_->add<PresetNameButton>(name, this, SCROLL.w);
    lay_out_rows();
    // Has to follow lay_out_rows, which sets the new length. The full length lies past the last
    // useful offset and relies on set_scroll to limit it.
    scroll_->set_scroll({0, container_->size.y});  // the new row in view, at the end
  });
}

void PreparePreset::_ready() {
  Global& g = global();
  g.load_appdata();
  // Each row reads the document again when it starts: the names are taken first.
  std::vector<std::string> listed;
  const Value& presets = stored_presets(g.appdata);
  if (presets.is_dict()) {
    // Oldest first: a new preset is listed last.
    for (const auto& [name, preset] : presets.as_dict())
      if (g.preset_match_to_app_type(preset)) listed.push_back(name);
  }
  for (const std::string& name : listed) container_->add<PresetNameButton>(name, this, SCROLL.w);
  lay_out_rows();
  show_active_count();
}

// A row given to queue_free can still be among the children for a while, so it is filtered out
// here. The pointers belong to the container and should not be kept.
std::vector<PresetNameButton*> PreparePreset::rows() const {
  std::vector<PresetNameButton*> out;
  for (const auto& c : container_->children())
    if (auto* row = dynamic_cast<PresetNameButton*>(c.get()); row && !row->is_queued_for_deletion())
      out.push_back(row);
  return out;
}

void PreparePreset::lay_out_rows() {
  const auto all = rows();
  for (size_t i = 0; i < all.size(); ++i) all[i]->position = {0, double(i) * ROW_STEP};
  // Takes off the gap after the last row: three rows of height H need 3H + 24. The empty case is
  // separate because the formula would give -12.
  container_->size.y = all.empty() ? 0 : double(all.size()) * ROW_STEP - 12;
  scroll_->set_scroll(scroll_->scroll());  // kept within the new length
  empty_->set_visible(all.empty());
}

// Reads the document as already loaded and counts anything but a list as 0.
void PreparePreset::show_active_count() {
  const Value& current = stored_current_presets(global().appdata);
  const size_t n = current.is_list() ? current.as_list().size() : 0;
  count_->set_text(std::to_string(n) + " of " + std::to_string(MAX_ACTIVE) + " active");
}

void PreparePreset::change_to(const char* path) {
  // leaving_ blocks a second change when two buttons are pressed before the screen is replaced. It
  // is set only after the path is known to be registered, so a failed attempt leaves the buttons
  // working.
  if (leaving_ || !tree() || !tree()->has_screen(path)) return;
  leaving_ = true;
  tree()->change_scene(path);
}

void PreparePreset::new_preset() {
  Global& g = global();
  g.load_appdata();
  g.app_mode = Global::PRESET_NEW_MODE;
  change_to(PRESET_EDITOR_SCREEN);
}

void PreparePreset::open_editor(const std::string& preset_name) {
  Global& g = global();
  // Mode and name travel to the editor through the global state, so both are set before the scene
  // changes.
  g.app_mode = Global::PRESET_EDIT_MODE;
  g.curent_preset_name = preset_name;
  change_to(PRESET_EDITOR_SCREEN);
}

void PreparePreset::exit() {
  change_to(GUITAR_SCREEN);
}

void PreparePreset::ask_delete(PresetNameButton& row) {
  ask_to_delete(*this, "effect", row, row.preset_name);
}

void PreparePreset::remove_row(PresetNameButton& row) {
  // Marking the row first matters: rows() then skips it, and the others close the gap at once
  // instead of waiting for its deletion.
  row.queue_free();
  lay_out_rows();
  show_active_count();
}

// One back request undoes one layer: an open question first, then the paste card, and only then
// the screen itself.
void PreparePreset::_input(const input::InputEvent& e) {
  if (!std::holds_alternative<input::BackRequest>(e)) return;
  if (cancel_open_question(*this)) return;
  if (paste_->is_open()) {
    paste_->close();
    return;
  }
  exit();
}

void PreparePreset::draw(render::Canvas& canvas) {
  canvas.fill_rect({0, 0, size.x, size.y}, th::STAGE);
}

// The factories build a fresh screen on each call. change_to ignores a path that has not been
// registered, so this has to run before these screens can be reached.
void register_preset_screens(scene::SceneTree& tree) {
  tree.register_screen(PreparePreset::PATH, [] { return std::make_unique<PreparePreset>(); });
  tree.register_screen(PresetEditor::PATH, [] { return std::make_unique<PresetEditor>(); });
}

}  // namespace tavrin::app
