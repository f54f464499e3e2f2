#include "base/files/file_util.h"

#include <string>

#include <gtest/gtest.h>

#include "base/files/file_enumerator.h"
#include "base/files/scoped_temp_dir.h"
#include "base/strings/stringprintf.h"

namespace base {
namespace {

class FileUtilTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(temp_dir_.CreateUniqueTempDir()); }
  FilePath Path(const char* relative) const {
    return temp_dir_.GetPath().Append(FilePath::FromUTF8Unsafe(relative));
  }
  void Write(const char* relative, const std::string& data) {
    ASSERT_TRUE(CreateDirectory(Path(relative).DirName()));
    ASSERT_TRUE(WriteFile(Path(relative), data)) << relative;
  }
  std::string Read(const FilePath& path) {
    std::string s;
    EXPECT_TRUE(ReadFileToString(path, &s)) << path;
    return s;
  }
  ScopedTempDir temp_dir_;
};

TEST_F(FileUtilTest, ReadFileToStringWithMaxSizeBoundary) {
  struct Case {
    size_t file_size;
    size_t max_size;
    bool ok;
  } const cases[] = {
      {0, 0, true},           {1, 0, false},
      {520, 520, true},       {521, 520, false},
      {519, 520, true},       {200000, 199999, false},
      {200000, 200000, true}, {10, static_cast<size_t>(-1), true},
  };
  for (const auto& c : cases) {
    std::string data(c.file_size, 'x');
    for (size_t i = 0; i < data.size(); ++i)
      data[i] = static_cast<char>('a' + i % 26);
    Write("f", data);
    std::string contents = "stale";
    EXPECT_EQ(c.ok, ReadFileToStringWithMaxSize(Path("f"), &contents, c.max_size))
        << c.file_size << " / " << c.max_size;
    // A too-large file still yields its first |max_size| bytes.
    EXPECT_EQ(data.substr(0, c.max_size), contents) << c.file_size << " / " << c.max_size;
    EXPECT_EQ(c.ok, ReadFileToStringWithMaxSize(Path("f"), nullptr, c.max_size));
  }
  std::string contents = "stale";
  EXPECT_FALSE(ReadFileToString(Path("missing"), &contents));
  EXPECT_EQ("", contents);
  EXPECT_FALSE(ReadFileToString(temp_dir_.GetPath(), &contents));
}

TEST_F(FileUtilTest, ReadWriteAppend) {
  EXPECT_EQ(3, WriteFile(Path("a"), "abc", 3));
  EXPECT_EQ(-1, WriteFile(Path("a"), "abc", -1));
  EXPECT_TRUE(AppendToFile(Path("a"), "de"));
  const uint8_t more[] = {'f', 0, 'g'};
  EXPECT_TRUE(AppendToFile(Path("a"), make_span(more, 3)));
  EXPECT_EQ(std::string("abcdef\0g", 8), Read(Path("a")));
  EXPECT_FALSE(AppendToFile(Path("missing"), "x"));  // Appending never creates.
  char buf[4];
  EXPECT_EQ(4, ReadFile(Path("a"), buf, 4));
  EXPECT_EQ(-1, ReadFile(Path("missing"), buf, 4));
  EXPECT_TRUE(WriteFile(Path("a"), make_span(more, 1)));  // Truncates.
  int64_t size = -1;
  EXPECT_TRUE(GetFileSize(Path("a"), &size));
  EXPECT_EQ(1, size);
  EXPECT_FALSE(WriteFile(Path("no/such/dir/f"), "x"));
}

TEST_F(FileUtilTest, CreateAndDeleteDirectories) {
  const FilePath deep = Path("a/b/c");
  File::Error error = File::FILE_ERROR_FAILED;
  EXPECT_TRUE(CreateDirectoryAndGetError(deep, &error));
  EXPECT_EQ(File::FILE_OK, error);
  EXPECT_TRUE(DirectoryExists(deep));
  EXPECT_TRUE(CreateDirectory(deep));  // Existing is fine.
  EXPECT_TRUE(IsDirectoryEmpty(deep));
  EXPECT_FALSE(IsDirectoryEmpty(Path("a")));

  Write("file", "x");
  EXPECT_FALSE(CreateDirectoryAndGetError(Path("file"), &error));
  EXPECT_FALSE(CreateDirectoryAndGetError(Path("file/sub"), &error));
  EXPECT_EQ(File::FILE_ERROR_NOT_A_DIRECTORY, error);

  EXPECT_FALSE(DeleteFile(Path("a")));  // Not empty.
  EXPECT_TRUE(DeleteFile(deep));
  EXPECT_FALSE(PathExists(deep));
  EXPECT_TRUE(DeleteFile(deep));  // Already gone.
  EXPECT_TRUE(DeleteFile(Path("file")));
  EXPECT_TRUE(DeletePathRecursively(Path("a")));
  EXPECT_FALSE(PathExists(Path("a")));
  EXPECT_TRUE(DeletePathRecursively(Path("never")));
}

