// The recorder and looper as a player meets them: takes of what is played, saved, refused,
// discarded, kept as the loop and layered; the loop's joint; a full disk during a save.

#include <algorithm>
#include <fstream>
#include <set>

#include "platform/audio/capture.h"
#include "platform/audio/dsp/pcm.h"
#include "platform/audio/format/wav.h"
#include "platform/storage/atomic_file.h"
#include "platform/ui/line_edit.h"
#include "platform/ui/slider.h"
#include "scenes/dialogs/popup.h"
#include "scenes/recorder/stream_player.h"
#include "scenes/recorder/take_limits.h"
#include "scenes/recorder/take_name.h"
#include "tests/scenes/guitar/guitar_fixture.h"
#include "tests/support/sound_measures.h"

namespace tavrin::test {
namespace {

using app::Global;
using app::Recorder;

constexpr int FRAME_SAMPLES = 735;  // one 1/60 s frame at 44 100 Hz

class RecorderTest : public GuitarTest {
 protected:
  void TearDown() override {
    storage::set_atomic_write_fault(nullptr);
    GuitarTest::TearDown();
  }

  Recorder& rec() { return screen()->recorder(); }
  double recorded_seconds = 0;  // sound rendered while a take ran

  // Frames with the sound rendered alongside, as the device would; the left channel heard.
  std::vector<float> play_for(double seconds) {
    std::vector<float> left;
    std::vector<float> block(2 * FRAME_SAMPLES);
    for (int f = 0; f < int(std::lround(seconds * 60)); ++f) {
      tree->frame(scene::SceneTree::TICK);
      if (screen() && rec().is_recording) recorded_seconds += double(FRAME_SAMPLES) / 44100;
      mixer->render(block.data(), FRAME_SAMPLES);
      for (int i = 0; i < FRAME_SAMPLES; ++i) left.push_back(block[size_t(2 * i)]);
      mixer->process_main_thread();
    }
    return left;
  }
  void tap_now(std::string_view path) {
    tap(path);
    play_for(1.0 / 60);
  }

  // Record button; the cell pressed during the count-in (none for string 0), so the take holds
  // it from its first frame; `seconds` of the take; release and stop.
  void record(double seconds, int senar = 2, int cell = 2) {
    play_for(0.3);  // a popup that closes has gone
    recorded_seconds = 0;
    tap_now("neck_setup/buttons/gui/btn_record");
    play_for(0.5);
    if (senar > 0) down(1, cell_point(senar, cell));
    play_for(Recorder::COUNT_IN_SECONDS - 0.5);
    ASSERT_TRUE(rec().is_recording);
    play_for(seconds);
    if (senar > 0) up(1);
    tap_now("neck_setup/buttons/gui/btn_neck_setup");
    ASSERT_FALSE(rec().is_recording);
  }
  void type_name(const std::string& name) {
    node<ui::LineEdit>("record_popup/popup/rec_name")->replace_text_by_user(name);
  }
  // What no keyboard types (a pasted control character) still reaches the field this way.
  void set_name(const std::string& name) {
    node<ui::LineEdit>("record_popup/popup/rec_name")->set_text(name);
  }
  bool popup_up() { return node<ui::Control>("record_popup/popup")->visible(); }
  std::string notice() { return app::popup().last_text(); }
  std::filesystem::path data(const std::string& name) { return dir.path() / name; }

  static std::string bytes_of(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Files of the user-data directory other than the documents.
  std::set<std::string> files() {
    std::set<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
      const std::string n = e.path().filename().string();
      if (n.rfind("qolmex", 0) != 0) out.insert(n);
    }
    return out;
  }
  static std::vector<float> left_of(const audio::WavData& w, int channel = 0) {
    std::vector<float> x;
    for (size_t i = 0; i < w.frames(); ++i)
      x.push_back(audio::pcm16_to_float(w.samples[i * size_t(w.channels) + size_t(channel)]));
    return x;
  }

