#include "platform/storage/key_prewarm.h"

#include <new>

#include "platform/storage/encrypted_file.h"

namespace tavrin::storage {

KeyPrewarm::KeyPrewarm(std::vector<std::filesystem::path> files, std::string password)
    : worker_([files = std::move(files), password = std::move(password)] {
        // Files of one password share their salt, so the second usually costs nothing. Out of
        // memory the opening derives the key itself and says what went wrong.
        try {
          for (const auto& file : files) derive_key_for_file(file, password);
        } catch (const std::bad_alloc&) {
        }
      }) {}

KeyPrewarm::~KeyPrewarm() {
  wait();
}

void KeyPrewarm::wait() {
  if (worker_.joinable()) worker_.join();
}

}  // namespace tavrin::storage
