/*
 * Exercises the encrypted document file from writing to reading, then the key cache and the
 * prewarm that fills it ahead of a read. The tests rely on a fixed layout: magic in bytes 0 to 7,
 * version in 8 and 9, key parameters in 10 to 19, salt in 20 to 35, nonce in 36 to 59, then the
 * ciphertext with its 16-byte tag. Password, salt and parameters give the key, and the cache is
 * shared by the whole process, so a test that needs it cold calls clear_key_cache() first.
 */
#include "platform/storage/encrypted_file.h"

#include <gtest/gtest.h>

#include <sodium.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "platform/core/value_codec.h"

#include "platform/storage/atomic_file.h"
#include "platform/storage/key_cache.h"
#include "platform/storage/key_prewarm.h"
#include "tests/platform/storage/test_files.h"
#include "tests/support/temp_dir.h"

namespace tavrin::storage {
namespace {

using test::file_bytes;
using test::write_bytes;

constexpr const char* PASSWORD = "p9vela7trum2device-a";
constexpr const char* DOC = "doc.bin";

Value document() {
  Value doc;
  // Zeta goes in before Alpha so that a codec that sorted its keys would be caught. The whole
  // number 1 and the real 0.0 below are there to show whether number types survive.
  doc["presets"]["Zeta"]["EQ"]["eq_32hz"] = 6.1;
  doc["presets"]["Alpha"]["Delay"]["delay_dry"] = 1;
  doc["file_version"] = 2;
  doc["settings"]["neck_setup"]["neck_position"] = Vec2(360, 640);
  doc["settings"]["neck_setup"]["neck_zoom"] = 0.0;
  return doc;
}

class EncryptedFile : public ::testing::Test {
 protected:
  // The fault hook outlives a test, so it is cleared here even when an ASSERT leaves the test
  // early; otherwise later saves would fail too.
  void TearDown() override { set_atomic_write_fault(nullptr); }
  std::filesystem::path file() const { return dir.path() / "doc.bin"; }
  test::TempDir dir;
};

TEST_F(EncryptedFile, ReturnsTheSameTreeWithKeyOrderAndNumberTypes) {
  ASSERT_TRUE(write_encrypted(file(), PASSWORD, DOC, document()));
  OpenResult r = read_encrypted(file(), PASSWORD, DOC);
  ASSERT_TRUE(r.value) << r.message;
  EXPECT_EQ(*r.value, document());
  EXPECT_EQ((*r.value)["presets"].as_dict().keys(), (std::vector<std::string>{"Zeta", "Alpha"}));
  EXPECT_TRUE((*r.value)["file_version"].is_int());
  // 0.0 has no fraction, so a codec that judged by value alone could bring it back as an integer.
  EXPECT_TRUE((*r.value)["settings"]["neck_setup"]["neck_zoom"].is_real());
  // Nothing of the document is readable in the file itself.
  EXPECT_EQ(file_bytes(file()).find("Zeta"), std::string::npos);
}

TEST_F(EncryptedFile, SavesKeepTheSaltAndTakeAFreshNonce) {
  ASSERT_TRUE(write_encrypted(file(), PASSWORD, DOC, document()));
  const std::string first = file_bytes(file());
  // Keeping the salt lets the second save use the key already in the cache. With the same key, the
  // nonce has to change: XChaCha20-Poly1305 loses its secrecy when a key and nonce pair is used
  // twice.
  ASSERT_TRUE(write_encrypted(file(), PASSWORD, DOC, document()));
  const std::string second = file_bytes(file());
  EXPECT_EQ(first.substr(0, 36), second.substr(0, 36));    // magic, version, parameters, salt
  EXPECT_NE(first.substr(36, 24), second.substr(36, 24));  // nonce
  EXPECT_NE(first.substr(60), second.substr(60));
}

TEST_F(EncryptedFile, RefusesWrongPasswordTruncationAndEveryKindOfChangedByte) {
  ASSERT_TRUE(write_encrypted(file(), PASSWORD, DOC, document()));
  const std::string good = file_bytes(file());

  EXPECT_EQ(read_encrypted(file(), "p9vela7trum2device-b", DOC).error, OpenError::Refused);
  EXPECT_EQ(read_encrypted(file(), "", DOC).error, OpenError::Refused);
  // A refused open must leave the file as it was, so that the right password still works
  // afterwards.
  EXPECT_EQ(file_bytes(file()), good);

  // The cuts fall at nothing at all, inside the magic, one byte short of the 60-byte header, one
  // byte short of header plus tag (60 + 16 = 76), halfway, and one byte short of the whole.
  for (size_t n :
       {size_t{0}, size_t{7}, size_t{59}, size_t{75}, good.size() / 2, good.size() - 1}) {
    SCOPED_TRACE("truncated to " + std::to_string(n));
    write_bytes(file(), good.substr(0, n));
    OpenResult r = read_encrypted(file(), PASSWORD, DOC);
    EXPECT_FALSE(r.value);
    EXPECT_FALSE(r.message.empty());
    EXPECT_EQ(file_bytes(file()), good.substr(0, n));
  }

  // Every header byte but most of the salt (each salt change costs a key derivation), and a
  // spread of body bytes including the last byte of the tag.
  std::vector<size_t> positions;
  // This takes in the first and last salt bytes, 20 and 35, and skips the 14 between them.
  for (size_t i = 0; i < 60; ++i)
    if (i <= 20 || i >= 35) positions.push_back(i);
  for (size_t i = 60; i < good.size(); i += 37) positions.push_back(i);
  // Steps of 37 from 60 may miss the last byte, so it is added by hand; a duplicate position would
  // only repeat a check.
  positions.push_back(good.size() - 1);
  for (size_t i : positions) {
    SCOPED_TRACE("byte " + std::to_string(i));
    std::string damaged = good;
    // XOR with a non-zero constant changes the byte whatever its value, so no round tests an
    // undamaged file by accident.
    damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
    write_bytes(file(), damaged);
    EXPECT_FALSE(read_encrypted(file(), PASSWORD, DOC).value);
    EXPECT_EQ(file_bytes(file()), damaged);
  }
}

TEST_F(EncryptedFile, TellsAMissingFileFromOneThatIsNotASaveFile) {
  EXPECT_EQ(read_encrypted(file(), PASSWORD, DOC).error, OpenError::Missing);
  // 200 bytes are more than header and tag need, so it is the content and not the length that gets
  // the file turned down.
  write_bytes(file(), std::string(200, 'x'));
  EXPECT_EQ(read_encrypted(file(), PASSWORD, DOC).error, OpenError::NotContainer);
}

TEST_F(EncryptedFile, AFailedSaveLeavesTheOldFileWholeAndNoTemporaryFile) {
  ASSERT_TRUE(write_encrypted(file(), PASSWORD, DOC, document()));
  const std::string old_bytes = file_bytes(file());
  Value changed = document();
  changed["file_version"] = 3;
  for (AtomicWriteStep step : {AtomicWriteStep::Create, AtomicWriteStep::Write,
                               AtomicWriteStep::Sync, AtomicWriteStep::Rename}) {
    SCOPED_TRACE(static_cast<int>(step));
    // The hook answers true for the step that is to fail, so each round lets the other steps
    // through and breaks the save at one point.
    set_atomic_write_fault([step](AtomicWriteStep s) { return s == step; });
    std::string error;
    EXPECT_FALSE(write_encrypted(file(), PASSWORD, DOC, changed, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(file_bytes(file()), old_bytes);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      names.push_back(e.path().filename().string());
    // The exact listing proves both halves: the document is still there, and no temporary file
    // lies beside it.
    EXPECT_EQ(names, std::vector<std::string>{"doc.bin"});
  }
  // The hook of the last round would still fail the rename, so it has to go before the save that
  // should succeed.
  set_atomic_write_fault(nullptr);
  ASSERT_TRUE(write_encrypted(file(), PASSWORD, DOC, changed));
  EXPECT_EQ((*read_encrypted(file(), PASSWORD, DOC).value)["file_version"], Value(3));
}

TEST_F(EncryptedFile, ASaveIntoAMissingDirectoryFailsCleanly) {
  EXPECT_FALSE(write_encrypted(dir.path() / "absent" / "doc.bin", PASSWORD, DOC, document()));
}

// A file as the first version of the container wrote it: the name of the document was not
// authenticated, and the key came from 2 passes over 64 MiB.
std::string sealed_without_name(const Value& value, const std::string& password) {
  // The length 20 is given because the literal holds zero bytes, at which a plain C string would
  // end. After the magic come little-endian fields: version 1 and algorithm 2 in two bytes each,
  // then 2 passes and 65536 KiB in four bytes each (00 00 01 00 is 0x10000).
  std::string header("TAVRINEF\x01\x00\x02\x00\x02\x00\x00\x00\x00\x00\x01\x00", 20);
  Salt salt{};
  salt[3] = 9;
  header.append(reinterpret_cast<const char*>(salt.data()), salt.size());
  // With 20 bytes of fields and 16 of salt before it, the 24-byte nonce brings the header to 60
  // bytes. A fixed nonce keeps the file the same on each run.
  header.append(24, '\x11');  // nonce
  const std::optional<Key> key = derive_key(password, salt, KdfParams{2, 2, 65536});
  const std::string plain = encode_value(value);
  // The 16 extra bytes make room for the tag, which the encrypt call appends to the ciphertext.
  std::string out = header + std::string(plain.size() + 16, '\0');
  unsigned long long len = 0;
  // The 60 header bytes alone are the additional data, with the nonce read from offset 36. As the
  // document's name takes no part, the tag verifies under any name, which the test below depends
  // on.
  crypto_aead_xchacha20poly1305_ietf_encrypt(
      reinterpret_cast<unsigned char*>(out.data() + 60), &len,
      reinterpret_cast<const unsigned char*>(plain.data()), plain.size(),
      reinterpret_cast<const unsigned char*>(header.data()), 60, nullptr,
      reinterpret_cast<const unsigned char*>(header.data() + 36), key->data());
  return out;
}

TEST_F(EncryptedFile, AFileOfOneDocumentDoesNotOpenAsAnotherWhileOlderFilesStillOpen) {
  ASSERT_TRUE(write_encrypted(file(), PASSWORD, "qolmexchrds.bin", document()));
  EXPECT_EQ(file_bytes(file())[8], '\x02');
  EXPECT_EQ(read_encrypted(file(), PASSWORD, "qolmex2.bin").error, OpenError::Refused);
  EXPECT_EQ(read_encrypted(file(), PASSWORD, "qolmexchrds.bin").value, document());

  // The older file replaces the new one under the same path. It opens under both names since
  // nothing in it says which document it holds.
  write_bytes(file(), sealed_without_name(document(), PASSWORD));
  EXPECT_TRUE(keyed_with_older_params(file()));
  EXPECT_EQ(read_encrypted(file(), PASSWORD, "qolmex2.bin").value, document());
  EXPECT_EQ(read_encrypted(file(), PASSWORD, "qolmexchrds.bin").value, document());
  // Saved again, it is of the new version, bound to its document, with today's key parameters.
  ASSERT_TRUE(write_encrypted(file(), PASSWORD, "qolmex2.bin", document()));
  const std::string saved = file_bytes(file());
  EXPECT_EQ(saved[8], '\x02');
  const KdfParams now = default_kdf_params();
  EXPECT_NE(now, (KdfParams{2, 2, 65536}));
  // The ten parameter bytes are spelled out as two for the algorithm, four for the passes and four
  // for the KiB, low byte first. Only the low byte of the first two and the low two bytes of the
  // memory are filled in, so the comparison fits defaults below 256 passes and below 65536 KiB;
  // larger defaults need more bytes here.
  EXPECT_EQ(saved.substr(10, 10), std::string({char(now.algorithm), 0, char(now.opslimit), 0, 0, 0,
                                               char(now.memlimit_kib & 0xff),
                                               char(now.memlimit_kib >> 8), 0, 0}));
  EXPECT_EQ(read_encrypted(file(), PASSWORD, "qolmex2.bin").value, document());
  EXPECT_EQ(read_encrypted(file(), PASSWORD, "qolmexchrds.bin").error, OpenError::Refused);
  EXPECT_FALSE(keyed_with_older_params(file()));
  // A file that is not there counts as not keyed with older parameters, so a caller need not check
  // for it first.
  EXPECT_FALSE(keyed_with_older_params(dir.path() / "absent.bin"));
}

TEST_F(EncryptedFile, KeyParametersThisAppNeverWritesAreRefusedBeforeAnyDerivation) {
  clear_key_cache();
  // 16 passes over 1 GiB: deriving would take tens of seconds and a gigabyte.
  std::string header("TAVRINEF\x02\x00\x02\x00\x10\x00\x00\x00\x00\x00\x10\x00", 20);
  // Salt and nonce as filler, then a body long enough that the size cannot be what gets the file
  // refused.
  header.append(16 + 24, '\x33');
  write_bytes(file(), header + std::string(1500, '\x44'));
  OpenResult r = read_encrypted(file(), PASSWORD, DOC);
  EXPECT_EQ(r.error, OpenError::NotContainer);
  EXPECT_EQ(r.message, "key parameters this app never writes");
  // A derivation would have left its salt in the cache under these parameters; finding none there
  // shows that the refusal came first.
  EXPECT_FALSE(cached_salt_for(PASSWORD, KdfParams{2, 16, 1u << 20}));
}

TEST(KeyCache, DerivesOncePerPasswordAndSaltAndSharesTheSaltWithNewFiles) {
  clear_key_cache();
  const KdfParams params = default_kdf_params();
  EXPECT_FALSE(cached_salt_for("pw-one", params));
  Salt salt{};
  salt[0] = 7;
  std::optional<Key> a = derive_key("pw-one", salt, params);
  ASSERT_TRUE(a);
  // The cache hands out the salt it already has a key for, so a new file saved with that password
  // needs no second derivation.
  EXPECT_EQ(cached_salt_for("pw-one", params), salt);
  EXPECT_FALSE(cached_salt_for("pw-two", params));
  EXPECT_EQ(derive_key("pw-one", salt, params), a);
  // The same salt with another password must miss the cache: a lookup by salt alone would return
  // the first key.
  EXPECT_NE(derive_key("pw-two", salt, params), a);
  clear_key_cache();
  EXPECT_FALSE(cached_salt_for("pw-one", params));
  EXPECT_EQ(derive_key("pw-one", salt, params), a);  // the same key, derived again
}

TEST(KeyCache, AcceptsOnlyTheKeyParametersThisAppWrites) {
  const KdfParams own = default_kdf_params();
  EXPECT_TRUE(kdf_params_acceptable(own));
  // Each entry departs from the app's own parameters in the algorithm, the passes, the memory or
  // several of these, upwards as well as downwards.
  const KdfParams others[] = {
      {own.algorithm, 16, 1u << 20},                        // 16 passes over 1 GiB
      {own.algorithm, own.opslimit * 2, own.memlimit_kib},  // twice the work
      {own.algorithm, own.opslimit, own.memlimit_kib * 2},
      {own.algorithm, own.opslimit, 4u << 20},  // 4 GiB
      {own.algorithm, 1000, own.memlimit_kib},
      {own.algorithm, 1, 8},  // cheaper than ours is no file of ours either
      {99, own.opslimit, own.memlimit_kib},
      {1, own.opslimit, own.memlimit_kib},  // Argon2i
  };
  for (const KdfParams& p : others) {
    SCOPED_TRACE(std::to_string(p.algorithm) + " " + std::to_string(p.opslimit) + " " +
                 std::to_string(p.memlimit_kib));
    EXPECT_FALSE(kdf_params_acceptable(p));
    // derive_key() refuses by itself, so a caller that skipped kdf_params_acceptable() still
    // cannot start such a derivation.
    EXPECT_FALSE(derive_key("pw", Salt{}, p));
  }
}

TEST(KeyCache, ADerivationAskedForByTwoThreadsRunsOnce) {
  clear_key_cache();
  Salt salt{};
  salt[1] = 42;
  std::optional<Key> on_worker;
  std::thread worker([&] { on_worker = derive_key("pw-threads", salt, default_kdf_params()); });
  std::optional<Key> here = derive_key("pw-threads", salt, default_kdf_params());
  // The join has to come before on_worker is read, as the worker writes it without a lock.
  worker.join();
  ASSERT_TRUE(here);
  EXPECT_EQ(here, on_worker);
  EXPECT_EQ(cached_salt_for("pw-threads", default_kdf_params()), salt);
}

TEST(KeyCache, APrewarmLeavesTheKeysOfItsFilesInTheCacheAndSkipsOthers) {
  test::TempDir dir;
  const auto doc = dir.path() / "doc.bin";
  ASSERT_TRUE(write_encrypted(doc, PASSWORD, DOC, document()));
  write_bytes(dir.path() / "other.bin", "not a save file, but long enough to have a header......");
  Salt salt{};
  const std::string bytes = file_bytes(doc);
  // Takes the salt straight out of the file, from offset 20, to compare it with what the cache
  // holds later.
  std::copy_n(bytes.begin() + 20, salt.size(), salt.begin());
  // The save above left its key in the cache; without this the check below would pass even if the
  // prewarm did nothing.
  clear_key_cache();
  {
    // The real document comes last, so its key is cached only if the missing file and the one that
    // is no save file do not stop the run.
    KeyPrewarm prewarm({dir.path() / "missing.bin", dir.path() / "other.bin", doc}, PASSWORD);
    prewarm.wait();
    EXPECT_EQ(cached_salt_for(PASSWORD, default_kdf_params()), salt);
    prewarm.wait();  // a second wait returns at once
  }
  OpenResult r = read_encrypted(doc, PASSWORD, DOC);
  ASSERT_TRUE(r.value) << r.message;
  EXPECT_EQ(*r.value, document());
  clear_key_cache();
}

}  // namespace
}  // namespace tavrin::storage