  // Both channels heard, frame by frame; `first_frame` the mixer's clock at the first of them.
  std::vector<float> heard_left, heard_right;
  uint64_t first_frame = 0;
  void hear(double seconds) {
    if (heard_left.empty()) first_frame = mixer->get_rendered_frames();
    std::vector<float> block(2 * FRAME_SAMPLES);
    for (int f = 0; f < int(std::lround(seconds * 60)); ++f) {
      tree->frame(scene::SceneTree::TICK);
      mixer->render(block.data(), FRAME_SAMPLES);
      mixer->process_main_thread();
      for (int i = 0; i < FRAME_SAMPLES; ++i) {
        heard_left.push_back(block[size_t(2 * i)]);
        heard_right.push_back(block[size_t(2 * i + 1)]);
      }
    }
  }
  // A tap whose frames are heard, so the screen's clock and the mixer's go on together.
  void hit(std::string_view path) {
    const Vec2 p = centre_of(path);
    down(5, p);
    hear(1.0 / 60);
    up(5, p);
    hear(1.0 / 60);
  }
};

// Where sounds start in x from `from` on, as indices into x.
std::vector<int64_t> onsets(const std::vector<float>& x, float level, size_t from = 0) {
  std::vector<int64_t> at =
      test::onsets(std::span<const float>(x).subspan(std::min(from, x.size())), level);
  for (int64_t& a : at) a += int64_t(std::min(from, x.size()));
  return at;
}

// Frames of 1 ms.
constexpr int64_t MS = 44;

// Cell k of a string is its fret k + 1.
double cell_hz(int senar, int cell) {
  return open_string_hz(senar) * std::pow(2.0, (cell + 1) / 12.0);
}

TEST_F(RecorderTest, AHeldNoteSavedAsTakeIsAStereoWavOfItsPitchAndLengthAndTheNameIsThenTaken) {
  open();
  recorded_seconds = 0;
  tap_now("neck_setup/buttons/gui/btn_record");
  // The count-in shows, and nothing records before it ends.
  EXPECT_TRUE(node<ui::Control>("record_popup/rec_timer/count_in")->visible());
  EXPECT_TRUE(node<ui::Control>("neck_setup/buttons/gui/btn_neck_setup")->disabled());
  play_for(1.0);
  EXPECT_FALSE(rec().is_recording);
  play_for(Recorder::COUNT_IN_SECONDS - 1.0 + 0.05);
  ASSERT_TRUE(rec().is_recording);
  EXPECT_TRUE(node<ui::Control>("neck_setup/buttons/gui/btn_neck_setup/icon_stop_rec")->visible());
  down(1, cell_point(2, 2));
  play_for(3.0);
  up(1);
  tap_now("neck_setup/buttons/gui/btn_neck_setup");
  const uint64_t recorded = g().record_effect_in_bus->get_recording_frames();

  EXPECT_TRUE(popup_up());
  EXPECT_EQ(g().app_mode, Global::FREEZE_MODE);
  EXPECT_FALSE(node<ui::Control>("neck_setup/setup")->visible());

  type_name("take");
  tap_now("record_popup/popup/rec_save");
  EXPECT_EQ(notice(), Recorder::NOTICE_SAVED);
  play_for(0.3);
  EXPECT_FALSE(popup_up());
  EXPECT_EQ(g().app_mode, Global::SOLO_MODE);

  std::string error;
  auto wav = audio::read_wav(data("take.wav"), &error);
  ASSERT_TRUE(wav) << error;
  EXPECT_EQ(wav->channels, 2);
  EXPECT_EQ(wav->sample_rate, 44100);
  // The take is what was captured: the held note and the block around it.
  EXPECT_EQ(wav->frames(), recorded);
  EXPECT_NEAR(wav->seconds(), recorded_seconds, 1.0 / 60);
  EXPECT_GT(wav->seconds(), 3.0);
  const std::vector<float> x = left_of(*wav);
  const double hz = median_pitch(std::span<const float>(x).subspan(6615, 44100), 1024);
  EXPECT_LT(std::abs(cents_between(hz, cell_hz(2, 2))), 15.0) << hz;
  // The temporary take is gone; its notes lie beside it.
  EXPECT_EQ(files(), (std::set<std::string>{"take.mid", "take.wav"}));

  // The name field keeps its text: the next take under it is refused and writes nothing.
  const std::string first = bytes_of(data("take.wav"));
  record(0.5);
  tap_now("record_popup/popup/rec_save");
  EXPECT_EQ(notice(), Recorder::NOTICE_NAME_EXISTS);
  EXPECT_TRUE(popup_up());
  EXPECT_EQ(g().app_mode, Global::FREEZE_MODE);
  EXPECT_EQ(bytes_of(data("take.wav")), first);
}

TEST_F(RecorderTest, RefusedNamesWriteNothingAndOtherNamesAreUsedExactlyAsTyped) {
  open();
  record(0.3);
  const struct {
    std::string name;
    const char* notice;
  } refused[] = {
      {"", app::NOTICE_EMPTY_NAME},
      {"   ", app::NOTICE_EMPTY_NAME},
      {" \t ", app::NOTICE_EMPTY_NAME},
      {"a/b", app::NOTICE_NAME_SEPARATOR},
      {"a\\b", app::NOTICE_NAME_SEPARATOR},
      {"tab\there", app::NOTICE_NAME_CONTROL},
      {"bell\x07", app::NOTICE_NAME_CONTROL},
      {".hidden", app::NOTICE_NAME_DOT},
      {std::string(252, 'x'), app::NOTICE_NAME_TOO_LONG},  // 256 bytes with ".wav"
      // The loop's own file, which the next loop would overwrite and the list never shows.
      {"recorded_loop_sound", Recorder::NOTICE_NAME_EXISTS},
  };
  const std::set<std::string> before = files();
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    set_name(c.name);
    tap_now("record_popup/popup/rec_save");
    EXPECT_EQ(notice(), c.notice);
    EXPECT_TRUE(popup_up());
    EXPECT_EQ(files(), before);
  }
  // 251 bytes and ".wav" is the longest file name there is; spaces and case stay.
  for (const std::string& name : {std::string(" My  Take "), std::string(251, 'y')}) {
    play_for(0.3);
    if (!popup_up()) record(0.3);
    set_name(name);
    tap_now("record_popup/popup/rec_save");
    EXPECT_EQ(notice(), Recorder::NOTICE_SAVED);
    EXPECT_TRUE(std::filesystem::exists(data(name + ".wav"))) << name;
  }
}

TEST_F(RecorderTest, ASeventyFiveSecondTakeShowsOneFifteenAndTheNextStartsAtZero) {
  open();
  tap_now("neck_setup/buttons/gui/btn_record");
  play_for(Recorder::COUNT_IN_SECONDS + 0.05);
  auto* time = node<ui::Label>("record_popup/rec_timer/rec_time");
  EXPECT_TRUE(time->visible());
  EXPECT_EQ(time->text(), "00:00");
  play_for(75.0);
  EXPECT_EQ(time->text(), "01:15");
  EXPECT_EQ(rec().curent_recording_time, 75);
  tap_now("neck_setup/buttons/gui/btn_neck_setup");
  EXPECT_FALSE(time->visible());
  EXPECT_EQ(rec().curent_recording_time, 0);
  tap_now("record_popup/popup/rec_discard");
  play_for(0.3);
  tap_now("neck_setup/buttons/gui/btn_record");
  play_for(Recorder::COUNT_IN_SECONDS + 0.05);
  EXPECT_EQ(time->text(), "00:00");
}

// Either stop ends the take the same way: the record button (as on the chord pad), which shows
// its stop mark during the take, or the settings toggle.
TEST_F(RecorderTest, TheRecordButtonStopsATakeAsTheSettingsToggleDoes) {
  open();
  for (const char* stop :
       {"neck_setup/buttons/gui/btn_record", "neck_setup/buttons/gui/btn_neck_setup"}) {
    SCOPED_TRACE(stop);
    auto* record = node<ui::Control>("neck_setup/buttons/gui/btn_record");
    recorded_seconds = 0;
    tap_now("neck_setup/buttons/gui/btn_record");
    EXPECT_TRUE(record->disabled()) << "no second take during the count-in";
    play_for(Recorder::COUNT_IN_SECONDS + 0.05);
    ASSERT_TRUE(rec().is_recording);
    EXPECT_FALSE(record->disabled());
    EXPECT_TRUE(node<ui::Control>("neck_setup/buttons/gui/btn_record/icon_stop_rec")->visible());
    play_for(1.0);
    tap_now(stop);
    EXPECT_FALSE(rec().is_recording);
    EXPECT_TRUE(popup_up());
    EXPECT_EQ(g().app_mode, Global::FREEZE_MODE);
    EXPECT_FALSE(node<ui::Control>("neck_setup/buttons/gui/btn_record/icon_stop_rec")->visible());
    EXPECT_NEAR(g().record_effect_in_bus->get_recording_seconds(), recorded_seconds, 1.0 / 60);
    // A press while the save popup is up starts nothing.
    tap_now("neck_setup/buttons/gui/btn_record");
    play_for(Recorder::COUNT_IN_SECONDS + 0.1);
    EXPECT_FALSE(rec().is_recording);
    tap_now("record_popup/popup/rec_discard");
    play_for(0.3);
  }
}

// A loaded machine stalls the app for seconds at a time: the timer shows the take's time, not the
// count of frames that came, and the take holds as many frames as the sound played meanwhile.
TEST_F(RecorderTest, TheTimerAndTheTakeKeepTheTimeThroughStalledFrames) {
  open();
  recorded_seconds = 0;
  tap_now("neck_setup/buttons/gui/btn_record");
  play_for(Recorder::COUNT_IN_SECONDS + 0.05);
  ASSERT_TRUE(rec().is_recording);
  auto* time = node<ui::Label>("record_popup/rec_timer/rec_time");
  play_for(0.5);
  // One frame that came 2.6 s late, the sound card playing on meanwhile.
  const int late = int(2.6 * 44100);
  std::vector<float> block(2 * size_t(late));
  tree->frame(2.6);
  mixer->render(block.data(), late);
  recorded_seconds += 2.6;
  mixer->process_main_thread();
  EXPECT_EQ(time->text(), "00:03");
  play_for(0.5);
  EXPECT_EQ(time->text(), "00:03");
  play_for(0.6);
  EXPECT_EQ(time->text(), "00:04");
  EXPECT_EQ(rec().curent_recording_time, 4);
  tap_now("neck_setup/buttons/gui/btn_record");
  EXPECT_NEAR(g().record_effect_in_bus->get_recording_seconds(), recorded_seconds, 1.0 / 60);
}

TEST_F(RecorderTest, DiscardWritesNothingAndReturnsToPlaying) {
  open();
  const std::set<std::string> before = files();
  record(1.0);
  tap_now("record_popup/popup/rec_discard");
  play_for(0.3);
  EXPECT_FALSE(popup_up());
  EXPECT_EQ(g().app_mode, Global::SOLO_MODE);
  EXPECT_EQ(files(), before);
}

TEST_F(RecorderTest, ThePreviewPlaysTheTakeFromTheFileAndReleasesItsToggleAtTheEnd) {
  open();
  record(1.0);
  auto* play = node<ui::ToggleButton>("record_popup/popup/rec_play");
  tap_now("record_popup/popup/rec_play");
  ASSERT_TRUE(play->pressed());
  EXPECT_TRUE(rec().player_play_from_bus);
  const double hz = median_pitch(play_for(0.5), 1024);
  EXPECT_LT(std::abs(cents_between(hz, cell_hz(2, 2))), 15.0) << hz;
  play_for(1.0);
  EXPECT_FALSE(rec().player_play_from_bus);
  EXPECT_FALSE(play->pressed());
  EXPECT_TRUE(node<ui::Control>("record_popup/popup/rec_play/icon")->visible());
}

TEST_F(RecorderTest, ALoopSavedFromATakeRestartsBeforeItsEndWithoutAGap) {
  open();
  record(2.0, 1, 3);
  tap_now("record_popup/popup/rec_save_loop");
  EXPECT_EQ(notice(), Recorder::NOTICE_LOOP_SAVED);
  ASSERT_TRUE(std::filesystem::exists(data(Recorder::LOOP_FILE)));
  const double length = g().loop_stream_length;
  EXPECT_NEAR(length, recorded_seconds, 1.0 / 60);
  EXPECT_NEAR(g().current_loop_length, length - 0.2, 1e-9);

  tap_now("neck_setup/buttons/gui/looper");
  ASSERT_TRUE(rec().looper_is_playing);
  EXPECT_TRUE(node<ui::Control>("neck_setup/buttons/gui/looper/stop")->visible());
  app::StreamPlayer* player = rec().loop_player();
  std::vector<float> heard;
  double last = 0;
  std::vector<double> jumped_from;
  std::vector<std::span<const float>> joint_frames;  // what was heard in each joint's frame
  for (int f = 0; f < 60 * 7; ++f) {
    std::vector<float> x = play_for(1.0 / 60);
    heard.insert(heard.end(), x.begin(), x.end());
    const double pos = player->get_playback_position();
    if (pos < last - 0.5) {
      jumped_from.push_back(last);
      joint_frames.push_back({heard.data() + heard.size() - x.size(), x.size()});
    }
    last = pos;
  }
  // The mixer jumps back inside the block, so no frame of the app sees it at its restart point
  // (where the joint falls to the frame is measured below, with a loop that counts its frames).
  ASSERT_GE(jumped_from.size(), 3u);
  for (double p : jumped_from) {
    EXPECT_LT(p, g().current_loop_length);
    EXPECT_GT(p, g().current_loop_length - 1.0 / 60);
  }
  // No click at the joints: in each joint's frame the largest step is no bigger than the
  // loop's own near its start and its restart point (a cut from one to the other would be
  // many times that).
  const audio::Stream& loop = *player->stream();
  auto loop_step = [&](double from_seconds, double to_seconds) {
    double step = 0;
    for (auto i = int64_t(from_seconds * 44100); i < int64_t(to_seconds * 44100); ++i)
      step = std::max<double>(step, std::abs(loop.sample(0, i + 1) - loop.sample(0, i)));
    return step;
  };
  const double end = g().current_loop_length;
  const double own = std::max(loop_step(Recorder::LOOP_FROM, Recorder::LOOP_FROM + 0.03),
                              loop_step(end - 0.03, end + 0.01));
  for (std::span<const float> frame : joint_frames) EXPECT_LT(test::max_step(frame), 1.5 * own);
  // No gap at the joints: in 5 ms windows the level never dips below both its neighbours (the
  // note decays smoothly and jumps back up at each restart).
  std::vector<double> level;
  for (size_t i = 0; i + 221 <= heard.size(); i += 221)
    level.push_back(rms_dbfs(std::span<const float>(heard).subspan(i, 221)));
  int dips = 0;
  for (size_t i = 1; i + 1 < level.size(); ++i)
    dips += level[i] < std::min(level[i - 1], level[i + 1]) - 6.0;
  EXPECT_EQ(dips, 0);
  EXPECT_GT(*std::min_element(level.begin() + 2, level.end()), -90.0);

  tap_now("neck_setup/buttons/gui/looper");
  EXPECT_FALSE(rec().looper_is_playing);
  EXPECT_TRUE(node<ui::Control>("neck_setup/buttons/gui/looper/play")->visible());
}

TEST_F(RecorderTest, AnOverdubSavedAsLoopHoldsTheOldLoopAndTheNewNote) {
  open();
  record(2.0, 1, 3);  // G4
  tap_now("record_popup/popup/rec_save_loop");
  play_for(0.3);
  tap_now("neck_setup/buttons/gui/looper");
  record(2.0, 5, 2);                      // B2 over the loop
  EXPECT_FALSE(rec().looper_is_playing);  // stopping the take stopped the looper
  tap_now("record_popup/popup/rec_save_loop");
  std::string error;
  auto wav = audio::read_wav(data(Recorder::LOOP_FILE), &error);
  ASSERT_TRUE(wav) << error;
  const std::vector<float> x = left_of(*wav);
  const auto mid = std::span<const float>(x).subspan(11025, 22050);
  const double old_note = goertzel_db(mid, cell_hz(1, 3));
  const double new_note = goertzel_db(mid, cell_hz(5, 2));
  const double between = goertzel_db(mid, 600.0);  // no note of either
  EXPECT_GT(old_note, between + 20) << old_note << " " << between;
  EXPECT_GT(new_note, between + 20) << new_note << " " << between;
}

TEST_F(RecorderTest, TheLooperRestartsAtTheLoopLengthsVeryFrameAndFollowsANewLength) {
  // A 1 s loop whose left samples count its frames (modulo 16384) and whose right is constant.
  constexpr int LOOP_FRAMES = 44100, WRAP = 16384, RIGHT = 8192;
  audio::WavData counting;
  for (int i = 0; i < LOOP_FRAMES; ++i) {
    counting.samples.push_back(int16_t(i % WRAP));
    counting.samples.push_back(int16_t(RIGHT));
  }
  std::string error;
  ASSERT_TRUE(audio::write_wav(data(Recorder::LOOP_FILE), counting, &error)) << error;
  open();
  ASSERT_NEAR(g().current_loop_length, 0.8, 1e-9);

  // The frame of the loop each heard frame plays, or -1 in a crossfade (two frames at once).
  auto frames_heard = [](const std::vector<float>& left, const std::vector<float>& right) {
    std::vector<int> out;
    for (size_t n = 0; n < left.size(); ++n)
      out.push_back(right[n] == float(RIGHT) / 32768 ? int(std::lround(left[n] * 32768)) : -1);
    return out;
  };
  // Every heard frame against the loop played from 0.06 s and restarted at `end` (frames);
  // `at` goes from the frame heard first to the one due next.
  auto expect_loop = [&](const std::vector<int>& heard, int first, int& at, int end) {
    int joints = 0, crossfade = 0;
    for (size_t n = size_t(first); n < heard.size(); ++n) {
      if (heard[n] >= 0) {
        ASSERT_EQ(heard[n], at % WRAP) << "frame " << n << " after " << joints << " joints";
        crossfade = 0;
      } else {
        ASSERT_LT(++crossfade, 0.006 * 44100) << n;  // the crossfade takes a few ms
      }
      if (++at == end) {
        at = 2646;  // 0.06 s
        ++joints;
      }
    }
    EXPECT_GE(joints, 2);
  };

  const std::vector<float>& left = heard_left;
  const std::vector<float>& right = heard_right;
  auto listen = [&](double seconds) { hear(seconds); };
  tap("neck_setup/buttons/gui/looper");
  listen(2.5);
  const std::vector<int> heard = frames_heard(left, right);
  const auto first = std::find(heard.begin(), heard.end(), 2646);
  ASSERT_NE(first, heard.end());
  int at = 2646;
  expect_loop(heard, int(first - heard.begin()), at, 35280);  // 0.8 s

  // A new loop length reaches the mixer at the next frame; from then on the loop restarts
  // there, to the frame.
  const int changed_at = int(left.size());
  g().current_loop_length = 0.9;
  listen(2.5);
  expect_loop(frames_heard(left, right), changed_at, at, 39690);  // 0.9 s
}

TEST_F(RecorderTest, ALoopOfAnotherRateAndChannelCountIsConvertedOnLoad) {
  // 3 s of a mono 440 Hz tone at 22 050 Hz, an extra chunk before its data.
  audio::WavData mono;
  mono.channels = 1;
  mono.sample_rate = 22050;
  for (int i = 0; i < 22050 * 3; ++i)
    mono.samples.push_back(int16_t(12000 * std::sin(2 * M_PI * 440.0 * i / 22050.0)));
  std::vector<uint8_t> bytes = audio::encode_wav(mono);
  const uint8_t list[] = {'L', 'I', 'S', 'T', 4, 0, 0, 0, 'I', 'N', 'F', 'O'};
  bytes.insert(bytes.begin() + 36, std::begin(list), std::end(list));
  const uint32_t riff = uint32_t(bytes.size() - 8);
  for (int i = 0; i < 4; ++i) bytes[size_t(4 + i)] = uint8_t(riff >> (8 * i));
  std::ofstream(data(Recorder::LOOP_FILE), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));

