/*
 * Tests MemoryMappedFile against a real file of three pages and 100 bytes, through reads of the
 * whole file and of regions, and through the writable modes. Each test compares the mapping, or
 * the file read back afterwards, with the copy in data_.
 */
#include "base/files/memory_mapped_file.h"

#include <string>

#include <gtest/gtest.h>

#include "base/dcheck_is_on.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/memory/page_size.h"

namespace base {
namespace {

class MemoryMappedFileTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    path_ = temp_dir_.GetPath().AppendASCII("mapped");
    data_.resize(3 * GetPageSize() + 100);
    // The pattern repeats every 251 bytes, which does not divide a page size, so a mapping that
    // starts at the wrong page shows different bytes.
    for (size_t i = 0; i < data_.size(); ++i)
      data_[i] = static_cast<char>(i % 251);
    ASSERT_TRUE(WriteFile(path_, data_));
  }
  // Each call opens the file anew, because Initialize takes its File over.
  File Open(uint32_t extra = 0) const {
    return File(path_, File::FLAG_OPEN | File::FLAG_READ | extra);
  }

  ScopedTempDir temp_dir_;
  FilePath path_;
  std::string data_;
};

TEST_F(MemoryMappedFileTest, WholeFile) {
  MemoryMappedFile map;
  ASSERT_TRUE(map.Initialize(Open()));
  ASSERT_TRUE(map.IsValid());
  EXPECT_EQ(data_.size(), map.length());
  EXPECT_EQ(data_, std::string(reinterpret_cast<const char*>(map.data()), map.length()));
  EXPECT_EQ(map.length(), map.bytes().size());
  // A second Initialize on the same object is a fault.
#if DCHECK_IS_ON()
  EXPECT_DEATH_IF_SUPPORTED((void)map.Initialize(Open()), "already initialized");
#else
  EXPECT_FALSE(map.Initialize(Open()));
#endif

  MemoryMappedFile by_path;
  ASSERT_TRUE(by_path.Initialize(path_));
  EXPECT_EQ(data_.size(), by_path.length());
  MemoryMappedFile missing;
  EXPECT_FALSE(missing.Initialize(temp_dir_.GetPath().AppendASCII("none")));
  EXPECT_FALSE(missing.IsValid());
  // An invalid File is refused before anything is mapped.
  EXPECT_FALSE(MemoryMappedFile().Initialize(File()));
}

// There is nothing to map for zero bytes, so this covers the early success return, where the
// object becomes valid without a mapping.
TEST_F(MemoryMappedFileTest, EmptyFileIsValidWithLengthZero) {
  const FilePath empty = temp_dir_.GetPath().AppendASCII("empty");
  ASSERT_TRUE(WriteFile(empty, ""));
  MemoryMappedFile map;
  ASSERT_TRUE(map.Initialize(empty));
  EXPECT_TRUE(map.IsValid());
  EXPECT_EQ(0u, map.length());
  EXPECT_TRUE(map.bytes().empty());
}

TEST_F(MemoryMappedFileTest, Regions) {
  const int64_t page = static_cast<int64_t>(GetPageSize());
  const int64_t length = static_cast<int64_t>(data_.size());
  struct Case {
    int64_t offset;
    size_t size;
    bool ok;
  } const cases[] = {
      {0, 1, true},
      {1, 10, true},        // Unaligned start.
      {page - 3, 6, true},  // Across a page boundary.
      {page, static_cast<size_t>(page), true},
      {length - 1, 1, true},  // The last byte.
      {0, static_cast<size_t>(length), true},
      {length - 1, 2, false},  // One past the end.
      {length, 1, false},
      {-1, 1, false},
      {5, 0, false},
      {1, static_cast<size_t>(-1), false},
  };
  for (const auto& c : cases) {
    MemoryMappedFile map;
    // With 4096-byte pages the file has 12388 bytes: {12387, 1} ends exactly there and maps, while
    // {12387, 2} ends at 12389 and fails. The last case has a size so large that adding the offset
    // must not wrap round to a small end.
    EXPECT_EQ(c.ok, map.Initialize(Open(), {c.offset, c.size})) << c.offset << "+" << c.size;
    EXPECT_EQ(c.ok, map.IsValid());
    if (!c.ok)
      continue;
    ASSERT_EQ(c.size, map.length());
    EXPECT_EQ(data_.substr(static_cast<size_t>(c.offset), c.size),
              std::string(reinterpret_cast<const char*>(map.data()), map.length()));
  }
}

TEST_F(MemoryMappedFileTest, WriteAccess) {
  {
    MemoryMappedFile map;
    // Index 0 of the mapping is byte 10 of the file.
    ASSERT_TRUE(map.Initialize(Open(File::FLAG_WRITE), {10, 4}, MemoryMappedFile::READ_WRITE));
    map.mutable_bytes()[0] = 'W';
  }
  {
    MemoryMappedFile copy;
    // The file is opened for reading only, which is enough because the writes never reach it.
    ASSERT_TRUE(copy.Initialize(Open(), MemoryMappedFile::READ_WRITE_COPY));
    copy.data()[0] = 'C';  // Private to the mapping.
  }
  std::string contents;
  // Both mappings are gone by now, as their blocks have ended.
  ASSERT_TRUE(ReadFileToString(path_, &contents));
  EXPECT_EQ('W', contents[10]);
  EXPECT_EQ(data_[0], contents[0]);

  // Extending grows the file to cover the region.
  const int64_t end = static_cast<int64_t>(data_.size()) + 1000;
  {
    MemoryMappedFile extend;
    // The region is the last 10 bytes of the longer file and starts beyond the old end, so it maps
    // only if the file grows first. Its index 9 is then the file's last byte.
    ASSERT_TRUE(extend.Initialize(Open(File::FLAG_WRITE), {end - 10, 10},
                                  MemoryMappedFile::READ_WRITE_EXTEND));
    extend.data()[9] = 'E';
    MemoryMappedFile needs_region;
    EXPECT_FALSE(
        needs_region.Initialize(Open(File::FLAG_WRITE), MemoryMappedFile::READ_WRITE_EXTEND));
  }
  ASSERT_TRUE(ReadFileToString(path_, &contents));
  ASSERT_EQ(static_cast<size_t>(end), contents.size());
  EXPECT_EQ('E', contents.back());
}

}  // namespace
}  // namespace base
