// Effect presets in the built app: a preset made in the editor by knobs alone, measured through
// `tavrin --apply-preset`; the preset list reached from the guitar screen's preset panel, whose
// new active preset the panel offers at once; and a preset deleted while the fast switch still
// holds it.

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "platform/audio/dsp/pcm.h"
#include "platform/audio/format/wav.h"
#include "platform/audio/format/wav_writer.h"
#include "platform/core/json.h"
#include "scenes/presets/preset_text.h"
#include "tests/e2e_guitar/guitar_replay.h"

namespace tavrin::test {
namespace {

namespace fs = std::filesystem;

const std::string EDITOR = "/root/preset_editor/";

// The guitar screen's preset panel, then its button to the preset list.
const std::string OPEN_LIST =
    "0.2 tap neck_setup/buttons/gui/btn_preset\n"
    "0.4 tap neck_setup/btn_prepare_preset\n";

std::string line(double t, const std::string& what) {
  std::ostringstream s;
  s.precision(10);
  s << t << ' ' << what << '\n';
  return s.str();
}

// A finger that goes down on a knob at `at`, is held `offset` units above it for `events` drag
// events (one degree for each 160 units each time), then lifts; from time t, one event a frame.
std::string knob_drag(double& t, Vec2 at, const std::vector<std::pair<double, int>>& moves) {
  std::ostringstream s;
  s << line(t, "down 0 " + std::to_string(at.x) + " " + std::to_string(at.y));
  for (const auto& [offset, events] : moves) {
    for (int i = 0; i < events; ++i) {
      t += 0.02;
      s << line(t, "move 0 " + std::to_string(at.x) + " " + std::to_string(at.y - offset));
    }
  }
  t += 0.02;
  s << line(t, "up 0");
  t += 0.1;
  return s.str();
}

Vec2 centre(const std::map<std::string, TreeRow>& tree, const std::string& path) {
  auto it = tree.find(path);
  EXPECT_NE(it, tree.end()) << path;
  if (it == tree.end()) return {};
  return {it->second.x + it->second.w / 2, it->second.y + it->second.h / 2};
}

// The settings document as the app stored it.
Value stored_document(const TempDir& dir) {
  Ran dump = run_tavrin("--dump-document qolmex2.bin --user-data-dir data", dir.path());
  EXPECT_EQ(dump.status, 0) << dump.err;
  std::optional<Value> doc = parse_json(dump.out);
  EXPECT_TRUE(doc);
  return doc ? *doc : Value();
}

bool has_notice(const Played& r, const std::string& text) {
  return r.ran.out.find("notice " + text + "\n") != std::string::npos;
}

// The notices of the trace after time `from`, in order.
std::vector<std::string> notices_after(const Played& r, double from) {
  std::vector<std::string> out;
  std::istringstream in(r.ran.out);
  std::string l;
  while (std::getline(in, l)) {
    std::istringstream words(l);
    double t = 0;
    std::string event;
    if (!(words >> t >> event) || event != "notice" || t < from) continue;
    std::string text;
    std::getline(words, text);
    out.push_back(text.substr(1));
  }
  return out;
}

// 60 ms of a 440 Hz tone at a tenth of full scale, then a second of silence.
void write_burst(const fs::path& file) {
  audio::WavWriter w;
  std::string error;
  ASSERT_TRUE(w.open(file, 2, 44100, &error)) << error;
  std::vector<float> samples(size_t(44100 * 1.06) * 2, 0.0f);
  for (size_t i = 0; i < size_t(44100 * 0.06); ++i) {
    const float v = 0.1f * float(std::sin(2 * M_PI * 440.0 * double(i) / 44100));
    samples[2 * i] = samples[2 * i + 1] = v;
  }
  ASSERT_TRUE(w.append_float(samples, &error)) << error;
  ASSERT_TRUE(w.close(&error)) << error;
}

std::vector<float> left_of(const fs::path& file) {
  std::string error;
  auto wav = audio::read_wav(file, &error);
  EXPECT_TRUE(wav) << error;
  std::vector<float> left;
  if (wav)
    for (size_t i = 0; i < wav->frames(); ++i)
      left.push_back(audio::pcm16_to_float(wav->samples[i * size_t(wav->channels)]));
  return left;
}

double rms_db(const std::vector<float>& x, double from, double to) {
  const size_t a = size_t(from * 44100), b = std::min(x.size(), size_t(to * 44100));
  return rms_dbfs(std::span<const float>(x).subspan(a, b - a));
}

TEST(PresetsReplay, APresetTurnedUpByKnobsIsAppliedByTheToolWithItsGainAndEcho) {
  TempDir dir;
  store_settings(dir, [](Value&) {});
  // Where the two knobs are, from a first look at the editor.
  Played look = play_replay(dir, OPEN_LIST +
                                     "0.8 tap btn_new_preset\n"
                                     "1.1 tree look.tsv\n");
  ASSERT_EQ(look.ran.status, 0) << look.ran.err;
  const auto tree = read_tree(dir.path() / "look.tsv");
  const Vec2 volume = centre(tree, EDITOR + "window/Amplify/amplify_volume_db/volume_panel");
  const Vec2 tap1 = centre(tree, EDITOR + "window/Delay/delay_tap1DelayMs/volume_panel");

  // Amplify from 0 dB (230.77 degrees on -80..24) to +6 dB (248.08): 17 steps of one degree and
  // three of a tenth. Tap 1 from 250 ms (50 degrees on 0..1500) to 300 ms: ten of one degree.
  double t = 1.4;
  std::string replay = OPEN_LIST +
                       "0.8 tap btn_new_preset\n"
                       "1.0 tap preset_name\n"
                       "1.1 type Loud echo\n"
                       "1.3 tap mainmenu/Amplify\n";
  replay += knob_drag(t, volume, {{160, 17}, {16, 3}});
  replay += line(t, "tap mainmenu/Delay");
  t += 0.2;
  replay += knob_drag(t, tap1, {{160, 10}});
  replay += line(t, "tree set.tsv");
  replay += line(t + 0.1, "tap generate");
  replay += line(t + 0.5, "tree list.tsv");
  Played made = play_replay(dir, replay);
  ASSERT_EQ(made.ran.status, 0) << made.ran.err;
  const auto set = read_tree(dir.path() / "set.tsv");
  EXPECT_EQ(set.at(EDITOR + "window/Amplify/amplify_volume_db/Label").text, "6");
  EXPECT_EQ(set.at(EDITOR + "window/Delay/delay_tap1DelayMs/Label").text, "300");
  EXPECT_TRUE(has_notice(made, "[Loud echo] saved."));
  const auto listed = read_tree(dir.path() / "list.tsv");
  EXPECT_EQ(listed.count("/root/prepare_preset/scroll/button_container/Loud echo"), 1u);

  write_burst(dir.path() / "burst.wav");
  Ran applied = run_tavrin("--apply-preset --preset " + quoted("Loud echo") +
                               " --in burst.wav --out out.wav --user-data-dir data",
                           dir.path());
  ASSERT_EQ(applied.status, 0) << applied.err;
  const std::vector<float> in = left_of(dir.path() / "burst.wav");
  const std::vector<float> out = left_of(dir.path() / "out.wav");
  ASSERT_GT(out.size(), size_t(44100 * 0.6));
  EXPECT_NEAR(rms_db(out, 0.01, 0.05) - rms_db(in, 0.01, 0.05), 6.0, 0.2);
  // Silence after the burst until the first tap's echo sets in.
  size_t onset = size_t(44100 * 0.1);
  while (onset < out.size() && std::abs(out[onset]) < 0.02f) ++onset;
  EXPECT_NEAR(double(onset) / 44100, 0.300, 0.003);
}

TEST(PresetsReplay, AnActivatedPresetIsInThePanelOnReturnAndGoneOnceDeleted) {
  TempDir dir;
  store_document(dir, [](Value& d) {
    d["presets"].dict().set("Mine", Value(Dict{{"Amplify", Dict{{"amplify_volume_db", -6}}}}));
  });
  const std::string panel = "/root/guitar/neck_setup/preset_container/list/";
  Played r = play_replay(dir, OPEN_LIST +
                                  "0.8 tap scroll/button_container/Mine/btn_use\n"
                                  "1.0 tap btn_exit\n"
                                  "1.4 tap neck_setup/buttons/gui/btn_preset\n"
                                  "1.6 tree panel.tsv\n"
                                  "1.7 tap neck_setup/preset_container/list/preset_1\n"
                                  // A choice closes the panel: it is opened again for the next.
                                  "1.9 tap neck_setup/buttons/gui/btn_preset\n"
                                  "2.1 tap neck_setup/preset_container/list/preset_2\n"
                                  // Deleted while it is in force and the fast switch holds it.
                                  "2.3 tap neck_setup/buttons/gui/btn_preset\n"
                                  "2.4 tap neck_setup/btn_prepare_preset\n"
                                  "2.8 tap scroll/button_container/Mine/btn_delete\n"
                                  "3.2 tap dialog/dlg/btn_delete\n"
                                  "3.5 tap btn_exit\n"
                                  "3.9 tap neck_setup/buttons/gui/switch_presset\n"
                                  "4.3 tap neck_setup/buttons/gui/switch_presset\n"
                                  "4.7 tap neck_setup/buttons/gui/btn_preset\n"
                                  "4.9 tree after.tsv\n");
  ASSERT_EQ(r.ran.status, 0) << r.ran.err;
  const auto shown = read_tree(dir.path() / "panel.tsv");
  EXPECT_EQ(shown.at(panel + "preset_2").text, "Mine");
  EXPECT_TRUE(shown.at(panel + "preset_2").visible);
  // Back on the guitar screen the deleted preset gives way to Clean, and the fast switch goes
  // between the preset before it and Clean.
  EXPECT_EQ(notices_after(r, 1.6),
            (std::vector<std::string>{"Changed to Metal", "Changed to Mine",
                                      "[Mine] was deleted. Changed to Clean", "Changed to Metal",
                                      "Changed to Clean"}));
  const auto after = read_tree(dir.path() / "after.tsv");
  EXPECT_EQ(after.count(panel + "preset_2"), 0u);
}

TEST(PresetsReplay, APresetChosenInThePanelIsHeardAndMarkedAfterARestart) {
  TempDir dir;
  store_document(dir, [](Value&) {});
  const std::string panel = "/root/guitar/neck_setup/preset_container/list/";
  Played first = play_replay(dir,
                             "0.2 tap neck_setup/buttons/gui/btn_preset\n"
                             "0.4 tap neck_setup/preset_container/list/preset_1\n"
                             "0.6 tree closed.tsv\n");
  ASSERT_EQ(first.ran.status, 0) << first.ran.err;
  EXPECT_TRUE(has_notice(first, "Changed to Metal"));
  const auto closed = read_tree(dir.path() / "closed.tsv");
  EXPECT_FALSE(closed.at("/root/guitar/neck_setup/preset_container").visible)
      << "choosing a preset gives the neck back";

  // The next run plays the distortion samples from its first note, and the panel says Metal.
  Played second = play_replay(dir,
                              "0.3 press 0 neck/2/4/TouchButton\n"
                              "0.6 release 0\n"
                              "0.8 tap neck_setup/buttons/gui/btn_preset\n"
                              "1.0 tree panel.tsv\n"
                              "1.1 tap neck_setup/preset_option/btn_preset_edit\n"
                              "1.3 tree create.tsv\n");
  ASSERT_EQ(second.ran.status, 0) << second.ran.err;
  EXPECT_NE(second.ran.out.find("/distortion/2.wav"), std::string::npos) << second.ran.out;
  EXPECT_EQ(second.ran.out.find("/clean/2.wav"), std::string::npos);
  EXPECT_FALSE(has_notice(second, "Changed to Clean"));
  const auto shown = read_tree(dir.path() / "panel.tsv");
  EXPECT_EQ(shown.at(panel + "preset_1").text, "Metal");
  EXPECT_TRUE(shown.at(panel + "preset_1").pressed);
  EXPECT_FALSE(shown.at(panel + "preset_0").pressed);

  // "Create" opens its New preset button clear of every preset and of the panel's buttons.
  const auto create = read_tree(dir.path() / "create.tsv");
  const TreeRow& made = create.at("/root/guitar/neck_setup/preset_option/available_preset");
  ASSERT_TRUE(made.visible);
  for (const auto& [path, row] : create) {
    const bool other = path.rfind(panel, 0) == 0 ||
                       path == "/root/guitar/neck_setup/btn_prepare_preset" ||
                       path == "/root/guitar/neck_setup/preset_option/btn_preset_edit";
    if (!other || !row.visible) continue;
    const bool apart = row.x + row.w <= made.x || made.x + made.w <= row.x ||
                       row.y + row.h <= made.y || made.y + made.h <= row.y;
    EXPECT_TRUE(apart) << "New preset covers " << path;
  }
}

TEST(PresetsReplay, ASharedPresetPastedBackIsAddedWholeUnderAFreeNameAndAFaultyOneNotAtAll) {
  TempDir dir;
  store_document(dir, [](Value& d) {
    d["presets"].dict().set("Mine", Value(Dict{{"Delay", Dict{{"delay_dry", 0.5},
                                                               {"delay_tap1_active", 1}}},
                                               {"Reverb", Dict{{"reverb_wet", 0.3}}}}));
  });
  // Shared from its editor (the text goes to the clipboard), then pasted in the list; then a
  // text with one wrong value among sound ones.
  Played r = play_replay(dir, OPEN_LIST +
                                  "0.8 tap scroll/button_container/Mine/btn_edit\n"
                                  "1.3 tap share_text\n"
                                  "1.6 tap exit\n"
                                  "2.1 tap btn_paste_preset\n"
                                  "2.3 tap btn_paste_add\n"
                                  "2.6 tree list.tsv\n"
                                  "2.8 tap btn_paste_preset\n"
                                  "2.9 tap preset_text\n"
                                  "3.0 type \"Reverb\":{\"reverb_wet\":0.3} "
                                  "\"Delay\":{\"delay_dry\":3}\n"
                                  "3.2 tap btn_paste_add\n"
                                  "3.4 back\n"
                                  "3.6 tree closed.tsv\n");
  ASSERT_EQ(r.ran.status, 0) << r.ran.err;
  EXPECT_TRUE(has_notice(r, "[Pasted] added.")) << r.ran.out;
  EXPECT_NE(r.ran.out.find("notice Not pasted: \"Delay\" \"delay_dry\" 3 is outside"),
            std::string::npos)
      << r.ran.out;
  const Value doc = stored_document(dir);
  const Value& presets = doc["presets"];
  EXPECT_EQ(app::preset_data_to_string(presets["Pasted"]),
            app::preset_data_to_string(presets["Mine"]));
  EXPECT_FALSE(presets.as_dict().contains("Pasted 2"));
  const auto list = read_tree(dir.path() / "list.tsv");
  EXPECT_TRUE(list.at("/root/prepare_preset/scroll/button_container/Pasted").visible);
  // The back request closes the card and stays on the list.
  const auto closed = read_tree(dir.path() / "closed.tsv");
  EXPECT_FALSE(closed.at("/root/prepare_preset/paste_preset").visible);
}

}  // namespace
}  // namespace tavrin::test