  open();
  EXPECT_NEAR(g().loop_stream_length, 3.0, 0.01);
  tap_now("neck_setup/buttons/gui/looper");
  const double hz = median_pitch(play_for(0.5), 1024);
  EXPECT_LT(std::abs(cents_between(hz, 440.0)), 5.0) << hz;
}

TEST_F(RecorderTest, AFullDiskDuringASaveIsAFailureThatKeepsThePopupTheTakeAndTheOldLoop) {
  open();
  record(1.0, 1, 3);
  tap_now("record_popup/popup/rec_save_loop");
  const std::string old_loop = bytes_of(data(Recorder::LOOP_FILE));
  const audio::StreamPtr old_stream = rec().loop_player()->stream();

  record(1.5, 5, 2);
  const double take_seconds = recorded_seconds;
  storage::set_atomic_write_fault([](storage::AtomicWriteStep) { return true; });
  type_name("take");
  tap_now("record_popup/popup/rec_save");
  // The disk is full: said so, with what to do.
  EXPECT_EQ(notice(), std::string(Recorder::NOTICE_SAVE_FAILED) +
                          ": the storage is full. Free some space and try again.");
  EXPECT_FALSE(std::filesystem::exists(data("take.wav")));
  tap_now("record_popup/popup/rec_save_loop");
  EXPECT_EQ(notice(), std::string(Recorder::NOTICE_LOOP_SAVE_FAILED) +
                          ": the storage is full. Free some space and try again.");
  EXPECT_EQ(bytes_of(data(Recorder::LOOP_FILE)), old_loop);
  EXPECT_EQ(rec().loop_player()->stream(), old_stream);
  play_for(0.3);
  EXPECT_TRUE(popup_up());
  EXPECT_EQ(g().app_mode, Global::FREEZE_MODE);
  for (const auto& f : files())  // no half file beside the take
    EXPECT_TRUE(f == Recorder::LOOP_FILE || f == app::TakeFile::FILE_NAME) << f;

  // The disk has room again: the same take saves whole.
  storage::set_atomic_write_fault(nullptr);
  tap_now("record_popup/popup/rec_save");
  EXPECT_EQ(notice(), Recorder::NOTICE_SAVED);
  std::string error;
  auto wav = audio::read_wav(data("take.wav"), &error);
  ASSERT_TRUE(wav) << error;
  EXPECT_NEAR(wav->seconds(), take_seconds, 1.0 / 60);
}

