/*
 * Runs ExtractInstallArchive on fixture archives and on copies damaged or edited in memory, then
 * checks the result code, the files left on disk and, in some tests, the log. Most tests go
 * through Unpack, which gives each call its own folder with the output folder inside, so that
 * OutsideOutput can show what landed beside it. Disk failures come from a process-wide hook that
 * replaces the space claim, or from a small volume named by an environment variable.
 */
#include "ostrel/installer/util/lzma_util.h"

#include <errno.h>
#include <stdlib.h>

#if defined(_WIN32)
#include <windows.h>
#endif

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/files/file.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/test/mock_log.h"
#include "ostrel/installer/util/seven_zip/sz_crc.h"
#include "ostrel/installer/util/test/seven_zip_test_util.h"

namespace installer {
namespace {

using seven_zip_test::Tree;
using seven_zip_test::WithoutParents;

// Writes little-endian over four bytes that must already exist: 0x01020304 is stored as 04 03 02
// 01.
void PutUi32(std::string* bytes, size_t at, uint32_t value) {
  for (int k = 0; k < 4; ++k)
    (*bytes)[at + k] = static_cast<char>(value >> (8 * k));
}

uint64_t GetUi64(const std::string& bytes, size_t at) {
  uint64_t value = 0;
  // Runs from the highest byte down. The cast to uint8_t keeps a byte of 0x80 or more from being
  // sign-extended over the bits already gathered.
  for (int k = 7; k >= 0; --k)
    value = (value << 8) | static_cast<uint8_t>(bytes[at + k]);
  return value;
}

// Fixes both header checksums after the header of an archive with an
// uncompressed header was edited.
void FixHeaderCrcs(std::string* archive) {
  const uint64_t offset = GetUi64(*archive, 12);
  const uint64_t size = GetUi64(*archive, 20);
  // The order matters: the checksum at 28 lies within bytes 12 to 31, which the checksum at 8
  // covers, so it has to be final first.
  PutUi32(archive, 28, seven_zip::CrcCalc(archive->data() + 32 + offset, size));
  PutUi32(archive, 8, seven_zip::CrcCalc(archive->data() + 12, 20));
}

// For ASCII only: "AB" gives 41 00 42 00, so n characters take 2n bytes.
std::string Utf16(const std::string& ascii) {
  std::string out;
  for (char c : ascii) {
    out += c;
    out += '\0';
  }
  return out;
}

class LzmaUtilTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(temp_.CreateUniqueTempDir()); }
  // The hook outlives the fixture object, so a test that ended early would otherwise pass its
  // failing claim on to later tests.
  void TearDown() override { internal::SetReserveSpaceForTesting(nullptr); }

  static std::string Fixture(const std::string& name) {
    std::string bytes = seven_zip_test::ReadFixture(name);
    // Not an ASSERT, which can't be used in a function returning a value; callers that index into
    // the bytes have to check for empty themselves.
    EXPECT_FALSE(bytes.empty()) << name;
    return bytes;
  }

  base::FilePath Temp(const std::string& name) const {
    return temp_.GetPath().Append(base::FilePath::FromUTF8Unsafe(name));
  }

  // Unpacks |archive| into a fresh folder "out" inside a fresh folder.
  ArchiveUnpackResult Unpack(const std::string& archive, base::FilePath* out) {
    // The first call uses jail1/out and archive1.7z. The archive lies beside the jail, not in it,
    // so OutsideOutput doesn't report it.
    const base::FilePath jail = Temp("jail" + std::to_string(++count_));
    EXPECT_TRUE(base::CreateDirectory(jail));
    *out = jail.Append(FILE_PATH_LITERAL("out"));
    EXPECT_TRUE(base::CreateDirectory(*out));
    const base::FilePath path = Temp("archive" + std::to_string(count_) + ".7z");
    EXPECT_TRUE(base::WriteFile(path, archive));
    return ExtractInstallArchive(path, *out, nullptr);
  }

