#include <optional>
#include <string>

#include "platform/os/device_id.h"
#include "platform/shell/trace.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/encrypted_file.h"
#include "platform/storage/key_prewarm.h"
#include "platform/storage/user_data_dir.h"
#include "scenes/global/document_notices.h"
#include "scenes/global/global.h"
#include "scenes/global/global_documents.h"

namespace tavrin::app {

namespace {

constexpr std::string_view UNREADABLE_SUFFIX = ".unreadable";

// A document's name for people, in the notices about its file.
std::string_view label_of(std::string_view file) {
  if (file == SAVE_FILE_APPDATA_V2) return "Settings";
  if (file == SAVE_FILE_CHORDSDATA) return "Chord pad";
  return "Old settings";
}

// Renames the file aside (never over an earlier copy) and says so once; false when it stays.
bool set_aside_and_say(const std::filesystem::path& dir, const std::string& name,
                       std::string_view reason) {
  if (std::optional<std::string> kept =
          storage::UserDataDir(dir).move_aside(name, UNREADABLE_SUFFIX)) {
    queue_document_notice(set_aside_notice(label_of(name), reason, *kept));
    return true;
  }
  queue_document_notice(std::string(label_of(name)) + " " + std::string(reason) +
                        "; the defaults are used until the file can be moved");
  return false;
}

Value ints(std::initializer_list<int> list) {
  List out;
  for (int n : list) out.emplace_back(n);
  return Value(std::move(out));
}

Value chord_record(const char* key, const char* suffix, Value frets, Value fingers, Value barres,
                   bool capo) {
  return Value(Dict{{"key", key},
                    {"suffix", suffix},
                    {"frets", std::move(frets)},
                    {"fingers", std::move(fingers)},
                    {"base_fret", 1},
                    {"barres", std::move(barres)},
                    {"capo", capo}});
}

Value button_fret_pos_defaults() {
  return Value(
      Dict{{"button_0", 1400}, {"button_1", 1812}, {"button_2", 2772}, {"button_3", 3732}});
}

// Adds, at any depth, the keys of `defaults` that `target` lacks; nothing present is changed.
void add_missing(Value& target, const Value& defaults) {
  if (!target.is_dict() || !defaults.is_dict()) return;
  for (const auto& [key, value] : defaults.as_dict()) {
    Value* have = target.dict().find(key);
    if (!have) {
      target.dict().set(key, value);
    } else {
      add_missing(*have, value);
    }
  }
}

}  // namespace

Documents::Documents(const GlobalOptions& options) : fresh_appdata(default_appdata()) {
  user_data_dir_ =
      options.user_data_dir.empty() ? storage::default_user_data_dir() : options.user_data_dir;
  user_data_dir_ = storage::UserDataDir(user_data_dir_).path();
  storage::UserDataDir(user_data_dir_).ensure_exists();
  device_id_ = options.device_id;
  if (device_id_.empty()) {
    // Without a system id or a writable directory there is nothing stable to name this device
    // by; the documents of this run then open with the base alone.
    device_id_ = os::device_id(user_data_dir_).value_or("");
  }
  full_password_ = full_password_for(device_id_);
  for (const std::string* name :
       {&save_file_appdata, &save_file_appdata_v2, &save_file_chordsdata}) {
    storage::remove_leftover_temporaries(user_data_dir_ / *name);
  }
  // A take's notes cut off while being written, under whatever name the take has.
  storage::remove_leftover_temporaries_ending(user_data_dir_, ".mid");
  load_appdata_at(LoadTime::AtStart);
  load_chordsdata_at(LoadTime::AtStart);
}

std::string Documents::password_base() {
  return TAVRIN_PASSWORD_BASE;
}

std::string Documents::full_password_for(const std::string& device_id) {
  return password_base() + device_id;
}

Value Documents::default_appdata() {
  Dict presets{
      {"Clean",
       Dict{{"Chorus", Dict{{"chorus_dry", 1}, {"chorus_voice_count", 2}, {"chorus_wet", 0.25}}},
            {"EQ", Dict{{"eq_10000hz", 0},
                        {"eq_1000hz", 0},
                        {"eq_100hz", 6},
                        {"eq_3200hz", 0},
                        {"eq_320hz", 0},
                        {"eq_32hz", 6.1}}}}},
      {"Metal", Dict{{"Delay", Dict{{"delay_dry", 1},
                                    {"delay_feedbackDelayMs", 716},
                                    {"delay_feedbackLevelDb", -6},
                                    {"delay_feedbackLowpass", 16000},
                                    {"delay_feedback_active", 0},
                                    {"delay_tap1DelayMs", 750},
                                    {"delay_tap1LevelDb", -11.42},
                                    {"delay_tap1Pan", 0.2},
                                    {"delay_tap1_active", 1},
                                    {"delay_tap2DelayMs", 955},
                                    {"delay_tap2LevelDb", -16.94},
                                    {"delay_tap2Pan", -0.4},
                                    {"delay_tap2_active", 1}}},
                     {"Distortion", Dict{{"distortion_drive", 0},
                                         {"distortion_keephfhz", 16000},
                                         {"distortion_mode", 0},
                                         {"distortion_postgain", 0},
                                         {"distortion_pregain", 0}}}}},
  };
  Dict flags{{"show_latency_note", true},
             {"show_preset_note", true},
             {"show_multitouch_note", true},
             {"show_chord_guide_anim", true}};
  Dict guides{{"current_scale", Dict{{"active", false},
                                     {"root", "C"},
                                     {"extension", "Major"},
                                     {"scale", Value(List{"C", "D", "E", "F", "G", "A", "B"})},
                                     {"blue", Value()}}}};
  Dict neck_setup{{"neck_zoom", 0.0},
                  {"neck_position", Vec2(360, 640)},
                  {"frets_range", 0.0},
                  {"senar_position_y", 0.0},
                  {"bg_position_y", 0.0}};
  Dict tunning{{"s1", "12"}, {"s2", "12"}, {"s3", "12"}, {"s4", "12"}, {"s5", "12"}, {"s6", "12"}};
  Dict hand_mode{
      {"current", "left"},
      {"left", Dict{{"1", 660}, {"2", 540}, {"3", 420}, {"4", 300}, {"5", 180}, {"6", 60}}},
      {"right", Dict{{"6", 660}, {"5", 540}, {"4", 420}, {"3", 300}, {"2", 180}, {"1", 60}}},
  };
  Dict settings{
      {"neck_setup", std::move(neck_setup)},
      {"tunning", std::move(tunning)},
      {"hand_mode", std::move(hand_mode)},
      {"fretboard_skin", 0},
      {"whammy_bar", false},
      {"plektrum_sustain", false},
      {"loop_transition_time", 0.2},
      {"autostrum", Dict{{"active", true}, {"time", 10}}},
      {"expand", false},
      {"fret_label", false},
      {"volume", Dict{{"guitar", 0}, {"looper", 0}}},
      {"app_mode", GITAR_LISTRIK},
      {"percussion_button", Dict{{"perc_1", "hat_closed"},
                                 {"perc_2", "snare_1"},
                                 {"perc_3", "kick_bass"},
                                 {"perc_4", "wooden_3"}}},
      {"chosen_preset",
       Dict{{std::to_string(GITAR_LISTRIK), ""}, {std::to_string(GITAR_FINGERSTYLE), ""}}},
      {"pad_sound", "clean"},
  };
  return Value(Dict{
      {"presets", std::move(presets)},
      {"current_presets", Value(List{"Clean", "Metal"})},
      {"flags", std::move(flags)},
      {"file_version", 2},
      {"guides", std::move(guides)},
      {"settings", std::move(settings)},
  });
}

Value Documents::default_chordsdata() {
  Dict pad{
      {"Cmajor_1", chord_record("C", "major", ints({-1, 3, 2, 0, 1, 0}), ints({0, 3, 2, 0, 1, 0}),
                                ints({}), false)},
      {"Fmajor_1", chord_record("F", "major", ints({1, 3, 3, 2, 1, 1}), ints({1, 3, 4, 2, 1, 1}),
                                ints({1}), true)},
      {"Dminor_1", chord_record("D", "minor", ints({-1, -1, 0, 2, 3, 1}), ints({0, 0, 0, 2, 3, 1}),
                                ints({}), false)},
      {"Gmajor_1", chord_record("G", "major", ints({3, 2, 0, 0, 0, 3}), ints({2, 1, 0, 0, 0, 3}),
                                ints({}), false)},
  };
  return Value(Dict{{"current_active_chords", std::move(pad)},
                    {"user_custom_chord", Dict{}},
                    {"user_song_chord", Dict{}}});
}

// ---- files ----

Documents::Opened Documents::open_document(const std::string& name, const std::string& password,
                                           Value* out) const {
  storage::UserDataDir dir(user_data_dir_);
  if (!dir.exists(name)) return Opened::Missing;
  storage::OpenResult r = storage::read_encrypted(dir.file(name), password, name);
  if (r.error == storage::OpenError::Missing) return Opened::Missing;
  // A document is a dictionary; anything else is as unusable as a file that does not open.
  if (!r.value || !r.value->is_dict()) return Opened::Unreadable;
  *out = std::move(*r.value);
  return Opened::Ok;
}

bool Documents::set_aside(const std::string& name) const {
  return set_aside_and_say(user_data_dir_, name, "could not be read");
}

bool Documents::save_document(const std::string& name, const Value& document) {
  const bool settings = name == save_file_appdata_v2;
  // Only a loaded document is written: an empty placeholder would leave a file that never opens.
  if (!document.is_dict()) {
    if (settings) note_appdata_file(false);
    return false;
  }
  storage::UserDataDir dir(user_data_dir_);
  std::string why;
  if (!storage::write_encrypted(dir.file(name), full_password_, name, document, &why)) {
    if (settings) note_appdata_file(false);
    report_failed_save(name, why);
    last_save_error_ = why;
    return false;
  }
  if (settings) note_appdata_file(true);
  if (shell::trace_enabled()) shell::trace(std::string("file ").append(name));
  return true;
}

void Documents::note_appdata_file(bool in_step) {
  appdata_stamp_.reset();
  if (in_step) appdata_stamp_ = storage::file_stamp(user_data_dir_ / save_file_appdata_v2);
}

// Both documents load the same way: the file's value when it opens; the defaults, written at
// once, when there is no file; and when it does not open, the document in memory stays during a
// run, while at start the file is set aside and the defaults take its place.
void Documents::load_current_document(const std::string& name, Value& document,
                                      const Value& defaults, LoadTime when) {
  Value loaded;
  // Taken before the read: a file replaced meanwhile has another stamp, and is read next time.
  std::optional<storage::FileStamp> read_stamp;
  if (name == save_file_appdata_v2) read_stamp = storage::file_stamp(user_data_dir_ / name);
  switch (open_document(name, full_password_, &loaded)) {
    case Opened::Ok:
      document = std::move(loaded);
      if (name == save_file_appdata_v2) appdata_stamp_ = read_stamp;
      // Keyed the way an older build did, the file would make every start wait for the slower
      // key: written again once, with the same content.
      if (when == LoadTime::AtStart && storage::keyed_with_older_params(user_data_dir_ / name))
        save_document(name, document);
      return;
    case Opened::Missing:
      document = defaults;
      save_document(name, document);
      return;
    case Opened::Unreadable:
      if (name == save_file_appdata_v2) appdata_stamp_.reset();
      if (when == LoadTime::Later) return;
      document = defaults;
      // Not saved over a file that could not be moved.
      if (set_aside(name)) save_document(name, document);
      return;
  }
}

std::unique_ptr<storage::KeyPrewarm> prewarm_document_keys(GlobalOptions& options) {
  if (options.user_data_dir.empty()) options.user_data_dir = storage::default_user_data_dir();
  storage::UserDataDir dir(options.user_data_dir);
  dir.ensure_exists();
  if (options.device_id.empty()) options.device_id = os::device_id(dir.path()).value_or("");
  return std::make_unique<storage::KeyPrewarm>(
      std::vector{dir.file(SAVE_FILE_APPDATA_V2), dir.file(SAVE_FILE_CHORDSDATA)},
      Global::full_password_for(options.device_id));
}

// ---- the settings document ----

void Documents::load_appdata() {
  load_appdata_at(LoadTime::Later);
}

void Documents::load_appdata_at(LoadTime when) {
  storage::UserDataDir dir(user_data_dir_);
  if (dir.exists(save_file_appdata) && dir.exists(save_file_appdata_v2)) {
    // Migration is the upgrade from the first version; it never replaces newer settings.
    set_aside_and_say(user_data_dir_, save_file_appdata, "were not used, newer settings exist");
  } else if (dir.exists(save_file_appdata)) {
    Value legacy;
    if (open_document(save_file_appdata, password_base(), &legacy) == Opened::Ok) {
      appdata = std::move(legacy);
      // The legacy file goes only once its content is safe in the new file; otherwise it stays
      // for the next start, and this run goes on with the migrated document in memory.
      if (!migrasi_data() || !dir.remove(save_file_appdata)) return;
    } else {
      // Kept aside, never deleted; the current file (or the defaults) is loaded instead.
      set_aside(save_file_appdata);
    }
  }

  load_current_document(save_file_appdata_v2, appdata, fresh_appdata, when);
}

void Documents::refresh_appdata() {
  const storage::UserDataDir dir(user_data_dir_);
  if (appdata_stamp_ && !dir.exists(save_file_appdata) &&
      storage::file_stamp(dir.file(save_file_appdata_v2)) == appdata_stamp_)
    return;
  load_appdata();
}

bool Documents::save_appdata() {
  return save_document(save_file_appdata_v2, appdata);
}

void Documents::reset_appdata() {
  appdata = fresh_appdata;
  save_appdata();
}

bool Documents::migrasi_data() {
  const Value legacy = appdata;
  Value doc = fresh_appdata;
  if (legacy["presets"].is_dict()) doc["presets"] = legacy["presets"];
  if (legacy["current_presets"].is_list()) doc["current_presets"] = legacy["current_presets"];
  if (legacy["flags"].is_dict()) {
    for (const auto& [key, value] : legacy["flags"].as_dict()) doc["flags"].dict().set(key, value);
  }
  if (legacy["settings"].is_dict()) {
    Dict& settings = doc["settings"].dict();
    for (const auto& [key, value] : legacy["settings"].as_dict()) {
      if (Value* have = settings.find(key)) *have = value;
    }
  }
  appdata = std::move(doc);
  return save_appdata();
}

void Documents::update_data_field() {
  if (!appdata.is_dict()) appdata = fresh_appdata;
  Value& settings = appdata["settings"];
  if (settings.is_dict() || settings.is_null()) {
    Value& neck_setup = settings["neck_setup"];
    if ((neck_setup.is_dict() || neck_setup.is_null()) &&
        !neck_setup.as_dict().contains("button_fret_pos")) {
      neck_setup["button_fret_pos"] = button_fret_pos_defaults();
    }
    if (!settings.as_dict().contains("loop_transition_time")) {
      settings["loop_transition_time"] = 0.2;
    }
  }
  // Then every key of the defaults that an older or damaged document lacks, so no screen reads
  // a missing key. Presets are the user's own and stay exactly as stored.
  for (const char* part : {"flags", "guides", "settings"}) {
    Value* have = appdata.dict().find(part);
    if (!have) {
      appdata.dict().set(part, fresh_appdata[part]);
    } else {
      add_missing(*have, fresh_appdata[part]);
    }
  }
  save_appdata();
}

// ---- the chord-pad document ----

void Documents::load_chordsdata() {
  load_chordsdata_at(LoadTime::Later);
}

void Documents::load_chordsdata_at(LoadTime when) {
  load_current_document(save_file_chordsdata, chordsdata, default_chordsdata(), when);
}

bool Documents::save_chordsdata() {
  return save_document(save_file_chordsdata, chordsdata);
}

void Documents::reset_chordsdata() {
  chordsdata = default_chordsdata();
  save_chordsdata();
}

}  // namespace tavrin::app