TEST_F(RecorderTest, AFailedSaveSaysWhyAndSpeaksOfFreeSpaceOnlyWhenTheStorageIsFull) {
  struct Case {
    storage::AtomicWriteStep failing;
    const char* said;
  };
  const Case cases[] = {
      {storage::AtomicWriteStep::Write, ": the storage is full. Free some space and try again."},
      {storage::AtomicWriteStep::Sync, ": Input/output error."},
      {storage::AtomicWriteStep::Rename, ": Input/output error."},
  };
  open();
  record(1.0);
  type_name("take");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    storage::set_atomic_write_fault([&](storage::AtomicWriteStep s) { return s == c.failing; });
    tap_now("record_popup/popup/rec_save");
    EXPECT_EQ(notice(), std::string(Recorder::NOTICE_SAVE_FAILED) + c.said);
    tap_now("record_popup/popup/rec_save_loop");
    EXPECT_EQ(notice(), std::string(Recorder::NOTICE_LOOP_SAVE_FAILED) + c.said);
    EXPECT_TRUE(popup_up());
  }
  storage::set_atomic_write_fault(nullptr);
  tap_now("record_popup/popup/rec_save");
  EXPECT_EQ(notice(), Recorder::NOTICE_SAVED);
}

TEST_F(RecorderTest, WhenTheDiskRefusesDuringATakeTheFramesWaitInMemoryAndNoneAreLost) {
  open();
  tap_now("neck_setup/buttons/gui/btn_record");
  play_for(Recorder::COUNT_IN_SECONDS + 0.05);
  down(1, cell_point(2, 2));
  play_for(0.5);
  storage::set_atomic_write_fault(
      [](storage::AtomicWriteStep s) { return s == storage::AtomicWriteStep::Write; });
  play_for(1.0);
  EXPECT_EQ(notice(), "The storage is full: the take is kept in memory until it can be written.");
  storage::set_atomic_write_fault(nullptr);
  play_for(0.5);
  up(1);
  const uint64_t captured = g().record_effect_in_bus->get_recording_frames();
  tap_now("neck_setup/buttons/gui/btn_neck_setup");
  type_name("kept");
  tap_now("record_popup/popup/rec_save");
  EXPECT_EQ(notice(), Recorder::NOTICE_SAVED);
  std::string error;
  auto wav = audio::read_wav(data("kept.wav"), &error);
  ASSERT_TRUE(wav) << error;
  EXPECT_NEAR(double(wav->frames()), double(captured), FRAME_SAMPLES * 2.0);
}

