#pragma once

// Replacing a file so that it holds either its old content or the whole new content, never a
// part: the bytes go to a temporary file in the same directory, which is flushed to the disk
// and renamed over the target; then the directory itself is flushed.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace tavrin::storage {

// The new file is private to the user (mode 0600). On failure the target is left as it was, the
// temporary file is removed, and error (when given) says why.
bool write_file_atomic(const std::filesystem::path& target, std::string_view bytes,
                       std::string* error = nullptr);

// Removes temporary files an interrupted replacement of target left behind (a crash between
// creating and renaming). Only for the start of a run, before anything writes target.
void remove_leftover_temporaries(const std::filesystem::path& target);

// The steps of a replacement that can fail, in order.
enum class AtomicWriteStep { Create, Write, Sync, Rename };

// Test seam: when set, the hook is asked before each step and a true answer makes that step
// fail as a full or failing disk would. Pass an empty function to remove it.
void set_atomic_write_fault(std::function<bool(AtomicWriteStep)> hook);
// What the hook says about `step`: true when the step is to fail. Other writers of the storage
// layer ask it too, so a test's full disk reaches every file the app writes.
bool atomic_write_fault(AtomicWriteStep step);

}  // namespace tavrin::storage
