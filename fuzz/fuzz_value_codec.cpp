// The stored value trees inside the save files: any bytes decode or are refused with a reason;
// what decodes encodes to bytes that decode to the same tree, and can be dumped as JSON.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/json.h"
#include "platform/core/value_codec.h"

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string error;
  const std::optional<Value> value = decode_value(bytes, &error);
  if (!value) {
    if (error.empty()) std::abort();
    return 0;
  }
  const std::string encoded = encode_value(*value);
  const std::optional<Value> again = decode_value(encoded, &error);
  if (!again || encode_value(*again) != encoded) std::abort();
  // --dump-document shows a stored tree as JSON, whatever it holds.
  (void)to_json(*value);
  return 0;
}
