#pragma once

// The browser's answers to what the app asks of the system (the browser build only): an address
// opens in a new tab; a text goes to the clipboard; a take goes to the phone's share sheet where
// the browser has one, else it is downloaded, and the page says which; a text to share goes to the share sheet, else to
// the clipboard. Reading the clipboard gives what the app put there (the browser lets a page
// read it only after asking).

#include <functional>
#include <memory>

#include "platform/os/share_plugin.h"
#include "platform/os/system_services.h"

namespace tavrin::os {

std::unique_ptr<SystemServices> make_web_services(std::function<void()> on_quit);
std::unique_ptr<SharePlugin> make_web_share_plugin();

}  // namespace tavrin::os
