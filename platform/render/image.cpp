/*
 * Decodes pictures into a process-wide map of shared futures keyed by normalized path, and encodes
 * pixels to PNG files. A preload puts in a future that a worker thread fulfils; a load waits on
 * that future, or decodes on the calling thread and stores a future already fulfilled. The mutex
 * guards just the map, so decoding and waiting happen without it.
 */
#include "platform/render/image.h"

#include <future>
#include <map>
#include <mutex>
#include <string>

#include "platform/storage/atomic_file.h"
#include "platform/storage/file_reader.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace tavrin::render {

namespace {

// Pictures by path: decoded, or being decoded by a preload.
struct ImageCache {
  std::mutex mutex;
  std::map<std::string, std::shared_future<ImagePtr>> images;
};

ImageCache& cache() {
  static ImageCache images;
  return images;
}

ImagePtr decode(const std::string& key, std::string* error) {
  std::string why;
  const std::optional<std::string> bytes = storage::read_whole_file(key, IMAGE_MAX_BYTES, &why);
  if (!bytes) {
    if (error) *error = key + ": " + why;
    return nullptr;
  }
  int w = 0, h = 0, channels = 0;
  // The final 4 makes stb return four channels whatever the file holds, which the w * h * 4 copy
  // below relies on; channels receives the file's own count and is not used.
  stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()),
                                        static_cast<int>(bytes->size()), &w, &h, &channels, 4);
  if (!data) {
    if (error) *error = key + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unreadable");
    return nullptr;
  }
  auto img = std::make_shared<Image>();
  img->width = w;
  img->height = h;
  img->rgba.assign(data, data + size_t(w) * h * 4);
  stbi_image_free(data);
  return img;
}

}  // namespace

ImagePtr load_image(const std::filesystem::path& path, std::string* error) {
  auto key = path.lexically_normal().string();
  auto& c = cache();
  std::shared_future<ImagePtr> known;
  {
    std::lock_guard lock(c.mutex);
    // The future is copied out so that get() can block without the lock, and so that clearing the
    // cache meanwhile does not take it away.
    if (auto it = c.images.find(key); it != c.images.end()) known = it->second;
  }
  if (known.valid()) {
    if (ImagePtr img = known.get()) return img;
  }
  // Not decoded yet, or a preload that failed: decoded here, so the error says why.
  ImagePtr img = decode(key, error);
  std::promise<ImagePtr> done;
  done.set_value(img);
  std::lock_guard lock(c.mutex);
  // Only successes are kept. A failed path is erased, so the next load reads the file again.
  if (img)
    c.images.insert_or_assign(key, done.get_future().share());
  else
    c.images.erase(key);
  return img;
}

void preload_image(const std::filesystem::path& path) {
  auto key = path.lexically_normal().string();
  auto& c = cache();
  std::lock_guard lock(c.mutex);
  // An entry of any state counts, so a picture is not decoded twice by repeated preloads.
  if (c.images.contains(key)) return;
  c.images.emplace(key,
                   std::async(std::launch::async, [key] { return decode(key, nullptr); }).share());
}

void clear_image_cache() {
  // Declared outside the locked block so that it is destroyed after the lock is released: the last
  // future from std::async blocks in its destructor until its task ends.
  std::map<std::string, std::shared_future<ImagePtr>> old;
  {
    std::lock_guard lock(cache().mutex);
    old.swap(cache().images);
  }
  // A preload still decoding is waited for here, outside the lock.
}

bool write_png(const std::filesystem::path& path, int width, int height, const uint8_t* rgba,
               int stride, std::string* error) {
  // Screens are flat colours: one fixed row filter and moderate compression give small files
  // several times faster than trying every filter on every row.
  stbi_write_force_png_filter = 1;
  stbi_write_png_compression_level = 5;
  std::string png;
  const auto append = [](void* out, void* data, int size) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(data), size_t(size));
  };
  // The whole PNG is built in memory first, so an encoding failure returns before the target path
  // is touched.
  if (stbi_write_png_to_func(append, &png, width, height, 4, rgba, stride) == 0) {
    if (error) *error = path.string() + ": cannot encode the picture";
    return false;
  }
  std::string why;
  if (!storage::write_file_atomic(path, png, &why, storage::FileAccess::Shared,
                                  storage::ExistingTarget::FileOnly)) {
    if (error) *error = "cannot write " + path.string() + ": " + why;
    return false;
  }
  return true;
}

}  // namespace tavrin::render
