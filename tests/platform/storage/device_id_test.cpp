/*
 * Checks how device_id() picks a source and turns it into a 32-character lower-case hex id. Each
 * test passes its own list of source files inside a temporary directory, so the result does not
 * depend on the machine the tests run on. With a usable source the user-data directory stays
 * untouched; with none, the id rests on a file kept there, and the bool argument says whether that
 * file may be made.
 */
#include "platform/os/device_id.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/platform/storage/test_files.h"
#include "tests/support/temp_dir.h"

namespace tavrin::os {
namespace {

using test::file_bytes;
using test::write_bytes;

constexpr const char* MACHINE_ID = "3d1219c7c4c5404aaa1f6d2a48adfda4";

bool is_id(const std::string& s) {
  return s.size() == 32 && s.find_first_not_of("0123456789abcdef") == std::string::npos;
}

TEST(DeviceId, IsAnAppHashOfTheMachineIdNeverTheIdItself) {
  test::TempDir tmp;
  write_bytes(tmp.path() / "machine-id", std::string(MACHINE_ID) + "\n");
  // A second well-formed id: it shows that the result follows the content of the source and is not
  // a constant.
  write_bytes(tmp.path() / "other-id", "0123456789abcdef0123456789abcdef\n");
  const DeviceIdSources sources{{tmp.path() / "machine-id"}};
  const auto user_data = tmp.path() / "user";

  std::optional<std::string> id = device_id(user_data, true, sources);
  ASSERT_TRUE(id);
  EXPECT_TRUE(is_id(*id));
  EXPECT_NE(*id, MACHINE_ID);
  EXPECT_EQ(device_id(user_data, true, sources), id);
  EXPECT_NE(device_id(user_data, true, DeviceIdSources{{tmp.path() / "other-id"}}), id);
  EXPECT_FALSE(std::filesystem::exists(user_data));  // nothing kept when the system has an id
}

TEST(DeviceId, WithoutAMachineIdOneIsMadeOnceKeptPrivateAndReused) {
  test::TempDir tmp;
  write_bytes(tmp.path() / "empty-id", "");
  write_bytes(tmp.path() / "uninit-id", "uninitialized\n");
  // Three sources that give no id: a file that is not there, an empty one, and the word systemd
  // puts in machine-id before the first boot has set it.
  const DeviceIdSources none{
      {tmp.path() / "absent", tmp.path() / "empty-id", tmp.path() / "uninit-id"}};
  const auto user_data = tmp.path() / "user";

  // A reader that may not write finds nothing and leaves no trace.
  EXPECT_FALSE(device_id(user_data, false, none));
  EXPECT_FALSE(std::filesystem::exists(user_data));

  std::optional<std::string> first = device_id(user_data, true, none);
  ASSERT_TRUE(first);
  EXPECT_TRUE(is_id(*first));
  const auto kept = user_data / DEVICE_ID_FILE;
  struct stat st {};
  ASSERT_EQ(::stat(kept.c_str(), &st), 0);
  // The mask drops the file-type bits, so only owner, group and other permissions are compared.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  const std::string kept_bytes = file_bytes(kept);
  EXPECT_EQ(kept_bytes.find(*first), std::string::npos);  // the kept source is hashed too

  for (int run = 0; run < 3; ++run) EXPECT_EQ(device_id(user_data, true, none), first);
  // Once the file is kept, a caller that may not write gets the same id, where the same call found
  // nothing before.
  EXPECT_EQ(device_id(user_data, false, none), first);
  EXPECT_EQ(file_bytes(kept), kept_bytes);

  // Another user-data directory is another installation.
  EXPECT_NE(device_id(tmp.path() / "user2", true, none), first);
}

TEST(DeviceId, ADamagedKeptIdIsReplacedByAWholeOne) {
  test::TempDir tmp;
  const DeviceIdSources none{{tmp.path() / "absent"}};
  std::filesystem::create_directory(tmp.path() / "user");
  write_bytes(tmp.path() / "user" / DEVICE_ID_FILE, "3d12");
  std::optional<std::string> id = device_id(tmp.path() / "user", true, none);
  ASSERT_TRUE(id);
  // An equal second answer shows that the replacement was stored; an id made afresh on each call
  // would differ.
  EXPECT_EQ(device_id(tmp.path() / "user", true, none), id);
}

}  // namespace
}  // namespace tavrin::os
