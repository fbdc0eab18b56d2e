/*
 * Edits the tuning, the capo and the playing choices, storing each change as it is made instead of
 * on leaving. The constructor builds the controls, and _ready loads the document and brings the
 * controls in line with it. From then on a press goes through save_choice into the document, and
 * the labels are read back from there, so the document and not the widgets holds the truth. Tuning
 * presses also play the string; choices that fail to save are redrawn from the stored values.
 * Several methods find buttons by their path in the tree, so node names are part of the working
 * code.
 */
#include "scenes/settings/setting.h"

#include "platform/render/frame.h"
#include "platform/render/image.h"
#include "platform/ui/button.h"
#include "platform/ui/theme.h"
#include "scenes/global/choice_save.h"
#include "scenes/global/document_reads.h"
#include "scenes/global/global.h"
#include "scenes/guitar/grip.h"
#include "scenes/guitar/guitar.h"
#include "scenes/settings/named_tunings.h"
#include "scenes/settings/setting_widgets.h"

namespace tavrin::app {

namespace th = ui::theme;
using render::Rect;

namespace {

// The tuning panel ends at 836 and the choices start 12 below it, at 848, and end at 1272.
constexpr Rect TUNING{16, 116, 688, 720};
constexpr Rect CHOICES{16, 848, 688, 424};
// Below the caption the named tunings, then six strings and the capo in rows of this step.
constexpr double NAMED_TOP = 8;
// Seven rows follow, six strings and the capo. The last starts at 96 + 6 * 88 = 624 and ends at
// 708, inside the panel's height of 720.
constexpr double ROWS_TOP = 96;
constexpr double ROW_STEP = 88;
constexpr double ROW_H = 84;
// Four rows take 3 * 92 + 88 = 364 of the panel's 424, which leaves 60 for the caption above them.
constexpr double CHOICE_STEP = 92;
constexpr double CHOICE_H = 88;
// The choice rows: a caption column, then the buttons.
constexpr double CHOICE_X = 184;
constexpr double CHOICE_W = 688 - CHOICE_X - 16;
constexpr double CHOICE_FONT = 26;

// The same key, "s1" to "s6", addresses a string in the pitch data and in the stored tuning.
std::string senar_key(int n) {
  return "s" + std::to_string(n);
}

// Semitones from standard tuning, as the row shows them beside the note.
std::string offset_text(int index) {
  // The index counts rows, with 12 as standard: 10 gives "−2" and 13 gives "+1". The sign is
  // written separately as a true minus, so the number after it must be made positive first.
  const int d = index - Global::STANDARD_TUNING_INDEX;
  if (d == 0) return "std";
  return (d > 0 ? "+" : "\u2212") + std::to_string(d > 0 ? d : -d);
}

// A fretboard picture to choose: the wood itself, its name along the bottom, lit when chosen.
class SkinToggle : public ui::ToggleButton {
 public:
  SkinToggle(std::string name, std::string text, Rect r, int skin)
      : ToggleButton(std::move(name), std::move(text), r) {
    // Loaded once when the toggle is built, so drawing does no loading.
    picture_ = render::load_image(neck_background_image(skin));
    font_size = CHOICE_FONT;
  }
  std::string_view type_name() const override { return "SkinToggle"; }
  void draw(render::Canvas& canvas) override {
    const double o = effective_opacity();
    const Rect r{0, 0, size.x, size.y};
    canvas.fill_rounded_rect(r, th::RADIUS, th::faded(th::RAISED, o));
    // Without a picture the plain panel and the name remain. The width check also keeps the
    // division below from dividing by zero.
    if (picture_ && picture_->width > 0) {
      // The clip keeps the picture off the border and must be matched by the pop below, or it
      // would also cut what is drawn next.
      canvas.push_clip({6, 6, size.x - 12, size.y - 12});
      // The picture at its own proportions, a piece of the board in view.
      const double h = size.x * picture_->height / picture_->width;
      // The width fits the toggle and the height follows from it, shifted up by a tenth: a picture
      // twice as tall as wide, on a toggle 150 wide, is drawn 300 high from y = -30.
      canvas.image(picture_, {0, -h * 0.1, size.x, h}, th::faded(render::Color::hex(0xFFFFFF), o));
      canvas.pop_clip();
    }
    // A translucent dark strip keeps the name readable on light wood as well.
    canvas.fill_rect({6, size.y - 40, size.x - 12, 34},
                     th::faded(render::Color::hex(0x000000, 150), o));
    canvas.text(text(), {size.x / 2, size.y - 38}, 24, th::faded(th::TEXT, o),
                render::Align::Center);
    // The chosen board has the accent outline; one that is merely being touched has the muted one.
    if (pressed() || is_held())
      canvas.stroke_rounded_rect({2, 2, size.x - 4, size.y - 4}, th::RADIUS, 5,
                                 th::faded(pressed() ? th::ACCENT : th::MUTED, o));
  }

