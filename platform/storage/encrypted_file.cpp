/*
 * Keeps a Value in a password-sealed file: a 60-byte readable header, then the encoded value
 * encrypted with XChaCha20-Poly1305 and its 16-byte tag. Writing takes the start of the file being
 * replaced, seals under its salt where the key parameters agree, and replaces the file atomically.
 * Reading goes the other way: the header is decoded first, because the salt, parameters and nonce
 * in it are needed to derive the key and decrypt, and only decrypted bytes reach the value
 * decoder. Each way a read can fail has its own OpenError.
 */
#include "platform/storage/encrypted_file.h"

#include <sodium.h>

#include <cstring>

#include "platform/core/little_endian.h"
#include "platform/core/value_codec.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/file_reader.h"
#include "platform/storage/key_cache.h"

namespace tavrin::storage {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view MAGIC = "TAVRINEF";
constexpr uint16_t FORMAT_VERSION = 2;
constexpr uint16_t FORMAT_VERSION_WITHOUT_NAME = 1;
constexpr size_t NONCE_BYTES = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr size_t TAG_BYTES = crypto_aead_xchacha20poly1305_ietf_ABYTES;
// Offsets: magic 0, version 8, algorithm 10, a zero byte 11, opslimit 12, memlimit 16, salt 20,
// nonce 36, end 60. encode_header() and decode_header() use these as plain numbers, so the
// assertion below stops a build in which a size has moved.
constexpr size_t HEADER_BYTES = 8 + 2 + 1 + 1 + 4 + 4 + SALT_BYTES + NONCE_BYTES;
static_assert(HEADER_BYTES == 60);
static_assert(KEY_BYTES == crypto_aead_xchacha20poly1305_ietf_KEYBYTES);
static_assert(SALT_BYTES == crypto_pwhash_SALTBYTES);

struct Header {
  uint16_t version = FORMAT_VERSION;
  KdfParams params;
  Salt salt{};
  std::array<uint8_t, NONCE_BYTES> nonce{};
};

std::array<uint8_t, HEADER_BYTES> encode_header(const Header& h) {
  std::array<uint8_t, HEADER_BYTES> out{};
  std::memcpy(out.data(), MAGIC.data(), MAGIC.size());
  store_le16(out.data() + 8, h.version);
  out[10] = h.params.algorithm;
  out[11] = 0;
  store_le32(out.data() + 12, h.params.opslimit);
  store_le32(out.data() + 16, h.params.memlimit_kib);
  std::memcpy(out.data() + 20, h.salt.data(), SALT_BYTES);
  std::memcpy(out.data() + 36, h.nonce.data(), NONCE_BYTES);
  return out;
}

// nullopt with a reason when bytes do not start with a header this build reads.
std::optional<Header> decode_header(std::string_view bytes, std::string* why) {
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  // Header and tag make 76 bytes, the size of a sealed empty text. Every load below relies on this
  // check, and so does open_sealed() when it subtracts the tag's size.
  if (bytes.size() < HEADER_BYTES + TAG_BYTES) {
    *why = "too short to be a save file";
    return std::nullopt;
  }
  if (bytes.substr(0, MAGIC.size()) != MAGIC) {
    *why = "not a save file of this app";
    return std::nullopt;
  }
  const uint16_t version = load_le16(p + 8);
  if (version != FORMAT_VERSION && version != FORMAT_VERSION_WITHOUT_NAME) {
    *why = "save file format version " + std::to_string(version) + " is not known";
    return std::nullopt;
  }
  Header h;
  h.version = version;
  h.params = KdfParams{p[10], load_le32(p + 12), load_le32(p + 16)};
  // Nothing has authenticated the header yet, so its parameters are checked before derive_key()
  // spends time and memory on them.
  if (!kdf_params_acceptable(h.params)) {
    *why = "key parameters this app never writes";
    return std::nullopt;
  }
  std::memcpy(h.salt.data(), p + 20, SALT_BYTES);
  std::memcpy(h.nonce.data(), p + 36, NONCE_BYTES);
  return h;
}

OpenResult refuse(OpenError error, std::string message) {
  OpenResult r;
  r.error = error;
  r.message = std::move(message);
  return r;
}

// What is authenticated with the sealed value: the header, then (from version 2) the name.
std::string associated_data(const std::array<uint8_t, HEADER_BYTES>& header, uint16_t version,
                            std::string_view document) {
  std::string ad(reinterpret_cast<const char*>(header.data()), HEADER_BYTES);
  // Version 1 files were sealed over the header alone, and adding the name would make them fail to
  // open. The header's length is fixed, so the name needs no separator.
  if (version != FORMAT_VERSION_WITHOUT_NAME) ad.append(document);
  return ad;
}

// The first bytes of the file being replaced, to learn its salt; nothing when it has none.
std::optional<std::string> read_header_of(const fs::path& file) {
  // Asks for 76 bytes, not 60, because decode_header() refuses anything shorter. The bytes are not
  // examined here.
  std::optional<std::string> start = read_file_start(file, HEADER_BYTES + TAG_BYTES);
  if (!start || start->size() < HEADER_BYTES + TAG_BYTES) return std::nullopt;
  return start;
}

// The decoded header of a file (its key parameters and salt), when it has a usable one.
std::optional<Header> header_of(const fs::path& file) {
  const std::optional<std::string> start = read_header_of(file);
  std::string why;
  // The reason is dropped: to the callers, a missing file and a foreign one both simply have no
  // header.
  return start ? decode_header(*start, &why) : std::nullopt;
}

}  // namespace

