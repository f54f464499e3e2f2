#include "ostrel/browser/web_applications/webapp_launcher/install_details/nt_registry.h"

#include <gtest/gtest.h>

#include "base/strings/utf_string_conversions.h"

namespace nt {
namespace {

TEST(NtRegistryTest, SanitizeSubkeyPath) {
  struct {
    const char16_t* in;
    const char16_t* out;
  } cases[] = {
      {u"\\Software\\\\Norvane\\", u"Software\\Norvane"},
      {u"\\\\\\", u""},
      {u"a\\\\\\b", u"a\\b"},
      {u"plain", u"plain"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(std::u16string(c.out), SanitizeSubkeyPath(c.in)) << base::UTF16ToUTF8(c.in);
}

TEST(NtRegistryTest, Wow6432NodeRedirection) {
  struct {
    bool machine;
    const char16_t* in;
    const char16_t* out;
  } cases[] = {
      {true, u"SOFTWARE\\NorvaneBrowser", u"SOFTWARE\\WOW6432Node\\NorvaneBrowser"},
      {true, u"software\\x", u"software\\WOW6432Node\\x"},
      {true, u"SOFTWARE", u"SOFTWARE\\WOW6432Node"},
      {true, u"SOFTWARE\\Classes\\X", u"SOFTWARE\\Classes\\X"},
      {true, u"SOFTWARE\\Classes\\CLSID\\X", u"SOFTWARE\\WOW6432Node\\Classes\\CLSID\\X"},
      {true, u"SOFTWARE\\Policies\\NorvaneBrowser", u"SOFTWARE\\Policies\\NorvaneBrowser"},
      {true, u"SOFTWAREX\\a", u"SOFTWAREX\\a"},
      {true, u"SYSTEM\\x", u"SYSTEM\\x"},
      {false, u"SOFTWARE\\Classes\\CLSID\\X", u"SOFTWARE\\Classes\\WOW6432Node\\CLSID\\X"},
      {false, u"SOFTWARE\\Classes\\X", u"SOFTWARE\\Classes\\X"},
      {false, u"SOFTWARE\\NorvaneBrowser", u"SOFTWARE\\NorvaneBrowser"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(std::u16string(c.out), RedirectToWow6432Node(c.machine, c.in))
        << base::UTF16ToUTF8(c.in);
  }
}

}  // namespace
}  // namespace nt
