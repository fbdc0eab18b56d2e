/*
 * Finds a source id by trying the machine id files in order, then the kept file, and last a new
 * random id if creating one is allowed. Whichever source is used, its text is hashed before it is
 * returned, so callers receive neither a raw machine id nor the kept one. When no source yields an
 * id the result is nullopt.
 */
#include "platform/os/device_id.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <string_view>

#include "platform/storage/atomic_file.h"
#include "platform/storage/file_reader.h"
#include "platform/storage/user_data_dir.h"

namespace tavrin::os {

namespace fs = std::filesystem;

namespace {

constexpr size_t ID_HEX_DIGITS = 32;

// A machine id is 32 hex digits; "uninitialized" or an empty file (containers) is none.
std::optional<std::string> parse_id(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
    text.remove_suffix(1);
  }
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
    text.remove_prefix(1);
  }
  if (text.size() != ID_HEX_DIGITS) return std::nullopt;
  bool all_zero = true;
  for (char c : text) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    if (c != '0') all_zero = false;
  }
  // Thirty-two zeros pass the digit check but would give unrelated devices the same id, so they
  // count as none.
  if (all_zero) return std::nullopt;
  return std::string(text);
}

std::optional<std::string> read_id_file(const fs::path& file) {
  auto text = storage::read_whole_file(file, 4096);
  if (!text) return std::nullopt;
  return parse_id(*text);
}

std::string to_hex(const uint8_t* bytes, size_t n) {
  std::string hex(n * 2, '\0');
  // The extra byte is for the terminating zero sodium_bin2hex writes, which lands on the string's
  // own terminator.
  sodium_bin2hex(hex.data(), hex.size() + 1, bytes, n);
  return hex;
}

// The app's own hash of a source id: BLAKE2b keyed with a key made from "tavrin-device".
std::string app_hash(std::string_view source) {
  std::array<uint8_t, crypto_generichash_KEYBYTES> key{};
  static constexpr std::string_view DOMAIN = "tavrin-device";
  crypto_generichash(key.data(), key.size(), reinterpret_cast<const uint8_t*>(DOMAIN.data()),
                     DOMAIN.size(), nullptr, 0);
  // Half as many bytes as digits: 16 bytes print as 32 hex digits.
  std::array<uint8_t, ID_HEX_DIGITS / 2> out{};
  crypto_generichash(out.data(), out.size(), reinterpret_cast<const uint8_t*>(source.data()),
                     source.size(), key.data(), key.size());
  return to_hex(out.data(), out.size());
}

// Creates the kept id, or finds the one another process created first.
std::optional<std::string> create_kept_id(const fs::path& file) {
  std::array<uint8_t, ID_HEX_DIGITS / 2> random{};
  randombytes_buf(random.data(), random.size());
  const std::string id = to_hex(random.data(), random.size());
  const std::string line = id + "\n";

  // O_EXCL lets only one of several starting processes create the file; the others get EEXIST and
  // read the winner's id below.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) {
    // A short write or a failed fsync counts as failure, and the file is removed so that no
    // partial id stays behind.
    const bool ok = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) &&
                    ::fsync(fd) == 0;
    ::close(fd);
    if (ok) return id;
    ::unlink(file.c_str());
    return std::nullopt;
  }
  if (errno != EEXIST) return std::nullopt;
  if (auto existing = read_id_file(file)) return existing;
  // A damaged kept id (say, cut short by a crash while it was written) is replaced whole.
  if (!storage::write_file_atomic(file, line)) return std::nullopt;
  return id;
}

}  // namespace

std::optional<std::string> device_id(const fs::path& user_data_dir, bool create_when_missing,
                                     const DeviceIdSources& sources) {
  // Must come before the hashing and random calls; it returns 1, not an error, when the library is
  // already initialised.
  if (sodium_init() < 0) return std::nullopt;
  for (const fs::path& f : sources.machine_id_files) {
    if (auto id = read_id_file(f)) return app_hash(*id);
  }
  const fs::path kept = user_data_dir / DEVICE_ID_FILE;
  if (auto id = read_id_file(kept)) return app_hash(*id);
  // Read-only callers stop here, before the directory or the file is created.
  if (!create_when_missing) return std::nullopt;
  if (!storage::UserDataDir(user_data_dir).ensure_exists()) return std::nullopt;
  if (auto id = create_kept_id(kept)) return app_hash(*id);
  return std::nullopt;
}

}  // namespace tavrin::os
