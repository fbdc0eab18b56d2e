// What the chord browser pays per lookup (a linear scan of one key, worst at the last of E's 56
// entries), and what building and printing the whole library costs.

#include <benchmark/benchmark.h>

#include "scenes/chord_parts/chord_lib.h"

namespace {

using namespace tavrin::app;

void BM_positions_of_the_last_entry_of_the_largest_key(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(chord_lib_positions("E", "m/G#"));
}
BENCHMARK(BM_positions_of_the_last_entry_of_the_largest_key);

void BM_suffix_list_of_the_largest_key(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(chord_lib_suffixes("E"));
}
BENCHMARK(BM_suffix_list_of_the_largest_key);

void BM_position_to_chord_record(benchmark::State& state) {
  const ChordPosition position = chord_lib_positions("C", "major").at(1);
  for (auto _ : state) benchmark::DoNotOptimize(chord_record("C", "major", position));
}
BENCHMARK(BM_position_to_chord_record);

void BM_whole_library_as_value(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(chord_lib_value());
}
BENCHMARK(BM_whole_library_as_value)->Unit(benchmark::kMillisecond);

void BM_whole_library_as_json(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(chord_lib_json());
}
BENCHMARK(BM_whole_library_as_json)->Unit(benchmark::kMillisecond);

}  // namespace
