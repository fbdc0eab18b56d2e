// Writes the seed corpus of every fuzzer (fuzz/corpus/<fuzzer>/) from the app's own documents,
// presets and generated sounds: make_fuzz_seeds fuzz/corpus

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/container_salt.h"
#include "platform/audio/dsp/pcm.h"
#include "platform/audio/format/wav.h"
#include "platform/core/json.h"
#include "platform/core/value_codec.h"
#include "scenes/global/global.h"
#include "scenes/presets/preset_keys.h"

using namespace tavrin;
namespace fs = std::filesystem;

namespace {

// Set once by main from its argument before the first put, which joins the fuzzer's directory and
// the seed's name onto it; the helpers between them only build bytes in memory.
fs::path root;

// The directory may already exist, and a seed of the same name is overwritten. The temporary
// stream closes at the end of its statement, so the bytes are written out before put returns.
void put(const std::string& fuzzer, const std::string& name, const std::string& bytes) {
  fs::create_directories(root / fuzzer);
  std::ofstream(root / fuzzer / name, std::ios::binary) << bytes;
}

std::string as_text(const std::vector<uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// Every type the trees hold, at their edges.
Value every_type() {
  // The int is one above the lowest 64-bit value, tiny and huge are the smallest and largest
  // positive finite doubles, and the text mixes two- and four-byte UTF-8 with characters JSON has
  // to escape.
  return Value(Dict{{"null", Value()},
                    {"yes", true},
                    {"int", -9223372036854775807LL},
                    {"real", -0.0},
                    {"tiny", 4.9e-324},
                    {"huge", 1.7976931348623157e308},
                    {"text", "Gitar \xC3\xA9 \xF0\x9F\x8E\xB8 \"q\"\n\t\\"},
                    {"point", Vec2(0.5, -2.0)},
                    {"list", List{1, 2.5, "x", List{}, Dict{}}},
                    {"nested", Dict{{"a", Dict{{"b", List{Dict{{"c", 1}}}}}}}}});
}

// A preset that sets every key of every effect, and presets of numbers at the extremes.
Value every_key(double value) {
  Dict preset;
  for (const app::PresetKey& k : app::preset_keys()) {
    // Keys of one effect gather in one Dict, made when its first key comes up.
    Value& effect = preset[k.effect];
    if (!effect.is_dict()) effect = Value(Dict{});
    // A switch is set to 1 whatever the value, so the extremes reach only the numeric keys.
    effect.dict().set(k.key, k.is_switch ? Value(1) : Value(value));
  }
  return Value(std::move(preset));
}

audio::WavData tone(int channels, int rate, int frames) {
  audio::WavData wav;
  wav.channels = channels;
  wav.sample_rate = rate;
  // The integer division gives both samples of a stereo frame the same phase: i = 4 and 5 are both
  // frame 2.
  for (int i = 0; i < frames * channels; ++i)
    wav.samples.push_back(audio::float_to_pcm16(0.5f * std::sin(0.3f * float(i / channels))));
  return wav;
}

// Low byte first, as RIFF stores numbers: 44100 (0xAC44) becomes 44 AC 00 00.
std::string u32(uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> (8 * i));
  return s;
}
std::string u16(uint16_t v) {
  return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}
std::string chunk(const std::string& id, const std::string& body) {
  // The size leaves out the pad byte: a 5-byte body is stored as size 5 but takes 8 + 5 + 1 bytes.
  std::string c = id + u32(uint32_t(body.size())) + body;
  if (body.size() % 2) c += '\0';  // chunks keep even offsets
  return c;
}
std::string riff(const std::string& chunks) {
  // The 4 counts the WAVE tag; the RIFF tag and the size itself are not counted.
  return "RIFF" + u32(uint32_t(4 + chunks.size())) + "WAVE" + chunks;
}
std::string fmt_body(uint16_t format, uint16_t channels, uint32_t rate) {
  // Byte rate and frame size follow from 16-bit samples: mono at 44100 gives 88200 and 2.
  return u16(format) + u16(channels) + u32(rate) + u32(rate * channels * 2) + u16(channels * 2) +
         u16(16);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: make_fuzz_seeds CORPUS_DIR\n", stderr);
    return 2;
  }
  root = argv[1];
  const Value appdata = app::Global::default_appdata();
  const Value chords = app::Global::default_chordsdata();

