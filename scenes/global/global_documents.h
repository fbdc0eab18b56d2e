#pragma once

// The part of `global` that holds the two documents in memory (the settings document and the
// chord-pad document), their defaults and their encrypted files in the user-data directory.

#include <filesystem>
#include <optional>
#include <string>
#include <type_traits>

#include "platform/core/value.h"
#include "platform/storage/file_stamp.h"

namespace tavrin::app {

inline constexpr const char* SAVE_FILE_APPDATA_V2 = "qolmex2.bin";
inline constexpr const char* SAVE_FILE_CHORDSDATA = "qolmexchrds.bin";
inline constexpr const char* SAVE_FILE_APPDATA_LEGACY = "qolmex.bin";  // read once and migrated

struct GlobalOptions {
  std::filesystem::path user_data_dir;  // empty: the platform's default
  std::string device_id;                // empty: the platform's
};

class Documents {
 public:
  // Guitar types, as the settings document stores them under "settings" / "app_mode".
  static constexpr int GITAR_LISTRIK = 0;
  static constexpr int GITAR_AKUSTIK = 1;
  static constexpr int GITAR_FINGERSTYLE = 2;

  // Loads both documents (the legacy settings file is migrated once; an unreadable file is set
  // aside as NAME.unreadable and the defaults take its place).
  explicit Documents(const GlobalOptions& options);
  Documents(const Documents&) = delete;
  Documents& operator=(const Documents&) = delete;

  Value appdata = Value(List{});     // the settings document; an empty list before the first load
  Value chordsdata = Value(List{});  // the chord-pad document
  const Value fresh_appdata;         // the default settings document; never changes

  const std::string save_file_appdata = SAVE_FILE_APPDATA_LEGACY;
  const std::string save_file_appdata_v2 = SAVE_FILE_APPDATA_V2;
  const std::string save_file_chordsdata = SAVE_FILE_CHORDSDATA;

  void load_appdata();
  // The settings document as its file holds it, for a screen that only reads it as it opens: read
  // again only when the file is no longer the one this object last read or wrote, or when a
  // failed save, a declined edit or a file that did not open left memory out of step with it. A
  // change made in memory and never saved stays, where load_appdata would undo it.
  void refresh_appdata();
  // Saves return false when nothing could be written; the old file then stays as it was.
  bool save_appdata();
  // How a screen changes a setting: the document is read again from its file (another screen
  // may have saved since), `change` changes it in memory, and the whole document is saved.
  // Returns the save's result. A `change` that returns bool may decline with false: nothing is
  // saved then, and the result is false.
  template <class Change>
  bool edit_appdata(Change&& change);
  void reset_appdata();
  // Turns the legacy document in appdata into a current one and saves it; false when the save
  // failed (the legacy file must then stay).
  bool migrasi_data();
  void update_data_field();
  void load_chordsdata();
  bool save_chordsdata();
  void reset_chordsdata();
  // Why the last save that failed did, e.g. "No space left on device (while writing)".
  const std::string& last_save_error() const { return last_save_error_; }

  static Value default_appdata();
  static Value default_chordsdata();

  const std::filesystem::path& user_data_dir() const { return user_data_dir_; }
  const std::string& device_id() const { return device_id_; }
  // The password base, and the base followed by the device identifier.
  static std::string password_base();
  static std::string full_password_for(const std::string& device_id);
  const std::string& full_password() const { return full_password_; }

 private:
  enum class LoadTime { AtStart, Later };
  void load_appdata_at(LoadTime when);
  void load_chordsdata_at(LoadTime when);
  void load_current_document(const std::string& name, Value& document, const Value& defaults,
                             LoadTime when);
  // The settings file as it was when memory last held just what it holds; none when unknown.
  void note_appdata_file(bool in_step);
  enum class Opened { Ok, Missing, Unreadable };
  // A document file: its value when it opens and holds a dictionary.
  Opened open_document(const std::string& name, const std::string& password, Value* out) const;
  bool set_aside(const std::string& name) const;
  bool save_document(const std::string& name, const Value& document);

  std::filesystem::path user_data_dir_;
  std::string device_id_;
  std::string full_password_;
  mutable std::string last_save_error_;
  std::optional<storage::FileStamp> appdata_stamp_;
};

template <class Change>
bool Documents::edit_appdata(Change&& change) {
  load_appdata();
  if constexpr (std::is_void_v<std::invoke_result_t<Change&, Value&>>) {
    change(appdata);
  } else if (!change(appdata)) {
    appdata_stamp_.reset();  // the change may have begun
    return false;
  }
  return save_appdata();
}

}  // namespace tavrin::app
