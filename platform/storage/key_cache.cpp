#include "platform/storage/key_cache.h"

#include <sodium.h>

#include <mutex>
#include <vector>

namespace tavrin::storage {

namespace {

using PasswordHash = std::array<uint8_t, crypto_generichash_BYTES>;

struct Entry {
  PasswordHash password;
  Salt salt;
  KdfParams params;
  Key key;
};

std::mutex cache_mutex;
std::vector<Entry> cache;  // a handful of entries per run

PasswordHash hash_password(std::string_view password) {
  PasswordHash h{};
  static constexpr unsigned char DOMAIN[] = "tavrin-key-cache";
  crypto_generichash(h.data(), h.size(), reinterpret_cast<const unsigned char*>(password.data()),
                     password.size(), DOMAIN, sizeof DOMAIN - 1);
  return h;
}

}  // namespace

KdfParams default_kdf_params() {
  return KdfParams{static_cast<uint8_t>(crypto_pwhash_ALG_ARGON2ID13),
                   static_cast<uint32_t>(crypto_pwhash_OPSLIMIT_INTERACTIVE),
                   static_cast<uint32_t>(crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024)};
}

bool kdf_params_acceptable(const KdfParams& p) {
  return p.algorithm == crypto_pwhash_ALG_ARGON2ID13 && p.opslimit >= crypto_pwhash_OPSLIMIT_MIN &&
         p.opslimit <= 16 && uint64_t{p.memlimit_kib} * 1024 >= crypto_pwhash_MEMLIMIT_MIN &&
         p.memlimit_kib <= (1u << 20);  // 1 GiB
}

std::optional<Key> derive_key(std::string_view password, const Salt& salt,
                              const KdfParams& params) {
  if (sodium_init() < 0 || !kdf_params_acceptable(params)) return std::nullopt;
  const PasswordHash ph = hash_password(password);
  {
    std::lock_guard lock(cache_mutex);
    for (const Entry& e : cache) {
      if (e.password == ph && e.salt == salt && e.params == params) return e.key;
    }
  }
  Key key{};
  if (crypto_pwhash(key.data(), key.size(), password.data(), password.size(), salt.data(),
                    params.opslimit, size_t{params.memlimit_kib} * 1024, params.algorithm) != 0) {
    return std::nullopt;
  }
  std::lock_guard lock(cache_mutex);
  cache.push_back(Entry{ph, salt, params, key});
  return key;
}

std::optional<Salt> cached_salt_for(std::string_view password, const KdfParams& params) {
  if (sodium_init() < 0) return std::nullopt;
  const PasswordHash ph = hash_password(password);
  std::lock_guard lock(cache_mutex);
  for (const Entry& e : cache) {
    if (e.password == ph && e.params == params) return e.salt;
  }
  return std::nullopt;
}

void clear_key_cache() {
  std::lock_guard lock(cache_mutex);
  for (Entry& e : cache) sodium_memzero(e.key.data(), e.key.size());
  cache.clear();
}

}  // namespace tavrin::storage
