#include "platform/os/share_plugin.h"

#include "platform/os/percent_encode.h"
#include "platform/os/system_services.h"

namespace tavrin::os {

namespace {

class DesktopSharePlugin final : public SharePlugin {
 public:
  FileShareResult share_file(const std::filesystem::path& file, std::string_view) override {
    std::error_code ec;
    auto absolute = std::filesystem::absolute(file, ec);
    if (ec) return {};
    FileShareResult done;
    done.folder = start_open_url(file_url(absolute.parent_path()));
    // The path is what a user pastes into a mail or a chat to attach the take.
    done.path_copied = set_clipboard_text(absolute.string());
    return done;
  }
  // A clipboard has no chooser and no subject: the message alone is what the user pastes.
  std::string share_text(std::string_view, std::string_view, std::string_view text) override {
    return set_clipboard_text(text) ? "Copied to the clipboard" : "Could not reach the clipboard";
  }
};

struct Installed {
  bool chosen = false;
  std::unique_ptr<SharePlugin> plugin;
};

Installed& installed() {
  static Installed s;
  return s;
}

}  // namespace

std::unique_ptr<SharePlugin> make_desktop_share_plugin() {
  return std::make_unique<DesktopSharePlugin>();
}

SharePlugin* share_plugin() {
  auto& s = installed();
  if (!s.chosen) {
    s.plugin = make_desktop_share_plugin();
    s.chosen = true;
  }
  return s.plugin.get();
}

void install_share_plugin(std::unique_ptr<SharePlugin> plugin) {
  auto& s = installed();
  s.plugin = std::move(plugin);
  s.chosen = true;
}

std::string file_url(const std::filesystem::path& path) {
  std::error_code ec;
  auto absolute = std::filesystem::absolute(path, ec);
  std::string raw = (ec ? path : absolute).generic_string();
  return "file://" + percent_encode(raw, "/");
}

}  // namespace tavrin::os
