/*
 * Turns shared preset text into a checked dictionary, words the refusal when it fails, and picks
 * unused preset names. The text is first shaped into one JSON object and parsed, then each
 * effect's group is compared with the known keys and their ranges. Problems in the parsed content
 * gather in one list instead of stopping at the first, and the preset is handed over only if that
 * list stays empty, so callers must ask ok() before using it.
 */
#include "scenes/presets/pasted_preset.h"

#include <array>
#include <cmath>

#include "platform/audio/effects/effect_factory.h"
#include "platform/core/json.h"
#include "platform/core/number_text.h"
#include "scenes/presets/preset_keys.h"

namespace tavrin::app {

namespace {

constexpr std::string_view DISTORTION = "Distortion";
// The keys a "Distortion" entry may carry (only its presence counts when played).
constexpr std::array<std::string_view, 5> DISTORTION_KEYS{
    "distortion_drive", "distortion_keephfhz", "distortion_mode", "distortion_postgain",
    "distortion_pregain"};
constexpr size_t PROBLEMS_NAMED = 3;

bool is_chain_effect(std::string_view name) {
  for (std::string_view kind : audio::EFFECT_KINDS)
    if (kind == name) return true;
  return false;
}

std::string quoted(std::string_view s) {
  return json_quoted(s);
}

// The shared text's entries ("Effect":{...} on each line, or run together on one) as the
// members of one JSON object; a text that already is one object is taken as it is. Also counts
// the entries, so that an effect named twice is caught.
std::string as_one_object(std::string_view text, size_t* entries) {
  size_t first = text.find_first_not_of(" \t\r\n");
  *entries = 0;
  if (first != std::string_view::npos && text[first] == '{') return std::string(text);
  std::string out = "{";
  int depth = 0;
  bool in_string = false, escaped = false;
  for (char c : text) {
    // Characters inside a string are copied as they are, so a brace or comma there changes neither
    // the depth nor the separators. The character after a backslash is passed over, so an escaped
    // quote does not end the string.
    if (in_string) {
      out += c;
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        in_string = false;
      continue;
    }
    // Separators between entries are dropped, and the next line puts one comma back before each
    // entry that follows a closed one. Thus "A":{"x":1} and "B":{} on two lines become
    // {"A":{"x":1},"B":{}}.
    if (depth == 0 && (c == ',' || c == ' ' || c == '\t' || c == '\r' || c == '\n')) continue;
    if (depth == 0 && c == '"' && out.size() > 1 && out.back() == '}') out += ',';
    if (c == '"') in_string = true;
    if (c == '{') ++depth;
    // The depth falls only on a closing brace, and an entry counts when its outermost brace
    // closes, so nested objects are not counted.
    if (c == '}' && --depth == 0) ++*entries;
    out += c;
  }
  // Blank text comes out as {}, which parses and is then refused for holding no effect.
  return out + "}";
}

// Adds at most one problem per key and carries on with the next key, so a single pass reports the
// whole group.
void check_group(const std::string& effect, const Value& group, std::vector<std::string>& out) {
  if (!group.is_dict()) {
    out.push_back(quoted(effect) + " holds no keys");
    return;
  }
  for (const auto& [key, value] : group.as_dict()) {
    const std::string where = quoted(effect) + " " + quoted(key);
    const PresetKey* k = nullptr;
    bool known = false;
    if (effect == DISTORTION) {
      for (std::string_view d : DISTORTION_KEYS) known = known || d == key;
    } else {
      k = find_preset_key(effect, key);
      known = k != nullptr;
    }
    if (!known) {
      out.push_back(quoted(effect) + " has no key " + quoted(key));
      continue;
    }
    // Comparisons with NaN are false, so without this test it would pass the range check below.
    if (!value.is_number() || !std::isfinite(value.as_number())) {
      out.push_back(where + " is not a number");
      continue;
    }
    // Distortion keys have no PresetKey, so any finite number is accepted for them.
    if (!k) continue;
    const double v = value.as_number();
    if (k->is_switch) {
      if (v != 0 && v != 1) out.push_back(where + " " + number_text(v) + " is neither 0 nor 1");
      continue;
    }
    const PresetRange r = preset_range(*k);
    // Both limits are themselves allowed, and steps are not checked: a value between two steps
    // passes.
    if (v < r.min || v > r.max)
      out.push_back(where + " " + number_text(v) + " is outside " + number_text(r.min) + " to " +
                    number_text(r.max));
  }
}

}  // namespace

PastedPreset read_pasted_preset(std::string_view text) {
  PastedPreset pasted;
  size_t entries = 0;
  std::string error;
  std::optional<Value> doc = parse_json(as_one_object(text, &entries), &error);
  if (!doc || !doc->is_dict()) {
    pasted.problems.push_back("the text is no preset text (" + (doc ? "not an object" : error) +
                              ")");
    return pasted;
  }
  if (doc->as_dict().empty()) {
    pasted.problems.push_back("the text holds no effect");
    return pasted;
  }
  // The dictionary holds each name once, so one effect given on two lines makes 2 entries against
  // a size of 1.
  if (entries > doc->as_dict().size()) pasted.problems.push_back("an effect is named twice");
  for (const auto& [effect, group] : doc->as_dict()) {
    if (effect != DISTORTION && !is_chain_effect(effect)) {
      pasted.problems.push_back("unknown effect " + quoted(effect));
      continue;
    }
    check_group(effect, group, pasted.problems);
  }
  if (pasted.problems.empty()) pasted.preset = std::move(*doc);
  return pasted;
}

std::string pasted_preset_refusal(const PastedPreset& pasted) {
  std::string out = "Not pasted: ";
  for (size_t i = 0; i < pasted.problems.size() && i < PROBLEMS_NAMED; ++i) {
    if (i > 0) out += "; ";
    out += pasted.problems[i];
  }
  // Five problems give the first three by name and then "; and 2 more".
  if (pasted.problems.size() > PROBLEMS_NAMED)
    out += "; and " + std::to_string(pasted.problems.size() - PROBLEMS_NAMED) + " more";
  return out + ".";
}

std::string free_preset_name(const Value& presets, std::string_view base) {
  const auto taken = [&](const std::string& name) {
    return presets.is_dict() && presets.as_dict().contains(name);
  };
  std::string name(base);
  // Counting starts at 2 and takes the first gap: with "Pasted" and "Pasted 3" stored, the result
  // is "Pasted 2". If presets is no dictionary, the base name is returned.
  for (int n = 2; taken(name); ++n) name = std::string(base) + " " + std::to_string(n);
  return name;
}

}  // namespace tavrin::app