  put("fuzz_json", "appdata.json", to_json(appdata));
  put("fuzz_json", "chords_table.json", to_json(chords, JsonTableLayout{}));
  put("fuzz_json", "every_type.json", to_json(every_type()));
  // A byte order mark, a surrogate pair, an integer too long for 64 bits and a negative zero.
  put("fuzz_json", "escapes.json",
      "\xEF\xBB\xBF[\"\\u00e9\\ud83c\\udfb8\\/\\b\\f\", 123456789012345678901234, 1E-3, -0]");

  put("fuzz_value_codec", "appdata.bin", encode_value(appdata));
  put("fuzz_value_codec", "chords.bin", encode_value(chords));
  put("fuzz_value_codec", "every_type.bin", encode_value(every_type()));

  for (const auto& [name, value] : {std::pair{"appdata", appdata}, {"every_type", every_type()}}) {
    // The fuzzer overwrites the salt bytes of its input, so only a container sealed under that
    // same salt still opens there.
    if (auto sealed = fuzz::seal_with_pinned_salt(value))
      put("fuzz_container", std::string(name) + ".bin", *sealed);
  }
  // The container fuzzer also decodes its raw input as a document, and this seed reaches that path
  // directly.
  put("fuzz_container", "every_type_plain.bin", encode_value(every_type()));

  put("fuzz_wav", "stereo.wav", as_text(audio::encode_wav(tone(2, 44100, 24))));
  put("fuzz_wav", "mono_22050.wav", as_text(audio::encode_wav(tone(1, 22050, 17))));
  // Drops the 44-byte header to leave 18 bytes of samples, wrapped anew below with the data ahead
  // of its format.
  const std::string pcm = as_text(audio::encode_wav(tone(1, 44100, 9))).substr(44);
  put("fuzz_wav", "chunks_in_any_order.wav",
      riff(chunk("LIST", "INFOISFT" + u32(5) + "tvrn") + chunk("data", pcm) +
           chunk("fmt ", fmt_body(1, 1, 44100))));
  // The 22 counts what follows it: 2 + 4 + 2 + 14 bytes.
  std::string extensible =
      fmt_body(0xFFFE, 2, 48000) + u16(22) + u16(16) + u32(3) + u16(1) + std::string(14, '\x10');
  put("fuzz_wav", "extensible.wav",
      riff(chunk("fmt ", extensible) + chunk("data", std::string(16, '\x01'))));

  // Times never decrease, which the replay fuzzer demands of accepted events; the tab and 3e0 vary
  // the spelling.
  put("fuzz_replay", "every_event.txt",
      "# a short run\n"
      "0.1 tap msg_dialog/dialog/btn_ok\n"
      "0.3 tap latency_note/card/btn_ok\n"
      "0.5 down 0 100 640\n"
      "0.55 move 0 120.5 650\n"
      "0.6 up 0\n"
      "1 press 1 neck/2/4/TouchButton\n"
      "1.5 release 1\n"
      "1.6\taccel -0.25\n"
      "2 type Gitar \xC3\xA9 1 2\n"
      "2.1 back\n"
      "2.2 shot screen.png\n"
      "2.3 tree tree.txt\n"
      "3e0 quit\n");

  for (const auto& [name, preset] : appdata.as_dict().get("presets").as_dict())
    put("fuzz_preset_file", "preset_" + name + ".json", to_json(preset));
  put("fuzz_preset_file", "every_key.json", to_json(every_key(0.5)));
  // Finite as a double but beyond float's range, so it tests that values are clamped before they
  // are narrowed.
  put("fuzz_preset_file", "every_key_huge.json", to_json(every_key(1e308)));
  put("fuzz_preset_file", "every_key_negative_huge.json", to_json(every_key(-1e308)));
  put("fuzz_preset_file", "every_key_tiny.json", to_json(every_key(4.9e-324)));
  // A string, a null and a list stand where numbers belong, and a number where an effect's keys
  // belong.
  put("fuzz_preset_file", "wrong_types.json",
      R"({"EQ": {"eq_1000hz": "6", "eq_100hz": null, "eq_32hz": [1]}, "Delay": 3, "Distortion": {}})");
  return 0;
}
