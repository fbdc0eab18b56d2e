/*
 * Runs one fret cell from touch to sound. When the cell becomes ready it takes its string and fret
 * numbers from the node names, then loads samples and works out its pitches from them. A press
 * picks and starts a voice, then records the touch in the global table under the finger's index;
 * the release lets the voice go and erases that record. The record describes the voice through
 * active_senar and is_normal_tone, so the voice must be chosen before the record is filled. While
 * auto strum is ticking, the physics step strikes the last voice again.
 */
#include "scenes/guitar/grip.h"

#include <charconv>

#include "platform/render/frame.h"
#include "platform/scene/scene_tree.h"
#include "platform/ui/camera.h"
#include "platform/ui/theme.h"
#include "scenes/global/document_reads.h"
#include "scenes/global/global.h"
#include "scenes/guitar/guitar_geometry.h"
#include "scenes/guitar/natural_harmonics.h"
#include "scenes/guitar/scale_colours.h"

namespace tavrin::app {

namespace th = ui::theme;
using render::Color;

namespace {

// Reads the leading digits: "12" gives 12. A name without them, or with a number too large for
// int, gives 0.
int name_number(const std::string& name) {
  int n = 0;
  std::from_chars(name.data(), name.data() + name.size(), n);
  return n;
}

// The harmonic zone, marked by a faint white outline where the string crosses the wire (a
// harmonic press glows white).
class HarmonicZone : public ui::TouchButton {
 public:
  using TouchButton::TouchButton;
  void draw(render::Canvas& canvas) override {
    // On a cell 120 wide the outline runs from x 43 to 77; it is narrower than the zone that takes
    // the touch, which spans the cell.
    constexpr double WIDTH = 34;
    canvas.stroke_rounded_rect({(size.x - WIDTH) / 2, 0, WIDTH, size.y}, size.y / 2, 1.5,
                               th::faded(Color::hex(0xFFFFFF, 110), effective_opacity()));
  }
};

bool button_hits(const ui::TouchButton* b, Vec2 local) {
  // refresh_touch_area_size turns a button off by scaling it to 0, so this test also keeps the
  // division below from dividing by zero.
  if (!b->visible() || b->scale.x == 0 || b->scale.y == 0) return false;
  // Undoes the button's offset, then its scale: at y 7 and scale 0.5, a cell point at y 57 is the
  // button's y 100.
  return b->touch_hits(
      {(local.x - b->position.x) / b->scale.x, (local.y - b->position.y) / b->scale.y});
}

// A frame point in neck coordinates: through the view the cell is seen by, as the screen sees it.
Vec2 neck_point(const scene::Node& cell, Vec2 frame_point) {
  // The nearest ancestor that shows its children through a camera decides; with none, the point is
  // returned unchanged.
  for (const scene::Node* n = cell.parent(); n; n = n->parent())
    if (const auto* view = dynamic_cast<const ui::Camera*>(n->children_view()))
      return view->screen_to_neck(frame_point);
  return frame_point;
}

}  // namespace

std::string TonePath::sample(std::string_view set, int nomor_senar) {
  return "sound/" + std::string(set) + "/" + std::to_string(nomor_senar) + ".wav";
}

// Cells stack down the string, so cell 3 starts at y 576. The number also becomes the node's name,
// from which _ready reads it back.
Grip::Grip(int number)
    : TouchArea(std::to_string(number), {0, number * CELL_HEIGHT, CELL_WIDTH, CELL_HEIGHT}) {
  nomor_grip = number;
  filter = scene::TouchFilter::Pass;
  add_to_group("grips");
  const int bus = Global::GUITAR_BUS;
  senar = add<Senar>("senar", bus);
  harmonic = add<Senar>("harmonic", bus);
  muted = add<Senar>("muted", bus);
  distortion = add<Senar>("distortion", bus);
  distortion_harmonic = add<Senar>("distortion_harmonic", bus);
  distortion_muted = add<Senar>("distortion_muted", bus);
  strum_player_node = senar;

  // The centre comes from the first cell's button, 185 high, so cy is 92.5; the covers, glows and
  // names sit at that height in every cell.
  const double cx = CELL_WIDTH / 2, cy = TOUCH_BUTTON_HEIGHT / 2;
  cover_ = add<Cover>("cover", render::Rect{cx - 30, cy - 30, 60, 60}, SCALE_NOTE_COLOUR);
  cover_root_ = add<Cover>("cover_root", render::Rect{cx - 30, cy - 30, 60, 60}, SCALE_ROOT_COLOUR);
  cover_blue_ = add<Cover>("cover_blue", render::Rect{cx - 30, cy - 30, 60, 60}, SCALE_BLUE_COLOUR);
  senar_glow_ = add<Glow>("senar_glow", render::Rect{cx - 56, cy - 56, 112, 112}, th::ACCENT);
  senar_harm_glow_ = add<Glow>("senar_harm_glow", render::Rect{cx - 56, CELL_HEIGHT - 56, 112, 112},
                               Color::hex(0xFFFFFF));
  note_name_ = add<ui::Label>("note_name", "", render::Rect{0, cy - 20, CELL_WIDTH, 40});
  note_name_pressed_ =
      add<ui::Label>("note_name_pressed", "", render::Rect{0, cy - 20, CELL_WIDTH, 40});
  // The fret number, beside the lowest string while the neck is scrolled.
  label_ = add<ui::Label>("Label", "", render::Rect{-60, cy - 20, 56, 40});
  for (ui::Label* l : {note_name_, note_name_pressed_, label_}) {
    l->align = render::Align::Center;
    l->font_size = th::SMALL_FONT_SIZE;
    l->color = th::TEXT;
    l->hide();
  }
  note_name_pressed_->color = Color::hex(0x121417);
  label_->color = th::ACCENT;
  for (ui::Control* c :
       {static_cast<ui::Control*>(cover_), static_cast<ui::Control*>(cover_root_),
        static_cast<ui::Control*>(cover_blue_), static_cast<ui::Control*>(senar_glow_),
        static_cast<ui::Control*>(senar_harm_glow_)})
    c->hide();

  // Below the nut the first cell starts at its top; every other cell below the zone above it.
  const double top = number == 0 ? 0 : HARM_HALF_HEIGHT;
  // The first button is 192 - 7 = 185 high, the others 178, as they also leave out the 7 that
  // belong to the zone above.
  touch_button_ = add<ui::TouchButton>(
      "TouchButton", render::Rect{0, top, CELL_WIDTH, CELL_HEIGHT - HARM_HALF_HEIGHT - top});
  // Runs from y 185 to 199, so its last 7 lie beyond this cell's own rectangle.
  harm_button_ = add<HarmonicZone>("harmButton", render::Rect{0, CELL_HEIGHT - HARM_HALF_HEIGHT,
                                                              CELL_WIDTH, 2 * HARM_HALF_HEIGHT});
  touch_button_->on_pressed = [this](const input::TouchEvent& e) {
    _on_grips_input_event(e, Press::Normal);
  };
  touch_button_->on_released = [this] { _on_TouchButton_released(); };
  harm_button_->on_pressed = [this](const input::TouchEvent& e) {
    _on_grips_input_event(e, Press::Harmonic);
  };
  harm_button_->on_released = [this] { _on_harmButton_released(); };
}

void Grip::_ready() {
  strum_tick_on = false;
  // The row's name is the string number. It must be known before prepare_app_type, which builds
  // the sample paths from it.
  if (parent()) nomor_senar = name_number(parent()->name());
  nomor_grip = name_number(name());
  for (Senar* v : {senar, harmonic, muted, distortion, distortion_harmonic, distortion_muted})
    v->midi_string = nomor_senar;
  prepare_app_type();
  Global& g = global();
  const std::string s = "s" + std::to_string(nomor_senar);
  // Library values are hundredths added to the open pitch scale: an entry of 50 raises it by 0.5.
  pitch = g.open_senar_pitch +
          0.01 * g.current_pitch_library.get({s, std::to_string(nomor_grip)}).as_number();
  // The harmonic zone lies over the wire at the cell's far end: that of fret nomor_grip + 1.
  const double open_string =
      g.open_senar_pitch + 0.01 * g.current_pitch_library.get({s, "os_st"}).as_number();
  // With a capo the string rings from it: the nodes lie over the wires counted from the capo.
  const NaturalHarmonic h = natural_harmonic_over_fret(nomor_grip + 1 - g.capo());
  // The partial multiplies the open string's scale: 2 over 1.0 gives 2.0. A partial of 0 gives 0,
  // which press_harmonic takes as a dead touch.
  harmonic_pitch = h.partial * open_string;
  harmonic_db = h.level_db;
  const int row = g.sounding_row(nomor_senar, nomor_grip + 1);
  note_name_text =
      Global::note_name_alone(g.all_pitch_data[s][std::to_string(row)]["name"].as_text());
  note_name_pressed_->set_text(note_name_text);
  show_scale_guide();
  // Only string 6 carries the numbers, counted from 1, so cell 0 reads "1". The label stays hidden
  // here and joins a group through which it can be found.
  if (nomor_senar == 6) {
    label_->set_text(std::to_string(nomor_grip + 1));
    label_->add_to_group("num_fret_label");
  }
}

void Grip::show_scale_guide() {
  const Value& doc = global().appdata;
  if (in_stored_scale(doc, note_name_text)) {
    note_name_->set_text(note_name_text);
    note_name_->show();
    // The root is tested first, so a note that is both root and blue gets the root cover.
    if (is_stored_scale_root(doc, note_name_text))
      cover_root_->show();
    else if (is_stored_blue_note(doc, note_name_text))
      cover_blue_->show();
    else
      cover_->show();
    // The name is already on show, so a press has no need to bring up the second label over it.
    note_name_pressed_can_show = false;
  } else {
    note_name_pressed_can_show = stored_switch(doc, "fret_label");
  }
}

void Grip::prepare_app_type(bool dest) {
  (void)dest;
  // Every voice is stopped before its sample is replaced, so a change of type cuts off whatever
  // the cell is sounding.
  for (Senar* v : {senar, harmonic, muted, distortion, distortion_harmonic, distortion_muted})
    v->stop();
  const Value& doc = global().appdata;
  const int64_t type = stored_guitar_type(doc);
  // Also decides how harmonics end: _on_harmButton_released lets them go only in electric mode.
  is_electric_mode = type == Global::GITAR_LISTRIK;
  const int n = nomor_senar;
  if (type == Global::GITAR_FINGERSTYLE) {
    senar->set_sample(TonePath::sample("nylon", n));
    harmonic->set_sample(TonePath::sample("nylon_harm", n));
    muted->set_sample(TonePath::sample("nylon_mute", n));
    // The nylon guitar has no distorted samples.
    distortion->set_sample({});
    distortion_harmonic->set_sample({});
    distortion_muted->set_sample({});
  } else {
    senar->set_sample(TonePath::sample("clean", n));
    // Clean harmonics use the nylon set here too; only the distorted ones have a set of their own.
    harmonic->set_sample(TonePath::sample("nylon_harm", n));
    muted->set_sample(TonePath::sample("clean_mute", n));
    distortion->set_sample(TonePath::sample("distortion", n));
    distortion_harmonic->set_sample(TonePath::sample("distortion_harm", n));
    distortion_muted->set_sample(TonePath::sample("distortion_mute", n));
  }
  strum_time_length = int(stored_autostrum_time(doc));
}

void Grip::stop_all_sound() {
  for (Senar* v : {senar, harmonic, muted, distortion, distortion_harmonic, distortion_muted})
    v->stop();
}

void Grip::start_voice(Senar* voice, bool is_harmonic) {
  // Pitch and level are set on each start, before play, so the voice sounds with the cell's
  // current values.
  voice->set_pitch_scale(is_harmonic ? harmonic_pitch : pitch);
  voice->set_volume_db(is_harmonic ? harmonic_db : 0.0);
  voice->play();
  (is_harmonic ? senar_harm_glow_ : senar_glow_)->show();
  active_senar = voice;
  is_normal_tone = !is_harmonic;
  if (global().autostrum_mode) {
    // Auto strum repeats the voice just started, be it muted, distorted or harmonic, until a
    // release clears the tick.
    strum_player_node = voice;
    strum_tick_on = true;
  }
}

void Grip::press_harmonic(Senar* voice) {
  if (harmonic_pitch > 0) {
    start_voice(voice, true);
    return;
  }
  // No node under the finger: it damps the string and nothing rings. The touch still shows and
  // is registered, naming the silent voice.
  senar_harm_glow_->show();
  active_senar = voice;
  is_normal_tone = false;
}

void Grip::after_press() {
  Global& g = global();
  const double y = tree() ? tree()->accelerometer().y() : 0.0;
  // Both values take the same reading, so a difference between them starts at 0 with each press,
  // however the device is held. Without a tree the reading is 0.
  g.current_accelerometer_y_origin = y;
  g.new_accelerometer_y_origin = y;
  if (note_name_pressed_can_show) note_name_pressed_->show();
}

void Grip::end_press() {
  // Uses the index kept by the press, so that just this finger's record goes.
  global().current_senar_nodes.erase(std::to_string(touch_index));
  if (note_name_pressed_can_show) note_name_pressed_->hide();
}

void Grip::_on_TouchButton_released() {
  strum_tick_on = false;
  // All four voices a normal press can start are released, not just the active one, because the
  // muted or distortion mode may have changed while the finger was down.
  for (Senar* v : {senar, muted, distortion, distortion_muted}) v->release();
  senar_glow_->hide();
  end_press();
}

void Grip::_on_harmButton_released() {
  strum_tick_on = false;
  // A fingerstyle harmonic rings on to the end of its sample.
  if (is_electric_mode) {
    distortion_harmonic->release();
    harmonic->release();
  }
  senar_harm_glow_->hide();
  end_press();
}

void Grip::_on_grips_input_event(const input::TouchEvent& e, Press press) {
  Global& g = global();
  // Outside this mode no voice starts, and active_senar keeps what the last press left, or null if
  // there was none.
  if (g.app_mode == Global::SOLO_MODE) {
    if (press == Press::Harmonic)
      press_harmonic(g.is_distortion_mode ? distortion_harmonic : harmonic);
    else if (g.is_distortion_mode)
      start_voice(g.muted_string_mode ? distortion_muted : distortion, false);
    else
      start_voice(g.muted_string_mode ? muted : senar, false);
  }
  after_press();
  // In every mode, so that a silent cell's touch still bends and slides what it names.
  touch_index = e.finger;
  ActiveNoteRecord record;
  record.node = active_senar ? active_senar->player() : nullptr;
  record.harmonic = !is_normal_tone;
  record.nomor_fret = nomor_grip;
  record.nomor_senar = nomor_senar;
  // A dead harmonic has no pitch of its own, so its record carries the fretted pitch instead of 0.
  record.pitch = active_senar && !is_normal_tone && harmonic_pitch > 0 ? harmonic_pitch : pitch;
  // Stored in neck coordinates, so the position refers to the neck and not to where the view had
  // it on the screen.
  record.finger_pos = neck_point(*this, e.position);
  g.current_senar_nodes.set(std::to_string(touch_index), record);
}

void Grip::_physics_process(double delta) {
  (void)delta;
  if (!strum_tick_on) return;
  // Counts physics steps: from 0 with a length of 10, the strikes fall on steps 11, 21 and 31,
  // since the counter goes on to 1 in the step that strikes.
  if (strum_timer == strum_time_length) {
    if (strum_player_node) strum_player_node->play();
    strum_timer = 0;
  }
  ++strum_timer;
}

bool Grip::touch_hits(Vec2 local) const {
  // A button scaled to 0 or hidden takes nothing, so the cell refuses touches there as well.
  return button_hits(touch_button_, local) || button_hits(harm_button_, local);
}

double Grip::row_scale_y() const {
  auto* row = dynamic_cast<const ui::Control*>(parent());
  // A parent that is not a control has no scale to apply, so the neck distance stays unscaled.
  return row ? row->scale.y : 1.0;
}

double Grip::neck_top() const {
  return position.y * row_scale_y();
}

double Grip::touch_button_neck_top() const {
  // The button's offset is scaled by the cell and then by the row, the cell's position by the row
  // alone. At scale 1 the button of cell 1 starts at 192 + 7 = 199.
  return (position.y + touch_button_->position.y * scale.y) * row_scale_y();
}

void Grip::refresh_touch_area_size(double bar_height, double zoom, double centre_y) {
  // The view's bottom edge in neck coordinates, less the button's top: the length of neck from
  // there to the foot of the view. The button's own scale plays no part, so repeated calls do not
  // build on each other.
  const double a = (render::FRAME_HEIGHT * zoom + (centre_y - VIEW_HALF_HEIGHT * zoom)) -
                   touch_button_neck_top();
  // The bar is measured on the screen, so zoom turns its height into neck units.
  const double b = a - bar_height * zoom;
  if (b > 0) {
    // Divides out the cell's and row's scales, neither of which may be 0. With both at 1, 89 left
    // over a button 178 high gives 0.5.
    touch_button_->scale.y = b / (touch_button_->size.y * scale.y * row_scale_y());
    harm_button_->scale.y = 0;
  } else {
    // The button's top is at or below the bar's edge, so nothing of it is left to touch.
    touch_button_->scale.y = 0;
    harm_button_->scale.y = 0;
  }
}

}  // namespace tavrin::app