TEST_F(RecorderTest, ATakeThatReachesTheMostAWavHoldsStopsThereSaysWhyAndKeepsAllOfIt) {
  open();
  // Two seconds stand for the 6 h 45 min a WAV file holds.
  const uint64_t limit = 2 * 44100;
  g().record_effect_in_bus->set_frame_limit(limit);
  tap_now("neck_setup/buttons/gui/btn_record");
  play_for(Recorder::COUNT_IN_SECONDS + 0.05);
  ASSERT_TRUE(rec().is_recording);
  down(1, cell_point(2, 2));
  play_for(3.0);
  // Stopped at the limit, as the stop button would: the save popup is up and the timer gone.
  EXPECT_FALSE(rec().is_recording);
  EXPECT_EQ(notice(), app::take_limit_notice(limit));
  EXPECT_NE(notice().find("the most a WAV file holds"), std::string::npos);
  EXPECT_FALSE(node<ui::Control>("record_popup/rec_timer/rec_time")->visible());
  play_for(0.5);
  EXPECT_TRUE(popup_up());
  up(1);
  type_name("long");
  tap_now("record_popup/popup/rec_save");
  EXPECT_EQ(notice(), Recorder::NOTICE_SAVED);
  std::string error;
  auto wav = audio::read_wav(data("long.wav"), &error);
  ASSERT_TRUE(wav) << error;
  EXPECT_EQ(wav->frames(), limit);
}

