// The encrypted save files. Any bytes open or are refused with a reason, never a crash, and a
// value sealed opens as itself, and only as the document it was sealed for. Nothing parses the
// salt, so it is pinned (container_salt.h).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/container_salt.h"
#include "platform/core/value_codec.h"

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string bytes(input);
  fuzz::pin_salt(bytes);
  const storage::OpenResult opened = storage::open_sealed(bytes, fuzz::PASSWORD, fuzz::DOCUMENT);
  if (opened.value.has_value() != (opened.error == storage::OpenError::None)) std::abort();
  if (!opened.value && opened.message.empty()) std::abort();

  // The same bytes as the content of a document: what decodes is sealed and opens as itself.
  if (const std::optional<Value> v = decode_value(input)) {
    const std::optional<std::string> sealed = fuzz::seal_with_pinned_salt(*v);
    if (!sealed) std::abort();
    const storage::OpenResult back = storage::open_sealed(*sealed, fuzz::PASSWORD, fuzz::DOCUMENT);
    if (!back.value || encode_value(*back.value) != encode_value(*v)) std::abort();
    if (storage::open_sealed(*sealed, fuzz::PASSWORD, "qolmexchrds.bin").value) std::abort();
  }
  return 0;
}
