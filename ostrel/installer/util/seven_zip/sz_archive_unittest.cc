#include "ostrel/installer/util/seven_zip/sz_archive.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/files/file.h"
#include "base/files/scoped_temp_dir.h"
#include "base/strings/utf_string_conversions.h"
#include "ostrel/installer/util/seven_zip/sz_crc.h"
#include "ostrel/installer/util/test/seven_zip_test_util.h"

namespace seven_zip {
namespace {

class FileInStream : public InStream {
 public:
  explicit FileInStream(const base::FilePath& path)
      : file_(path, base::File::FLAG_OPEN | base::File::FLAG_READ) {}
  int Read(void* buffer, size_t* size) override {
    const int read = file_.ReadAtCurrentPos(static_cast<char*>(buffer),
                                            static_cast<int>(std::min<size_t>(*size, 1 << 30)));
    if (read < 0)
      return kSzErrorRead;
    *size = static_cast<size_t>(read);
    return kSzOk;
  }
  int Seek(int64_t* position, SzSeek origin) override {
    const int64_t result = file_.Seek(static_cast<base::File::Whence>(origin), *position);
    if (result < 0)
      return kSzErrorRead;
    *position = result;
    return kSzOk;
  }

 private:
  base::File file_;
};

std::string Name(const CSzArEx& db, size_t i) {
  const size_t length = SzArEx_GetFileNameUtf16(&db, i, nullptr);
  std::vector<uint16_t> name(length);
  SzArEx_GetFileNameUtf16(&db, i, name.data());
  return base::UTF16ToUTF8(std::u16string(name.begin(), name.end() - 1));
}

// The tree as the database and its decoded folders give it.
seven_zip_test::Tree Decode(const base::FilePath& archive, int* result) {
  seven_zip_test::Tree tree;
  FileInStream file(archive);
  LookToRead stream(&file);
  CSzArEx db;
  *result = SzArEx_Open(&db, &stream);
  if (*result != kSzOk)
    return tree;
  std::vector<std::string> folders(db.folders.size());
  for (uint32_t f = 0; f < db.folders.size(); ++f) {
    folders[f].resize(SzAr_GetFolderUnpackSize(&db, f));
    *result = SzAr_DecodeFolder(&db, f, &stream, db.data_pos,
                                reinterpret_cast<uint8_t*>(folders[f].data()), folders[f].size());
    if (*result != kSzOk)
      return tree;
  }
  for (uint32_t i = 0; i < db.num_files; ++i) {
    std::string name = Name(db, i);
    if (db.is_dir[i]) {
      tree[name + "/"] = "";
      continue;
    }
    std::string content;
    const uint32_t folder = db.file_to_folder[i];
    if (folder != kSzNoFolder) {
      const uint64_t offset =
          db.unpack_positions[i] - db.unpack_positions[db.folder_to_first_file[folder]];
      content = folders[folder].substr(offset, db.unpack_positions[i + 1] - db.unpack_positions[i]);
      if (db.crc_defined[i]) {
        EXPECT_EQ(db.crcs[i], CrcCalc(content.data(), content.size())) << name;
      }
    }
    tree[name] = content;
  }
  return tree;
}

// Folders that hold entries are listed by the archive too; drop them.
seven_zip_test::Tree WithoutParents(seven_zip_test::Tree tree) {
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

TEST(SevenZipArchiveTest, DecodesArchivesOfEveryMethod) {
  const std::string program = seven_zip_test::FindSevenZip();
  if (program.empty())
    GTEST_SKIP() << "no 7z program installed (Debian package 7zip)";
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const base::FilePath root = dir.GetPath().Append("tree");
  const seven_zip_test::Tree tree = seven_zip_test::MakeTree();
  seven_zip_test::WriteTree(tree, root);
  for (const auto& method : seven_zip_test::Methods()) {
    SCOPED_TRACE(method.name);
    const base::FilePath archive = dir.GetPath().Append(std::string(method.name) + ".7z");
    ASSERT_TRUE(seven_zip_test::MakeArchive(program, root, archive, method.switches));
    int result = -1;
    const seven_zip_test::Tree decoded = Decode(archive, &result);
    EXPECT_EQ(kSzOk, result);
    EXPECT_EQ(tree, WithoutParents(decoded));
  }
}

TEST(SevenZipCrcTest, MatchesTheCheckValueAndABitwiseCrc) {
  EXPECT_EQ(0xCBF43926u, CrcCalc("123456789", 9));
  EXPECT_EQ(0u, CrcCalc(nullptr, 0));
  // Every length and alignment against one bit at a time.
  std::string bytes;
  for (int i = 0; i < 100; ++i)
    bytes += static_cast<char>(i * 37 + 11);
  for (size_t start = 0; start < 9; ++start) {
    for (size_t length = 0; start + length <= bytes.size(); length += 7) {
      uint32_t crc = 0xFFFFFFFF;
      for (size_t i = start; i < start + length; ++i) {
        crc ^= static_cast<uint8_t>(bytes[i]);
        for (int k = 0; k < 8; ++k)
          crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
      }
      EXPECT_EQ(~crc, CrcCalc(bytes.data() + start, length)) << start << " " << length;
    }
  }
}

}  // namespace
}  // namespace seven_zip
