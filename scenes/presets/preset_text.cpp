#include "scenes/presets/preset_text.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/json.h"
#include "platform/core/number_text.h"
#include "platform/os/percent_encode.h"
#include "platform/os/system_services.h"
#include "scenes/dialogs/share.h"

namespace tavrin::app {

std::string preset_data_to_string(const Value& preset) {
  std::string out;
  if (!preset.is_dict()) return out;
  // Names are written as JSON strings: whatever a document holds, the text is valid and whole (a
  // quote or a NUL in a name would otherwise break it, or cut it short on the clipboard).
  for (const auto& [effect, group] : preset.as_dict()) {
    out += json_quoted(effect) + ":{";
    if (group.is_dict()) {
      std::vector<const std::pair<std::string, Value>*> entries;
      for (const auto& entry : group.as_dict()) entries.push_back(&entry);
      // Byte order of UTF-8 is code-point order.
      std::sort(entries.begin(), entries.end(),
                [](const auto* a, const auto* b) { return a->first < b->first; });
      for (size_t i = 0; i < entries.size(); ++i) {
        if (i > 0) out += ", ";
        const double value = entries[i]->second.as_number();
        out += json_quoted(entries[i]->first) + ":" +
               (std::isfinite(value) ? number_text(value) : std::string("null"));
      }
    }
    out += "}\n";
  }
  return out;
}

std::string preset_send_link(std::string_view text) {
  return "whatsapp://send?text=" + os::percent_encode(text);
}

void share_preset_text(std::string_view text) {
  const bool copied = os::set_clipboard_text(text);
  share().say_when_answered(os::start_open_url(preset_send_link(text)),
                            std::string(copied ? PRESET_TEXT_SENT : PRESET_TEXT_OPENED),
                            std::string(copied ? PRESET_TEXT_COPIED : PRESET_TEXT_NOT_SHARED));
}

}  // namespace tavrin::app
