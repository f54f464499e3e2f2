/*
 * Checks the path grammar and the path class built on it, mostly with tables of inputs and
 * expected results. The grammar tests run a row through a POSIX and a Windows rule object, so
 * drive letters, UNC roots and backslashes are exercised on any host. The later tests go through
 * FilePath itself, which follows the host's style, so their literals are wrapped to get the host's
 * character type. The tests share nothing but constants and can run in any order. The table loops
 * stream the failing input, since a line number alone would not identify the row.
 */
#include "base/files/file_path.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "base/dcheck_is_on.h"
#include "base/files/file_path_rules.h"

namespace base {
namespace {

using internal::PathRules;
using internal::PathStyle;

// Both rule objects use char, so one narrow literal can feed both styles. They hold nothing but
// the style, which keeps them constant and free to share between tests.
constexpr PathRules<char> kPosix(PathStyle::kPosix);
constexpr PathRules<char> kWin(PathStyle::kWindows);

// One input with the result expected under each style. A row where the two differ usually turns on
// a backslash or a drive letter, which are ordinary characters to POSIX.
struct UnaryCase {
  const char* input;
  const char* posix;
  const char* windows;
};

// The cut point depends on where the last separator sits relative to the drive prefix. For "c:/aa"
// on Windows the prefix length is 2 and the last separator is at index 2, so the root is kept:
// "c:/". POSIX sees no drive, cuts at index 2 and leaves "c:". "0:" gives "." in both styles
// because a digit is not a drive letter.
TEST(FilePathRulesTest, DirName) {
  const UnaryCase cases[] = {
      {"", ".", "."},
      {"aa", ".", "."},
      {"/aa/bb", "/aa", "/aa"},
      {"/aa/bb/", "/aa", "/aa"},
      {"/aa/bb//", "/aa", "/aa"},
      {"/aa/bb/ccc", "/aa/bb", "/aa/bb"},
      {"/aa", "/", "/"},
      {"/aa/", "/", "/"},
      {"/", "/", "/"},
      {"//", "//", "//"},
      {"///", "/", "/"},
      {"aa/", ".", "."},
      {"aa/bb", "aa", "aa"},
      {"aa/bb/", "aa", "aa"},
      {"0:", ".", "."},
      {"c:", ".", "c:"},
      {"C:", ".", "C:"},
      {"c:aa", ".", "c:"},
      {"c:/", ".", "c:/"},
      {"c://", ".", "c://"},
      {"c:/aa", "c:", "c:/"},
      {"c:/aa/bb", "c:/aa", "c:/aa"},
      {"c:\\aa\\bb", ".", "c:\\aa"},
      {"aa\\bb\\cc", ".", "aa\\bb"},
      {"\\aa", ".", "\\"},
      {"\\\\server\\share", ".", "\\\\server"},
      {"\\\\server", ".", "\\\\"},
      {"\\\\", ".", "\\\\"},
      {"/aa/b\\c", "/aa", "/aa/b"},
  };
  for (const auto& c : cases) {
    // The result is a std::string, so the comparison with the expected char pointer is by content,
    // not by address.
    EXPECT_EQ(c.posix, kPosix.DirName(c.input)) << c.input;
    EXPECT_EQ(c.windows, kWin.DirName(c.input)) << c.input;
  }
}

// The drive prefix is erased before the last separator is looked up, so "c:" becomes empty on
// Windows while "c:/" leaves "/". A remainder that is only a root is kept whole; cutting after its
// last separator would leave nothing.
TEST(FilePathRulesTest, BaseName) {
  const UnaryCase cases[] = {
      {"", "", ""},
      {"aa", "aa", "aa"},
      {"/aa/bb", "bb", "bb"},
      {"/aa/bb/", "bb", "bb"},
      {"/aa/bb//", "bb", "bb"},
      {"/", "/", "/"},
      {"//", "//", "//"},
      {"///", "/", "/"},
      {"c:", "c:", ""},
      {"c:aa", "c:aa", "aa"},
      {"c:/", "c:", "/"},
      {"c:/aa", "aa", "aa"},
      {"c:\\aa\\bb", "c:\\aa\\bb", "bb"},
      {"\\\\server\\share", "\\\\server\\share", "share"},
      {"\\\\", "\\\\", "\\\\"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.posix, kPosix.BaseName(c.input)) << c.input;
    EXPECT_EQ(c.windows, kWin.BaseName(c.input)) << c.input;
  }
}

// Two separators at the root are kept as the alternate root, but three or more collapse to one.
// With a drive the same rule starts after the colon: "c:" plus three backslashes is cut from 5
// characters to 4 and then to 3, while "c:" plus two stays at 4.
TEST(FilePathRulesTest, StripTrailingSeparators) {
  const UnaryCase cases[] = {
      {"", "", ""},
      {"/", "/", "/"},
      {"//", "//", "//"},
      {"///", "/", "/"},
      {"////", "/", "/"},
      {"aa/", "aa", "aa"},
      {"aa//", "aa", "aa"},
      {"/aa/bb//", "/aa/bb", "/aa/bb"},
      {"aa\\", "aa\\", "aa"},
      {"c:\\", "c:\\", "c:\\"},
      {"c:\\\\", "c:\\\\", "c:\\\\"},
      {"c:\\\\\\", "c:\\\\\\", "c:\\"},
      {"c:aa\\", "c:aa\\", "c:aa"},
  };
  for (const auto& c : cases) {
    std::string p = c.input;
    kPosix.StripTrailingSeparators(p);
    EXPECT_EQ(c.posix, p) << c.input;
    // The call edits its argument in place, so the second style needs the original input again.
    p = c.input;
    kWin.StripTrailingSeparators(p);
    EXPECT_EQ(c.windows, p) << c.input;
  }
}

// Joining strips trailing separators from the base, then inserts the style's primary one.
// Separators already inside either part are not rewritten, hence the mixed "/aa/bb\\cc" on
// Windows. No separator goes in after an empty base or a bare drive: it would turn "cc" into
// "/cc", and the drive-relative "c:aa" into a path from the drive's root.
TEST(FilePathRulesTest, Append) {
  struct Case {
    const char* base;
    const char* component;
    const char* posix;
    const char* windows;
  } const cases[] = {
      {"", "cc", "cc", "cc"},
      {".", "ff", "ff", "ff"},
      {".", "", ".", "."},
      {"/", "cc", "/cc", "/cc"},
      {"/aa", "", "/aa", "/aa"},
      {"/aa/", "", "/aa", "/aa"},
      {"//aa", "bb", "//aa/bb", "//aa\\bb"},
      {"/aa/bb", "cc", "/aa/bb/cc", "/aa/bb\\cc"},
      {"/aa/bb/", "cc", "/aa/bb/cc", "/aa/bb\\cc"},
      {"/aa/bb//", "cc", "/aa/bb/cc", "/aa/bb\\cc"},
      {"aa", "b\\c", "aa/b\\c", "aa\\b\\c"},
      {"c:", "aa", "c:/aa", "c:aa"},
      {"c:/", "aa", "c:/aa", "c:/aa"},
      {"c:\\", "aa", "c:\\/aa", "c:\\aa"},
      {"\\\\server", "share", "\\\\server/share", "\\\\server\\share"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.posix, kPosix.Append(c.base, c.component)) << c.base << " + " << c.component;
    EXPECT_EQ(c.windows, kWin.Append(c.base, c.component)) << c.base << " + " << c.component;
  }
  // An embedded NUL ends the component.
  EXPECT_EQ("aa/b", kPosix.Append("aa", std::string_view("b\0c", 3)));
}

// On Windows a single leading separator is not enough, because such a path still depends on the
// current drive. It takes a drive followed by a separator, or two leading separators. "c:a" has a
// drive but stays relative to that drive's current directory.
TEST(FilePathRulesTest, IsAbsoluteAndDriveLetters) {
  struct Case {
    const char* path;
    bool posix;
    bool windows;
  } const cases[] = {
      {"", false, false},
      {"a", false, false},
      {"/", true, false},
      {"/a", true, false},
      {"\\a", false, false},
      {"//server", true, true},
      {"\\\\server\\s", false, true},
      {"c:", false, false},
      {"c:a", false, false},
      {"c:/", false, true},
      {"C:\\a", false, true},
      {"1:\\a", false, false},
      {"\\\\?\\C:\\a", false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.posix, kPosix.IsAbsolute(c.path)) << c.path;
    EXPECT_EQ(c.windows, kWin.IsAbsolute(c.path)) << c.path;
  }
  // The return value is the index of the colon, so 1 is the sole success value and npos means no
  // drive.
  EXPECT_EQ(1u, kWin.FindDriveLetter("z:"));
  EXPECT_EQ(PathRules<char>::npos, kWin.FindDriveLetter("zz:"));
  EXPECT_EQ(PathRules<char>::npos, kPosix.FindDriveLetter("c:"));
}

// The list is built from the leaf upwards by repeated BaseName and DirName until DirName returns
// its own input, then reversed. The root and the drive are added last, so they come out first.
TEST(FilePathRulesTest, GetComponents) {
  using V = std::vector<std::string>;
  EXPECT_EQ(V{}, kPosix.GetComponents(""));
  // The current directory contributes no component, so "." gives the same empty list as an empty
  // path.
  EXPECT_EQ(V{}, kPosix.GetComponents("."));
  EXPECT_EQ(V{"a"}, kPosix.GetComponents("a"));
  // The extra parentheses keep the preprocessor from splitting the macro argument at the commas
  // inside the braces.
  EXPECT_EQ((V{"/", "foo", "bar"}), kPosix.GetComponents("/foo//bar/"));
  EXPECT_EQ((V{"//", "foo"}), kPosix.GetComponents("//foo"));
  // Parent references stay in the list; resolving them would need the file system, as "foo" might
  // be a symbolic link.
  EXPECT_EQ((V{"foo", "..", "bar"}), kPosix.GetComponents("foo/../bar"));
  EXPECT_EQ((V{"C:", "\\", "foo", "bar"}), kWin.GetComponents("C:\\foo/bar"));
  EXPECT_EQ((V{"C:", "foo"}), kWin.GetComponents("C:foo"));
  EXPECT_EQ((V{"\\\\", "server", "share"}), kWin.GetComponents("\\\\server\\share"));
}

// Whole components are compared, not string prefixes, so "/foo/bar" is no parent of
// "/foo/bar2/baz". The child must have more components than the parent, which rules out equal
// paths even when one ends in a separator. An empty parent has no components and is refused.
TEST(FilePathRulesTest, IsParentAndAppendRelativePath) {
  struct Case {
    const char* parent;
    const char* child;
    bool posix;
    bool windows;
    const char* windows_relative;  // When windows is true.
  } const cases[] = {
      {"/", "/foo/bar/baz", true, true, "foo\\bar\\baz"},
      {"/foo/bar", "/foo/bar/baz", true, true, "baz"},
      {"/foo/bar/", "/foo/bar/baz", true, true, "baz"},
      {"//foo/bar/", "//foo/bar/baz", true, true, "baz"},
      {"/foo/bar", "/foo2/bar/baz", false, false, ""},
      {"/foo/bar", "/foo/bar2/baz", false, false, ""},
      {"/foo/bar", "/foo/bar", false, false, ""},
      {"/foo/bar", "/foo/bar/", false, false, ""},
      {"/foo/bar/baz", "/foo/bar", false, false, ""},
      {"foo/bar", "foo/bar/baz", true, true, "baz"},
      {"", "foo", false, false, ""},
      {"c:/foo/bar", "c:/foo/bar/baz", true, true, "baz"},
      {"C:/foo/bar", "c:/foo/bar/baz", false, true, "baz"},
      {"c:/foo/bar", "d:/foo/bar/baz", false, false, ""},
      {"c:\\foo", "c:\\foo\\bar", false, true, "bar"},
      {"\\\\server\\share", "\\\\server\\share\\dir\\f", false, true, "dir\\f"},
      {"\\\\server\\share", "\\\\other\\share\\dir", false, false, ""},
      // Case matters beyond the drive letter, as in the file system's view
      // of names the caller typed.
      {"c:\\Foo", "c:\\foo\\bar", false, false, ""},
  };
  for (const auto& c : cases) {
    // A null output asks for the yes or no answer alone.
    EXPECT_EQ(c.posix, kPosix.AppendRelativePath(c.parent, c.child, nullptr))
        << c.parent << " / " << c.child;
    std::string rel;
    // The output starts empty, so a match leaves just the relative part in it, joined with
    // backslashes whatever separators the child used.
    EXPECT_EQ(c.windows, kWin.AppendRelativePath(c.parent, c.child, &rel))
        << c.parent << " / " << c.child;
    if (c.windows) {
      EXPECT_EQ(c.windows_relative, rel) << c.parent << " / " << c.child;
    }
  }
  // The relative part is appended to what the output already holds.
  std::string out = "/base";
  EXPECT_TRUE(kPosix.AppendRelativePath("/a", "/a/b/c", &out));
  EXPECT_EQ("/base/b/c", out);
}

// The test is made per component, so "a.." and "a/..b/c" do not count although they contain two
// dots. ". ." fails because its dots are not adjacent. "c:.." climbs on Windows, where the drive
// is split off first, but is one plain name on POSIX.
TEST(FilePathRulesTest, ReferencesParent) {
  struct Case {
    const char* path;
    bool posix;
    bool windows;
  } const cases[] = {
      {".", false, false},   {"..", true, true},     {"../", true, true},
      {"/..", true, true},   {"a/../b", true, true}, {"a\\..\\b", false, true},
      {"a..", false, false}, {"..a", false, false},  {"a/..b/c", false, false},
      {"... ", false, true}, {".. .", false, true},  {"a/ ..\t/b", false, true},
      {". .", false, false}, {"c:..", false, true},  {"...", false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.posix, kPosix.ReferencesParent(c.path)) << c.path;
    EXPECT_EQ(c.windows, kWin.ReferencesParent(c.path)) << c.path;
  }
}

TEST(FilePathRulesTest, NormalizeAndEquality) {
  // A backslash is an ordinary name character on POSIX, so it survives.
  EXPECT_EQ("a\\b/c", kPosix.NormalizeSeparatorsTo("a\\b/c", '/'));
  EXPECT_EQ("a\\b\\c", kWin.NormalizeSeparatorsTo("a\\b/c", '\\'));
  EXPECT_EQ("a/b/c", kWin.NormalizeSeparatorsTo("a\\b/c", '/'));
  EXPECT_TRUE(kWin.Equal("c:\\a", "C:\\a"));
  // Folding stops at the drive letter; the rest must match exactly.
  EXPECT_FALSE(kWin.Equal("c:\\a", "C:\\A"));
  EXPECT_FALSE(kPosix.Equal("c:/a", "C:/a"));
}

TEST(FilePathRulesTest, CompareIgnoreCase) {
  using R = PathRules<char>;
  EXPECT_EQ(0, R::CompareIgnoreCase("C:\\Program Files\\App.EXE", "c:\\program files\\app.exe"));
  EXPECT_LT(R::CompareIgnoreCase("abc", "ABD"), 0);
  // When the common length matches, the longer string sorts after the shorter.
  EXPECT_GT(R::CompareIgnoreCase("abcd", "ABC"), 0);
  EXPECT_LT(R::CompareIgnoreCase("", "a"), 0);
  // Bytes above ASCII are compared unsigned and are not folded.
  EXPECT_NE(0, R::CompareIgnoreCase("\xC3\xA9", "\xC3\x89"));
  // As a signed char 0xC3 would be -61 and sort before the letter; the unsigned conversion puts it
  // after.
  EXPECT_LT(R::CompareIgnoreCase("a", "\xC3"), 0);
  using W = PathRules<wchar_t>;
  // Wide strings fold Latin-1 by subtracting 0x20, so 0xE9 becomes 0xC9.
  EXPECT_EQ(0, W::CompareIgnoreCase(L"\u00e9t\u00e9", L"\u00c9T\u00c9"));
  // The division sign 0xF7 minus 0x20 is 0xD7, the multiplication sign. Without its exclusion from
  // folding these two unrelated symbols would compare equal.
  EXPECT_NE(0, W::CompareIgnoreCase(L"\u00f7", L"\u00d7"));
}

// ---- FilePath on the host's rules.

#define FPL(x) FILE_PATH_LITERAL(x)

TEST(FilePathTest, ConstructionDropsTextAfterNul) {
  const FilePath::CharType raw[] = FPL("abc\0def");
  // The explicit length carries the view past the NUL. Built from the pointer alone, the view
  // would already end at "abc" and the constructor would have nothing to drop.
  FilePath p(FilePath::StringPieceType(raw, 7));
  EXPECT_EQ(FPL("abc"), p.value());
}

// For "foo.tar.gz" the final extension has 3 characters and the inner one, "tar", has 3, giving 3
// + 3 + 1 = 7 for ".tar.gz". The inner part must have 1 to 4 characters, so "foo.longer.gz" and
// "foo..gz" yield just ".gz". Dots in directory names do not count.
TEST(FilePathTest, Extensions) {
  struct Case {
    const FilePath::CharType* path;
    const FilePath::CharType* extension;
    const FilePath::CharType* final_extension;
    const FilePath::CharType* without_extension;
  } const cases[] = {
      {FPL(""), FPL(""), FPL(""), FPL("")},
      {FPL("."), FPL(""), FPL(""), FPL(".")},
      {FPL(".."), FPL(""), FPL(""), FPL("..")},
      {FPL("foo"), FPL(""), FPL(""), FPL("foo")},
      {FPL("foo.txt"), FPL(".txt"), FPL(".txt"), FPL("foo")},
      {FPL("foo."), FPL("."), FPL("."), FPL("foo")},
      {FPL("/dir.d/foo"), FPL(""), FPL(""), FPL("/dir.d/foo")},
      {FPL("/dir/foo.txt/"), FPL(".txt"), FPL(".txt"), FPL("/dir/foo")},
      {FPL("foo.tar.gz"), FPL(".tar.gz"), FPL(".gz"), FPL("foo")},
      {FPL("foo.TAR.GZ"), FPL(".TAR.GZ"), FPL(".GZ"), FPL("foo")},
      {FPL("foo.tar.bz2"), FPL(".tar.bz2"), FPL(".bz2"), FPL("foo")},
      {FPL("foo.tar.xz"), FPL(".tar.xz"), FPL(".xz"), FPL("foo")},
      {FPL("foo.x.z"), FPL(".x.z"), FPL(".z"), FPL("foo")},
      {FPL("foo.gz"), FPL(".gz"), FPL(".gz"), FPL("foo")},
      {FPL("foo.longer.gz"), FPL(".gz"), FPL(".gz"), FPL("foo.longer")},
      {FPL("foo..gz"), FPL(".gz"), FPL(".gz"), FPL("foo.")},
      {FPL(".tar.gz"), FPL(".gz"), FPL(".gz"), FPL(".tar")},
      {FPL("foo.tar.zip"), FPL(".zip"), FPL(".zip"), FPL("foo.tar")},
      {FPL(".bashrc"), FPL(".bashrc"), FPL(".bashrc"), FPL("")},
  };
  for (const auto& c : cases) {
    const FilePath p(c.path);
    EXPECT_EQ(c.extension, p.Extension()) << p;
    EXPECT_EQ(c.final_extension, p.FinalExtension()) << p;
    EXPECT_EQ(c.without_extension, p.RemoveExtension().value()) << p;
  }
  EXPECT_EQ(FPL("foo.tar"), FilePath(FPL("foo.tar.gz")).RemoveFinalExtension().value());
  EXPECT_TRUE(FilePath(FPL("a/b.TXT")).MatchesExtension(FPL(".txt")));
  // The argument must include the dot, because the extension it is compared with does.
  EXPECT_FALSE(FilePath(FPL("a/b.txt")).MatchesExtension(FPL("txt")));
  EXPECT_TRUE(FilePath(FPL("b.tar.gz")).MatchesExtension(FPL(".tar.gz")));
  EXPECT_TRUE(FilePath(FPL("b.tar.gz")).MatchesFinalExtension(FPL(".GZ")));
}

// One argument goes to three operations that treat it differently. Insertion uses it verbatim, so
// "." gives "foo..dll". Adding supplies a missing dot and reuses one that already ends the name,
// so "foo." plus ".txt" is "foo.txt". Replacing first drops the whole compound extension, turning
// "a.tar.gz" into "a. (1)".
TEST(FilePathTest, ExtensionEditing) {
  struct Case {
    const FilePath::CharType* path;
    const FilePath::CharType* argument;
    const FilePath::CharType* inserted;
    const FilePath::CharType* added;
    const FilePath::CharType* replaced;
  } const cases[] = {
      {FPL(""), FPL(".txt"), FPL(""), FPL(""), FPL("")},
      {FPL("."), FPL("txt"), FPL(""), FPL(""), FPL("")},
      {FPL("/a/.."), FPL("txt"), FPL(""), FPL(""), FPL("")},
      {FPL("foo"), FPL(""), FPL("foo"), FPL("foo"), FPL("foo")},
      {FPL("foo.dll"), FPL("."), FPL("foo..dll"), FPL("foo.dll"), FPL("foo")},
      {FPL("foo.dll"), FPL("txt"), FPL("footxt.dll"), FPL("foo.dll.txt"), FPL("foo.txt")},
      {FPL("foo.dll"), FPL(".txt"), FPL("foo.txt.dll"), FPL("foo.dll.txt"), FPL("foo.txt")},
      {FPL("foo."), FPL(".txt"), FPL("foo.txt."), FPL("foo.txt"), FPL("foo.txt")},
      {FPL("/d.x/foo"), FPL("_1"), FPL("/d.x/foo_1"), FPL("/d.x/foo._1"), FPL("/d.x/foo._1")},
      {FPL("a.tar.gz"), FPL(" (1)"), FPL("a (1).tar.gz"), FPL("a.tar.gz. (1)"), FPL("a. (1)")},
      {FPL("App_old.exe"), FPL(" (*)"), FPL("App_old (*).exe"), FPL("App_old.exe. (*)"),
       FPL("App_old. (*)")},
  };
  for (const auto& c : cases) {
    const FilePath p(c.path);
    EXPECT_EQ(c.inserted, p.InsertBeforeExtension(c.argument).value()) << p << " " << c.argument;
    EXPECT_EQ(c.added, p.AddExtension(c.argument).value()) << p << " " << c.argument;
    EXPECT_EQ(c.replaced, p.ReplaceExtension(c.argument).value()) << p << " " << c.argument;
  }
  // The ASCII variants take narrow literals on every host, so the argument needs no wrapper even
  // where paths are wide.
  EXPECT_EQ(FPL("x_old.exe"), FilePath(FPL("x.exe")).InsertBeforeExtensionASCII("_old").value());
  EXPECT_EQ(FPL("x.json"), FilePath(FPL("x")).AddExtensionASCII("json").value());
}

TEST(FilePathTest, SeparatorsAndComparison) {
  const FilePath dir(FPL("a/b"));
  EXPECT_FALSE(dir.EndsWithSeparator());
  EXPECT_TRUE(dir.AsEndingWithSeparator().EndsWithSeparator());
  EXPECT_EQ(dir, dir.AsEndingWithSeparator().StripTrailingSeparators());
  // An empty path stays empty; a separator added to it would name the root.
  EXPECT_TRUE(FilePath().AsEndingWithSeparator().empty());
  EXPECT_EQ(dir.Append(FPL("c")), dir.AppendASCII("c"));
  EXPECT_EQ(dir.Append(FPL("c")), dir.Append(FilePath(FPL("c"))));
  EXPECT_TRUE(FilePath(FPL("a")) < FilePath(FPL("b")));
  EXPECT_TRUE(FilePath::CompareEqualIgnoreCase(FPL("ABC.txt"), FPL("abc.TXT")));
  EXPECT_TRUE(FilePath::CompareLessIgnoreCase(FPL("abc"), FPL("ABD")));
  EXPECT_TRUE(FilePath::IsSeparator(FPL('/')));
  // In the joined three-character path, index 1 is the separator that Append inserted.
  EXPECT_EQ(FilePath::kSeparators[0], FilePath(FPL("x")).Append(FPL("y")).value()[1]);
  std::ostringstream out;
  out << FilePath(FPL("/tmp/x"));
  EXPECT_EQ("/tmp/x", out.str());
}

#if DCHECK_IS_ON() && GTEST_HAS_DEATH_TEST
// Built only where DCHECKs are active and the test framework supports death tests, since the
// failure has to end a child process.
TEST(FilePathDeathTest, AppendingAnAbsolutePathIsAFault) {
#if defined(_WIN32)
  // The drive is needed here because "/b" alone is not absolute on Windows. The cast to void
  // discards a result marked nodiscard, and the last argument is a pattern matched against the
  // dying process's error output.
  EXPECT_DEATH_IF_SUPPORTED((void)FilePath(L"a").Append(L"C:\\b"), "absolute");
#else
  EXPECT_DEATH_IF_SUPPORTED((void)FilePath("a").Append("/b"), "absolute");
#endif
}
#endif

TEST(FilePathTest, TextConversions) {
  // Covers a two-byte character and a four-byte one, which takes a surrogate pair in UTF-16. A hex
  // escape absorbs any hex digits after it, so the text following each escape must not begin with
  // one.
  const std::string utf8 = "dir/caf\xC3\xA9/\xF0\x9F\x98\x80.txt";
  const FilePath p = FilePath::FromUTF8Unsafe(utf8);
  EXPECT_EQ(utf8, p.AsUTF8Unsafe());
  const std::u16string utf16 = p.AsUTF16Unsafe();
  EXPECT_EQ(u"dir/caf\u00e9/\U0001F600.txt", utf16);
  // Coming back from UTF-16 must give an equal path, so neither direction may lose characters or
  // alter separators.
  EXPECT_EQ(p, FilePath::FromUTF16Unsafe(utf16));
  // One non-ASCII character empties the whole result; nothing is dropped or replaced piecemeal.
  EXPECT_EQ("", p.MaybeAsASCII());
  EXPECT_EQ("plain/name", FilePath::FromASCII("plain/name").MaybeAsASCII());
}

}  // namespace
}  // namespace base
