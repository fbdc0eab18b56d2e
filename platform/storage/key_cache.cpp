#include "platform/storage/key_cache.h"

#include <sodium.h>

#include <algorithm>
#include <condition_variable>
#include <iterator>
#include <mutex>
#include <vector>

namespace tavrin::storage {

namespace {

// Every key parameter set a version of this app has written, oldest first; a later version that
// writes another set adds it here, so its files open and older ones still do. Spelled out rather
// than taken from libsodium's constants, which may change with the library.
// The password is the build's base and this device's identifier, nothing a person chose, so the
// derivation's cost is not what keeps a file closed; the second set (OWASP's Argon2id minimum)
// gives the key in a quarter of the time a start waits for it. A save rewrites an older file
// with the newest set.
constexpr KdfParams WRITTEN_KDF_PARAMS[] = {
    {2, 2, 65536},  // Argon2id 1.3, 2 passes over 64 MiB (libsodium's interactive limits)
    {2, 2, 19456},  // Argon2id 1.3, 2 passes over 19 MiB
};
static_assert(crypto_pwhash_ALG_ARGON2ID13 == 2);

using PasswordHash = std::array<uint8_t, crypto_generichash_BYTES>;

struct Entry {
  PasswordHash password;
  Salt salt;
  KdfParams params;
  Key key;
  bool ready = false;  // false while a thread derives it
};

std::mutex cache_mutex;
std::condition_variable derived;
std::vector<Entry> cache;  // a handful of entries per run

PasswordHash hash_password(std::string_view password) {
  PasswordHash h{};
  static constexpr unsigned char DOMAIN[] = "tavrin-key-cache";
  crypto_generichash(h.data(), h.size(), reinterpret_cast<const unsigned char*>(password.data()),
                     password.size(), DOMAIN, sizeof DOMAIN - 1);
  return h;
}

std::vector<Entry>::iterator find_entry(const PasswordHash& ph, const Salt& salt,
                                        const KdfParams& params) {
  return std::find_if(cache.begin(), cache.end(), [&](const Entry& e) {
    return e.password == ph && e.salt == salt && e.params == params;
  });
}

}  // namespace

KdfParams default_kdf_params() {
  return std::end(WRITTEN_KDF_PARAMS)[-1];
}

bool kdf_params_acceptable(const KdfParams& p) {
  return std::find(std::begin(WRITTEN_KDF_PARAMS), std::end(WRITTEN_KDF_PARAMS), p) !=
         std::end(WRITTEN_KDF_PARAMS);
}

std::optional<Key> derive_key(std::string_view password, const Salt& salt,
                              const KdfParams& params) {
  if (sodium_init() < 0 || !kdf_params_acceptable(params)) return std::nullopt;
  const PasswordHash ph = hash_password(password);
  {
    std::unique_lock lock(cache_mutex);
    while (true) {
      auto it = find_entry(ph, salt, params);
      if (it == cache.end()) break;
      if (it->ready) return it->key;
      derived.wait(lock);  // another thread derives this very key
    }
    cache.push_back(Entry{ph, salt, params, Key{}, false});
  }
  Key key{};
  const bool ok =
      crypto_pwhash(key.data(), key.size(), password.data(), password.size(), salt.data(),
                    params.opslimit, size_t{params.memlimit_kib} * 1024, params.algorithm) == 0;
  {
    std::lock_guard lock(cache_mutex);
    auto it = find_entry(ph, salt, params);
    if (it != cache.end()) {
      if (ok) {
        it->key = key;
        it->ready = true;
      } else {
        cache.erase(it);  // a later call may try again, with more memory free
      }
    }
  }
  derived.notify_all();
  if (!ok) return std::nullopt;
  return key;
}

std::optional<Salt> cached_salt_for(std::string_view password, const KdfParams& params) {
  if (sodium_init() < 0) return std::nullopt;
  const PasswordHash ph = hash_password(password);
  std::lock_guard lock(cache_mutex);
  for (const Entry& e : cache) {
    if (e.ready && e.password == ph && e.params == params) return e.salt;
  }
  return std::nullopt;
}

void clear_key_cache() {
  std::lock_guard lock(cache_mutex);
  // A derivation in progress is left to finish; its waiters then find it.
  std::erase_if(cache, [](Entry& e) {
    if (!e.ready) return false;
    sodium_memzero(e.key.data(), e.key.size());
    return true;
  });
}

}  // namespace tavrin::storage
