/*
 * Creates a fresh directory through mkdtemp, which fills in the pattern in place, and deletes the
 * whole tree on destruction.
 */
#include "tests/support/temp_dir.h"

#include <cstdlib>
#include <string>

namespace tavrin::test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tavrin-test-XXXXXX").string();
  if (char* made = mkdtemp(pattern.data())) path_ = made;
}

TempDir::~TempDir() {
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

}  // namespace tavrin::test
