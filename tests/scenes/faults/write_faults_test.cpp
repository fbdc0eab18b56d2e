// Every write a screen makes, met by a failing disk at each step the write takes (creating the
// file, writing it, flushing it, putting it in place): nothing is reported as saved, the file
// that was there stays byte for byte, nothing half-written is left beside it, and the failure is
// said where a success would have been (or, for a document changed in passing, printed with its
// cause).

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>

#include "platform/storage/atomic_file.h"
#include "scenes/chord_parts/chords_guitar.h"
#include "scenes/global/global.h"
#include "scenes/recorder/recorder.h"
#include "scenes/recorder/take_file.h"
#include "tests/scenes/faults/app_under_test.h"

namespace tavrin::test {
namespace {

using app::Recorder;
using storage::AtomicWriteStep;

struct WriteCase {
  const char* name;
  std::function<void(AppUnderTest&)> setup;  // before the screen opens (empty: nothing)
  const char* screen;
  const char* before;     // replay up to the write
  const char* write;      // the replay that writes
  const char* file;       // the file replaced or made
  const char* saved;      // the notice after a success; empty when none follows
  const char* not_saved;  // the notice instead; empty when the failure stays off the screen
  // A control of the user's choice: after a failed write it shows what is stored, as before it.
  const char* control = nullptr;
};

std::ostream& operator<<(std::ostream& os, const WriteCase& c) {
  return os << c.name;
}

constexpr const char* GUITAR = "scenes/guitar";
constexpr const char* SETTING = "scenes/setting";
constexpr const char* PRESET_LIST = "scenes/prepare_preset";
constexpr const char* USER_CHORDS = "scenes/chord_parts/user_custom_chord_list";
constexpr const char* PAD = "scenes/chord_parts/chords_guitar";

// A take of a held note, stopped: the save popup is up with the name typed.
constexpr const char* TAKE =
    "0.1 tap btn_record\n"
    "0.5 press 1 neck/2/2/TouchButton\n"
    "2.5 release 1\n"
    "2.6 tap btn_neck_setup\n"
    "2.9 tap rec_name\n"
    "3.0 type take\n";
constexpr const char* LOOP_THEN_TAKE =
    "0.1 tap btn_record\n"
    "0.5 press 1 neck/3/4/TouchButton\n"
    "2.5 release 1\n"
    "2.6 tap btn_neck_setup\n"
    "2.9 tap rec_save_loop\n"
    "3.5 tap btn_record\n"
    "3.9 press 1 neck/2/2/TouchButton\n"
    "5.5 release 1\n"
    "5.6 tap btn_neck_setup\n";

// The neck-setup panel open with its fretboard settings, the frets widened by a drag.
constexpr const char* NECK_SET =
    "0.2 tap btn_neck_setup\n"
    "0.3 tap neck_setup/setup/btn_fretboard\n"
    "0.5 tap neck_setup/setup/btn_fret_range\n"
    "0.6 down 0 695 300\n0.7 move 0 695 330\n0.8 move 0 695 348\n0.9 up 0\n";
// The scroll button held, moved along and let go: the view scrolled.
constexpr const char* SCROLL =
    "0.2 press 3 neck_setup/buttons/btn_change_camera_posy\n"
    "0.3 move 3 608 1104\n0.4 move 3 558 1104\n0.5 release 3\n";
// The editor of the [ B ] button up, the neck scrolled elsewhere.
constexpr const char* FRETPOS_EDITED =
    "0.2 press 3 neck_setup/buttons/btn_change_camera_posy\n"
    "0.4 tap neck_setup/buttons/fretpos_shortcut/button_fretpos_setting\n"
    "0.6 release 3\n"
    "0.8 tap neck_setup/buttons/fretpos_shortcut/button_1\n"
    "1.0 down 0 360 600\n1.1 move 0 260 600\n1.2 up 0\n";
// A take on the pad with a strum of its first chord in it, stopped: the save popup is up with the
// name typed.
constexpr const char* PAD_TAKE =
    "0.3 tap btn_record\n"
    "2.0 down 0 250 1086\n2.05 move 0 340 1086\n2.1 move 0 420 1086\n2.15 move 0 500 1086\n"
    "2.2 move 0 580 1086\n2.25 move 0 660 1086\n2.3 up 0\n"
    "3.0 tap btn_record\n"
    "3.4 tap rec_name\n"
    "3.5 type strum\n";

void store(const std::function<void(app::Global&)>& edit) {
  app::Global& g = app::global();
  edit(g);
  ASSERT_TRUE(g.save_appdata());
  ASSERT_TRUE(g.save_chordsdata());
}

// A take the app left on the disk when it was killed: a header and two seconds of a tone.
void left_over_take(AppUnderTest& app) {
  std::ofstream out(app.file(app::TakeFile::FILE_NAME), std::ios::binary);
  std::string header("RIFF\0\0\0\0WAVEfmt ", 16);
  header.resize(44, '\0');
  out << header;
  for (int i = 0; i < 2 * 44100; ++i) {
    const int16_t s = int16_t((i % 100) * 200 - 10000);
    out.write(reinterpret_cast<const char*>(&s), 2);
    out.write(reinterpret_cast<const char*>(&s), 2);
  }
}

void user_preset(AppUnderTest&) {
  store([](app::Global& g) {
    g.appdata["presets"]["Mine"] = Dict{{"Reverb", Dict{{"reverb_wet", 0.5}}}};
  });
}

void user_chord(AppUnderTest&) {
  store([](app::Global& g) {
    g.chordsdata["user_custom_chord"]["Mine"] = Dict{{"key", ""},
                                                     {"suffix", ""},
                                                     {"frets", List{0, 2, 2, 1, 0, 0}},
                                                     {"fingers", List{0, 2, 3, 1, 0, 0}},
                                                     {"base_fret", 1},
                                                     {"barres", List{}},
                                                     {"capo", false}};
  });
}

// The pad seen before: its first-visit guide stays away.
void pad_seen(AppUnderTest&) {
  store([](app::Global& g) { g.appdata["flags"]["show_chord_guide_anim"] = false; });
}

void pad_seen_with_left_over_take(AppUnderTest& app) {
  pad_seen(app);
  left_over_take(app);
}

void latency_note_on(AppUnderTest&) {
  store([](app::Global& g) { g.appdata["flags"]["show_latency_note"] = true; });
}

const WriteCase CASES[] = {
    {"take saved",
     {},
     GUITAR,
     TAKE,
     "0.1 tap rec_save\n",
     "take.wav",
     Recorder::NOTICE_SAVED,
     Recorder::NOTICE_SAVE_FAILED},
    {"take saved as the loop over the old loop",
     {},
     GUITAR,
     LOOP_THEN_TAKE,
     "0.1 tap rec_save_loop\n",
     Recorder::LOOP_FILE,
     Recorder::NOTICE_LOOP_SAVED,
     Recorder::NOTICE_LOOP_SAVE_FAILED},
    {"recovered take kept", left_over_take, GUITAR, "", "0.2 tap recover_take/card/btn_keep\n",
     "take recovered 1.wav", "Recording has been saved as take recovered 1.",
     Recorder::NOTICE_SAVE_FAILED},
    {"new preset",
     {},
     PRESET_LIST,
     "0.2 tap btn_new_preset\n0.5 tap preset_name\n0.6 type Loud\n0.8 tap mainmenu/Amplify\n",
     "0.1 tap generate\n",
     "qolmex2.bin",
     "[Loud] saved.",
     "Could not save the preset"},
    {"preset edited", user_preset, PRESET_LIST,
     "0.2 tap scroll/button_container/Mine/btn_edit\n0.6 tap mainmenu/Delay\n",
     "0.1 tap generate\n", "qolmex2.bin", "[Mine] updated.", "Could not save the preset"},
    {"preset put in use", user_preset, PRESET_LIST, "",
     "0.2 tap scroll/button_container/Mine/btn_use\n", "qolmex2.bin", "",
     "Could not save the presets in use: ", "scroll/button_container/Mine/btn_use"},
    {"preset deleted", user_preset, PRESET_LIST,
     "0.2 tap scroll/button_container/Mine/btn_delete\n", "0.2 tap dialog/dlg/btn_delete\n",
     "qolmex2.bin", "", "Could not save the preset's deletion: ", "scroll/button_container/Mine"},
    {"user chord built",
     {},
     "scenes/chord_parts/custom_chords_builder",
     "0.2 tap board/btn_black_hole8\n0.4 tap chord_name\n0.5 type Mine\n0.7 back\n",
     "0.1 tap btn_save\n",
     "qolmexchrds.bin",
     "",
     "Could not save the chord"},
    {"library chord put on the pad",
     {},
     "scenes/chord_parts/chord_builder",
     "0.2 tap keys/container/Fsharp\n",
     "0.2 tap chords/container/visual_chord1\n",
     "qolmexchrds.bin",
     "",
     "Could not save the chord on the pad: "},
    {"user chord put on the pad", user_chord, USER_CHORDS, "",
     "0.2 tap chords/container/visual_chord\n", "qolmexchrds.bin", "",
     "Could not save the chord on the pad: "},
    {"user chord deleted", user_chord, USER_CHORDS,
     "0.2 tap btn_delete\n0.4 tap chords/container/visual_chord\n",
     "0.3 tap dialog/dlg/btn_delete\n", "qolmexchrds.bin", "",
     "Could not save the chord's deletion: ", "chords/container/visual_chord"},
    {"string tuned up",
     {},
     SETTING,
     "",
     "0.2 tap senar/1up\n",
     "qolmex2.bin",
     "",
     "Could not save the tuning: "},
    {"string tuning reset",
     {},
     SETTING,
     "0.2 tap senar/3down\n",
     "0.2 tap senar/3reset\n",
     "qolmex2.bin",
     "",
     "Could not save the tuning: "},
    {"hand chosen",
     {},
     SETTING,
     "",
     "0.2 tap r_hand_mode\n",
     "qolmex2.bin",
     "",
     "Could not save the fretting hand: ",
     "r_hand_mode"},
    {"guitar type chosen in the settings",
     {},
     SETTING,
     "",
     "0.2 tap akustik_mode\n",
     "qolmex2.bin",
     "",
     "Could not save the guitar type: ",
     "akustik_mode"},
    {"note names shown",
     {},
     SETTING,
     "",
     "0.2 tap btn_note_name_visibility\n",
     "qolmex2.bin",
     "",
     "Could not save the note names: ",
     "btn_note_name_visibility"},
    {"scale guide left",
     {},
     "scenes/guide_setting",
     "0.2 tap activate\n",
     "0.2 tap exit\n",
     "qolmex2.bin",
     "",
     "Could not save the scale guide: "},
    {"percussion pad sound chosen",
     {},
     "scenes/percussion_setting",
     "0.2 tap perc_1/items\n",
     "0.3 tap option_list/backdrop/panel/scroll/item_4\n",
     "qolmex2.bin",
     "",
     "Could not save the pad's sound: "},
    {"whammy bar switched",
     {},
     GUITAR,
     "0.2 tap btn_neck_setup\n",
     "0.3 tap btn_whammybar_mode\n",
     "qolmex2.bin",
     "",
     "Could not save the whammy bar: ",
     "btn_whammybar_mode"},
    {"guitar volume dragged",
     {},
     GUITAR,
     "",
     "0.2 down 4 62 1111\n0.3 move 4 62 1141\n0.4 move 4 62 1171\n0.5 up 4\n",
     "qolmex2.bin",
     "",
     "Could not save the guitar's volume: "},
    {"sound delay note not shown again", latency_note_on, GUITAR, "",
     "0.3 tap latency_note/card/btn_dont_show\n", "qolmex2.bin", "",
     "Could not save that the note is not to be shown again: "},
    {"guitar type chosen on the way out",
     {},
     GUITAR,
     "0.2 back\n",
     "0.5 tap exit_dialog/dialog/guitar_mode/akustik_mode\n",
     "qolmex2.bin",
     "",
     "Could not save the guitar type"},
    {"neck setup stored by OK",
     {},
     GUITAR,
     NECK_SET,
     "0.2 tap neck_setup/setup/btn_setup_neck_ok\n",
     "qolmex2.bin",
     "",
     "Could not save the neck setup"},
    {"neck setup reset",
     {},
     GUITAR,
     NECK_SET,
     "0.2 tap neck_setup/setup/btn_setup_neck_reset\n",
     "qolmex2.bin",
     "",
     "Could not save the neck setup"},
    {"scroll position stored on release", {}, GUITAR, "", SCROLL, "qolmex2.bin", "", ""},
    {"fret position button stored",
     {},
     GUITAR,
     FRETPOS_EDITED,
     "0.2 tap neck_setup/buttons/edtor/btn_ok\n",
     "qolmex2.bin",
     "Saved to [ B ] button..",
     "Could not save the [ B ] button"},
    // Written once the question is answered.
    {"pad chord deleted", pad_seen, PAD,
     "0.3 tap btn_menu_edit\n0.5 tap btn_edit_chord\n0.7 tap "
     "chords/chord_block_0/btn_delete_chord\n",
     "0.3 tap dialog/dlg/btn_delete\n", "qolmexchrds.bin", "",
     "Could not save the chord's removal from the pad: ", "chords/chord_block_0"},
    {"pad chords traded", pad_seen, PAD,
     "0.3 tap btn_menu_edit\n0.5 tap btn_arrange_chord\n0.9 tap chords/chord_block_0/btn_swap\n",
     "0.2 tap chords/chord_block_1/btn_swap\n", "qolmexchrds.bin", "",
     "Could not save the chords' new places: "},
    // Back from the browser, the pad opens for the first time.
    {"pad guide not shown again",
     {},
     "scenes/chord_parts/chord_builder",
     "",
     "0.2 back\n",
     "qolmex2.bin",
     "",
     ""},
    {"pad take saved", pad_seen, PAD, PAD_TAKE, "0.1 tap rec_save\n", "strum.wav",
     Recorder::NOTICE_SAVED, Recorder::NOTICE_SAVE_FAILED},
    {"pad take saved as the loop", pad_seen, PAD, PAD_TAKE, "0.1 tap rec_save_loop\n",
     Recorder::LOOP_FILE, Recorder::NOTICE_LOOP_SAVED, Recorder::NOTICE_LOOP_SAVE_FAILED},
    {"recovered take kept on the pad", pad_seen_with_left_over_take, PAD, "",
     "0.2 tap recover_take/card/btn_keep\n", "take recovered 1.wav",
     "Recording has been saved as take recovered 1.", Recorder::NOTICE_SAVE_FAILED},
};

std::optional<std::string> bytes_of(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::set<std::string> temporaries(const std::filesystem::path& dir) {
  std::set<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    const std::string n = e.path().filename().string();
    if (n.find(".tmp-") != std::string::npos) out.insert(n);
  }
  return out;
}

bool has_notice(const std::string& trace, std::string_view text) {
  return trace.find(" notice " + std::string(text)) != std::string::npos;
}

const char* step_name(AtomicWriteStep s) {
  switch (s) {
    case AtomicWriteStep::Create:
      return "create";
    case AtomicWriteStep::Write:
      return "write";
    case AtomicWriteStep::Sync:
      return "sync";
    case AtomicWriteStep::Rename:
      return "rename";
  }
  return "?";
}

class WriteFaults : public ::testing::TestWithParam<WriteCase> {
 protected:
  void TearDown() override { storage::set_atomic_write_fault(nullptr); }

