// The cost of the documents the screens load and save all the time: a load and a save with the
// key already derived, a plain durable write of the same bytes to compare the save with, and the
// first load of a run, which pays for the key derivation.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/storage/encrypted_file.h"
#include "platform/storage/key_cache.h"
#include "scenes/global/global.h"

namespace {

namespace fs = std::filesystem;
using tavrin::Value;
using tavrin::app::Global;

const std::string PASSWORD = Global::password_base() + "0123456789abcdef0123456789abcdef";

// A settings document as a user's grows: the defaults plus a dozen presets of their own.
Value settings_document() {
  Value doc = Global::default_appdata();
  for (int i = 0; i < 12; ++i) {
    Value preset = doc["presets"]["Metal"];
    preset["EQ"] = doc["presets"]["Clean"]["EQ"];
    doc["presets"]["Preset " + std::to_string(i)] = preset;
  }
  return doc;
}

class Dir {
 public:
  Dir() {
    std::string pattern = (fs::temp_directory_path() / "tavrin-bench-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~Dir() { fs::remove_all(path); }
  fs::path path;
};

void BM_LoadSettingsKeyDerived(benchmark::State& state) {
  Dir dir;
  const fs::path file = dir.path / "qolmex2.bin";
  tavrin::storage::write_encrypted(file, PASSWORD, "qolmex2.bin", settings_document());
  for (auto _ : state) {
    tavrin::storage::OpenResult r = tavrin::storage::read_encrypted(file, PASSWORD, "qolmex2.bin");
    if (!r.value) state.SkipWithError("did not open");
    benchmark::DoNotOptimize(r);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fs::file_size(file)));
}
BENCHMARK(BM_LoadSettingsKeyDerived)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_SaveSettingsKeyDerived(benchmark::State& state) {
  Dir dir;
  const fs::path file = dir.path / "qolmex2.bin";
  const Value doc = settings_document();
  tavrin::storage::write_encrypted(file, PASSWORD, "qolmex2.bin", doc);
  for (auto _ : state) {
    if (!tavrin::storage::write_encrypted(file, PASSWORD, "qolmex2.bin", doc))
      state.SkipWithError("not saved");
  }
}
BENCHMARK(BM_SaveSettingsKeyDerived)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The floor a durable save cannot go below: the same number of bytes written to a temporary
// file, fsynced, renamed over the target, and the directory fsynced.
void BM_PlainDurableWriteSameBytes(benchmark::State& state) {
  Dir dir;
  const fs::path file = dir.path / "qolmex2.bin";
  tavrin::storage::write_encrypted(file, PASSWORD, "qolmex2.bin", settings_document());
  const std::string bytes(fs::file_size(file), 'x');
  const fs::path temp = dir.path / ".qolmex2.bin.tmp";
  for (auto _ : state) {
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
      state.SkipWithError("write");
    ::fsync(fd);
    ::close(fd);
    std::rename(temp.c_str(), file.c_str());
    const int dfd = ::open(dir.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::fsync(dfd);
    ::close(dfd);
  }
}
BENCHMARK(BM_PlainDurableWriteSameBytes)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_FirstLoadOfARun(benchmark::State& state) {
  Dir dir;
  const fs::path file = dir.path / "qolmex2.bin";
  tavrin::storage::write_encrypted(file, PASSWORD, "qolmex2.bin", settings_document());
  for (auto _ : state) {
    state.PauseTiming();
    tavrin::storage::clear_key_cache();
    state.ResumeTiming();
    tavrin::storage::OpenResult r = tavrin::storage::read_encrypted(file, PASSWORD, "qolmex2.bin");
    if (!r.value) state.SkipWithError("did not open");
  }
}
BENCHMARK(BM_FirstLoadOfARun)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// A whole start of the app's state: both documents loaded, keys derived, fields added, saved.
void BM_GlobalStartWithExistingDocuments(benchmark::State& state) {
  Dir dir;
  {
    tavrin::app::create_global({dir.path, "0123456789abcdef0123456789abcdef"}).enter_tree();
    tavrin::app::destroy_global();
  }
  for (auto _ : state) {
    state.PauseTiming();
    tavrin::storage::clear_key_cache();
    state.ResumeTiming();
    tavrin::app::create_global({dir.path, "0123456789abcdef0123456789abcdef"}).enter_tree();
    state.PauseTiming();
    tavrin::app::destroy_global();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_GlobalStartWithExistingDocuments)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