#if !defined(_WIN32)
TEST_F(FileUtilTest, DeletePathRecursivelyRemovesLinksNotTargets) {
  // Outside the tree to delete: a directory and a file that links point to.
  Write("outside/keep.txt", "precious");
  Write("tree/own.txt", "mine");
  ASSERT_TRUE(CreateDirectory(Path("tree/sub")));
  ASSERT_TRUE(CreateSymbolicLink(Path("outside"), Path("tree/sub/dir_link")));
  ASSERT_TRUE(CreateSymbolicLink(Path("outside/keep.txt"), Path("tree/file_link")));
  ASSERT_TRUE(CreateSymbolicLink(Path("nowhere"), Path("tree/dangling")));

  EXPECT_TRUE(DeletePathRecursively(Path("tree")));
  EXPECT_FALSE(PathExists(Path("tree")));
  EXPECT_EQ("precious", Read(Path("outside/keep.txt")));

  // A link given as the path itself goes, its target stays.
  ASSERT_TRUE(CreateSymbolicLink(Path("outside"), Path("top_link")));
  EXPECT_TRUE(DeletePathRecursively(Path("top_link")));
  EXPECT_FALSE(IsLink(Path("top_link")));
  EXPECT_EQ("precious", Read(Path("outside/keep.txt")));
  EXPECT_FALSE(DeletePathRecursively(FilePath()));
}

TEST_F(FileUtilTest, LinksAndPermissions) {
  Write("target", "t");
  ASSERT_TRUE(CreateSymbolicLink(Path("target"), Path("link")));
  EXPECT_TRUE(IsLink(Path("link")));
  EXPECT_FALSE(IsLink(Path("target")));
  FilePath read;
  ASSERT_TRUE(ReadSymbolicLink(Path("link"), &read));
  EXPECT_EQ(Path("target"), read);
  EXPECT_FALSE(ReadSymbolicLink(Path("target"), &read));
  EXPECT_TRUE(read.empty());
  EXPECT_FALSE(CreateSymbolicLink(Path("target"), Path("link")));  // Exists.

  ASSERT_TRUE(SetPosixFilePermissions(Path("target"), 0640));
  int mode = 0;
  ASSERT_TRUE(GetPosixFilePermissions(Path("target"), &mode));
  EXPECT_EQ(0640, mode);
  EXPECT_FALSE(GetPosixFilePermissions(Path("missing"), &mode));

  // A dangling link does not count as an existing path.
  ASSERT_TRUE(CreateSymbolicLink(Path("nowhere"), Path("dangling")));
  EXPECT_FALSE(PathExists(Path("dangling")));
  EXPECT_TRUE(IsLink(Path("dangling")));
  EXPECT_TRUE(DeleteFile(Path("dangling")));
  EXPECT_FALSE(IsLink(Path("dangling")));
}
#endif

TEST_F(FileUtilTest, CopyFileRefusesToCopyOntoItself) {
  Write("src", "contents");
  EXPECT_TRUE(CopyFile(Path("src"), Path("dst")));
  EXPECT_EQ("contents", Read(Path("dst")));
  Write("dst", "a longer previous content");
  EXPECT_TRUE(CopyFile(Path("src"), Path("dst")));
  EXPECT_EQ("contents", Read(Path("dst")));

  EXPECT_FALSE(CopyFile(Path("src"), Path("src")));
  EXPECT_FALSE(CopyFile(Path("src"), Path("./src").NormalizePathSeparators()));
  EXPECT_EQ("contents", Read(Path("src")));
  EXPECT_FALSE(CopyFile(Path("missing"), Path("x")));
  EXPECT_FALSE(CopyFile(temp_dir_.GetPath(), Path("x")));
}

