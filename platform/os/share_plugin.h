#pragma once

// Offering a file or a text to other apps. On the desktop a file is revealed in the system's file
// manager (its folder opened) and its absolute path goes to the clipboard; a text's message goes
// to the clipboard, and says so for a notice. Where the system has no handler for the folder, it
// does not open.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/url_opening.h"

namespace tavrin::os {

// What sharing a file did that the user cannot see for themselves, so the app can say so: the
// folder's opening (followed until the file manager has answered; none when nothing was asked of
// one) and the clipboard. A phone's share sheet is its own answer and reports neither.
struct FileShareResult {
  std::shared_ptr<UrlOpening> folder;
  bool path_copied = false;
  // Every file asked for went out together (a share sheet that takes several).
  bool all_files = false;
};

class SharePlugin {
 public:
  virtual ~SharePlugin() = default;
  virtual FileShareResult share_file(const std::filesystem::path& file,
                                     std::string_view chooser_title) = 0;
  // A file with others that belong to it (the first is the one shown); where the system shares
  // one file at a time, the first alone, and `all_files` stays false.
  virtual FileShareResult share_files(const std::vector<std::filesystem::path>& files,
                                      std::string_view chooser_title) {
    if (files.empty()) return {};
    FileShareResult done = share_file(files.front(), chooser_title);
    done.all_files = files.size() == 1;
    return done;
  }
  // A phone's share sheet shows `title` on its chooser and gives `subject` to apps that take one
  // (mail); `text` is the message itself. Returns what the user is told happened ("Copied to the
  // clipboard"); empty when the system shows it.
  virtual std::string share_text(std::string_view title, std::string_view subject,
                                 std::string_view text) = 0;
};

// Uses the installed system services (os::start_open_url, os::set_clipboard_text).
std::unique_ptr<SharePlugin> make_desktop_share_plugin();

// Main thread. The plugin, or nullptr when the platform has none. The desktop's is there unless
// another (or none) is installed.
SharePlugin* share_plugin();
void install_share_plugin(std::unique_ptr<SharePlugin> plugin);

// "file://" and the absolute path, each byte outside letters, digits, "-._~/" percent-encoded, so
// a name with spaces or "#" reaches the file manager as a name.
std::string file_url(const std::filesystem::path& path);

}  // namespace tavrin::os
