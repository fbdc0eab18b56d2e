#pragma once

// Keys derived from passwords with Argon2id, kept for the run: deriving takes tens of
// milliseconds on purpose, while the documents are loaded and saved many times.
//
// Every function here may be called from any thread. A derivation asked for while the same one
// runs on another thread waits for it instead of deriving twice, so a key can be derived ahead
// on a worker thread while the main thread goes on, and the main thread's first load then takes
// the key from the cache (or waits for the rest of the one derivation).

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tavrin::storage {

constexpr size_t SALT_BYTES = 16;
constexpr size_t KEY_BYTES = 32;

using Salt = std::array<uint8_t, SALT_BYTES>;
using Key = std::array<uint8_t, KEY_BYTES>;

struct KdfParams {
  uint8_t algorithm = 0;  // libsodium's crypto_pwhash_ALG_* number
  uint32_t opslimit = 0;  // passes
  uint32_t memlimit_kib = 0;
  bool operator==(const KdfParams&) const = default;
};

// What new files are written with: the newest Argon2id parameter set.
KdfParams default_kdf_params();
// True only for a parameter set that some version of this app writes: anything else in a file
// is damage (or a file made to stall the app for minutes and gigabytes), refused before any
// derivation.
bool kdf_params_acceptable(const KdfParams& params);

// The key for (password, salt, params), derived once and then served from memory. nullopt when
// derivation fails (out of memory). The cache keeps a hash of the password, not the password.
std::optional<Key> derive_key(std::string_view password, const Salt& salt, const KdfParams& params);

// The salt of a key already derived for this password and these params, if any, so new files of
// the same password can share it and cost no second derivation.
std::optional<Salt> cached_salt_for(std::string_view password, const KdfParams& params);

// Forgets every derived key (wiped from memory). For measurements and tests of a first load.
void clear_key_cache();

}  // namespace tavrin::storage