  // What the jail holds besides the output folder.
  Tree OutsideOutput(const base::FilePath& out) {
    Tree all = seven_zip_test::ReadTree(out.DirName());
    Tree outside;
    for (const auto& [path, content] : all) {
      // A prefix test: out/a.txt is skipped, while a.txt or outer/a.txt is reported.
      if (path.rfind("out/", 0) != 0)
        outside[path] = content;
    }
    return outside;
  }

  base::ScopedTempDir temp_;
  int count_ = 0;
};

TEST_F(LzmaUtilTest, ExtractsEveryMethodIdentically) {
  const Tree tree = WithoutParents(seven_zip_test::ReadTree(seven_zip_test::MethodTree()));
  // The fixed counts keep the comparisons below from passing on an empty tree or a shortened
  // method list.
  ASSERT_EQ(8u, tree.size());
  const std::vector<seven_zip_test::Method> methods = seven_zip_test::Methods();
  ASSERT_EQ(18u, methods.size());
  for (const auto& method : methods) {
    SCOPED_TRACE(method.description);
    base::FilePath out;
    ASSERT_EQ(UNPACK_NO_ERROR, Unpack(Fixture(method.name), &out));
    EXPECT_EQ(tree, WithoutParents(seven_zip_test::ReadTree(out)));
    EXPECT_TRUE(OutsideOutput(out).empty());
  }
}

TEST_F(LzmaUtilTest, KeepsStoredTimesAndFillsTheOutputSlot) {
  // Not created here, so the extraction has to make the folder itself.
  const base::FilePath out = Temp("timed_out");
  base::FilePath slot;
  ASSERT_EQ(UNPACK_NO_ERROR,
            ExtractInstallArchive(seven_zip_test::FixturePath("timed"), out, &slot));
  EXPECT_EQ(out.Append(FILE_PATH_LITERAL("one.txt")), slot);
  base::File::Info info;
  ASSERT_TRUE(base::GetFileInfo(slot, &info));
  EXPECT_EQ(1500000000, info.last_modified.ToTimeT());
}

TEST_F(LzmaUtilTest, OpenFailures) {
  base::FilePath out = Temp("out");
  EXPECT_EQ(UNPACK_ARCHIVE_NOT_FOUND, ExtractInstallArchive(Temp("missing.7z"), out, nullptr));
  // Text and an empty file both exist and can be opened, so they fail in the reader and give a
  // different code from the missing file.
  EXPECT_EQ(UNPACK_SZAREX_OPEN_ERROR, Unpack("not an archive at all, just text", &out));
  EXPECT_EQ(UNPACK_SZAREX_OPEN_ERROR, Unpack("", &out));
}

TEST_F(LzmaUtilTest, DamagedArchivesLeaveNoFiles) {
  const std::string stored = Fixture("damage_stored");
  const std::string solid = Fixture("damage_solid");
  const std::string encoded_header = Fixture("damage_encoded");
  // Fixture reports an unreadable file without ending the test, so this stops before the code
  // below indexes into an empty string.
  ASSERT_FALSE(stored.empty() || solid.empty() || encoded_header.empty());
  // Works on a copy, which leaves the original for the next case, and flips one bit, so the byte
  // is sure to change.
  auto flip = [](std::string bytes, size_t at) {
    bytes[at] = static_cast<char>(bytes[at] ^ 0x10);
    return bytes;
  };
  // The header's offset, stored at 12, counts from byte 32. Damage to the packed data shows only
  // when an entry is decoded, while damage to the header, to byte 14 within the stored offset, or
  // a cut end already fails the opening.
  const size_t header_at = 32 + GetUi64(stored, 12);
  struct {
    const char* description;
    std::string archive;
    ArchiveUnpackResult result;
  } cases[] = {
      {"stored data byte", flip(stored, 32 + 100), UNPACK_EXTRACT_ERROR},
      {"compressed data byte", flip(solid, 40), UNPACK_EXTRACT_ERROR},
      {"header byte", flip(stored, header_at + 3), UNPACK_SZAREX_OPEN_ERROR},
      {"start header byte", flip(stored, 14), UNPACK_SZAREX_OPEN_ERROR},
      {"encoded header byte", flip(encoded_header, encoded_header.size() - 10),
       UNPACK_SZAREX_OPEN_ERROR},
      {"truncated", stored.substr(0, stored.size() - 1), UNPACK_SZAREX_OPEN_ERROR},
      {"cut in the data", solid.substr(0, 60), UNPACK_SZAREX_OPEN_ERROR},
      {"signature only", stored.substr(0, 32), UNPACK_SZAREX_OPEN_ERROR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.description);
    base::FilePath out;
    EXPECT_EQ(c.result, Unpack(c.archive, &out));
    // The first entry failed, so nothing may be there, not even a part.
    const Tree left = seven_zip_test::ReadTree(out);
    // The message is built only when the check fails, so begin() isn't dereferenced on an empty
    // tree.
    EXPECT_TRUE(left.empty()) << left.begin()->first;
  }
}

