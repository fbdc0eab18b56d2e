#include "platform/storage/encrypted_file.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/value_codec.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/key_cache.h"
#include "platform/storage/user_data_dir.h"

namespace tavrin::storage {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view MAGIC = "TAVRINEF";
constexpr uint16_t FORMAT_VERSION = 1;
constexpr size_t NONCE_BYTES = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr size_t TAG_BYTES = crypto_aead_xchacha20poly1305_ietf_ABYTES;
constexpr size_t HEADER_BYTES = 8 + 2 + 1 + 1 + 4 + 4 + SALT_BYTES + NONCE_BYTES;
static_assert(HEADER_BYTES == 60);
static_assert(KEY_BYTES == crypto_aead_xchacha20poly1305_ietf_KEYBYTES);
static_assert(SALT_BYTES == crypto_pwhash_SALTBYTES);

// A document larger than this is damage, not a document.
constexpr size_t MAX_FILE_BYTES = size_t{64} << 20;

struct Header {
  KdfParams params;
  Salt salt{};
  std::array<uint8_t, NONCE_BYTES> nonce{};
};

uint32_t get_u32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
void put_u32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

std::array<uint8_t, HEADER_BYTES> encode_header(const Header& h) {
  std::array<uint8_t, HEADER_BYTES> out{};
  std::memcpy(out.data(), MAGIC.data(), MAGIC.size());
  out[8] = FORMAT_VERSION & 0xFF;
  out[9] = FORMAT_VERSION >> 8;
  out[10] = h.params.algorithm;
  out[11] = 0;
  put_u32(out.data() + 12, h.params.opslimit);
  put_u32(out.data() + 16, h.params.memlimit_kib);
  std::memcpy(out.data() + 20, h.salt.data(), SALT_BYTES);
  std::memcpy(out.data() + 36, h.nonce.data(), NONCE_BYTES);
  return out;
}

// nullopt with a reason when bytes do not start with a header this build reads.
std::optional<Header> decode_header(std::string_view bytes, std::string* why) {
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  if (bytes.size() < HEADER_BYTES + TAG_BYTES) {
    *why = "too short to be a save file";
    return std::nullopt;
  }
  if (bytes.substr(0, MAGIC.size()) != MAGIC) {
    *why = "not a save file of this app";
    return std::nullopt;
  }
  const uint16_t version = static_cast<uint16_t>(p[8] | p[9] << 8);
  if (version != FORMAT_VERSION) {
    *why = "save file format version " + std::to_string(version) + " is not known";
    return std::nullopt;
  }
  Header h;
  h.params = KdfParams{p[10], get_u32(p + 12), get_u32(p + 16)};
  if (!kdf_params_acceptable(h.params)) {
    *why = "unsupported key parameters";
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

// The first bytes of the file being replaced, to learn its salt; nothing when it has none.
std::optional<std::string> read_header_of(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string buf(HEADER_BYTES + TAG_BYTES, '\0');
  size_t got = 0;
  while (got < buf.size()) {
    const ssize_t n = ::read(fd, buf.data() + got, buf.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  if (got < buf.size()) return std::nullopt;
  return buf;
}

}  // namespace

std::optional<std::string> seal_value(const Value& value, std::string_view password,
                                      const std::optional<std::string_view>& previous_header) {
  if (sodium_init() < 0) return std::nullopt;
  Header h;
  h.params = default_kdf_params();
  bool have_salt = false;
  if (previous_header) {
    std::string why;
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
  randombytes_buf(h.nonce.data(), h.nonce.size());
  std::optional<Key> key = derive_key(password, h.salt, h.params);
  if (!key) return std::nullopt;

  const std::string plain = encode_value(value);
  const auto header = encode_header(h);
  std::string out(HEADER_BYTES + plain.size() + TAG_BYTES, '\0');
  std::memcpy(out.data(), header.data(), HEADER_BYTES);
  unsigned long long sealed_len = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(
      reinterpret_cast<unsigned char*>(out.data() + HEADER_BYTES), &sealed_len,
      reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), header.data(),
      HEADER_BYTES, nullptr, h.nonce.data(), key->data());
  out.resize(HEADER_BYTES + sealed_len);
  return out;
}

OpenResult open_sealed(std::string_view bytes, std::string_view password) {
  if (sodium_init() < 0) return refuse(OpenError::Unreadable, "the crypto library did not start");
  std::string why;
  std::optional<Header> h = decode_header(bytes, &why);
  if (!h) return refuse(OpenError::NotContainer, why);
  std::optional<Key> key = derive_key(password, h->salt, h->params);
  if (!key) return refuse(OpenError::Unreadable, "not enough memory to derive the key");

  const std::string_view sealed = bytes.substr(HEADER_BYTES);
  std::string plain(sealed.size() - TAG_BYTES, '\0');
  unsigned long long plain_len = 0;
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(
          reinterpret_cast<unsigned char*>(plain.data()), &plain_len, nullptr,
          reinterpret_cast<const unsigned char*>(sealed.data()), sealed.size(),
          reinterpret_cast<const unsigned char*>(bytes.data()), HEADER_BYTES, h->nonce.data(),
          key->data()) != 0) {
    return refuse(OpenError::Refused, "wrong password, or the file is damaged");
  }
  plain.resize(plain_len);
  std::string decode_error;
  std::optional<Value> v = decode_value(plain, &decode_error);
  if (!v) return refuse(OpenError::BadContent, "the content is not a document: " + decode_error);
  OpenResult r;
  r.value = std::move(v);
  return r;
}

OpenResult read_encrypted(const fs::path& file, std::string_view password) {
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(file, ec)) && !fs::exists(file, ec)) {
    return refuse(OpenError::Missing, "no such file");
  }
  std::string error;
  std::optional<std::string> bytes = read_whole_file(file, &error, MAX_FILE_BYTES);
  if (!bytes) return refuse(OpenError::Unreadable, error);
  return open_sealed(*bytes, password);
}

void prepare_key(const fs::path& file, std::string_view password) {
  const std::optional<std::string> header = read_header_of(file);
  if (!header || sodium_init() < 0) return;
  std::string why;
  if (std::optional<Header> h = decode_header(*header, &why))
    derive_key(password, h->salt, h->params);
}

bool write_encrypted(const fs::path& file, std::string_view password, const Value& value,
                     std::string* error) {
  const std::optional<std::string> previous = read_header_of(file);
  std::optional<std::string> sealed = seal_value(
      value, password, previous ? std::optional<std::string_view>(*previous) : std::nullopt);
  if (!sealed) {
    if (error) *error = "could not derive the key";
    return false;
  }
  return write_file_atomic(file, *sealed, error);
}

}  // namespace tavrin::storage
