#include "scenes/app/tool_dump_document.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/json.h"
#include "platform/os/device_id.h"
#include "platform/storage/encrypted_file.h"
#include "platform/storage/user_data_dir.h"
#include "scenes/global/global.h"

namespace tavrin::app {

namespace fs = std::filesystem;

// Reads only: no user-data directory, kept device id or document is created, renamed or reset.
int run_dump_document(const shell::CommandLine& cl) {
  const std::string file = cl.value("--dump-document").value_or("");
  if (file.empty()) {
    std::fputs("tavrin: --dump-document needs a file\n", stderr);
    return 2;
  }
  const fs::path dir = cl.value("--user-data-dir") ? fs::path(*cl.value("--user-data-dir"))
                                                   : storage::default_user_data_dir();
  fs::path path = file;
  std::error_code ec;
  // A bare document name ("qolmex2.bin") that is not in the working directory is looked up in
  // the user-data directory.
  if (!path.has_parent_path() && !fs::exists(path, ec) && fs::exists(dir / path, ec)) {
    path = dir / path;
  }

  const std::string base = Global::password_base();
  const std::optional<std::string> id = os::device_id(dir, /*create_when_missing=*/false);
  // The legacy settings file opens with the base alone, every other document with the base and
  // the device id; the other one is tried too, for renamed copies.
  std::vector<std::string> passwords;
  const bool legacy = path.filename() == SAVE_FILE_APPDATA_LEGACY;
  if (id && !legacy) passwords.push_back(Global::full_password_for(*id));
  passwords.push_back(base);
  if (id && legacy) passwords.push_back(Global::full_password_for(*id));

  // A file holds one named document; a renamed copy ("qolmex2.bin.unreadable") holds one of
  // the three, so each is tried, its own name first.
  std::vector<std::string> documents;
  const std::string own = path.filename().string();
  for (const char* name : {SAVE_FILE_APPDATA_V2, SAVE_FILE_CHORDSDATA, SAVE_FILE_APPDATA_LEGACY}) {
    if (own == name)
      documents.insert(documents.begin(), name);
    else
      documents.push_back(name);
  }

  storage::OpenResult result;
  for (const std::string& password : passwords) {
    for (const std::string& document : documents) {
      result = storage::read_encrypted(path, password, document);
      if (result.error != storage::OpenError::Refused) break;
    }
    if (result.error != storage::OpenError::Refused) break;
  }
  if (!result.value) {
    std::string why = result.message;
    if (result.error == storage::OpenError::Refused) {
      why += " (a document of another device opens only there)";
    }
    std::fprintf(stderr, "tavrin: cannot open %s: %s\n", path.c_str(), why.c_str());
    return 1;
  }
  const std::string text = to_json(*result.value) + "\n";
  std::fwrite(text.data(), 1, text.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace tavrin::app
