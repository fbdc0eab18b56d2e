#pragma once

// This device's identifier as the app knows it. It is a hash of the system's machine id, keyed
// for this app, so the raw id never leaves the system and other apps cannot link the two. On a
// system without a machine id a random id is made once and kept in the user-data directory.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tavrin::os {

// Where the kept random id lives inside the user-data directory.
constexpr const char* DEVICE_ID_FILE = "device_id";

struct DeviceIdSources {
  std::vector<std::filesystem::path> machine_id_files{"/etc/machine-id",
                                                      "/var/lib/dbus/machine-id"};
};

// 32 lower-case hex digits. With create_when_missing false nothing is ever written (tools that
// only read), and a system without a machine id and without a kept id gives nullopt.
std::optional<std::string> device_id(const std::filesystem::path& user_data_dir,
                                     bool create_when_missing = true,
                                     const DeviceIdSources& sources = {});

}  // namespace tavrin::os
