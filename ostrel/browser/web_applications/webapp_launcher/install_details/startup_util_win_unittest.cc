#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"

#include "base/strings/utf_string_conversions.h"
#include "ostrel/browser/web_applications/webapp_launcher/install_details/command_line_test_cases.h"
#include "ostrel/browser/web_applications/webapp_launcher/install_details/install_details.h"
#include "ostrel/browser/web_applications/webapp_launcher/install_details/startup_util.h"

namespace install_static {
namespace {

TEST(StartupUtilWinTest, TokenizerAgreesWithCommandLineToArgvW) {
  for (const CommandLineCase& c : CommandLineCases()) {
    const std::wstring line = base::UTF16ToWide(c.line);
    int count = 0;
    LPWSTR* argv = CommandLineToArgvW(line.c_str(), &count);
    ASSERT_TRUE(argv) << base::UTF16ToUTF8(c.line);
    std::vector<std::u16string> expected;
    for (int i = 0; i < count; ++i)
      expected.push_back(base::WideToUTF16(argv[i]));
    LocalFree(argv);
    EXPECT_EQ(expected, TokenizeCommandLineToArray(c.line)) << base::UTF16ToUTF8(c.line);
  }
}

std::wstring OwnPath() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  return std::wstring(path, length);
}

TEST(StartupUtilWinTest, ModuleVersionDetailsNeedTheCodePageFallback) {
  ProductInstallInfo::SetInstance(
      MakeProductInstallInfo(u"C:\\u\\NorvaneBrowser\\Application\\x.exe"));
  std::wstring product, version, special, channel;
  ReadModuleVersionDetails(OwnPath(), &product, &version, &special, &channel);
  EXPECT_EQ(L"Norvane", product);
  EXPECT_EQ(L"1.5.0.2-devel", version);
  EXPECT_EQ(L"canary-test", special);
  EXPECT_EQ(base::UTF16ToWide(GetChannelName(true)), channel);
}

TEST(StartupUtilWinTest, ModuleVersionDetailsOfAFileWithoutResourceAreTheDefaults) {
  ProductInstallInfo::SetInstance(
      MakeProductInstallInfo(u"C:\\u\\NorvaneBrowser\\Application\\x.exe"));
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const base::FilePath file = dir.GetPath().Append(L"plain.txt");
  ASSERT_TRUE(base::WriteFile(file, "no resource"));
  std::wstring product = L"x", version, special = L"x", channel;
  ReadModuleVersionDetails(file.value(), &product, &version, &special, &channel);
  EXPECT_EQ(L"Ostrel", product);
  EXPECT_EQ(L"0.0.0.0-devel", version);
  EXPECT_EQ(L"", special);
}

TEST(StartupUtilWinTest, FormatWideStringCutsOrRefusesWithoutAborting) {
  struct Case {
    size_t buffer_size;
    size_t max_count;
    const wchar_t* text;
    int result;
    const wchar_t* written;
  } cases[] = {
      {8, 100, L"abc", 3, L"abc"},
      {8, 5, L"abc", 3, L"abc"},
      {8, 3, L"abcdef", -1, L"abc"},
      {8, _TRUNCATE, L"abcdefghij", -1, L"abcdefg"},
      {8, _TRUNCATE, L"abcdefg", 7, L"abcdefg"},
      // The text does not fit and the count does not cut it: empty, -1.
      {4, 100, L"abcdef", -1, L""},
      {4, 4, L"abcd", -1, L""},
  };
  for (const Case& c : cases) {
    std::vector<wchar_t> buffer(c.buffer_size, L'#');
    EXPECT_EQ(c.result, FormatWideString(buffer.data(), c.buffer_size, c.max_count, L"%ls",
                                         c.text))
        << c.text << " " << c.buffer_size << " " << c.max_count;
    EXPECT_EQ(std::wstring(c.written), std::wstring(buffer.data())) << c.text;
  }
  wchar_t buffer[32];
  EXPECT_EQ(11, FormatWideString(buffer, 32, _TRUNCATE, L"%hs-%04hx", "narrow", 0x4e4));
  EXPECT_EQ(std::wstring(L"narrow-04e4"), buffer);
}

TEST(StartupUtilWinTest, NarrowFormsConvertThroughUtf8) {
  const std::string text = "v\xc3\xa4lue \xf0\x9f\x98\x80";
  EXPECT_EQ(std::wstring(L"v\u00e4lue \U0001F600"), UTF8ToUTF16(text));
  EXPECT_EQ(text, UTF16ToUTF8(UTF8ToUTF16(text)));
  EXPECT_EQ(L"", UTF8ToUTF16(""));

  const std::string name = "NV_STARTUP_UTIL_\xc3\xa9";
  EXPECT_FALSE(HasEnvironmentVariable(name));
  EXPECT_EQ("", GetEnvironmentString(name));
  ASSERT_TRUE(SetEnvironmentString(name, text));
  EXPECT_TRUE(HasEnvironmentVariable(name));
  EXPECT_EQ(text, GetEnvironmentString(name));
  EXPECT_EQ(UTF8ToUTF16(text), GetEnvironmentString16(UTF8ToUTF16(name).c_str()));
  SetEnvironmentVariableW(UTF8ToUTF16(name).c_str(), nullptr);
}

}  // namespace
}  // namespace install_static