std::optional<std::string> seal_value(const Value& value, std::string_view password,
                                      std::string_view document,
                                      const std::optional<std::string_view>& previous_header,
                                      const KdfParams& params) {
  if (sodium_init() < 0) return std::nullopt;
  // The version stays the current one even when the salt comes from a version 1 file, so saving
  // such a file again binds it to its document's name.
  Header h;
  h.params = params;
  bool have_salt = false;
  if (previous_header) {
    std::string why;
    // The old salt is taken only with equal parameters; otherwise the choice falls to a salt
    // cached for this password and these parameters, then to a random one.
    if (auto old = decode_header(*previous_header, &why); old && old->params == h.params) {
      h.salt = old->salt;
      have_salt = true;
    }
  }
  if (!have_salt) {
    if (auto cached = cached_salt_for(password, h.params)) {
      h.salt = *cached;
    } else {
      randombytes_buf(h.salt.data(), h.salt.size());
    }
  }
  // Drawn anew for every seal, because the same salt and password give the same key again and a
  // nonce must not repeat under one key. It has to be set before encode_header() copies it.
  randombytes_buf(h.nonce.data(), h.nonce.size());
  std::optional<Key> key = derive_key(password, h.salt, h.params);
  if (!key) return std::nullopt;

  const std::string plain = encode_value(value);
  const auto header = encode_header(h);
  const std::string ad = associated_data(header, h.version, document);
  // Encryption adds only the tag: 100 bytes of encoded value make 60 + 100 + 16 = 176.
  std::string out(HEADER_BYTES + plain.size() + TAG_BYTES, '\0');
  std::memcpy(out.data(), header.data(), HEADER_BYTES);
  unsigned long long sealed_len = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(
      reinterpret_cast<unsigned char*>(out.data() + HEADER_BYTES), &sealed_len,
      reinterpret_cast<const unsigned char*>(plain.data()), plain.size(),
      reinterpret_cast<const unsigned char*>(ad.data()), ad.size(), nullptr, h.nonce.data(),
      key->data());
  out.resize(HEADER_BYTES + sealed_len);
  return out;
}

