// Dictionaries the size of a large preset file: building one key by key (each insert looks the
// key up first), looking every key up again, and parsing the same object from JSON text.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/core/json.h"
#include "platform/core/value.h"

namespace {

std::vector<std::string> keys(int n) {
  std::vector<std::string> out;
  out.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) out.push_back("param_" + std::to_string(i));
  return out;
}

void BM_DictBuildAndFind(benchmark::State& state) {
  const std::vector<std::string> names = keys(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    tavrin::Dict d;
    for (const std::string& k : names) d.set(k, 1);
    int64_t sum = 0;
    for (const std::string& k : names) sum += d.find(k)->as_int();
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_DictBuildAndFind)
    ->Arg(40000)
    ->Arg(300000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_ParseJsonObject(benchmark::State& state) {
  std::string text = "{";
  for (const std::string& k : keys(static_cast<int>(state.range(0)))) text += "\"" + k + "\": 1,";
  text.back() = '}';
  for (auto _ : state) {
    std::optional<tavrin::Value> v = tavrin::parse_json(text);
    if (!v) state.SkipWithError("not parsed");
    benchmark::DoNotOptimize(v);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseJsonObject)
    ->Arg(40000)
    ->Arg(300000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
