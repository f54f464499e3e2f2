/*
 * Tests FileEnumerator against a small real directory tree, and MatchesPattern() on its own with
 * plain strings. The fixture builds the same tree in a fresh temporary directory for each of its
 * tests, and List() turns a whole enumeration into relative names with '/', so one expected list
 * serves all platforms. The expected lists check order as well as content: sorted within a
 * directory, subdirectories' contents afterwards. Link behaviour is tested outside Windows only.
 */
#include "base/files/file_enumerator.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"

namespace base {
namespace {

using Names = std::vector<std::string>;

// The tree holds nine files and three directories. "App_old (x.exe" lacks its closing parenthesis
// on purpose of the pattern cases, and "other.d" is a directory whose name looks like it has an
// extension.
class FileEnumeratorTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    // Parents come before their children in this list, so "sub" exists by the time "sub/deep" is
    // created.
    for (const char* dir : {"sub", "sub/deep", "other.d"})
      ASSERT_TRUE(CreateDirectory(Path(dir)));
    for (const char* file : {"a.txt", "b.log", "App_old.exe", "App_old (1).exe", "App_old (22).exe",
                             "App_old (x.exe", "sub/c.txt", "sub/deep/d.txt", "other.d/e.bin"}) {
      // The five bytes written here are the size InfoAndErrors expects.
      ASSERT_TRUE(WriteFile(Path(file), "12345"));
    }
  }
  // Callers write '/' and the path is converted to the native separator, so it compares equal to
  // what Next() returns.
  FilePath Path(const char* relative) const {
    return temp_dir_.GetPath().Append(FilePath::FromUTF8Unsafe(relative).NormalizePathSeparators());
  }
  // Relative names of everything the enumerator gives, in its order, with
  // '/' between components.
  Names List(FileEnumerator& e) const {
    // Runs the enumerator to its end, so a later Next() on it gives an empty path.
    Names out;
    for (FilePath p = e.Next(); !p.empty(); p = e.Next()) {
      // Declared inside the loop because AppendRelativePath() adds to what the path already holds.
      FilePath rel;
      EXPECT_TRUE(temp_dir_.GetPath().AppendRelativePath(p, &rel)) << p;
      out.push_back(rel.NormalizePathSeparatorsTo(FILE_PATH_LITERAL('/')).AsUTF8Unsafe());
    }
    return out;
  }
  ScopedTempDir temp_dir_;
};

TEST_F(FileEnumeratorTest, TypesAndRecursion) {
  FileEnumerator files(temp_dir_.GetPath(), false, FileEnumerator::FILES);
  // The order is by character code: a space sorts before '.', putting "App_old (1).exe" ahead of
  // "App_old.exe", and capitals sort before small letters, putting "App_old.exe" ahead of "a.txt".
  EXPECT_EQ((Names{"App_old (1).exe", "App_old (22).exe", "App_old (x.exe", "App_old.exe", "a.txt",
                   "b.log"}),
            List(files));
  FileEnumerator dirs(temp_dir_.GetPath(), false, FileEnumerator::DIRECTORIES);
  EXPECT_EQ((Names{"other.d", "sub"}), List(dirs));
  FileEnumerator all(temp_dir_.GetPath(), true,
                     FileEnumerator::FILES | FileEnumerator::DIRECTORIES);
  const Names listed = List(all);
  // Nine files plus three directories; the root itself is not counted.
  EXPECT_EQ(12u, listed.size());
  // A directory comes before what it holds.
  auto pos = [&](const char* n) {
    return std::find(listed.begin(), listed.end(), n) - listed.begin();
  };
  EXPECT_LT(pos("sub"), pos("sub/c.txt"));
  EXPECT_LT(pos("sub/deep"), pos("sub/deep/d.txt"));
  EXPECT_EQ(FilePath(), all.Next());  // Stays at the end.

  // ".." is kept as a plain name rather than resolved, hence "sub/..". c.txt is missing because
  // FILES is not requested.
  FileEnumerator dot_dot(Path("sub"), false,
                         FileEnumerator::DIRECTORIES | FileEnumerator::INCLUDE_DOT_DOT);
  EXPECT_EQ((Names{"sub/..", "sub/deep"}), List(dot_dot));
}

