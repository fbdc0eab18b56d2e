/*
 * Runs one row of the preset list: switching a preset in or out of use, opening it for editing and
 * deleting it. The use switch is where a change is stored; a tap on the row only sets the switch,
 * whose handler then saves the choice and copies the result back to the row without a signal, so
 * the two do not set each other off in turn. Editing and the delete question are handed to the
 * list, and a confirmed deletion returns through erase_effect. The list is held by a handle and
 * checked before each use, since it may be gone.
 */
#include "scenes/com_scene/preset_name_button.h"

#include <algorithm>
#include <utility>

#include "platform/ui/theme.h"
#include "scenes/com_scene/fitted_label.h"
#include "scenes/global/choice_save.h"
#include "scenes/global/document_reads.h"
#include "scenes/global/global.h"
#include "scenes/widgets/icons.h"
#include "scenes/dialogs/popup.h"
#include "scenes/presets/prepare_preset.h"

namespace tavrin::app {

namespace th = ui::theme;
using render::Rect;

namespace {

constexpr double ACTION_W = 112;
constexpr double ACTION_H = 96;
constexpr double ACTION_GAP = 8;
constexpr double ICON_H = 56;

// An action button's caption `Label`, below its icon.
void add_caption(ui::Button* b, const char* text) {
  auto* label = b->add<ui::Label>("Label", text, Rect{0, ICON_H, ACTION_W, ACTION_H - ICON_H - 6});
  label->align = render::Align::Center;
  label->font_size = th::SMALL_FONT_SIZE;
  label->color = th::MUTED;
}

// The use switch: a pill whose thumb sits right and lights up while the preset is active.
class UseSwitch final : public ui::ToggleButton {
 public:
  using ui::ToggleButton::ToggleButton;
  void draw(render::Canvas& canvas) override {
    const double o = effective_opacity() * (disabled() ? 0.45 : 1.0);
    if (is_held())
      canvas.fill_rounded_rect({0, 0, size.x, size.y}, th::RADIUS,
                               th::faded(th::RAISED_PRESSED, o));
    // The track spans x 18 to 94 in a button 112 wide, so the thumb's centre moves between x 36
    // (off) and x 76 (on).
    const Rect track{(size.x - 76) / 2, 14, 76, 36};
    canvas.fill_rounded_rect(track, track.h / 2,
                             th::faded(pressed() ? th::ACCENT_DARK : th::PANEL, o));
    const Vec2 thumb{pressed() ? track.x + track.w - track.h / 2 : track.x + track.h / 2,
                     track.y + track.h / 2};
    canvas.fill_circle(thumb, track.h / 2 - 5, th::faded(pressed() ? th::ACCENT : th::MUTED, o));
  }
};

// The icon of an action button, drawn in its upper part.
auto upper_icon(void (*icon)(render::Canvas&, const Rect&, render::Color)) {
  // Ignores the rectangle it is given and uses a fixed 44 square ending at y 54, just above the
  // caption, which begins at 56.
  return [icon](render::Canvas& c, const Rect&, render::Color ink) {
    icon(c, Rect{(ACTION_W - 44) / 2, 10, 44, 44}, ink);
  };
}

// A value that is not a list counts as empty, and entries that are not text are passed over.
bool list_contains(const Value& list, std::string_view name) {
  if (!list.is_list()) return false;
  return std::any_of(list.as_list().begin(), list.as_list().end(),
                     [&](const Value& v) { return v.is_text() && v.as_text() == name; });
}

// Takes out every entry with this name, so duplicates in a stored list go too.
void remove_name(Value& list, std::string_view name) {
  if (!list.is_list()) return;
  List& names = list.list();
  names.erase(std::remove_if(names.begin(), names.end(),
                             [&](const Value& v) { return v.is_text() && v.as_text() == name; }),
              names.end());
}

}  // namespace

PresetNameButton::PresetNameButton(std::string name, PreparePreset* list, double width)
    : ui::ToggleButton("", "", Rect{0, 0, width, HEIGHT}),
      preset_name(std::move(name)),
      list_node(list) {
  // Only the node's name has its slashes replaced; preset_name keeps them, as it is the key used
  // in the document.
  std::string node_name = preset_name;
  std::replace(node_name.begin(), node_name.end(), '/', '_');
  set_name(node_name.empty() ? "preset" : node_name);

  // Laid out from the right edge: 16 of margin, three buttons of 112 and two gaps of 8 put the
  // first button at width - 368. The caption ends 16 before it.
  double x = width - 16 - 3 * ACTION_W - 2 * ACTION_GAP;
  auto* caption = add<FittedLabel>("Label", preset_name, Rect{28, 0, x - 44, HEIGHT});
  caption->font_size = 32;
  caption->color = th::TEXT;

  const double y = (HEIGHT - ACTION_H) / 2;
  use_ = add<UseSwitch>("btn_use", "", Rect{x, y, ACTION_W, ACTION_H});
  add_caption(use_, "Use");
  x += ACTION_W + ACTION_GAP;
  edit_ = add<ui::Button>("btn_edit", "", Rect{x, y, ACTION_W, ACTION_H});
  edit_->draw_icon = upper_icon(draw_pencil_icon);
  add_caption(edit_, "Edit");
  x += ACTION_W + ACTION_GAP;
  delete_ = add<ui::Button>("btn_delete", "", Rect{x, y, ACTION_W, ACTION_H});
  delete_->draw_icon = upper_icon(draw_trash_icon);
  delete_->text_color = th::RECORDING;
  add_caption(delete_, "Delete");
  for (ui::Button* b : {static_cast<ui::Button*>(use_), edit_, delete_}) {
    b->flat = true;
    b->add_to_group("action_button");
  }

  // These handlers are set on the buttons themselves, so pressing Edit or Delete does not go
  // through the row's own toggle.
  use_->on_toggled = [this](bool on) { _on_btn_use_toggled(on); };
  edit_->on_pressed = [this] { _on_btn_edit_pressed(); };
  delete_->on_pressed = [this] { _on_btn_delete_pressed(); };
  // Tapping the row beside its buttons switches it too.
  on_toggled = [this](bool on) { use_->set_pressed(on); };
}

// Decided by name alone, so any preset bearing a default name is locked against editing and
// deletion.
bool PresetNameButton::is_default() const {
  return std::find(PreparePreset::default_effects.begin(), PreparePreset::default_effects.end(),
                   preset_name) != PreparePreset::default_effects.end();
}

void PresetNameButton::_ready() {
  Global& g = global();
  g.refresh_appdata();  // a list of many rows reads the file once
  // Shown as stored, whatever the number of active presets: nothing is changed or said here.
  const bool active = list_contains(stored_current_presets(g.appdata), preset_name);
  // Set without signals, because a signal from the switch would save the document merely for
  // showing the list.
  use_->set_pressed_no_signal(active);
  set_pressed_no_signal(active);
  if (is_default()) {
    for (ui::Button* b : {edit_, delete_}) {
      b->find<ui::Label>("Label")->hide();
      b->set_disabled(true);
    }
  }
}

// Changes the list of presets in use inside the save call-back, working on the document handed to
// it rather than on what the row shows. The row and the switch are set to match the outcome, and
// put back if the save fails.
void PresetNameButton::_on_btn_use_toggled(bool on) {
  bool was_used = false;
  const bool saved = save_choice("the presets in use", [&](Value& doc) {
    // Read before anything is changed, as this is the state to return to when the save fails.
    was_used = list_contains(stored_current_presets(doc), preset_name);
    Value& current = doc["current_presets"];
    // Anything other than a list is replaced by an empty one, so that the name can be added below.
    if (!current.is_list()) current = Value(List{});
    List& names = current.list();
    if (on) {
      // A name already listed is not added twice, and this is tested before the limit so that it
      // still shows as on when the list is full.
      if (list_contains(current, preset_name)) {
        set_pressed_no_signal(true);
      } else if (names.size() < PreparePreset::MAX_ACTIVE) {
        names.emplace_back(preset_name);
        set_pressed_no_signal(true);
      } else {
        // No place left: the switch has already moved to on, so both it and the row are set back
        // before the notice appears.
        set_pressed_no_signal(false);
        use_->set_pressed_no_signal(false);
        popup().show_popup(PreparePreset::FULL);
      }
    } else {
      remove_name(current, preset_name);
      set_pressed_no_signal(false);
    }
  });
  if (!saved) {
    set_pressed_no_signal(was_used);
    use_->set_pressed_no_signal(was_used);
  }
  // Runs after success, refusal and failure alike, so the count shown matches whatever was stored.
  if (PreparePreset* list = list_node.get()) list->show_active_count();
}

void PresetNameButton::_on_btn_edit_pressed() {
  // The button is disabled for default presets, but the handler is public and can be called
  // directly, so it checks again.
  if (is_default()) return;
  if (PreparePreset* list = list_node.get()) list->open_editor(preset_name);
}

void PresetNameButton::_on_btn_delete_pressed() {
  if (is_default()) return;
  if (PreparePreset* list = list_node.get()) list->ask_delete(*this);
}

void PresetNameButton::erase_effect() {
  if (is_default()) return;
  bool stored = false;
  const bool saved = save_choice("the preset's deletion", [&](Value& doc) {
    // The preset may have gone from the document while the question was open; in that case nothing
    // is erased.
    stored = preset_is_stored(doc, preset_name);
    if (!stored) return false;
    doc["presets"].dict().erase(preset_name);
    // Removed in the same save as the preset itself, so the list in use does not go on naming a
    // preset that is gone.
    remove_name(doc["current_presets"], preset_name);
    return true;
  });
  if (!saved) return;  // the row stays: the preset is still stored
  // Kept as the last step, so nothing of this row is used after the list has removed it.
  if (PreparePreset* list = list_node.get()) list->remove_row(*this);
}

void PresetNameButton::draw(render::Canvas& canvas) {
  const double o = effective_opacity();
  const Rect r{0, 0, size.x, size.y};
  canvas.fill_rounded_rect(r, th::RADIUS,
                           th::faded(is_held() ? th::RAISED_PRESSED : th::RAISED, o));
  if (pressed()) {
    canvas.stroke_rounded_rect(r, th::RADIUS, 4, th::faded(th::ACCENT, o));
    canvas.fill_rounded_rect({0, 24, 8, size.y - 48}, 4, th::faded(th::ACCENT, o));
  }
}

}  // namespace tavrin::app
