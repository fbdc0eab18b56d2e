// What the browser build costs against the desktop's, the same code compiled both ways: built
// natively (page_bench beside the other benches) and for the page (the web preset's page_bench
// target, outside the shipped page), and run by bench/web/measure_page.sh, which starts the
// second in headless Chromium. Prints one line per figure, "name value unit":
//   voices_<channels>ch_<spread>  the most voices the guitar bus (every effect on, the looper,
//                                 the capture) renders in real time on one core, by bisection,
//                                 as bench_audio's BM_MostVoicesInRealTime
//   ten_finger_frame_ms           the median frame of the guitar screen with ten fingers
//                                 dragging (update, whole drawing, an audio block), as
//                                 bench_guitar's BM_FrameWithTenFingersDragging
//   page_bench [ASSET_DIR]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/app_mix.h"
#include "bench/support/guitar_app.h"
#include "bench/support/realtime_limit.h"
#include "platform/audio/audio_limits.h"
#include "platform/os/asset_dir.h"
#include "platform/render/offscreen.h"

namespace {

using namespace tavrin;

void most_voices() {
  struct Kind {
    const char* name;
    bench::VoiceKinds kinds;
  };
  const Kind kinds[] = {{"voices_1ch_3st", {1, bench::THREE_SEMITONES}},
                        {"voices_1ch_octave", {1, 1.0}},
                        {"voices_2ch_3st", {2, bench::THREE_SEMITONES}},
                        {"voices_2ch_octave", {2, 1.0}}};
  for (const Kind& k : kinds) {
    const bench::RealtimeLimit limit = bench::find_realtime_limit(
        [&](int voices) {
          bench::AppMix mix(voices, true, k.kinds);
          return bench::x_realtime_of([&] { mix.frame(); }, 735, audio::SAMPLE_RATE);
        },
        500, audio::MAX_PLAYERS - 1);
    std::printf("%s %d voices\n", k.name, limit.voices);
    std::fflush(stdout);
  }
}

bool ten_finger_frames(const std::filesystem::path& assets) {
  bench::GuitarApp a(assets);
  render::OffscreenFrame out(os::font_file());
  if (!out.ok()) return false;
  bench::TenFingerDrag drag(a);
  using clock = std::chrono::steady_clock;
  for (int i = 0; i < 20; ++i) drag.frame(out);
  std::vector<double> ms;
  const auto start = clock::now();
  while (ms.size() < 60 || std::chrono::duration<double>(clock::now() - start).count() < 2.0) {
    const auto t0 = clock::now();
    drag.frame(out);
    ms.push_back(std::chrono::duration<double, std::milli>(clock::now() - t0).count());
  }
  std::nth_element(ms.begin(), ms.begin() + ms.size() / 2, ms.end());
  std::printf("ten_finger_frame_ms %.3f ms\n", ms[ms.size() / 2]);
  std::fflush(stdout);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef TAVRIN_BENCH_ASSET_DIR
  const std::filesystem::path assets = argc > 1 ? argv[1] : TAVRIN_BENCH_ASSET_DIR;
#else
  const std::filesystem::path assets = argc > 1 ? argv[1] : "/assets";
#endif
  if (!ten_finger_frames(assets)) {
    std::fprintf(stderr, "page_bench: no offscreen frame\n");
    return 1;
  }
  most_voices();
  return 0;
}
