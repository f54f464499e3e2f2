/*
 * Exercises File against real files in a fresh temporary directory per test. The fixture supplies
 * paths, and the tests open, write, measure, duplicate and move File objects, checking both
 * results and error codes. Two further suites need no files: they check error names and, outside
 * Windows, the errno mapping.
 */
#include "base/files/file.h"

#include <errno.h>

#include <string>

#include <gtest/gtest.h>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"

namespace base {
namespace {

class FileTest : public testing::Test {
 protected:
  // A failed assertion here keeps the test body from running without a directory.
  void SetUp() override { ASSERT_TRUE(temp_dir_.CreateUniqueTempDir()); }
  // Only builds the name; nothing is created on disk.
  FilePath Path(const char* name) const { return temp_dir_.GetPath().AppendASCII(name); }
  ScopedTempDir temp_dir_;
};

TEST_F(FileTest, OpenModesAndCreated) {
  const FilePath path = Path("f");
  // The steps share one path and run in order, each relying on the state left by the one before.
  // The two failing opens prove the file is absent, the first FLAG_OPEN_ALWAYS creates it, and the
  // second finds it and so expects created to be false.
  struct Step {
    uint32_t flags;
    bool valid;
    bool created;
    File::Error error;
  } const steps[] = {
      {File::FLAG_OPEN | File::FLAG_READ, false, false, File::FILE_ERROR_NOT_FOUND},
      {File::FLAG_OPEN_TRUNCATED | File::FLAG_WRITE, false, false, File::FILE_ERROR_NOT_FOUND},
      {File::FLAG_OPEN_ALWAYS | File::FLAG_WRITE, true, true, File::FILE_OK},
      {File::FLAG_OPEN_ALWAYS | File::FLAG_WRITE, true, false, File::FILE_OK},
      {File::FLAG_CREATE | File::FLAG_WRITE, false, false, File::FILE_ERROR_EXISTS},
      {File::FLAG_CREATE_ALWAYS | File::FLAG_WRITE, true, true, File::FILE_OK},
      {File::FLAG_OPEN | File::FLAG_READ, true, false, File::FILE_OK},
      // Truncation needs write access.
      {File::FLAG_OPEN_TRUNCATED | File::FLAG_READ, false, false,
       File::FILE_ERROR_INVALID_OPERATION},
  };
  for (const auto& s : steps) {
    // The File closes at the end of each pass, before the next step reopens the path.
    File file(path, s.flags);
    // The flags are printed on failure to tell which row broke.
    EXPECT_EQ(s.valid, file.IsValid()) << s.flags;
    EXPECT_EQ(s.created, file.created()) << s.flags;
    EXPECT_EQ(s.error, file.error_details()) << s.flags;
  }
  // The numeric flag values callers pass: open + share-delete, no access.
  File identity(path, 0x8001);
  // On POSIX this needs neither read nor write access: with no access flag set the open uses
  // O_PATH where that exists.
  EXPECT_TRUE(identity.IsValid());
}

TEST_F(FileTest, ReadWriteSeekAndLength) {
  File file(Path("data"), File::FLAG_CREATE | File::FLAG_READ | File::FLAG_WRITE);
  ASSERT_TRUE(file.IsValid());
  EXPECT_EQ(0, file.GetLength());
  EXPECT_EQ(5, file.Write(0, "hello", 5));
  // Writing past the end leaves a zero-filled gap.
  EXPECT_EQ(3, file.Write(8, "end", 3));
  // Offset 8 plus 3 bytes gives 11; bytes 5 to 7 were never written.
  EXPECT_EQ(11, file.GetLength());

  char buf[16] = {};
  // The buffer is larger than the file, so the count is cut to the 11 bytes present.
  EXPECT_EQ(11, file.Read(0, buf, sizeof(buf)));
  // The explicit length 11 keeps the embedded zero bytes, which would otherwise end the string
  // after "hello".
  EXPECT_EQ(std::string("hello\0\0\0end", 11), std::string(buf, 11));
  EXPECT_EQ(0, file.Read(11, buf, 4));   // At the end.
  EXPECT_EQ(-1, file.Read(0, buf, -1));  // Negative size.
  EXPECT_EQ(-1, file.Read(-1, buf, 1));  // Negative offset.

  // Seeking to 2 and reading 3 bytes yields "llo" from "hello".
  EXPECT_EQ(2, file.Seek(File::FROM_BEGIN, 2));
  EXPECT_EQ(3, file.ReadAtCurrentPos(buf, 3));
  EXPECT_EQ("llo", std::string(buf, 3));
  // 11 - 3 is 8, and one step further from there is 9.
  EXPECT_EQ(8, file.Seek(File::FROM_END, -3));
  EXPECT_EQ(9, file.Seek(File::FROM_CURRENT, 1));

  EXPECT_TRUE(file.SetLength(3));
  EXPECT_EQ(3, file.GetLength());
  // Growing is allowed as well as shrinking, so the length goes from 3 to 100.
  EXPECT_TRUE(file.SetLength(100));
  EXPECT_EQ(100, file.GetLength());
  EXPECT_FALSE(file.SetLength(-1));
  EXPECT_TRUE(file.Flush());

  File::Info info;
  ASSERT_TRUE(file.GetInfo(&info));
  EXPECT_EQ(100, info.size);
  EXPECT_FALSE(info.is_directory);
}

TEST_F(FileTest, AppendWritesAtTheEndWhateverTheOffset) {
  ASSERT_TRUE(WriteFile(Path("log"), "abc"));
  File file(Path("log"), File::FLAG_OPEN | File::FLAG_APPEND);
  ASSERT_TRUE(file.IsValid());
  // The offset 0 is ignored: the bytes land after "abc", at position 3.
  EXPECT_EQ(2, file.Write(0, "de", 2));
  file.Close();
  std::string contents;
  ASSERT_TRUE(ReadFileToString(Path("log"), &contents));
  EXPECT_EQ("abcde", contents);
}

TEST_F(FileTest, DeleteOnCloseAndOwnership) {
  const FilePath path = Path("temp");
  {
    File file(path,
              File::FLAG_CREATE | File::FLAG_READ | File::FLAG_WRITE | File::FLAG_DELETE_ON_CLOSE);
    ASSERT_TRUE(file.IsValid());
    // The data stays reachable through the handle.
    EXPECT_EQ(4, file.Write(0, "data", 4));
    char buf[4];
    // Reading back through the handle must work although on POSIX the name was unlinked right
    // after the open.
    EXPECT_EQ(4, file.Read(0, buf, 4));
  }
  EXPECT_FALSE(PathExists(path));

  File a(Path("x"), File::FLAG_CREATE | File::FLAG_WRITE);
  ASSERT_TRUE(a.IsValid());
  File dup = a.Duplicate();
  ASSERT_TRUE(dup.IsValid());
  // A duplicate is a second descriptor with its own lifetime, not a copy of the number.
  EXPECT_NE(a.GetPlatformFile(), dup.GetPlatformFile());
  File b = std::move(a);
  EXPECT_FALSE(a.IsValid());  // NOLINT(bugprone-use-after-move)
  EXPECT_TRUE(b.IsValid());
  // From here the raw descriptor has no owner until c adopts it and becomes responsible for
  // closing it.
  const PlatformFile raw = b.TakePlatformFile();
  EXPECT_FALSE(b.IsValid());
  File c(raw);
  EXPECT_TRUE(c.IsValid());
  EXPECT_EQ(File::FILE_OK, c.Lock());
  EXPECT_EQ(File::FILE_OK, c.Unlock());
  // Duplicating an empty File gives another invalid File.
  EXPECT_FALSE(File().Duplicate().IsValid());
}

TEST_F(FileTest, SetTimes) {
  File file(Path("t"), File::FLAG_CREATE | File::FLAG_WRITE);
  // The quarter second checks that the fraction survives: 250000 microseconds become 250000000
  // nanoseconds and come back unchanged. A file system that stores whole seconds would fail here.
  const Time then = Time::UnixEpoch() + Seconds(1234567890) + Microseconds(250000);
  ASSERT_TRUE(file.SetTimes(then, then));
  File::Info info;
  ASSERT_TRUE(file.GetInfo(&info));
  EXPECT_EQ(then, info.last_modified);
  EXPECT_EQ(then, info.last_accessed);
}

TEST(FileErrorTest, Strings) {
  EXPECT_EQ("FILE_OK", File::ErrorToString(File::FILE_OK));
  EXPECT_EQ("FILE_ERROR_NOT_FOUND", File::ErrorToString(File::FILE_ERROR_NOT_FOUND));
  EXPECT_EQ("FILE_ERROR_IO", File::ErrorToString(File::FILE_ERROR_IO));
  // Pins the numeric value, so that reordering the enumerators is noticed.
  EXPECT_EQ(-16, File::FILE_ERROR_IO);
  // FILE_ERROR_MAX is the bound after the last real code, so it has no name and prints as a
  // number.
  EXPECT_EQ("FILE_ERROR_UNKNOWN(-17)", File::ErrorToString(File::FILE_ERROR_MAX));
  EXPECT_EQ("FILE_ERROR_UNKNOWN(-20)", File::ErrorToString(static_cast<File::Error>(-20)));
}

#if !defined(_WIN32)
// Checks one or more errno values for most result codes, plus EXDEV, which has no case in the
// switch and must fall to FILE_ERROR_FAILED.
TEST(FileErrorTest, FromErrno) {
  struct Case {
    int error;
    File::Error expected;
  } const cases[] = {
      {0, File::FILE_OK},
      {ENOENT, File::FILE_ERROR_NOT_FOUND},
      {EACCES, File::FILE_ERROR_ACCESS_DENIED},
      {EISDIR, File::FILE_ERROR_ACCESS_DENIED},
      {EEXIST, File::FILE_ERROR_EXISTS},
      {ENOSPC, File::FILE_ERROR_NO_SPACE},
      {EMFILE, File::FILE_ERROR_TOO_MANY_OPENED},
      {ENOTDIR, File::FILE_ERROR_NOT_A_DIRECTORY},
      {ENOTEMPTY, File::FILE_ERROR_NOT_EMPTY},
      {EIO, File::FILE_ERROR_IO},
      {ETXTBSY, File::FILE_ERROR_IN_USE},
      {EXDEV, File::FILE_ERROR_FAILED},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.expected, File::OSErrorToFileError(c.error)) << c.error;
}
#endif

}  // namespace
}  // namespace base
