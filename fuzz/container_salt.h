#pragma once

// One salt for every container the container fuzzer opens and its seeds are sealed with, so the
// key is derived once per run (tens of milliseconds on purpose) and the seeds open whole.

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/core/value.h"
#include "platform/storage/encrypted_file.h"
#include "platform/storage/key_cache.h"

namespace tavrin::fuzz {

constexpr std::string_view PASSWORD = "fuzz4password";
constexpr std::string_view DOCUMENT = "qolmex2.bin";
constexpr std::string_view SALT = "tavrin/fuzz/salt";
constexpr size_t SALT_AT = 20;
static_assert(SALT.size() == storage::SALT_BYTES);

// Puts the salt in place, in bytes long enough to hold it.
inline void pin_salt(std::string& bytes) {
  if (bytes.size() >= SALT_AT + SALT.size())
    std::memcpy(bytes.data() + SALT_AT, SALT.data(), SALT.size());
}

// A container of the pinned salt, whose header later seals reuse.
inline const std::string& pinned_container() {
  static const std::string sealed = [] {
    std::optional<std::string> s = storage::seal_value(Value(Dict{}), PASSWORD, DOCUMENT, {});
    if (!s) std::abort();
    pin_salt(*s);
    return *s;
  }();
  return sealed;
}

inline std::optional<std::string> seal_with_pinned_salt(const Value& value) {
  return storage::seal_value(value, PASSWORD, DOCUMENT, pinned_container());
}

}  // namespace tavrin::fuzz