TEST_F(FileEnumeratorTest, Patterns) {
  // Each row lists files only, so directories affect the result just by being entered or not.
  // "*.d" with recursion does enter "other.d", yet yields nothing: the directory is not a file and
  // "e.bin" does not match. "App_old (?).exe" leaves out "(22)" because '?' stands for exactly one
  // character.
  struct Case {
    const char* pattern;
    bool recursive;
    FileEnumerator::FolderSearchPolicy policy;
    Names expected;
  } const cases[] = {
      {"App_old (*).exe",
       false,
       FileEnumerator::FolderSearchPolicy::MATCH_ONLY,
       {"App_old (1).exe", "App_old (22).exe"}},
      {"App_old (?).exe",
       false,
       FileEnumerator::FolderSearchPolicy::MATCH_ONLY,
       {"App_old (1).exe"}},
      {"*.txt", false, FileEnumerator::FolderSearchPolicy::MATCH_ONLY, {"a.txt"}},
      // MATCH_ONLY recurses only into matching directories.
      {"*.txt", true, FileEnumerator::FolderSearchPolicy::MATCH_ONLY, {"a.txt"}},
      {"*.txt",
       true,
       FileEnumerator::FolderSearchPolicy::ALL,
       {"a.txt", "sub/c.txt", "sub/deep/d.txt"}},
      {"*.d", true, FileEnumerator::FolderSearchPolicy::MATCH_ONLY, {}},
      {"*",
       false,
       FileEnumerator::FolderSearchPolicy::MATCH_ONLY,
       {"App_old (1).exe", "App_old (22).exe", "App_old (x.exe", "App_old.exe", "a.txt", "b.log"}},
#if defined(_WIN32)
      // Patterns match without regard to case on Windows.
      {"A*",
       false,
       FileEnumerator::FolderSearchPolicy::MATCH_ONLY,
       {"App_old (1).exe", "App_old (22).exe", "App_old (x.exe", "App_old.exe", "a.txt"}},
#else
      {"A*",
       false,
       FileEnumerator::FolderSearchPolicy::MATCH_ONLY,
       {"App_old (1).exe", "App_old (22).exe", "App_old (x.exe", "App_old.exe"}},
#endif
      {"nothing*", false, FileEnumerator::FolderSearchPolicy::MATCH_ONLY, {}},
  };
  for (const auto& c : cases) {
    // A new enumerator per row, since one cannot be rewound.
    FileEnumerator e(temp_dir_.GetPath(), c.recursive, FileEnumerator::FILES,
                     FilePath::FromUTF8Unsafe(c.pattern).value(), c.policy);
    EXPECT_EQ(c.expected, List(e)) << c.pattern << " recursive=" << c.recursive;
  }
}

TEST(FileEnumeratorPatternTest, Matching) {
  // match is the expected result with case respected, match_ignoring_case without; they differ
  // just for "*.exe" against "x.EXE". "*a*b*c" fails on "abcab" because the pattern must reach the
  // end of the name and no 'c' follows the first one.
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
    bool match_ignoring_case;
  } const cases[] = {
      {"", "", true, true},
      {"*", "", true, true},
      {"*", "abc", true, true},
      {"?", "", false, false},
      {"a?c", "abc", true, true},
      {"a?c", "ac", false, false},
      {"*.exe", "x.EXE", false, true},
      {"*a*b*c*", "xxaxxbxxcxx", true, true},
      {"*a*b*c", "abcab", false, false},
      {"**", "x", true, true},
      {"a*", "b", false, false},
      {"(*)", "(1)", true, true},
  };
  for (const auto& c : cases) {
    const FilePath p = FilePath::FromUTF8Unsafe(c.pattern);
    const FilePath n = FilePath::FromUTF8Unsafe(c.name);
    EXPECT_EQ(c.match, FileEnumerator::MatchesPattern(p.value(), n.value(), false))
        << c.pattern << " ~ " << c.name;
    EXPECT_EQ(c.match_ignoring_case, FileEnumerator::MatchesPattern(p.value(), n.value(), true))
        << c.pattern << " ~ " << c.name;
  }
  // Many stars against a long name that almost matches stays fast.
  const FilePath::StringType long_name(5000, 'a');
  // The eight "*a" pairs use up the first eight characters, then the last star moves through the
  // remaining 4992 looking for a 'b'. Retrying the earlier stars as well would multiply the work
  // enormously.
  const FilePath::StringType stars = FilePath::FromUTF8Unsafe("*a*a*a*a*a*a*a*a*b").value();
  EXPECT_FALSE(FileEnumerator::MatchesPattern(stars, long_name, false));
}

