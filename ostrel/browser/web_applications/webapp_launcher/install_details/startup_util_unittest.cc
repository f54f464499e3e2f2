#include "ostrel/browser/web_applications/webapp_launcher/install_details/startup_util.h"

#include <gtest/gtest.h>

#include "base/strings/utf_string_conversions.h"
#include "ostrel/browser/web_applications/webapp_launcher/install_details/command_line_test_cases.h"

namespace install_static {
namespace {

TEST(StartupUtilTest, TokenizesCommandLinesAsTheWindowsSplitter) {
  for (const CommandLineCase& c : CommandLineCases())
    EXPECT_EQ(c.tokens, TokenizeCommandLineToArray(c.line)) << base::UTF16ToUTF8(c.line);
}

TEST(StartupUtilTest, ProcessTypeFromTheTypeSwitchBeforeDoubleDash) {
  struct {
    const char16_t* line;
    ProcessType expected;
  } cases[] = {
      {u"\"C:\\Program Files\\x.exe\" --type=renderer --x", ProcessType::kOtherProcess},
      {u"x.exe --x", ProcessType::kBrowserProcess},
      {u"x.exe -- --type=zorvik-loader", ProcessType::kBrowserProcess},
      {u"x.exe --type=zorvik-loader", ProcessType::kZorvikLoaderProcess},
      {u"x.exe --type=zorvik-broker", ProcessType::kZorvikBrokerProcess},
      {u"x.exe --type=mirrost-handler", ProcessType::kMirrostHandlerProcess},
      {u"x.exe --type=Mirrost-handler", ProcessType::kOtherProcess},
      {u"x.exe --type=", ProcessType::kBrowserProcess},
      {u"x.exe \"--type=zorvik-broker\"", ProcessType::kZorvikBrokerProcess},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.expected, GetProcessType(GetSwitchValueFromCommandLine(c.line, u"type")))
        << base::UTF16ToUTF8(c.line);
  }
  EXPECT_TRUE(ProcessNeedsProfileDir(""));
  EXPECT_TRUE(ProcessNeedsProfileDir("zorvik-loader"));
  EXPECT_FALSE(ProcessNeedsProfileDir("mirrost-handler"));
  EXPECT_FALSE(ProcessNeedsProfileDir("zorvik-loader\xC3\xA9"));
}

TEST(StartupUtilTest, TokenizeStringKeepsInnerEmptyPieces) {
  struct {
    const char* text;
    bool trim;
    std::vector<std::string> expected;
  } cases[] = {
      {"a,,b,", false, {"a", "", "b"}},
      {" a , b", true, {"a", "b"}},
      {" a , b", false, {" a ", " b"}},
      {"\t\v ,x", true, {"", "x"}},
      {"", false, {}},
      {",", false, {""}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.expected, TokenizeString(c.text, ',', c.trim)) << c.text;
    std::vector<std::u16string> wide;
    for (const std::string& piece : c.expected)
      wide.push_back(base::UTF8ToUTF16(piece));
    EXPECT_EQ(wide, TokenizeString16(base::UTF8ToUTF16(c.text), u',', c.trim)) << c.text;
  }
}

}  // namespace
}  // namespace install_static