 private:
  render::ImagePtr picture_;
};

ui::Button* row_button(ui::Control* parent, std::string name, std::string text, Rect r) {
  auto* b = parent->add<ui::Button>(std::move(name), std::move(text), r);
  b->font_size = th::FONT_SIZE;
  return b;
}

}  // namespace

Setting::Setting() : ui::Control("setting", render::FRAME) {
  filter = scene::TouchFilter::Stop;
  add_screen_header(this, "Settings", [this] { _on_exit_pressed(); });
  // Both builders have to run here, because _ready uses the players, labels and toggles they
  // create.
  build_tuning();
  build_choices();
}

// A row's value: a dark field with its text at the left and a muted note at the right.
ui::Panel* value_field(ui::Control* parent, std::string name, Rect r, ui::Label** text,
                       ui::Label** note) {
  // The new labels are handed back through the two pointers. The text pointer must be given; a
  // null note leaves out the right-hand label, as the capo row does. In a field 268 wide the text
  // ends at 196, exactly where the note begins.
  auto* val = parent->add<ui::Panel>(std::move(name), r);
  val->color = th::STAGE;
  val->shadow = false;
  *text = val->add<ui::Label>("Label", "", Rect{16, 0, r.w - 88, r.h});
  (*text)->font_size = th::FONT_SIZE;
  if (note) {
    *note = val->add<ui::Label>("offset", "", Rect{r.w - 72, 0, 60, r.h});
    (*note)->font_size = 24;
    (*note)->color = th::MUTED;
    (*note)->align = render::Align::Right;
  }
  return val;
}

void Setting::build_tuning() {
  // The section's name is the first part of the paths, such as "senar/1up", with which show_limits
  // and show_capo find their buttons.
  auto* senar = add_section(this, "senar", "Tuning", TUNING);
  // Beside the caption: the named tunings, one step back or on.
  auto* prev = row_button(senar, "btn_tuning_prev", "‹", Rect{216, NAMED_TOP, 80, 80});
  prev->on_pressed = [this] { _on_btn_tuning_prev_pressed(); };
  auto* named = senar->add<ui::Panel>("tuning_name", Rect{308, NAMED_TOP, 272, 80});
  named->color = th::STAGE;
  named->shadow = false;
  tuning_name_ = named->add<ui::Label>("Label", "", Rect{0, 0, 272, 80});
  tuning_name_->font_size = 26;
  tuning_name_->align = render::Align::Center;
  auto* next = row_button(senar, "btn_tuning_next", "›", Rect{592, NAMED_TOP, 80, 80});
  next->on_pressed = [this] { _on_btn_tuning_next_pressed(); };

  // Strings count from 1 while the arrays count from 0, hence the n - 1 throughout. The handlers
  // capture n by value, so each keeps its own string after the loop has moved on.
  for (int n = 1; n <= 6; ++n) {
    const std::string num = std::to_string(n);
    const double y = ROWS_TOP + (n - 1) * ROW_STEP;
    players_[size_t(n - 1)] = senar->add<Senar>("senar" + num, Global::GUITAR_BUS);
    auto* t = senar->add<scene::Timer>("timer" + num, TUNING_WAIT, true);
    t->on_timeout = [this, n] { _on_timer_timeout(n); };
    timers_[size_t(n - 1)] = t;

    auto* badge = senar->add<ui::Label>("string" + num, num, Rect{24, y, 56, ROW_H});
    badge->font_size = th::TITLE_FONT_SIZE;
    badge->color = th::MUTED;
    badge->align = render::Align::Center;

    // The names "1down" and "1up" must stay in step with the paths built in show_limits.
    auto* down = row_button(senar, num + "down", "\u2212", Rect{96, y, 96, ROW_H});
    down->on_pressed = [this, n] { _on_down_pressed(n); };
    value_field(senar, num + "_val", Rect{204, y, 268, ROW_H}, &tuning_labels_[size_t(n - 1)],
                &offset_labels_[size_t(n - 1)]);
    auto* up = row_button(senar, num + "up", "+", Rect{484, y, 96, ROW_H});
    up->on_pressed = [this, n] { _on_up_pressed(n); };
    auto* reset = row_button(senar, num + "reset", "Std", Rect{592, y, 80, ROW_H});
    reset->font_size = 24;
    reset->on_pressed = [this, n] { _on_reset_pressed(n); };
  }

  // The capo takes the seventh row, on the same columns as the strings.
  const double y = ROWS_TOP + 6 * ROW_STEP;
  auto* badge = senar->add<ui::Label>("capo", "Capo", Rect{16, y, 80, ROW_H});
  badge->font_size = 24;
  badge->color = th::MUTED;
  badge->align = render::Align::Center;
  auto* down = row_button(senar, "capo_down", "\u2212", Rect{96, y, 96, ROW_H});
  down->on_pressed = [this] { _on_capo_down_pressed(); };
  value_field(senar, "capo_val", Rect{204, y, 268, ROW_H}, &capo_label_, nullptr);
  auto* up = row_button(senar, "capo_up", "+", Rect{484, y, 96, ROW_H});
  up->on_pressed = [this] { _on_capo_up_pressed(); };
  auto* off = row_button(senar, "capo_reset", "Off", Rect{592, y, 80, ROW_H});
  off->font_size = 24;
  off->on_pressed = [this] { _on_capo_reset_pressed(); };
}

ui::Control* Setting::choice_row(const char* name, const char* caption, double y) {
  // The panel is looked up by name, so the section must have been added before the first row is
  // made. The y given here counts from the panel's top.
  auto* panel = find<ui::Control>("choices");
  auto* row = panel->add<ui::Control>(name, Rect{0, y, CHOICES.w, CHOICE_H});
  add_row_caption(row, caption, Rect{24, 0, CHOICE_X - 32, CHOICE_H});
  return row;
}

void Setting::build_choices() {
  add_section(this, "choices", "Playing", CHOICES);
  // Every row of exclusive choices gets a group of its own. With unpressing forbidden, a tap on
  // the chosen toggle cannot leave the row without a choice.
  auto group = [] {
    auto g = std::make_shared<ui::ButtonGroup>();
    g->allow_unpress = false;
    return g;
  };
  // The caption column leaves 488 for buttons: two of 238 with one gap of 12, or three of about
  // 154.7 with two gaps.
  const double half = (CHOICE_W - 12) / 2, third = (CHOICE_W - 24) / 3;

  double y = SECTION_TOP;
  auto* hand = choice_row("hand_mode", "Hand", y);
  auto hands = group();
  l_hand_ = add_check_toggle(hand, "l_hand_mode", "Left", Rect{CHOICE_X, 0, half, CHOICE_H}, CHOICE_FONT);
  r_hand_ = add_check_toggle(hand, "r_hand_mode", "Right", Rect{CHOICE_X + half + 12, 0, half, CHOICE_H},
                             CHOICE_FONT);
  for (ui::ToggleButton* t : {l_hand_, r_hand_}) t->set_group(hands);
  l_hand_->on_toggled = [this](bool on) { _on_l_hand_mode_toggled(on); };
  r_hand_->on_toggled = [this](bool on) { _on_r_hand_mode_toggled(on); };

  y += CHOICE_STEP;
  auto* type = choice_row("guitar_mode", "Guitar", y);
  auto typesg = group();
  const std::array<std::pair<const char*, const char*>, 3> type_names{
      std::pair{"elektrik_mode", "Electric"}, std::pair{"akustik_mode", "Acoustic"},
      std::pair{"fingerstyle_mode", "Fingerstyle"}};
  // Left to right: electric, acoustic, fingerstyle (the constants 0, 1, 2).
  for (int i = 0; i < 3; ++i) {
    auto* t = add_check_toggle(type, type_names[size_t(i)].first, type_names[size_t(i)].second,
                               Rect{CHOICE_X + i * (third + 12), 0, third, CHOICE_H}, 24);
    t->set_group(typesg);
    types_[size_t(i)] = t;
  }
  types_[0]->on_toggled = [this](bool on) { _on_elektrik_mode_toggled(on); };
  types_[1]->on_toggled = [this](bool on) { _on_akustik_mode_toggled(on); };
  types_[2]->on_toggled = [this](bool on) { _on_fingerstyle_mode_toggled(on); };

  y += CHOICE_STEP;
  auto* board = choice_row("fretboard", "Fretboard", y);
  auto skinsg = group();
  const std::array<std::pair<const char*, const char*>, 3> skin_names{
      std::pair{"bt_dark", "Dark"}, std::pair{"bt_light", "Light"}, std::pair{"bt_dirt", "Dirt"}};
  // The position i is also the skin's number: it picks the picture here and is the value stored by
  // choose_skin, so reordering the names would change what stored numbers mean.
  for (int i = 0; i < 3; ++i) {
    auto* t = board->add<SkinToggle>(skin_names[size_t(i)].first, skin_names[size_t(i)].second,
                                     Rect{CHOICE_X + i * (third + 12), 0, third, CHOICE_H}, i);
    // These toggles are not made by add_check_toggle, so the check mark is added by hand.
    t->add<CheckIcon>(*t);
    t->set_group(skinsg);
    skins_[size_t(i)] = t;
  }
  skins_[0]->on_toggled = [this](bool on) { _on_bt_dark_toggled(on); };
  skins_[1]->on_toggled = [this](bool on) { _on_bt_light_toggled(on); };
  skins_[2]->on_toggled = [this](bool on) { _on_bt_dirt_toggled(on); };

  y += CHOICE_STEP;
  // These two toggles join no group, since each can be on or off regardless of the other.
  auto* show = choice_row("show", "Show", y);
  auto* open_string = show->add<ui::Control>("open_string", Rect{CHOICE_X, 0, half, CHOICE_H});
  openstring_ = add_check_toggle(open_string, "btn_openstring_visibility", "Open strings",
                                 Rect{0, 0, half, CHOICE_H}, CHOICE_FONT);
  openstring_->on_toggled = [this](bool on) { _on_btn_openstring_visibility_toggled(on); };
  auto* fret_label = show->add<ui::Control>("fret_label", Rect{CHOICE_X + half + 12, 0, half, CHOICE_H});
  note_name_ = add_check_toggle(fret_label, "btn_note_name_visibility", "Note names",
                                Rect{0, 0, half, CHOICE_H}, CHOICE_FONT);
  note_name_->on_toggled = [this](bool on) { _on_btn_note_name_visibility_toggled(on); };
}

void Setting::_ready() {
  // The samples are set once, nylon for fingerstyle and clean for the other types. Picking another
  // type on this screen does not change them, as choose_type leaves the players alone.
  Global& g = global();
  // The test sounds are those of the type stored when the screen opens.
  const bool nylon = stored_guitar_type(g.appdata) == Global::GITAR_FINGERSTYLE;
  for (int n = 1; n <= 6; ++n)
    test_player(n)->set_sample(TonePath::sample(nylon ? "nylon" : "clean", n));
  g.load_appdata();
  // Labels and choices read the document, so they come after it has been loaded.
  show_all_tuning_labels();
  show_stored_choices();
}

// Also the way back after a failed save, so it first clears every toggle and then marks the stored
// ones. The calls without a signal keep the handlers from running and storing again.
void Setting::show_stored_choices() {
  Global& g = global();
  for (ui::ToggleButton* t : {l_hand_, r_hand_, skins_[0], skins_[1], skins_[2], types_[0],
                              types_[1], types_[2], openstring_, note_name_}) {
    t->set_pressed_no_signal(false);
    show_check(t, false);
  }
  // Marked without storing: the stored values stay as they are.
  const Value& doc = g.appdata;
  mark(stored_right_hand(doc) ? r_hand_ : l_hand_);
  const int64_t type = stored_guitar_type(doc);
  // A stored type outside 0 to 2, say 5, is shown as electric instead of reaching past the array.
  mark(types_[size_t(type >= 0 && type <= 2 ? type : Global::GITAR_LISTRIK)]);
  const Value& skin = doc.get({"settings", "fretboard_skin"});
  const int64_t s = stored_fretboard_skin(doc);
  // The raw number must equal the whole one: a stored 1.5 matches no whole number and shows board
  // 0, as does anything outside 0 to 2.
  mark(skins_[size_t(s >= 0 && s <= 2 && skin.as_number() == double(s) ? s : 0)]);
  if (stored_switch(doc, "expand")) mark(openstring_);
  if (stored_switch(doc, "fret_label")) mark(note_name_);
}

void Setting::mark(ui::ToggleButton* toggle) {
  toggle->set_pressed_no_signal(true);
  show_check(toggle, true);
}

void Setting::_input(const input::InputEvent& e) {
  if (std::holds_alternative<input::BackRequest>(e)) _on_exit_pressed();
}

void Setting::_on_exit_pressed() {
  leave_to_guitar(*this, leaving_);
}

void Setting::draw(render::Canvas& canvas) {
  draw_stage(canvas, *this);
}

// ---- tuning ----

void Setting::play_row(int n, int row) {
  Global& g = global();
  // The tone is kept in hundredths of the pitch scale, so a tone of 50 adds 0.5 to the open
  // string's pitch.
  const double tone = g.all_pitch_data[senar_key(n)][std::to_string(row)]["tone"].as_number();
  Senar* p = test_player(n);
  p->set_pitch_scale(g.open_senar_pitch + tone / 100);
  p->play();
}

void Setting::tune(int n, int step) {
  Global& g = global();
  // Tells whether the edit was made, which stays false at either limit. In that case nothing below
  // runs and the timer is not started.
  bool tuned = false;
  save_choice("the tuning", [&](Value& doc) {
    // The index is read inside the edit, so the limit check and the new value rest on the same
    // reading.
    const int t = g.tuning_index(n);
    if ((step > 0 && t >= Global::MAX_TUNING_INDEX) || (step < 0 && t <= Global::MIN_TUNING_INDEX))
      return false;
    // The note before the change at once, the note after it when the timer fires.
    play_row(n, t);
    // Indexes are stored as text: a step up from 12 plays row 12 and writes "13".
    doc["settings"]["tunning"][senar_key(n)] = std::to_string(t + step);
    tuned = true;
    return true;
  });
  if (!tuned) return;
  // The buttons and the tuning's name follow at once, while the string's own label waits for the
  // timer and changes together with the second note.
  show_limits(n);
  show_tuning_name();
  timer(n)->start();
}

void Setting::_on_timer_timeout(int n) {
  // The index is read when the timer fires, not when it was started, so after several quick
  // presses the label and the note are those of the latest tuning.
  show_tuning_label(n);
  play_row(n, global().tuning_index(n));
}

void Setting::_on_reset_pressed(int n) {
  // Standard lies within the limits, so no check is needed. A reset plays no note.
  save_choice("the tuning", [n](Value& doc) {
    doc["settings"]["tunning"][senar_key(n)] = std::to_string(Global::STANDARD_TUNING_INDEX);
  });
  show_all_tuning_labels();
}

void Setting::show_tuning_label(int n) {
  Global& g = global();
  // Reads the index from the document each time, so the label shows what is stored even when a
  // save did not go through.
  const int t = g.tuning_index(n);
  // As the open-string buttons name it: "E4", "F#3".
  tuning_labels_[size_t(n - 1)]->set_text(Global::note_name_with_octave(
      g.all_pitch_data[senar_key(n)][std::to_string(t)]["name"].as_text()));
  offset_labels_[size_t(n - 1)]->set_text(offset_text(t));
  show_limits(n);
}

// At an octave down or up the way on is dimmed: a press there would do nothing.
void Setting::show_limits(int n) {
  const int t = global().tuning_index(n);
  const std::string num = std::to_string(n);
  // Both buttons are set on every call, so a step away from a limit enables the dimmed one again.
  find<ui::Button>("senar/" + num + "up")->set_disabled(t >= Global::MAX_TUNING_INDEX);
  find<ui::Button>("senar/" + num + "down")->set_disabled(t <= Global::MIN_TUNING_INDEX);
}

void Setting::show_all_tuning_labels() {
  for (int n = 1; n <= 6; ++n) show_tuning_label(n);
  show_tuning_name();
  show_capo();
}

// ---- named tunings and the capo ----

std::array<int, 6> Setting::stored_tuning() const {
  // Slot 0 is string 1, the same order as NamedTuning::index, so the two arrays can be compared
  // directly.
  std::array<int, 6> index{};
  for (int n = 1; n <= 6; ++n) index[size_t(n - 1)] = global().tuning_index(n);
  return index;
}

void Setting::step_named_tuning(int step) {
  const auto tunings = named_tunings();
  const int count = int(tunings.size());
  // From a tuning of the player's own, on goes to the first and back to the last.
  const std::optional<size_t> now = named_tuning_of(stored_tuning());
  // Adding count keeps the remainder from going negative: with seven tunings, a step back from 0
  // gives (0 - 1 + 7) % 7 = 6, and a step on from 6 gives 0.
  const int next = now ? (int(*now) + step + count) % count : (step > 0 ? 0 : count - 1);
  const NamedTuning& chosen = tunings[size_t(next)];
  // All six strings are written in one edit, so they are stored together and not as six separate
  // saves.
  const bool saved = save_choice("the tuning", [&](Value& doc) {
    for (int n = 1; n <= 6; ++n)
      doc["settings"]["tunning"][senar_key(n)] = std::to_string(chosen.index[size_t(n - 1)]);
  });
  // Runs whether or not the save succeeded, so the labels match the document in both cases; the
  // strings sound only after a successful save.
  show_all_tuning_labels();
  // The six open strings together, as they now sound.
  if (saved)
    for (int n = 6; n >= 1; --n) play_row(n, global().tuning_index(n));
}

void Setting::show_tuning_name() {
  // The name is worked out from the six indexes and not stored, so tuning string by string into a
  // known pattern shows its name too.
  const std::optional<size_t> named = named_tuning_of(stored_tuning());
  tuning_name_->set_text(named ? named_tunings()[*named].name : "Own tuning");
}

void Setting::move_capo(int to) {
  const int fret = std::clamp(to, 0, Global::MAX_CAPO);
  // After clamping, a press at either end asks for the fret already set and so causes no save.
  if (fret == global().capo()) return;
  save_choice("the capo", [fret](Value& doc) { doc["settings"]["capo"] = double(fret); });
  show_capo();
}

void Setting::show_capo() {
  // Fret 0 stands for no capo. As with the strings, the button that could go no further is dimmed.
  const int c = global().capo();
  capo_label_->set_text(c == 0 ? "No capo" : "Fret " + std::to_string(c));
  find<ui::Button>("senar/capo_down")->set_disabled(c <= 0);
  find<ui::Button>("senar/capo_up")->set_disabled(c >= Global::MAX_CAPO);
}

// ---- choices ----

bool Setting::choose_in_group(ui::ToggleButton* chosen, bool on) {
  // Toggles being switched off also report here through their handlers. Ignoring them means that
  // only the newly chosen one is stored.
  if (!on) return false;
  if (const auto& g = chosen->group())
    for (ui::ToggleButton* t :
         {l_hand_, r_hand_, skins_[0], skins_[1], skins_[2], types_[0], types_[1], types_[2]})
      if (t != chosen && t->group() == g) {
        // The list spans three rows, so the group test above limits this to rivals in the same
        // row. A handler this sets off arrives with on false and ends at the first check.
        t->set_pressed(false);
        show_check(t, false);
      }
  show_check(chosen, true);
  return true;
}

void Setting::choose_hand(bool on, const char* hand) {
  // Anything but "right" selects the left toggle. The group is settled on screen first and the
  // value stored after it.
  if (!choose_in_group(std::string_view(hand) == "right" ? r_hand_ : l_hand_, on)) return;
  if (!save_choice("the fretting hand",
                   [hand](Value& doc) { doc["settings"]["hand_mode"]["current"] = hand; }))
    show_stored_choices();
}

void Setting::choose_skin(bool on, int skin) {
  if (!choose_in_group(skins_[size_t(skin)], on)) return;
  // The toggles already show the new board by now, so a failed save has to put the stored one
  // back.
  if (!save_choice("the fretboard",
                   [skin](Value& doc) { doc["settings"]["fretboard_skin"] = skin; }))
    show_stored_choices();
}

void Setting::choose_type(bool on, int type) {
  // The type is both the place in types_ and the number stored, so it must lie in 0 to 2.
  if (!choose_in_group(types_[size_t(type)], on)) return;
  if (!save_choice("the guitar type", [type](Value& doc) { doc["settings"]["app_mode"] = type; }))
    show_stored_choices();
}

void Setting::_on_elektrik_mode_toggled(bool on) {
  choose_type(on, Global::GITAR_LISTRIK);
}
void Setting::_on_akustik_mode_toggled(bool on) {
  choose_type(on, Global::GITAR_AKUSTIK);
}
void Setting::_on_fingerstyle_mode_toggled(bool on) {
  choose_type(on, Global::GITAR_FINGERSTYLE);
}

void Setting::store_switch(bool on, const char* key, ui::ToggleButton* toggle) {
  // The mark changes before the save, and a failure redraws it from the document. Unlike the
  // grouped choices, both on and off are stored.
  show_check(toggle, on);
  const std::string what = toggle == note_name_ ? "the note names" : "the open strings";
  if (!save_choice(what, [key, on](Value& doc) { doc["settings"][key] = on; }))
    show_stored_choices();
}

void register_setting_screen(scene::SceneTree& tree) {
  tree.register_screen(Setting::PATH, [] { return std::make_unique<Setting>(); });
}

}  // namespace tavrin::app