TEST_F(FileUtilTest, CopyDirectory) {
  Write("from/a.txt", "a");
  Write("from/sub/b.txt", "b");
  Write("from/sub/deeper/c.txt", "c");
#if !defined(_WIN32)
  ASSERT_TRUE(CreateSymbolicLink(Path("from/a.txt"), Path("from/link")));
#endif

  // To a new path: the tree becomes that path.
  ASSERT_TRUE(CopyDirectory(Path("from"), Path("to"), true));
  EXPECT_EQ("a", Read(Path("to/a.txt")));
  EXPECT_EQ("b", Read(Path("to/sub/b.txt")));
  EXPECT_EQ("c", Read(Path("to/sub/deeper/c.txt")));
  EXPECT_FALSE(PathExists(Path("to/link")));  // Links are skipped.

  // Into an existing directory: the tree goes in under its own name.
  ASSERT_TRUE(CreateDirectory(Path("existing")));
  ASSERT_TRUE(CopyDirectory(Path("from"), Path("existing"), true));
  EXPECT_EQ("c", Read(Path("existing/from/sub/deeper/c.txt")));

  // Without recursion only the top-level files.
  ASSERT_TRUE(CopyDirectory(Path("from"), Path("flat"), false));
  EXPECT_EQ("a", Read(Path("flat/a.txt")));
  EXPECT_FALSE(PathExists(Path("flat/sub")));

  // A single file.
  ASSERT_TRUE(CopyDirectory(Path("from/a.txt"), Path("single.txt"), true));
  EXPECT_EQ("a", Read(Path("single.txt")));

  // Never onto itself or into its own subtree.
  EXPECT_FALSE(CopyDirectory(Path("from"), Path("from"), true));
  EXPECT_FALSE(CopyDirectory(Path("from"), Path("from/sub"), true));
  EXPECT_FALSE(CopyDirectory(Path("from"), Path("from/sub/new"), true));
  EXPECT_FALSE(PathExists(Path("from/sub/new")));
  EXPECT_FALSE(PathExists(Path("from/sub/from")));
  EXPECT_FALSE(CopyDirectory(Path("missing"), Path("x"), true));
}

TEST_F(FileUtilTest, MoveAndReplace) {
  Write("dir/f", "1");
  ASSERT_TRUE(Move(Path("dir"), Path("moved")));
  EXPECT_FALSE(PathExists(Path("dir")));
  EXPECT_EQ("1", Read(Path("moved/f")));
  Write("other", "2");
  ASSERT_TRUE(Move(Path("other"), Path("moved/f")));  // Replaces a file.
  EXPECT_EQ("2", Read(Path("moved/f")));
  EXPECT_FALSE(Move(Path("missing"), Path("x")));

  File::Error error = File::FILE_OK;
  EXPECT_FALSE(ReplaceFile(Path("missing"), Path("x"), &error));
  EXPECT_EQ(File::FILE_ERROR_NOT_FOUND, error);
  Write("new", "3");
  EXPECT_TRUE(ReplaceFile(Path("new"), Path("moved/f"), &error));
  EXPECT_EQ("3", Read(Path("moved/f")));
}

TEST_F(FileUtilTest, GetUniquePath) {
  const FilePath target = Path("App_old.exe");
  EXPECT_EQ(target, GetUniquePath(target));
  EXPECT_EQ(0, GetUniquePathNumber(target));
  Write("App_old.exe", "");
  EXPECT_EQ(Path("App_old (1).exe"), GetUniquePath(target));
  Write("App_old (1).exe", "");
  Write("App_old (3).exe", "");
  EXPECT_EQ(2, GetUniquePathNumber(target));
  EXPECT_EQ(Path("App_old (2).exe"), GetUniquePath(target));

  // The suffix goes before a double extension.
  Write("b.tar.gz", "");
  EXPECT_EQ(Path("b (1).tar.gz"), GetUniquePath(Path("b.tar.gz")));

  // All 100 variants taken: no answer.
  Write("full", "");
  for (int i = 1; i <= kMaxUniqueFiles; ++i)
    Write(StringPrintf("full (%d)", i).c_str(), "");
  EXPECT_EQ(-1, GetUniquePathNumber(Path("full")));
  EXPECT_TRUE(GetUniquePath(Path("full")).empty());
  ASSERT_TRUE(DeleteFile(Path("full (100)")));
  EXPECT_EQ(Path("full (100)"), GetUniquePath(Path("full")));
}