  // Plays the case up to its write; false (with a failure) when it cannot get there.
  bool reach_the_write(AppUnderTest& app) {
    const WriteCase& c = GetParam();
    if (c.setup) c.setup(app);
    std::string error;
    EXPECT_TRUE(app.open(c.screen, &error) && app.play(c.before, &error)) << error;
    app.take_trace();
    return error.empty();
  }
};

TEST_P(WriteFaults, AFailingDiskAtAnyStepKeepsTheOldFileAndSaysNothingWasSaved) {
  const WriteCase& c = GetParam();
  // The write as it goes on a working disk: the steps it takes, the file it changes.
  std::set<AtomicWriteStep> steps;
  {
    AppUnderTest app;
    if (!reach_the_write(app)) return;
    const auto before = bytes_of(app.file(c.file));
    storage::set_atomic_write_fault([&](AtomicWriteStep s) {
      steps.insert(s);
      return false;
    });
    std::string error;
    ASSERT_TRUE(app.play(c.write, &error)) << error;
    storage::set_atomic_write_fault(nullptr);
    const std::string trace = app.take_trace();
    const auto after = bytes_of(app.file(c.file));
    ASSERT_TRUE(after.has_value()) << c.file << " not written\n" << trace;
    EXPECT_TRUE(after != before) << c.file << " unchanged\n" << trace;
    if (*c.saved) {
      EXPECT_TRUE(has_notice(trace, c.saved)) << trace;
    }
  }
  ASSERT_FALSE(steps.empty());

  for (AtomicWriteStep failing : steps) {
    SCOPED_TRACE(std::string("failing step: ") + step_name(failing));
    AppUnderTest app;
    if (!reach_the_write(app)) return;
    const auto before = bytes_of(app.file(c.file));
    const std::string shown = c.control ? app.control_state(c.control) : "";
    storage::set_atomic_write_fault([failing](AtomicWriteStep s) { return s == failing; });
    ::testing::internal::CaptureStderr();
    std::string error;
    const bool played = app.play(c.write, &error);
    const std::string err = ::testing::internal::GetCapturedStderr();
    storage::set_atomic_write_fault(nullptr);
    ASSERT_TRUE(played) << error;
    const std::string trace = app.take_trace();

    EXPECT_EQ(bytes_of(app.file(c.file)), before) << c.file;
    EXPECT_EQ(temporaries(app.dir.path()), std::set<std::string>{});
    if (*c.saved) {
      EXPECT_FALSE(has_notice(trace, c.saved)) << trace;
    }
    if (c.control) {
      EXPECT_EQ(app.control_state(c.control), shown) << c.control;
    }
    if (*c.not_saved) {
      EXPECT_TRUE(has_notice(trace, c.not_saved)) << trace;
    } else {
      // A document changed in passing: the failure and its cause go to standard error.
      EXPECT_NE(err.find("tavrin: could not save " + std::string(c.file) + ": "), std::string::npos)
          << err;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryWrite, WriteFaults, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<WriteCase>& param) {
                           std::string n;
                           for (const char* p = param.param.name; *p; ++p)
                             n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return n;
                         });

}  // namespace
}  // namespace tavrin::test
