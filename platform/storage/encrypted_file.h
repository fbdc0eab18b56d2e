#pragma once

// The password-encrypted container: one value tree per file.
//
// Layout (integers little-endian):
//   0  8 bytes  magic "TAVRINEF"
//   8  u16      format version (1)
//  10  u8       key derivation algorithm (libsodium's crypto_pwhash_ALG_* number)
//  11  u8       reserved, 0
//  12  u32      key derivation passes
//  16  u32      key derivation memory, KiB
//  20  16 bytes salt
//  36  24 bytes nonce
//  60  the encoded value sealed with XChaCha20-Poly1305; the 60 header bytes are authenticated
//      with it, so a changed header is refused like a changed body.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/value.h"

namespace tavrin::storage {

enum class OpenError {
  None,
  Missing,       // no such file
  Unreadable,    // the file exists but cannot be read
  NotContainer,  // too short, wrong magic, unknown version or key parameters
  Refused,       // wrong password, or the file was changed or damaged
  BadContent,    // opened, but the content is not a value tree
};

struct OpenResult {
  std::optional<Value> value;
  OpenError error = OpenError::None;
  std::string message;  // for people: what went wrong
};

// Never changes the file, whatever it holds.
OpenResult read_encrypted(const std::filesystem::path& file, std::string_view password);

// Seals value and replaces the file atomically. Reuses the salt of the file being replaced when
// its key parameters are the current ones (or the salt of a key already derived for this
// password), so a save costs no key derivation; the nonce is fresh every time. On failure the old
// file is left whole and error says why.
bool write_encrypted(const std::filesystem::path& file, std::string_view password,
                     const Value& value, std::string* error = nullptr);

// Derives the key `file` asks for into the key cache, so that reading or replacing it later costs
// no derivation. Any thread. Does nothing for a missing file or one that is not a container.
void prepare_key(const std::filesystem::path& file, std::string_view password);

// Sealing and opening in memory, for the two above and for tests.
std::optional<std::string> seal_value(const Value& value, std::string_view password,
                                      const std::optional<std::string_view>& previous_header);
OpenResult open_sealed(std::string_view bytes, std::string_view password);

}  // namespace tavrin::storage
