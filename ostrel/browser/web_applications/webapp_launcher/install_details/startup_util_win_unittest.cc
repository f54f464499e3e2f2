#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/strings/utf_string_conversions.h"
#include "ostrel/browser/web_applications/webapp_launcher/install_details/command_line_test_cases.h"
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

}  // namespace
}  // namespace install_static