// A first loop of one second whose left holds a short burst a quarter second into its cycle
// and whose right is silent: the guitar alone sounds on the right.
constexpr int64_t HEAD = 2646, CYCLE = 44100, TAIL = 8820, BURST = HEAD + 11025;
audio::WavData burst_loop() {
  audio::WavData first;
  first.samples.assign(size_t(2 * (HEAD + CYCLE + TAIL)), 0);
  for (int i = 0; i < 441; ++i)
    first.samples[size_t(2 * (BURST + i))] =
        int16_t(16000 * std::sin(2 * M_PI * 440 * i / 44100.0));
  return first;
}

class OverdubTest : public RecorderTest {
 protected:
  size_t pressed = 0;  // where the record press was heard
  // The burst loop playing, a take over it with a note 0.6 s in, stopped after about 1.1 s (kept
  // as one cycle).
  void overdub() {
    std::string error;
    ASSERT_TRUE(audio::write_wav(data(Recorder::LOOP_FILE), burst_loop(), &error)) << error;
    open();
    hit("neck_setup/buttons/gui/looper");
    hear(0.7);
    pressed = heard_left.size();
    hit("neck_setup/buttons/gui/btn_record");
    hear(Recorder::COUNT_IN_SECONDS + 0.5);
    ASSERT_TRUE(rec().is_recording);
    EXPECT_TRUE(rec().overdub);
    down(1, cell_point(2, 2));
    hear(0.3);
    up(1);
    hear(0.25);
    hit("neck_setup/buttons/gui/btn_neck_setup");
  }
  // Heard during the take: from the loop's burst (the loop from its cycle's start) to the note.
  int64_t heard_apart() {
    const std::vector<int64_t> burst = onsets(heard_left, 0.05f, pressed + 44100);
    const std::vector<int64_t> note = onsets(heard_right, 0.01f, pressed);
    EXPECT_FALSE(burst.empty());
    EXPECT_EQ(note.size(), 1u);
    return burst.empty() || note.empty() ? 0 : note[0] - burst[0];
  }
};

