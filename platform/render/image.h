#pragma once

// Pictures from files. Decoding happens once per path for the whole run; every screen that shows
// the same picture shares the decoded copy.

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/render/canvas.h"

namespace tavrin::render {

// Main thread. A PNG (or JPEG) decoded to RGBA, cached by path; nullptr when the file is missing,
// not a regular file of at most IMAGE_MAX_BYTES, or not a picture (the error says why). A
// picture being preloaded is waited for.
constexpr size_t IMAGE_MAX_BYTES = size_t{64} << 20;
ImagePtr load_image(const std::filesystem::path& path, std::string* error = nullptr);
// Main thread: starts decoding a picture on a worker thread, so that a later load_image of it
// waits less or not at all.
void preload_image(const std::filesystem::path& path);
// Main thread: forgets the cached pictures; those still shown stay alive with their users.
void clear_image_cache();

// Writes RGBA rows (stride bytes apart) as a PNG; the same pixels always give the same bytes.
// The file is replaced whole or not at all (storage/atomic_file.h); error says why it was not. A
// FIFO, a device or a symbolic link at path is refused, never replaced.
bool write_png(const std::filesystem::path& path, int width, int height, const uint8_t* rgba,
               int stride, std::string* error = nullptr);

}  // namespace tavrin::render
