/*
 * Checks the archive reader from three sides: fixture archives must decode to the expected tree,
 * hand-built headers must give an exact result code, and CrcCalc must agree with a CRC-32 worked
 * out bit by bit. Fixtures pass through a file stream into Decode, which opens the database,
 * decodes the folders and cuts the files out of them. Hand-built archives are put together by
 * Number, Le and Archive and opened from memory. Archive writes checksums that match its bytes, so
 * a malformed field is not masked by a checksum error.
 */
#include "ostrel/installer/util/seven_zip/sz_archive.h"

#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/files/file.h"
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
    // The count is passed as an int, so the cap of 1 << 30 keeps a larger request from turning
    // negative. A shorter read is fine, as *size reports what arrived.
    const int read = file_.ReadAtCurrentPos(static_cast<char*>(buffer),
                                            static_cast<int>(std::min<size_t>(*size, 1 << 30)));
    if (read < 0)
      return kSzErrorRead;
    *size = static_cast<size_t>(read);
    return kSzOk;
  }
  int Seek(int64_t* position, SzSeek origin) override {
    // The cast relies on SzSeek and base::File::Whence both numbering start, current and end as 0,
    // 1 and 2.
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
  // The length counts the terminating zero, so the last unit is dropped: "a" comes back as 2 units
  // and gives a one-letter string. A length of 0 would make end() - 1 invalid.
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
  // Folders are decoded whole before any file is cut out, because several files can share one. If
  // one fails, the tree is returned still empty and *result holds the code.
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
      // The slash keeps a directory apart from an empty file, whose content is also an empty
      // string.
      tree[name + "/"] = "";
      continue;
    }
    std::string content;
    const uint32_t folder = db.file_to_folder[i];
    if (folder != kSzNoFolder) {
      // Unpack positions run on across folders, so the position of the folder's first file is
      // subtracted. With files of 3, 5 and 4 bytes, the first in folder 0 and the others in folder
      // 1, the positions are 0, 3, 8 and 12; the third file starts at 8 - 3 = 5 in its folder and
      // is 12 - 8 = 4 bytes long.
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

TEST(SevenZipArchiveTest, DecodesArchivesOfEveryMethod) {
  const seven_zip_test::Tree tree =
      seven_zip_test::WithoutParents(seven_zip_test::ReadTree(seven_zip_test::MethodTree()));
  const std::vector<seven_zip_test::Method> methods = seven_zip_test::Methods();
  // Without this count, a shortened method list would pass while covering less.
  ASSERT_EQ(18u, methods.size());
  for (const auto& method : methods) {
    SCOPED_TRACE(method.description);
    int result = -1;
    const seven_zip_test::Tree decoded =
        Decode(seven_zip_test::FixturePath(method.name), &result);
    EXPECT_EQ(kSzOk, result);
    EXPECT_EQ(tree, seven_zip_test::WithoutParents(decoded));
  }
}

class MemoryInStream : public InStream {
 public:
  explicit MemoryInStream(std::string bytes) : bytes_(std::move(bytes)) {}
  int Read(void* buffer, size_t* size) override {
    *size = std::min(*size, bytes_.size() - position_);
    memcpy(buffer, bytes_.data() + position_, *size);
    position_ += *size;
    return kSzOk;
  }
  int Seek(int64_t* position, SzSeek origin) override {
    const int64_t base = origin == kSzSeekSet   ? 0
                         : origin == kSzSeekCur ? static_cast<int64_t>(position_)
                                                : static_cast<int64_t>(bytes_.size());
    // Seeking past the end stops at the end and reports that position, which keeps the subtraction
    // in Read from wrapping.
    position_ = std::min(static_cast<size_t>(base + *position), bytes_.size());
    *position = static_cast<int64_t>(position_);
    return kSzOk;
  }

 private:
  std::string bytes_;
  size_t position_ = 0;
};

// A 7z number: 0xFF and eight bytes, enough for any value.
std::string Number(uint64_t value) {
  // The low byte comes first, so Number(5) is FF 05 and seven zero bytes. Each number takes nine
  // bytes, however small the value.
  std::string out(1, '\xFF');
  for (int k = 0; k < 8; ++k)
    out += static_cast<char>(value >> (8 * k));
  return out;
}

std::string Le(uint64_t value, int bytes) {
  std::string out;
  for (int k = 0; k < bytes; ++k)
    out += static_cast<char>(value >> (8 * k));
  return out;
}

// An archive of |packed| bytes of data followed by |header|, with correct
// checksums; |declared_size| overrides the header size when not 0.
std::string Archive(const std::string& packed, const std::string& header, uint64_t declared_size = 0) {
  std::string start = Le(packed.size(), 8) + Le(declared_size ? declared_size : header.size(), 8) +
                      Le(CrcCalc(header.data(), header.size()), 4);
  // The literal holds a zero byte, so its length of 8 is given explicitly. With the 4-byte
  // checksum and the 20 bytes of |start|, the packed data begins at offset 32, and |header|
  // follows packed.size() bytes later, the distance stored first in |start|.
  return std::string("7z\xBC\xAF\x27\x1C\0\4", 8) + Le(CrcCalc(start.data(), start.size()), 4) +
         start + packed + header;
}

int Open(const std::string& archive) {
  MemoryInStream file(archive);
  LookToRead stream(&file);
  CSzArEx db;
  return SzArEx_Open(&db, &stream);
}

TEST(SevenZipArchiveTest, HostileHeadersFailBeforeAllocating) {
  // Built by count, because a string made from the literal "\0" would be empty.
  const std::string kZero(1, '\0');
  const std::string kHeader = "\x01";
  const std::string kMain = "\x04";
  // One stored folder of |size| bytes in a packed stream of |pack| bytes.
  auto streams = [&](uint64_t pack, uint64_t size) {
    // The two closing zeros end the folder section and then the whole streams block. The
    // substreams case below cuts off the last one so that another section can follow inside the
    // block.
    return std::string("\x06") + Number(0) + Number(1) + "\x09" + Number(pack) + kZero +
           "\x07\x0B" + Number(1) + kZero + std::string("\x01\x00", 2) + "\x0C" + Number(size) + kZero +
           kZero;
  };
  auto files = [&](uint64_t count, const std::string& properties) {
    return std::string("\x05") + Number(count) + properties + kZero;
  };
  // The property is 5 bytes long: one leading zero byte, then "a" and its terminator as two UTF-16
  // units of 2 bytes each. The unterminated case below declares 3 bytes and leaves out the last
  // unit.
  const std::string name_a = std::string("\x11") + Number(5) + std::string("\0a\0\0\0", 5);
  // The first case is the control: it shows that the shared building blocks form an archive that
  // opens, so the cases that alter one value fail because of that value. For example, an unpack
  // size of 1 << 40 exceeds kSzMaxUnpackSize, which is 1 << 36.
  struct {
    const char* description;
    std::string archive;
    int result;
  } cases[] = {
      {"valid stored file", Archive("x", kHeader + kMain + streams(1, 1) + files(1, name_a) + kZero),
       kSzOk},
      {"no signature", "7y" + std::string(30, '\0'), kSzErrorNoArchive},
      {"start header checksum", [] {
         std::string a = Archive("", std::string("\x01\x00", 2));
         // Bytes 8 to 11 hold the checksum of the start header, so flipping a bit in byte 9 spoils
         // the stored value and leaves the data it covers intact.
         a[9] ^= 1;
         return a;
       }(),
       kSzErrorCrc},
      {"header past the end", Archive("", std::string("\x01\x00", 2), 1000), kSzErrorInputEof},
      {"huge header", Archive("", std::string("\x01\x00", 2), uint64_t{1} << 40), kSzErrorInputEof},
      {"packed streams beyond the bytes",
       Archive("", kHeader + kMain + "\x06" + Number(0) + Number(uint64_t{1} << 40) + kZero),
       kSzErrorArchive},
      {"pack size beyond the archive",
       Archive("x", kHeader + kMain + streams(1000, 1) + files(1, name_a) + kZero),
       kSzErrorArchive},
      {"pack position beyond the archive",
       Archive("x", kHeader + kMain + "\x06" + Number(uint64_t{1} << 62) + Number(1) + "\x09" +
                        Number(1) + kZero + kZero + kZero),
       kSzErrorArchive},
      {"folders beyond the bytes",
       Archive("", kHeader + kMain + "\x07\x0B" + Number(uint64_t{1} << 32) + kZero),
       kSzErrorArchive},
      {"unpack size above the limit",
       Archive("x", kHeader + kMain + streams(1, uint64_t{1} << 40) + files(1, name_a) + kZero),
       kSzErrorArchive},
      {"files beyond the bytes",
       Archive("x", kHeader + kMain + streams(1, 1) + files(uint64_t{1} << 40, "") + kZero),
       kSzErrorArchive},
      {"more files than streams",
       Archive("x", kHeader + kMain + streams(1, 1) + files(2, "") + kZero), kSzErrorArchive},
      {"name without terminator",
       Archive("x", kHeader + kMain + streams(1, 1) +
                        files(1, std::string("\x11") + Number(3) + std::string("\0a\0", 3)) +
                        kZero),
       kSzErrorArchive},
      {"property longer than the header",
       Archive("x", kHeader + kMain + streams(1, 1) +
                        files(1, std::string("\x19") + Number(uint64_t{1} << 50)) + kZero),
       kSzErrorArchive},
      {"five coders",
       Archive("", kHeader + kMain + "\x07\x0B" + Number(1) + kZero + Number(5) +
                        std::string(5, '\0') + "\x0C" + std::string(5, '\0') + std::string(2, '\0')),
       kSzErrorUnsupported},
      {"substreams beyond the bytes",
       Archive("x", kHeader + kMain + streams(1, 1).substr(0, streams(1, 1).size() - 1) + "\x08\x0D" +
                        Number(uint64_t{1} << 40) + std::string(2, '\0')),
       kSzErrorArchive},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.description);
    EXPECT_EQ(c.result, Open(c.archive));
  }
}

