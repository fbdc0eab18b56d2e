#pragma once

// Replacing a file so that it holds either its old content or the whole new content, never a
// part: the bytes go to a temporary file in the same directory, which is flushed to the disk
// and renamed over the target; then the directory itself is flushed. Every file the app writes
// goes this way.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace tavrin::storage {

// Who may read the new file: documents are the user's alone (0600); recordings, pictures and
// dumps are shared like any file the user makes (0644).
enum class FileAccess { Private, Shared };

// What may stand at the target for the replace to go ahead. A FIFO, a device or a socket never
// does: renaming over one would put a file in its place (as root, over /dev/null). A file the app
// keeps (a document) may be a symbolic link, which the replace turns into a file of its own; an
// output the user names (--out, a replay's shot) refuses the link instead of replacing it.
enum class ExistingTarget { FileOrLink, FileOnly };

// On failure the target is left as it was, the temporary file is removed, and error (when
// given) gives the system's reason and the step that failed, e.g. "No space left on device
// (while writing)".
bool write_file_atomic(const std::filesystem::path& target, std::string_view bytes,
                       std::string* error = nullptr, FileAccess access = FileAccess::Private,
                       ExistingTarget existing = ExistingTarget::FileOrLink);

// The same for a file written as it grows (a recording): nothing reaches the target before
// commit(); a write that fails, or destruction before commit(), removes the temporary file and
// leaves the target as it was. Main thread or any one thread at a time.
class AtomicFile {
 public:
  AtomicFile() = default;
  ~AtomicFile();  // without commit(): abort()
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Refuses at once a target that `existing` does not allow, before any byte is written.
  bool open(const std::filesystem::path& target, std::string* error,
            FileAccess access = FileAccess::Shared,
            ExistingTarget existing = ExistingTarget::FileOrLink);
  bool is_open() const { return fd_ >= 0; }
  bool write(std::string_view bytes, std::string* error);
  // Overwrites bytes already written (a header patched at the end).
  bool write_at(uint64_t offset, std::string_view bytes, std::string* error);
  // Flushes, renames over the target, flushes the directory. Closed afterwards either way.
  bool commit(std::string* error);
  // Removes the temporary file; the target is untouched.
  void abort();

 private:
  bool fail(const char* step, int err, std::string* error);

  int fd_ = -1;
  std::filesystem::path target_;
  ExistingTarget existing_ = ExistingTarget::FileOrLink;
  std::string temp_;
};

// True when nothing stands at target or what does may be replaced; else false, with what it is in
// error ("is a FIFO, not a file").
bool may_replace(const std::filesystem::path& target, ExistingTarget existing, std::string* error);

// Removes temporary files an interrupted replacement of target left behind (a crash between
// creating and renaming). Only for the start of a run, before anything writes target.
void remove_leftover_temporaries(const std::filesystem::path& target);
// The same for every target in `dir` whose name ends in `ending` (files made under names of the
// user's choosing, such as a take's companions).
void remove_leftover_temporaries_ending(const std::filesystem::path& dir, std::string_view ending);

// The steps of a replacement that can fail, in order.
enum class AtomicWriteStep { Create, Write, Sync, Rename };

// Test seam: when set, the hook is asked before each step and a true answer makes that step
// fail as a failing disk would (create: a read-only folder, write: a full disk, sync and rename:
// an I/O error). Pass an empty function to remove it.
void set_atomic_write_fault(std::function<bool(AtomicWriteStep)> hook);
// What the hook says about `step`: true when the step is to fail. Other writers of the storage
// layer ask it too, so a test's full disk reaches every file the app writes.
bool atomic_write_fault(AtomicWriteStep step);

}  // namespace tavrin::storage