OpenResult open_sealed(std::string_view bytes, std::string_view password,
                       std::string_view document) {
  // sodium_init() gives 1 when it has already run, so only a negative answer is a failure.
  if (sodium_init() < 0) return refuse(OpenError::Unreadable, "the crypto library did not start");
  std::string why;
  std::optional<Header> h = decode_header(bytes, &why);
  if (!h) return refuse(OpenError::NotContainer, why);
  std::optional<Key> key = derive_key(password, h->salt, h->params);
  if (!key) return refuse(OpenError::Unreadable, "not enough memory to derive the key");

  std::array<uint8_t, HEADER_BYTES> header{};
  // Taken from the file as it stands, not encoded again from h, so that byte 11, which
  // decode_header() ignores, is authenticated too.
  std::memcpy(header.data(), bytes.data(), HEADER_BYTES);
  const std::string ad = associated_data(header, h->version, document);
  const std::string_view sealed = bytes.substr(HEADER_BYTES);
  std::string plain(sealed.size() - TAG_BYTES, '\0');
  unsigned long long plain_len = 0;
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(
          reinterpret_cast<unsigned char*>(plain.data()), &plain_len, nullptr,
          reinterpret_cast<const unsigned char*>(sealed.data()), sealed.size(),
          reinterpret_cast<const unsigned char*>(ad.data()), ad.size(), h->nonce.data(),
          key->data()) != 0) {
    // The tag check gives one answer for all these causes, so the message has to name them
    // together.
    return refuse(OpenError::Refused,
                  "wrong password, another document's file, or the file is damaged");
  }
  plain.resize(plain_len);
  std::string decode_error;
  std::optional<Value> v = decode_value(plain, &decode_error);
  // Decryption has succeeded by now, so the password and name fit and it is the encoding inside
  // that cannot be read.
  if (!v) return refuse(OpenError::BadContent, "the content is not a document: " + decode_error);
  OpenResult r;
  r.value = std::move(v);
  return r;
}

OpenResult read_encrypted(const fs::path& file, std::string_view password,
                          std::string_view document) {
  std::error_code ec;
  // Looks at the link itself first: a link that points nowhere is not Missing but goes on to the
  // read, which gives its own reason.
  if (!fs::exists(fs::symlink_status(file, ec)) && !fs::exists(file, ec)) {
    return refuse(OpenError::Missing, "no such file");
  }
  std::string error;
  std::optional<std::string> bytes = read_whole_file(file, DOCUMENT_MAX_BYTES, &error);
  if (!bytes) return refuse(OpenError::Unreadable, error);
  return open_sealed(*bytes, password, document);
}

void derive_key_for_file(const fs::path& file, std::string_view password) {
  if (sodium_init() < 0) return;
  // The key is dropped here. The call has the same password, salt and parameters that
  // open_sealed() would use for this file.
  if (std::optional<Header> h = header_of(file)) derive_key(password, h->salt, h->params);
}

bool keyed_with_older_params(const fs::path& file) {
  const std::optional<Header> h = header_of(file);
  // True for any difference from the defaults, not only weaker values; false when the file is
  // missing or has no usable header.
  return h && h->params != default_kdf_params();
}

bool write_encrypted(const fs::path& file, std::string_view password, std::string_view document,
                     const Value& value, std::string* error) {
  // Must outlive the seal_value() call, which gets only a view into it.
  const std::optional<std::string> previous = read_header_of(file);
  std::optional<std::string> sealed =
      seal_value(value, password, document,
                 previous ? std::optional<std::string_view>(*previous) : std::nullopt);
  // Also reached when the crypto library did not start. The file has only been read so far, so it
  // keeps its old content.
  if (!sealed) {
    if (error) *error = "could not derive the key";
    return false;
  }
  // The defaults apply: the new file is the user's alone, and a symbolic link at this path is
  // replaced by a file.
  return write_file_atomic(file, *sealed, error);
}

}  // namespace tavrin::storage