TEST_F(OverdubTest, ALayerSavedUnderANameHoldsTheLoopAsItWasHeardUnderIt) {
  overdub();
  const int64_t apart = heard_apart();
  type_name("over");
  hit("record_popup/popup/rec_save");
  EXPECT_EQ(notice(), Recorder::NOTICE_SAVED);
  EXPECT_EQ(rec().layers().count(), 0);  // the loop is as it was
  std::string error;
  auto take = audio::read_wav(data("over.wav"), &error);
  ASSERT_TRUE(take) << error;
  const std::vector<int64_t> burst = onsets(left_of(*take), 0.05f);
  const std::vector<int64_t> note = onsets(left_of(*take, 1), 0.01f);
  ASSERT_FALSE(burst.empty());
  ASSERT_FALSE(note.empty());
  EXPECT_NEAR(double(burst[0]), double(BURST - HEAD), 2);  // the take began on the cycle
  EXPECT_NEAR(double(note[0] - burst[0]), double(apart), double(MS));
}

TEST_F(OverdubTest, ALayerStartsOnTheLoopsCycleAndItsNoteKeepsItsPlaceInTheLoopWithin1Ms) {
  const audio::WavData first = burst_loop();
  std::string error;
  overdub();
  EXPECT_EQ(node<ui::Button>("record_popup/popup/rec_save_loop")->text(), "Add layer");
  hit("record_popup/popup/rec_save_loop");
  EXPECT_EQ(notice(), Recorder::NOTICE_LAYER_ADDED);
  EXPECT_EQ(rec().layers().count(), 1);
  const int64_t apart = heard_apart();
  ASSERT_GT(apart, 0);

  auto mix = audio::read_wav(data(Recorder::LOOP_FILE), &error);
  ASSERT_TRUE(mix) << error;
  EXPECT_EQ(int64_t(mix->frames()), HEAD + CYCLE + TAIL);
  const std::vector<int64_t> mix_burst = onsets(left_of(*mix), 0.05f);
  const std::vector<int64_t> mix_note = onsets(left_of(*mix, 1), 0.01f);
  ASSERT_FALSE(mix_burst.empty());
  ASSERT_FALSE(mix_note.empty());
  EXPECT_NEAR(double(mix_burst[0]), double(BURST), 2);
  EXPECT_NEAR(double(mix_note[0] - mix_burst[0]), double(apart), double(MS));

  // The loop with its layer plays in time: burst and note once a cycle, as far apart as played.
  heard_left.clear();
  heard_right.clear();
  hit("neck_setup/buttons/gui/looper");
  hear(4.0);
  const std::vector<int64_t> bursts = onsets(heard_left, 0.05f);
  const std::vector<int64_t> notes = onsets(heard_right, 0.01f);
  ASSERT_GE(notes.size(), 3u);
  for (size_t k = 1; k < notes.size(); ++k)
    EXPECT_NEAR(double(notes[k] - notes[k - 1]), double(CYCLE), double(MS)) << k;
  for (int64_t note : notes) {
    auto burst = std::find_if(bursts.rbegin(), bursts.rend(), [&](int64_t b) { return b < note; });
    ASSERT_NE(burst, bursts.rend());
    EXPECT_NEAR(double(note - *burst), double(apart), double(MS));
  }

  // Undo takes the layer off: the loop file is the first loop again, and a second undo says so.
  tap_now("neck_setup/buttons/gui/btn_loop_card");
  tap_now("loop_card/btn_loop_undo");
  EXPECT_EQ(notice(), Recorder::NOTICE_LAYER_UNDONE);
  EXPECT_EQ(rec().layers().count(), 0);
  mix = audio::read_wav(data(Recorder::LOOP_FILE), &error);
  ASSERT_TRUE(mix) << error;
  EXPECT_EQ(mix->samples, first.samples);
  EXPECT_TRUE(node<ui::Button>("loop_card/btn_loop_undo")->disabled());
  // Clear: no loop file, no layer, the looper stopped and asking for a loop.
  // Clear asks first: cancelled, the loop stays; confirmed, it goes.
  tap_now("loop_card/btn_loop_clear");
  play_for(0.3);
  tap_now("dialog/dlg/btn_cancel");
  play_for(0.3);
  EXPECT_TRUE(std::filesystem::exists(data(Recorder::LOOP_FILE)));
  tap_now("loop_card/btn_loop_clear");
  play_for(0.3);
  tap_now("dialog/dlg/btn_delete");
  EXPECT_EQ(notice(), Recorder::NOTICE_LOOP_CLEARED);
  EXPECT_FALSE(rec().looper_is_playing);
  EXPECT_TRUE(files().empty());
  EXPECT_TRUE(node<ui::Button>("loop_card/btn_loop_clear")->disabled());
  tap_now("neck_setup/buttons/gui/looper");
  EXPECT_EQ(notice(), Recorder::NOTICE_NO_LOOP);
}

