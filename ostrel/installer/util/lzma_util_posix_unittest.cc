#include "ostrel/installer/util/lzma_util.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "ostrel/installer/util/seven_zip/sz_crc.h"
#include "ostrel/installer/util/test/seven_zip_test_util.h"

namespace installer {
namespace {

using seven_zip_test::Tree;

// Folders that hold entries are implied by them.
Tree WithoutParents(Tree tree) {
  for (auto it = tree.begin(); it != tree.end();) {
    bool parent = false;
    if (it->first.back() == '/') {
      auto next = std::next(it);
      parent = next != tree.end() && next->first.rfind(it->first, 0) == 0;
    }
    it = parent ? tree.erase(it) : std::next(it);
  }
  return tree;
}

void PutUi32(std::string* bytes, size_t at, uint32_t value) {
  for (int k = 0; k < 4; ++k)
    (*bytes)[at + k] = static_cast<char>(value >> (8 * k));
}

uint64_t GetUi64(const std::string& bytes, size_t at) {
  uint64_t value = 0;
  for (int k = 7; k >= 0; --k)
    value = (value << 8) | static_cast<uint8_t>(bytes[at + k]);
  return value;
}

// Fixes both header checksums after the header of an archive with an
// uncompressed header was edited.
void FixHeaderCrcs(std::string* archive) {
  const uint64_t offset = GetUi64(*archive, 12);
  const uint64_t size = GetUi64(*archive, 20);
  PutUi32(archive, 28, seven_zip::CrcCalc(archive->data() + 32 + offset, size));
  PutUi32(archive, 8, seven_zip::CrcCalc(archive->data() + 12, 20));
}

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
  void SetUp() override {
    program_ = seven_zip_test::FindSevenZip();
    ASSERT_TRUE(temp_.CreateUniqueTempDir());
    source_ = temp_.GetPath().Append("source");
    ASSERT_TRUE(base::CreateDirectory(source_));
  }
  void TearDown() override { internal::SetReserveSpaceForTesting(nullptr); }

  // An archive of |tree| made with |switches|.
  std::string MakeArchive(const Tree& tree,
                          const std::vector<std::string>& switches,
                          const std::string& name) {
    const base::FilePath root = temp_.GetPath().Append(name + "_tree");
    seven_zip_test::WriteTree(tree, root);
    const base::FilePath archive = temp_.GetPath().Append(name + ".7z");
    EXPECT_TRUE(seven_zip_test::MakeArchive(program_, root, archive, switches));
    std::string bytes;
    EXPECT_TRUE(base::ReadFileToString(archive, &bytes));
    return bytes;
  }

  // Unpacks |archive| into a fresh folder "out" inside a fresh folder.
  ArchiveUnpackResult Unpack(const std::string& archive, base::FilePath* out) {
    const base::FilePath jail = temp_.GetPath().Append("jail" + std::to_string(++count_));
    EXPECT_TRUE(base::CreateDirectory(jail));
    *out = jail.Append("out");
    EXPECT_TRUE(base::CreateDirectory(*out));
    const base::FilePath path = temp_.GetPath().Append("archive" + std::to_string(count_) + ".7z");
    EXPECT_TRUE(base::WriteFile(path, archive));
    return ExtractInstallArchive(path, *out, nullptr);
  }

  // What the jail holds besides the output folder.
  Tree OutsideOutput(const base::FilePath& out) {
    Tree all = seven_zip_test::ReadTree(out.DirName());
    Tree outside;
    for (const auto& [path, content] : all) {
      if (path.rfind("out/", 0) != 0)
        outside[path] = content;
    }
    return outside;
  }

  std::string program_;
  base::ScopedTempDir temp_;
  base::FilePath source_;
  int count_ = 0;
};

#define REQUIRE_SEVEN_ZIP()                                          \
  if (program_.empty())                                              \
  GTEST_SKIP() << "no 7z program installed (Debian package 7zip)"

TEST_F(LzmaUtilTest, ExtractsEveryMethodIdentically) {
  REQUIRE_SEVEN_ZIP();
  const Tree tree = seven_zip_test::MakeTree();
  for (const auto& method : seven_zip_test::Methods()) {
    SCOPED_TRACE(method.name);
    const std::string archive = MakeArchive(tree, method.switches, "m" + std::to_string(count_));
    base::FilePath out;
    ASSERT_EQ(UNPACK_NO_ERROR, Unpack(archive, &out));
    EXPECT_EQ(tree, WithoutParents(seven_zip_test::ReadTree(out)));
    EXPECT_TRUE(OutsideOutput(out).empty());
  }
}

TEST_F(LzmaUtilTest, KeepsStoredTimesAndFillsTheOutputSlot) {
  REQUIRE_SEVEN_ZIP();
  const base::FilePath root = temp_.GetPath().Append("timed");
  seven_zip_test::WriteTree({{"one.txt", "content"}}, root);
  const time_t stamp = 1500000000;
  const std::string path = root.Append("one.txt").value();
  struct timespec times[2] = {{stamp, 0}, {stamp, 0}};
  ASSERT_EQ(0, utimensat(AT_FDCWD, path.c_str(), times, 0));
  const base::FilePath archive = temp_.GetPath().Append("timed.7z");
  ASSERT_TRUE(seven_zip_test::MakeArchive(program_, root, archive, {"-m0=LZMA2"}));
  const base::FilePath out = temp_.GetPath().Append("timed_out");
  base::FilePath slot;
  ASSERT_EQ(UNPACK_NO_ERROR, ExtractInstallArchive(archive, out, &slot));
  EXPECT_EQ(out.Append("one.txt"), slot);
  struct stat info;
  ASSERT_EQ(0, stat(slot.value().c_str(), &info));
  EXPECT_EQ(stamp, info.st_mtim.tv_sec);
}

TEST_F(LzmaUtilTest, OpenFailures) {
  base::FilePath out = temp_.GetPath().Append("out");
  EXPECT_EQ(UNPACK_ARCHIVE_NOT_FOUND,
            ExtractInstallArchive(temp_.GetPath().Append("missing.7z"), out, nullptr));
  EXPECT_EQ(UNPACK_SZAREX_OPEN_ERROR, Unpack("not an archive at all, just text", &out));
  EXPECT_EQ(UNPACK_SZAREX_OPEN_ERROR, Unpack("", &out));
}

TEST_F(LzmaUtilTest, DamagedArchivesLeaveNoFiles) {
  REQUIRE_SEVEN_ZIP();
  const Tree tree = {{"a.txt", std::string(5000, 'a')}, {"b.txt", "second"}};
  const std::string stored = MakeArchive(tree, {"-m0=Copy", "-mhc=off"}, "stored");
  const std::string solid = MakeArchive(tree, {"-m0=LZMA2"}, "solid");
  const std::string encoded_header = MakeArchive(tree, {"-m0=LZMA", "-ms=off"}, "encoded");

  auto flip = [](std::string bytes, size_t at) {
    bytes[at] = static_cast<char>(bytes[at] ^ 0x10);
    return bytes;
  };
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
    EXPECT_TRUE(left.empty()) << left.begin()->first;
  }
}

