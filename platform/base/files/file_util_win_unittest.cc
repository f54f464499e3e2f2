// What the Windows file system adds to the path grammar (which the rules'
// own tests cover on every host): drive letters, the extended-length prefix
// and names that differ in case only, against real files.
#include <string>

#include <gtest/gtest.h>

#include "base/files/file.h"
#include "base/files/file_enumerator.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"

namespace base {
namespace {

class FileUtilWinTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    // The temporary folder is on a drive: "X:\...".
    root_ = MakeAbsoluteFilePath(dir_.GetPath());
    ASSERT_GE(root_.value().size(), 3u);
    ASSERT_EQ(root_.value()[1], L':');
  }

  std::string Read(const FilePath& path) {
    std::string contents;
    return ReadFileToString(path, &contents) ? contents : "<unreadable>";
  }

  ScopedTempDir dir_;
  FilePath root_;
};

TEST_F(FileUtilWinTest, OneFileUnderEverySpellingOfItsPath) {
  const FilePath file = root_.Append(L"Mixed Case.txt");
  ASSERT_TRUE(WriteFile(file, "contents"));

  std::wstring forward = file.value();
  for (wchar_t& c : forward) {
    if (c == L'\\')
      c = L'/';
  }
  std::wstring other_drive_case = file.value();
  other_drive_case[0] = static_cast<wchar_t>(other_drive_case[0] ^ 0x20);
  const std::wstring upper = root_.Append(L"MIXED CASE.TXT").value();
  const std::wstring extended = L"\\\\?\\" + file.value();
  for (const std::wstring& spelling : {forward, other_drive_case, upper, extended}) {
    SCOPED_TRACE(FilePath(spelling).AsUTF8Unsafe());
    EXPECT_TRUE(PathExists(FilePath(spelling)));
    EXPECT_EQ(Read(FilePath(spelling)), "contents");
  }
  // The drive letter's case is no difference of the path; the name's is
  // (the path type does not ask the file system).
  EXPECT_EQ(FilePath(other_drive_case), file);
  EXPECT_NE(FilePath(upper), file);
  EXPECT_EQ(FilePath::CompareIgnoreCase(upper, file.value()), 0);
}

TEST_F(FileUtilWinTest, NamesDifferingInCaseAreOneFile) {
  ASSERT_TRUE(WriteFile(root_.Append(L"report.txt"), "first"));
  ASSERT_TRUE(WriteFile(root_.Append(L"REPORT.TXT"), "second"));
  EXPECT_EQ(Read(root_.Append(L"Report.Txt")), "second");

  int count = 0;
  FileEnumerator files(root_, false, FileEnumerator::FILES);
  for (FilePath path = files.Next(); !path.empty(); path = files.Next()) {
    ++count;
    // The name keeps the case it was created with.
    EXPECT_EQ(path.BaseName().value(), L"report.txt");
  }
  EXPECT_EQ(count, 1);

  // A directory of that name cannot be made beside it.
  File::Error error = File::FILE_OK;
  EXPECT_FALSE(CreateDirectoryAndGetError(root_.Append(L"Report.TXT"), &error));
  EXPECT_NE(error, File::FILE_OK);
  EXPECT_EQ(Read(root_.Append(L"report.txt")), "second");
}

TEST_F(FileUtilWinTest, ExtendedLengthPathsReachBeyondTheOldLimit) {
  // Twelve levels of 30 characters: far past the 260 characters that a path
  // without the prefix may have.
  FilePath deep(L"\\\\?\\" + root_.value());
  for (int i = 0; i < 12; ++i)
    deep = deep.Append(std::wstring(29, static_cast<wchar_t>(L'a' + i)) + L"d");
  ASSERT_GT(deep.value().size(), 360u);
  ASSERT_TRUE(CreateDirectory(deep));
  EXPECT_TRUE(DirectoryExists(deep));

  const FilePath file = deep.Append(L"leaf.bin");
  ASSERT_TRUE(WriteFile(file, "deep"));
  EXPECT_EQ(Read(file), "deep");
  int64_t size = 0;
  ASSERT_TRUE(GetFileSize(file, &size));
  EXPECT_EQ(size, 4);
  EXPECT_EQ(file.DirName(), deep);
  EXPECT_EQ(file.BaseName().value(), L"leaf.bin");
  EXPECT_TRUE(file.IsAbsolute());

  EXPECT_TRUE(DeletePathRecursively(FilePath(L"\\\\?\\" + root_.value()).Append(
      std::wstring(29, L'a') + L"d")));
  EXPECT_FALSE(PathExists(file));
}

}  // namespace
}  // namespace base