TEST_F(FileUtilTest, ContentsEqual) {
  Write("a", "line1\nline2\n");
  Write("b", "line1\nline2\n");
  Write("c", "line1\r\nline2\r\n");
  Write("d", "line1\nline3\n");
  Write("e", "");
  Write("f", "");
  EXPECT_TRUE(ContentsEqual(Path("a"), Path("b")));
  EXPECT_FALSE(ContentsEqual(Path("a"), Path("c")));
  EXPECT_FALSE(ContentsEqual(Path("a"), Path("d")));
  EXPECT_TRUE(ContentsEqual(Path("e"), Path("f")));
  EXPECT_FALSE(ContentsEqual(Path("a"), Path("missing")));
  EXPECT_FALSE(ContentsEqual(temp_dir_.GetPath(), temp_dir_.GetPath()));
  EXPECT_TRUE(TextContentsEqual(Path("a"), Path("c")));
  EXPECT_FALSE(TextContentsEqual(Path("a"), Path("d")));

  // Equal sizes, a difference past the first read chunk.
  std::string big(200000, 'z');
  Write("big1", big);
  big[150000] = 'y';
  Write("big2", big);
  EXPECT_FALSE(ContentsEqual(Path("big1"), Path("big2")));
}

TEST_F(FileUtilTest, TemporaryFilesAndDirectories) {
  FilePath file;
  ASSERT_TRUE(CreateTemporaryFileInDir(temp_dir_.GetPath(), &file));
  EXPECT_TRUE(temp_dir_.GetPath().IsParent(file));
  int64_t size = -1;
  EXPECT_TRUE(GetFileSize(file, &size));
  EXPECT_EQ(0, size);

  FilePath opened_path;
  File opened = CreateAndOpenTemporaryFileInDir(temp_dir_.GetPath(), &opened_path);
  ASSERT_TRUE(opened.IsValid());
  EXPECT_NE(file, opened_path);
  EXPECT_EQ(2, opened.Write(0, "hi", 2));
  EXPECT_EQ("hi", Read(opened_path));

  FilePath dir1, dir2;
  ASSERT_TRUE(CreateTemporaryDirInDir(temp_dir_.GetPath(), FILE_PATH_LITERAL("pre"), &dir1));
  ASSERT_TRUE(CreateTemporaryDirInDir(temp_dir_.GetPath(), FILE_PATH_LITERAL("pre"), &dir2));
  EXPECT_NE(dir1, dir2);
  EXPECT_TRUE(DirectoryExists(dir1));
  EXPECT_EQ(0u, dir1.BaseName().value().find(FILE_PATH_LITERAL("pre")));
  EXPECT_FALSE(CreateTemporaryFileInDir(Path("missing"), &file));

  FilePath system_temp;
  ASSERT_TRUE(GetTempDir(&system_temp));
  FilePath global;
  ASSERT_TRUE(CreateTemporaryFile(&global));
  EXPECT_TRUE(system_temp.IsParent(global));
  EXPECT_TRUE(DeleteFile(global));
}

TEST_F(FileUtilTest, InfoAndAbsolutePaths) {
  Write("dir/f", "12345");
  File::Info info;
  ASSERT_TRUE(GetFileInfo(Path("dir/f"), &info));
  EXPECT_EQ(5, info.size);
  EXPECT_FALSE(info.is_directory);
  ASSERT_TRUE(GetFileInfo(Path("dir"), &info));
  EXPECT_TRUE(info.is_directory);
  EXPECT_FALSE(GetFileInfo(Path("missing"), &info));

  const FilePath abs = MakeAbsoluteFilePath(Path("dir/../dir/f"));
  EXPECT_TRUE(abs.IsAbsolute());
  EXPECT_EQ(MakeAbsoluteFilePath(Path("dir/f")), abs);
  EXPECT_TRUE(MakeAbsoluteFilePath(Path("missing")).empty());
  FilePath normalized;
  EXPECT_TRUE(NormalizeFilePath(Path("dir/./f"), &normalized));
  EXPECT_EQ(abs, normalized);
  EXPECT_FALSE(NormalizeFilePath(Path("dir"), &normalized));  // Directories fail.

  EXPECT_TRUE(PathIsWritable(Path("dir/f")));
  FilePath cwd;
  ASSERT_TRUE(GetCurrentDirectory(&cwd));
  ASSERT_TRUE(SetCurrentDirectory(Path("dir")));
  EXPECT_TRUE(PathExists(FilePath(FILE_PATH_LITERAL("f"))));
  ASSERT_TRUE(SetCurrentDirectory(cwd));
  EXPECT_FALSE(SetCurrentDirectory(Path("missing")));
}

}  // namespace
}  // namespace base
