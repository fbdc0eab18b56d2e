/*
 * Runs a card over the dimmed frame that turns a text and a name into a stored preset. Opening it
 * refills both fields; Add then checks the name, reads the text and saves, in that order. A
 * failure at any step shows a popup and returns with the card still open and its fields unchanged.
 * After a save the card closes, and the owner's callback runs if the preset suits the current
 * guitar type.
 */
#include "scenes/presets/paste_card.h"

#include <algorithm>

#include "platform/os/system_services.h"
#include "platform/render/frame.h"
#include "platform/ui/label.h"
#include "platform/ui/theme.h"
#include "scenes/dialogs/popup.h"
#include "scenes/global/document_reads.h"
#include "scenes/global/global.h"
#include "scenes/presets/pasted_preset.h"
#include "scenes/presets/preset_editor.h"
#include "scenes/widgets/typed_name.h"

namespace tavrin::app {

namespace th = ui::theme;
using render::Color;
using render::Rect;

namespace {
constexpr Rect CARD{40, 300, 640, 600};

ui::Button* card_button(ui::Control* parent, std::string name, std::string text, Rect r) {
  auto* b = parent->add<ui::Button>(std::move(name), std::move(text), r);
  b->font_size = th::FONT_SIZE;
  return b;
}
}  // namespace

PasteCard::PasteCard(std::function<void(const std::string&)> added)
    : ColorRect("paste_preset", render::FRAME, Color::hex(0x000000, 150)), added_(std::move(added)) {
  layer = 2;
  // The rectangle fills the whole frame and stops touches, so the screen beneath does not react
  // while the card is shown.
  filter = scene::TouchFilter::Stop;
  auto* card = add<ui::Panel>("card", CARD);
  auto* title = card->add<ui::Label>("title", "Paste a preset", Rect{32, 24, 576, 56});
  title->font_size = th::TITLE_FONT_SIZE;
  auto* hint = card->add<ui::Label>(
      "hint", "The text a preset's share gives, one line per effect.", Rect{32, 84, 576, 72});
  hint->autowrap = true;
  hint->font_size = th::SMALL_FONT_SIZE;
  hint->color = th::MUTED;
  text_ = card->add<ui::LineEdit>("preset_text", Rect{32, 168, 576, 96});
  text_->placeholder = "Preset text";
  auto* from = card_button(card, "btn_paste_clipboard", "From the clipboard", Rect{32, 280, 576, 88});
  // Replaces whatever is in the field; nothing is appended.
  from->on_pressed = [this] { text_->set_text(os::clipboard_text()); };
  name_ = card->add<ui::LineEdit>("paste_name", Rect{32, 384, 576, 96});
  name_->placeholder = "Preset name";
  auto* cancel = card_button(card, "btn_paste_cancel", "Cancel", Rect{32, 496, 276, 88});
  cancel->on_pressed = [this] { close(); };
  auto* add_button = card_button(card, "btn_paste_add", "Add", Rect{332, 496, 276, 88});
  add_button->color = th::ACCENT_DARK;
  add_button->on_pressed = [this] { _on_btn_paste_add_pressed(); };
  // The card starts closed, as is_open simply reports visibility.
  hide();
}

void PasteCard::open() {
  Global& g = global();
  // Must come before the name is chosen, since the free name is looked for in the loaded presets.
  g.load_appdata();
  text_->set_text(os::clipboard_text());
  name_->set_text(free_preset_name(stored_presets(g.appdata)));
  show();
}

void PasteCard::close() {
  // Focus is dropped before hiding, so that neither field holds it while out of sight.
  text_->release_focus();
  name_->release_focus();
  hide();
}

void PasteCard::_on_btn_paste_add_pressed() {
  Global& g = global();
  g.load_appdata();
  // The trimmed name serves the checks, the stored key, the messages and the callback alike, so
  // they cannot disagree.
  const std::string name = trimmed_name(name_->text());
  if (blank_name(name)) {
    popup().show_popup(PresetEditor::NO_NAME);
    return;
  }
  if (stored_preset(g.appdata, name).is_dict()) {
    popup().show_popup("[" + name + "]" + std::string(PresetEditor::NAME_TAKEN));
    return;
  }
  PastedPreset pasted = read_pasted_preset(text_->text());
  if (!pasted.ok()) {
    popup().show_popup(pasted_preset_refusal(pasted));
    return;
  }
  // The edit runs only once the name and the whole text have passed, so a refused paste leaves the
  // document untouched.
  const bool saved = g.edit_appdata([&](Value& doc) {
    doc["presets"][name] = pasted.preset;
    return true;
  });
  if (!saved) {
    popup().show_popup("Could not save the pasted preset: " + g.last_save_error());
    return;
  }
  const bool listed = g.preset_match_to_app_type(pasted.preset);
  popup().show_popup("[" + name + "] added." +
                     std::string(listed ? "" : " It suits another guitar type, so it is listed there."));
  close();
  // A preset for another guitar type is stored too, but the callback is skipped so that no row
  // appears for it here. An empty callback is allowed.
  if (listed && added_) added_(name);
}

}  // namespace tavrin::app
