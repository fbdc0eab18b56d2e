#pragma once

// The password-encrypted container: one value tree per file.
//
// Layout (integers little-endian):
//   0  8 bytes  magic "TAVRINEF"
//   8  u16      format version (2; files of version 1 are still read)
//  10  u8       key derivation algorithm (libsodium's crypto_pwhash_ALG_* number)
//  11  u8       reserved, 0
//  12  u32      key derivation passes
//  16  u32      key derivation memory, KiB
//  20  16 bytes salt
//  36  24 bytes nonce
//  60  the encoded value sealed with XChaCha20-Poly1305. The 60 header bytes are authenticated
//      with it, so a changed header is refused like a changed body; from version 2 on the
//      document's name is too, so one document's file put in place of another's is refused.
//
// The key parameters must be a set this app writes: a file cannot make a load derive a key at
// a cost of its choosing before it can be authenticated.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/value.h"
#include "platform/storage/key_cache.h"

namespace tavrin::storage {

enum class OpenError {
  None,
  Missing,       // no such file
  Unreadable,    // the file exists but cannot be read
  NotContainer,  // too short, wrong magic, unknown version or key parameters
  Refused,       // wrong password, another document's file, or the file was changed or damaged
  BadContent,    // opened, but the content is not a value tree
};

struct OpenResult {
  std::optional<Value> value;
  OpenError error = OpenError::None;
  std::string message;  // for people: what went wrong
};

// `document` names which document the file must hold (its canonical file name, say): a file
// sealed for another document does not open.

// Never changes the file, whatever it holds; refuses what is not a regular file of at most
// DOCUMENT_MAX_BYTES (file_reader.h) without waiting on it.
OpenResult read_encrypted(const std::filesystem::path& file, std::string_view password,
                          std::string_view document);

// Seals value and replaces the file atomically. Reuses the salt of the file being replaced when
// its key parameters are the current ones (or the salt of a key already derived for this
// password), so a save costs no key derivation; the nonce is fresh every time. On failure the old
// file is left whole and error says why.
bool write_encrypted(const std::filesystem::path& file, std::string_view password,
                     std::string_view document, const Value& value, std::string* error = nullptr);

// Any thread: derives ahead the key that opening (and then saving) file will need, so that the
// load on the main thread takes it from the key cache. Nothing when the file has no usable
// header; the file is never changed.
void derive_key_for_file(const std::filesystem::path& file, std::string_view password);

// True when file is a container whose key comes from an older parameter set than the one new
// files get: every open of it pays for the older, slower derivation until it is written again.
bool keyed_with_older_params(const std::filesystem::path& file);

// Sealing and opening in memory, for the functions above and for tests (which may seal with
// another parameter set this app writes, as an older build did).
std::optional<std::string> seal_value(const Value& value, std::string_view password,
                                      std::string_view document,
                                      const std::optional<std::string_view>& previous_header,
                                      const KdfParams& params = default_kdf_params());
OpenResult open_sealed(std::string_view bytes, std::string_view password,
                       std::string_view document);

}  // namespace tavrin::storage
