/*
 * Checks where the "Last Browser" file is looked for and how its bytes become a path. The cases
 * write raw bytes to one temporary file, so they cover the size limit, trimming and rejected
 * content without starting a launcher.
 */
#include "ostrel/browser/web_applications/webapp_launcher/webapp_launcher.h"

#include <gtest/gtest.h>

#include <string>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"

namespace web_app {
namespace {

// Encodes the low byte first, whatever the machine's byte order, to match the file format.
std::string Utf16Bytes(const std::u16string& text) {
  std::string bytes;
  for (char16_t c : text) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  return bytes;
}

TEST(WebAppLauncherTest, LastBrowserFileSitsThreeLevelsAboveTheLauncherDirectory) {
  // Dropping d, c and b leaves "/u/a".
  const base::FilePath dir = base::FilePath::FromASCII("/u/a/b/c/d");
  EXPECT_EQ(base::FilePath::FromASCII("/u/a").Append(FILE_PATH_LITERAL("Last Browser")),
            GetLastBrowserFilePath(dir));
}

TEST(WebAppLauncherTest, ReadsTheStoredPathTrimmedAndWithinTheLimit) {
  base::ScopedTempDir temp;
  ASSERT_TRUE(temp.CreateUniqueTempDir());
  const base::FilePath file = temp.GetPath().Append(FILE_PATH_LITERAL("Last Browser"));
  // One slash and 259 letters make 260 units, or 520 bytes, the largest file accepted. One byte
  // more must give an empty path, not a shortened one.
  const std::u16string at_limit = u"/" + std::u16string(259, u'x');
  struct {
    const char* name;
    std::string bytes;
    std::u16string expected;
  } cases[] = {
      {"line feed", Utf16Bytes(u"/p/browser.exe\n"), u"/p/browser.exe"},
      {"spaces both ends", Utf16Bytes(u"  /p/b r.exe \n "), u"/p/b r.exe"},
      {"odd last byte", Utf16Bytes(u"/p/b") + "X", u"/p/b"},
      {"520 bytes", Utf16Bytes(at_limit), at_limit},
      {"521 bytes", Utf16Bytes(at_limit) + "X", u""},
      {"blank", Utf16Bytes(u" \n \n"), u""},
      {"empty", "", u""},
      // Cut at the NUL, the path would name another file.
      {"embedded NUL", Utf16Bytes(std::u16string(u"/p\0q", 4)), u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case overwrites the same file, so nothing carries over from the case before.
    ASSERT_TRUE(base::WriteFile(file, c.bytes));
    EXPECT_EQ(c.expected, ReadLastBrowserPath(file).AsUTF16Unsafe());
  }
  EXPECT_TRUE(ReadLastBrowserPath(temp.GetPath().Append(FILE_PATH_LITERAL("none"))).empty());
}

}  // namespace
}  // namespace web_app