TEST(SevenZipCrcTest, MatchesTheCheckValueAndABitwiseCrc) {
  // The published check value of CRC-32 for these nine digits.
  EXPECT_EQ(0xCBF43926u, CrcCalc("123456789", 9));
  EXPECT_EQ(0u, CrcCalc(nullptr, 0));
  // Every length and alignment against one bit at a time.
  std::string bytes;
  for (int i = 0; i < 100; ++i)
    bytes += static_cast<char>(i * 37 + 11);
  for (size_t start = 0; start < 9; ++start) {
    // Starts 0 to 8 cover every offset within an 8-byte word. Lengths rise in sevens, from 0 to 98
    // at start 0, and so leave every remainder modulo 8, which exercises the leftover bytes of a
    // word-wise loop.
    for (size_t length = 0; start + length <= bytes.size(); length += 7) {
      uint32_t crc = 0xFFFFFFFF;
      for (size_t i = start; i < start + length; ++i) {
        crc ^= static_cast<uint8_t>(bytes[i]);
        // The low bit goes first, matching the reflected polynomial. 0u - (crc & 1) is all ones
        // when that bit is set and 0 otherwise, so the polynomial is applied only for a set bit.
        for (int k = 0; k < 8; ++k)
          crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
      }
      // The register starts as all ones and is inverted at the end, so a length of 0 gives 0, as
      // in the null pointer check above.
      EXPECT_EQ(~crc, CrcCalc(bytes.data() + start, length)) << start << " " << length;
    }
  }
}

}  // namespace
}  // namespace seven_zip
