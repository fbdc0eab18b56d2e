// JSON text as preset files and shared presets bring it in: any bytes either parse or are
// refused with a reason, and what parses is written back as text that reads as the same tree.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/json.h"

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const std::optional<Value> value = parse_json(text, &error);
  if (!value) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  for (const std::string& written : {to_json(*value), to_json(*value, JsonTableLayout{})}) {
    std::string again_error;
    const std::optional<Value> again = parse_json(written, &again_error);
    if (!again || !(*again == *value) || to_json(*again) != to_json(*value)) std::abort();
  }
  return 0;
}