TEST_F(RecorderTest, TheLoopLevelSliderSetsAndStoresTheLoopersVolume) {
  open();
  tap_now("neck_setup/buttons/gui/btn_loop_card");
  node<ui::Slider>("loop_card/slider_loop_level")->set_value(-12);
  EXPECT_EQ(mixer->get_bus_volume_db(Global::LOOPER_BUS), -12);
  EXPECT_EQ(node<ui::Label>("loop_card/level")->text(), "-12 dB");
  g().load_appdata();
  EXPECT_EQ(g().appdata.get({"settings", "volume", "looper"}).as_number(), -12);
}

// The click's beats against the mixer's clock: every click starts on its beat's frame, within
// 1 ms, the bar's first beat higher than the others.
TEST_F(RecorderTest, TheClickLandsOnTheFramesOfItsBeatsAtEveryTempo) {
  open();
  hit("neck_setup/buttons/gui/btn_loop_card");
  for (int bpm : {40, 97, 160, 240}) {
    SCOPED_TRACE(bpm);
    node<ui::Slider>("loop_card/slider_tempo")->set_value(bpm);
    EXPECT_EQ(node<ui::Label>("loop_card/tempo")->text(), std::to_string(bpm) + " BPM");
    heard_left.clear();
    heard_right.clear();
    hit("loop_card/btn_metronome");
    ASSERT_TRUE(rec().metronome().is_on());
    hear(5 * 60.0 / bpm + 0.1);
    hit("loop_card/btn_metronome");
    const std::vector<int64_t> clicks = onsets(heard_left, 0.05f);
    ASSERT_GE(clicks.size(), 5u);
    for (size_t k = 0; k < clicks.size(); ++k) {
      const int64_t due = int64_t(rec().metronome().first_frame() - first_frame) +
                          app::beat_frames(int64_t(k), bpm);
      EXPECT_NEAR(double(clicks[k]), double(due), double(MS)) << "beat " << k;
      const auto click = std::span<const float>(heard_left).subspan(size_t(clicks[k]), 600);
      const bool accent = goertzel_db(click, 1760) > goertzel_db(click, 1320);
      EXPECT_EQ(accent, k % 4 == 0) << "beat " << k;
    }
  }
  g().load_appdata();
  EXPECT_EQ(g().appdata.get({"settings", "tempo"}).as_int(), 240);
}

// The count-in is one bar at the tempo; a take begins on the next bar's first beat and hears the
// click only when asked for, though the player hears it all along.
TEST_F(RecorderTest, TheCountInIsABarOfTheTempoAndATakeHoldsTheClickOnlyWhenAsked) {
  for (bool in_takes : {false, true}) {
    SCOPED_TRACE(in_takes);
    store([&](Value& s) {
      s["tempo"] = 120;
      s["record_click"] = in_takes;
    });
    open();
    heard_left.clear();
    heard_right.clear();
    hit("neck_setup/buttons/gui/btn_loop_card");
    EXPECT_EQ(node<ui::ToggleButton>("loop_card/btn_record_click")->pressed(), in_takes);
    hit("loop_card/btn_metronome");
    hit("neck_setup/buttons/gui/btn_record");
    hear(1.9);
    EXPECT_FALSE(rec().is_recording);
    hear(0.2);
    ASSERT_TRUE(rec().is_recording);
    hear(2.1);
    hit("neck_setup/buttons/gui/btn_neck_setup");
    type_name(in_takes ? "with" : "without");
    hit("record_popup/popup/rec_save");
    ASSERT_EQ(notice(), Recorder::NOTICE_SAVED);
    EXPECT_GE(onsets(heard_left, 0.05f).size(), 8u);  // heard: the count-in and the take's beats

    std::string error;
    auto take = audio::read_wav(data(in_takes ? "with.wav" : "without.wav"), &error);
    ASSERT_TRUE(take) << error;
    const std::vector<float> x = left_of(*take);
    const std::vector<int64_t> clicks = onsets(x, 0.05f);
    if (!in_takes) {
      EXPECT_EQ(*std::max_element(x.begin(), x.end()), 0.0f);
      continue;
    }
    ASSERT_GE(clicks.size(), 4u);
    // The take's first frame is the downbeat after the count-in.
    for (size_t k = 0; k < clicks.size(); ++k)
      EXPECT_NEAR(double(clicks[k]), double(app::beat_frames(int64_t(k), 120)), double(MS)) << k;
    const auto downbeat = std::span<const float>(x).subspan(size_t(clicks[0]), 600);
    EXPECT_GT(goertzel_db(downbeat, 1760), goertzel_db(downbeat, 1320));
  }
}

TEST_F(RecorderTest, TheLooperWithoutALoopSaysSoAndChangesNothing) {
  open();
  tap_now("neck_setup/buttons/gui/looper");
  EXPECT_EQ(notice(), Recorder::NOTICE_NO_LOOP);
  EXPECT_FALSE(rec().looper_is_playing);
}

}  // namespace
}  // namespace tavrin::test
