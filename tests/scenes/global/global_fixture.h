#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/json.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/encrypted_file.h"
#include "scenes/global/app_context.h"
#include "scenes/global/document_notices.h"
#include "scenes/global/global.h"
#include "tests/support/temp_dir.h"

namespace tavrin {
// Values show as JSON in test failures.
inline void PrintTo(const Value& v, std::ostream* os) {
  *os << to_json(v);
}
}  // namespace tavrin

namespace tavrin::app::test {

constexpr const char* DEVICE = "0123456789abcdef0123456789abcdef";

// A fresh user-data directory per test; the process-wide object is made and ended on demand,
// as one run of the app would.
class GlobalTest : public ::testing::Test {
 protected:
  void TearDown() override {
    storage::set_atomic_write_fault(nullptr);
    reset_context();
  }

  // One start of the app: created (documents loaded) and joined to the tree.
  Global& start(bool enter = true) {
    destroy_global();
    Global& g = create_global(GlobalOptions{dir.path(), DEVICE});
    if (enter) g.enter_tree();
    return g;
  }

  std::filesystem::path file(const std::string& name) const { return dir.path() / name; }
  bool exists(const std::string& name) const { return std::filesystem::exists(file(name)); }

  static std::string full_password() { return Global::password_base() + DEVICE; }

  // What a document file holds, opened as the app opens it; a copy set aside opens as the
  // document it was.
  Value on_disk(const std::string& name, const std::string& password = full_password(),
                const std::string& document = "") const {
    storage::OpenResult r =
        storage::read_encrypted(file(name), password, document.empty() ? name : document);
    EXPECT_TRUE(r.value) << name << ": " << r.message;
    return r.value.value_or(Value());
  }

  void write_document(const std::string& name, const Value& doc,
                      const std::string& password = full_password()) const {
    ASSERT_TRUE(storage::write_encrypted(file(name), password, name, doc));
  }

  std::string bytes(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void write_bytes(const std::string& name, const std::string& content) const {
    std::ofstream(file(name), std::ios::binary | std::ios::trunc) << content;
  }

  tavrin::test::TempDir dir;
};

// The settings document a first launch ends with: the defaults plus the fret-position buttons.
inline Value defaults_after_first_start() {
  Value expected = Global::default_appdata();
  expected["settings"]["neck_setup"]["button_fret_pos"] =
      Dict{{"button_0", 1400}, {"button_1", 1812}, {"button_2", 2772}, {"button_3", 3732}};
  return expected;
}

}  // namespace tavrin::app::test