TEST_F(LzmaUtilTest, UnsupportedMethodsLeaveNoFilesAndAreLogged) {
  // An encrypted header fails before any entry is known, so its message names no file, unlike the
  // other three.
  struct {
    const char* fixture;
    ArchiveUnpackResult result;
    const char* logged;
  } cases[] = {
      {"unsupported_ppmd", UNPACK_EXTRACT_ERROR, ", unsupported compression method in a.txt"},
      {"unsupported_riscv", UNPACK_EXTRACT_ERROR, ", unsupported compression method in a.txt"},
      {"unsupported_encrypted", UNPACK_EXTRACT_ERROR, ", encrypted (no key is taken) in a.txt"},
      {"unsupported_encrypted_header", UNPACK_SZAREX_OPEN_ERROR,
       ", encrypted (no key is taken)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture);
    base::FilePath out;
    base::test::ScopedLogCapture log;
    EXPECT_EQ(c.result, Unpack(Fixture(c.fixture), &out));
    EXPECT_TRUE(seven_zip_test::ReadTree(out).empty());
    EXPECT_TRUE(log.Contains(c.logged)) << (log.entries().empty() ? "" : log.entries().back().message);
  }
  // A damaged entry is told apart from an unsupported one.
  std::string stored = Fixture("damage_stored");
  // The same damage as the first case of DamagedArchivesLeaveNoFiles. The result code equals that
  // of an unsupported method; only the logged text differs.
  stored[32 + 100] = static_cast<char>(stored[32 + 100] ^ 0x10);
  base::FilePath out;
  base::test::ScopedLogCapture log;
  EXPECT_EQ(UNPACK_EXTRACT_ERROR, Unpack(stored, &out));
  EXPECT_TRUE(log.Contains(", CRC mismatch in a.txt"));
}

TEST_F(LzmaUtilTest, HostileNamesAreRefused) {
  // A stored archive with an uncompressed header, whose one name is then
  // rewritten in place.
  const std::string placeholder = "ABCDEFGHIJKLMNOP";
  const std::string base = Fixture("hostile");
  const size_t name_at = base.find(Utf16(placeholder));
  ASSERT_NE(std::string::npos, name_at);
  const char* const kNames[] = {
      "../escaped.txt",  "..\\escaped.txt", "a/../../escape", "a\\..\\..\\escape",
      "/tmp/absolute",   "\\rooted.txt",    "\\\\srv\\share\\x", "//srv/share/x",
      "C:\\drive.txt",   "C:relative",      "file.txt:stream", "CON",
      "sub/nul.txt",     "LPT1",            "com9.log",        "a/.../b",
      "a/.. /b",         "tab\there",
  };
  for (const char* name : kNames) {
    SCOPED_TRACE(name);
    std::string padded = name;
    ASSERT_LE(padded.size(), placeholder.size());
    // Trailing spaces keep the length; they are part of the hostile name.
    padded.resize(placeholder.size(), ' ');
    std::string archive = base;
    // Puts 32 bytes in place of 32, so no size or offset in the archive changes; "CON", for
    // example, is followed by 13 spaces.
    archive.replace(name_at, 2 * padded.size(), Utf16(padded));
    // With stale checksums the archive would already fail to open, and the name would not be
    // examined.
    FixHeaderCrcs(&archive);
    base::FilePath out;
    EXPECT_EQ(UNPACK_CREATE_FILE_ERROR, Unpack(archive, &out));
    EXPECT_TRUE(seven_zip_test::ReadTree(out).empty());
    EXPECT_TRUE(OutsideOutput(out).empty());
  }
}

// Matches ReserveSpaceFunction and fails for whatever size is asked, so the disk needn't really be
// full.
uint32_t DiskFull(const base::File&, uint64_t) {
#if defined(_WIN32)
  return ERROR_DISK_FULL;
#else
  return ENOSPC;
#endif
}

uint32_t DeviceError(const base::File&, uint64_t) {
#if defined(_WIN32)
  return ERROR_IO_DEVICE;
#else
  return EIO;
#endif
}

TEST_F(LzmaUtilTest, FullDiskAndDeviceErrorsThroughTheMapping) {
  struct {
    const char* fixture;
    internal::ReserveSpaceFunction reserve;
    ArchiveUnpackResult result;
  } cases[] = {
      {"full_not_solid", DiskFull, UNPACK_DISK_FULL},
      {"full_solid", DiskFull, UNPACK_DISK_FULL},
      {"full_not_solid", DeviceError, UNPACK_IO_DEVICE_ERROR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture);
    const std::string archive = Fixture(c.fixture);
    // Set after the fixture is read and cleared right after unpacking, so the failing claim
    // touches only this extraction.
    internal::SetReserveSpaceForTesting(c.reserve);
    base::FilePath out;
    EXPECT_EQ(c.result, Unpack(archive, &out));
    internal::SetReserveSpaceForTesting(nullptr);
    EXPECT_TRUE(seven_zip_test::ReadTree(out).empty());
  }
}

// Writing to a volume that is really too small (NV_SMALL_VOLUME names an
// empty folder on one of about 1 MiB; test/run_on_small_volume.sh makes it):
// the file that does not fit, whether written through its own mapping or
// through the solid block's temporary file, gives a full disk, and every
// file is either whole or absent.
TEST_F(LzmaUtilTest, FullVolumeLeavesOnlyWholeFiles) {
  const char* volume = getenv("NV_SMALL_VOLUME");
  if (!volume || !*volume)
    GTEST_SKIP() << "NV_SMALL_VOLUME names no small volume";
  // b.txt takes 4 << 20 = 4194304 bytes, about four times the volume, while the other two need
  // only a few bytes.
  const Tree expected = {{"a.txt", "first file"},
                         {"b.txt", std::string(4 << 20, 'b')},
                         {"c.txt", "third"}};
  for (const char* fixture : {"full_volume_not_solid", "full_volume_solid"}) {
    SCOPED_TRACE(fixture);
    // Kept off the small volume, so the archive takes none of its space.
    const base::FilePath archive = Temp(std::string(fixture) + ".7z");
    ASSERT_TRUE(base::WriteFile(archive, Fixture(fixture)));
    const base::FilePath out =
        base::FilePath::FromUTF8Unsafe(volume).AppendASCII(fixture);
    ASSERT_TRUE(base::CreateDirectory(out));
    EXPECT_EQ(UNPACK_DISK_FULL, ExtractInstallArchive(archive, out, nullptr));
    const Tree left = seven_zip_test::ReadTree(out);
    // Whether a.txt remains is left open, since a solid block may fail before any entry is
    // finished; b.txt must be absent either way.
    EXPECT_EQ(0u, left.count("b.txt"));
    for (const auto& [path, content] : left) {
      ASSERT_EQ(1u, expected.count(path)) << path;
      EXPECT_TRUE(content == expected.at(path)) << path;
    }
    // Gives the space back, so that the second fixture starts with the same room.
    EXPECT_TRUE(base::DeletePathRecursively(out));
  }
}

}  // namespace
}  // namespace installer