TEST_F(FileEnumeratorTest, InfoAndErrors) {
  FileEnumerator e(Path("sub"), false, FileEnumerator::FILES | FileEnumerator::DIRECTORIES);
  // "c.txt" sorts before "deep", which fixes the order of the two Next() calls.
  ASSERT_EQ(Path("sub/c.txt"), e.Next());
  // GetInfo() returns a copy, so info stays valid after the enumerator moves on.
  FileEnumerator::FileInfo info = e.GetInfo();
  EXPECT_EQ(FilePath(FILE_PATH_LITERAL("c.txt")), info.GetName());
  EXPECT_EQ(5, info.GetSize());
  EXPECT_FALSE(info.IsDirectory());
  EXPECT_FALSE(info.GetLastModifiedTime().is_null());
  ASSERT_EQ(Path("sub/deep"), e.Next());
  EXPECT_TRUE(e.GetInfo().IsDirectory());

  // The same missing root under both policies: each gives an empty path at once, and with
  // STOP_ENUMERATION the error code is checked as well.
  FileEnumerator missing(Path("missing"), true, FileEnumerator::FILES, FilePath::StringType(),
                         FileEnumerator::FolderSearchPolicy::ALL,
                         FileEnumerator::ErrorPolicy::STOP_ENUMERATION);
  EXPECT_TRUE(missing.Next().empty());
  EXPECT_EQ(File::FILE_ERROR_NOT_FOUND, missing.GetError());
  FileEnumerator ignoring(Path("missing"), true, FileEnumerator::FILES);
  EXPECT_TRUE(ignoring.Next().empty());
}

#if !defined(_WIN32)
TEST_F(FileEnumeratorTest, LinksAreNeverEntered) {
  // A link back to the root would loop; one outside would escape.
  ASSERT_TRUE(CreateSymbolicLink(temp_dir_.GetPath(), Path("sub/loop")));
  // Together with "loop" this covers a link to a directory and a link to a file.
  ASSERT_TRUE(CreateSymbolicLink(Path("a.txt"), Path("sub/file_link")));
  // Links are described by their targets here, so "loop" is listed as a directory and "file_link"
  // as a file. Had "loop" been entered, the root's entries would show up below it.
  FileEnumerator plain(Path("sub"), true, FileEnumerator::FILES | FileEnumerator::DIRECTORIES);
  EXPECT_EQ((Names{"sub/c.txt", "sub/deep", "sub/file_link", "sub/loop", "sub/deep/d.txt"}),
            List(plain));

  // Shown as links: the link to a directory is listed among files.
  FileEnumerator shown(Path("sub"), true, FileEnumerator::FILES | FileEnumerator::SHOW_SYM_LINKS);
  // List() is not used because GetInfo() must be called between one Next() and the next.
  Names names;
  for (FilePath p = shown.Next(); !p.empty(); p = shown.Next()) {
    names.push_back(p.BaseName().AsUTF8Unsafe());
    if (p.BaseName().value() == "loop") {
      EXPECT_TRUE(shown.GetInfo().info().is_symbolic_link);
    }
  }
  // "deep" is a directory and so not listed, but it is still entered, which is why "d.txt" appears
  // at the end.
  EXPECT_EQ((Names{"c.txt", "file_link", "loop", "d.txt"}), names);
}
#endif

}  // namespace
}  // namespace base