TEST_F(LzmaUtilTest, UnsupportedMethodsLeaveNoFiles) {
  REQUIRE_SEVEN_ZIP();
  const Tree tree = {{"a.txt", std::string(3000, 'a')}};
  struct {
    const char* description;
    std::vector<std::string> switches;
    ArchiveUnpackResult result;
  } cases[] = {
      {"PPMd", {"-m0=PPMd"}, UNPACK_EXTRACT_ERROR},
      {"delta filter", {"-m0=Delta", "-m1=LZMA2"}, UNPACK_EXTRACT_ERROR},
      {"encrypted data", {"-m0=LZMA2", "-psecret"}, UNPACK_EXTRACT_ERROR},
      {"encrypted header", {"-m0=LZMA2", "-psecret", "-mhe=on"}, UNPACK_SZAREX_OPEN_ERROR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.description);
    const std::string archive = MakeArchive(tree, c.switches, "u" + std::to_string(count_));
    base::FilePath out;
    EXPECT_EQ(c.result, Unpack(archive, &out));
    EXPECT_TRUE(seven_zip_test::ReadTree(out).empty());
  }
}

TEST_F(LzmaUtilTest, HostileNamesAreRefused) {
  REQUIRE_SEVEN_ZIP();
  // A stored archive with an uncompressed header, whose one name is then
  // rewritten in place.
  const std::string placeholder = "ABCDEFGHIJKLMNOP";
  const std::string base =
      MakeArchive({{placeholder, "payload"}}, {"-m0=Copy", "-mhc=off", "-mtm=off"}, "hostile");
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
    archive.replace(name_at, 2 * padded.size(), Utf16(padded));
    FixHeaderCrcs(&archive);
    base::FilePath out;
    EXPECT_EQ(UNPACK_CREATE_FILE_ERROR, Unpack(archive, &out));
    EXPECT_TRUE(seven_zip_test::ReadTree(out).empty());
    EXPECT_TRUE(OutsideOutput(out).empty());
  }
}

uint32_t DiskFull(const base::File&, uint64_t) {
  return ENOSPC;
}

uint32_t DeviceError(const base::File&, uint64_t) {
  return EIO;
}

TEST_F(LzmaUtilTest, FullDiskAndDeviceErrorsThroughTheMapping) {
  REQUIRE_SEVEN_ZIP();
  const Tree tree = {{"a.txt", std::string(5000, 'a')}, {"b.txt", "second"}};
  struct {
    const char* description;
    std::vector<std::string> switches;
    internal::ReserveSpaceFunction reserve;
    ArchiveUnpackResult result;
  } cases[] = {
      {"whole-block entry", {"-m0=LZMA2", "-ms=off"}, DiskFull, UNPACK_DISK_FULL},
      {"solid block", {"-m0=LZMA2"}, DiskFull, UNPACK_DISK_FULL},
      {"device error", {"-m0=LZMA2", "-ms=off"}, DeviceError, UNPACK_IO_DEVICE_ERROR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.description);
    const std::string archive = MakeArchive(tree, c.switches, "full" + std::to_string(count_));
    internal::SetReserveSpaceForTesting(c.reserve);
    base::FilePath out;
    EXPECT_EQ(c.result, Unpack(archive, &out));
    internal::SetReserveSpaceForTesting(nullptr);
    EXPECT_TRUE(seven_zip_test::ReadTree(out).empty());
  }
}

TEST_F(LzmaUtilTest, ReadOnlyOutputFolderGivesCreateFileError) {
  REQUIRE_SEVEN_ZIP();
  if (geteuid() == 0)
    GTEST_SKIP() << "root writes into read-only folders";
  const std::string archive = MakeArchive({{"a.txt", "a"}}, {"-m0=LZMA2"}, "ro");
  base::FilePath out;
  const base::FilePath path = temp_.GetPath().Append("ro.7z");
  ASSERT_TRUE(base::WriteFile(path, archive));
  out = temp_.GetPath().Append("ro_out");
  ASSERT_TRUE(base::CreateDirectory(out));
  ASSERT_EQ(0, chmod(out.value().c_str(), 0555));
  EXPECT_EQ(UNPACK_CREATE_FILE_ERROR, ExtractInstallArchive(path, out, nullptr));
  chmod(out.value().c_str(), 0755);
}

}  // namespace
}  // namespace installer
