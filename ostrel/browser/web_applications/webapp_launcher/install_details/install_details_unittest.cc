#include "ostrel/browser/web_applications/webapp_launcher/install_details/install_details.h"

#include <gtest/gtest.h>

#include <stddef.h>

#include <string>

#include "base/environment.h"
#include "base/strings/utf_string_conversions.h"
#include "ostrel/browser/web_applications/webapp_launcher/install_details/product_paths.h"

namespace install_static {
namespace {

TEST(InstallDetailsTest, SharedRecordsKeepTheirLayout) {
  struct {
    const char* field;
    size_t offset;
    size_t expected;
  } cases[] = {
      {"mode.index", offsetof(InstallModeRecord, index), 8},
      {"mode.install_suffix", offsetof(InstallModeRecord, install_suffix), 24},
      {"mode.base_app_name", offsetof(InstallModeRecord, base_app_name), 48},
      {"mode.active_setup_guid", offsetof(InstallModeRecord, active_setup_guid), 80},
      {"mode.toast_activator_clsid", offsetof(InstallModeRecord, toast_activator_clsid), 96},
      {"mode.elevator_iid", offsetof(InstallModeRecord, elevator_iid), 128},
      {"mode.channel_strategy", offsetof(InstallModeRecord, channel_strategy), 152},
      {"mode.supports_system_level", offsetof(InstallModeRecord, supports_system_level), 156},
      {"mode.supports_retention", offsetof(InstallModeRecord, supports_retention_experiments),
       158},
      {"mode.app_icon_resource_index", offsetof(InstallModeRecord, app_icon_resource_index),
       160},
      {"mode.sandbox_sid_prefix", offsetof(InstallModeRecord, sandbox_sid_prefix), 168},
      {"payload.mode", offsetof(InstallInfoPayload, mode), 16},
      {"payload.channel_origin", offsetof(InstallInfoPayload, channel_origin), 40},
      {"payload.channel_override", offsetof(InstallInfoPayload, channel_override), 48},
      {"payload.system_level", offsetof(InstallInfoPayload, system_level), 72},
      {"payload.extended_stable", offsetof(InstallInfoPayload, is_extended_stable_channel), 73},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.expected, c.offset) << c.field;
  const InstallModeRecord& mode = kInstallModes[0];
  EXPECT_EQ(176u, mode.size);
  // The GUID structure's bytes as stored.
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&mode.elevator_clsid);
  EXPECT_EQ(0x17, bytes[0]);
  EXPECT_EQ(0xA9, bytes[3]);
  EXPECT_EQ(0x08, bytes[4]);
  EXPECT_EQ(0x8C, bytes[8]);
  EXPECT_EQ(101, mode.app_icon_resource_id);
}

TEST(InstallDetailsTest, InstallSuffixOfProgramPaths) {
  struct {
    const char16_t* path;
    const char16_t* suffix;
  } cases[] = {
      {u"C:\\Program Files\\NorvaneBrowser\\Application\\x.exe", u""},
      {u"C:\\Program Files (x86)\\NorvaneBrowser-Beta\\Application\\x.exe", u"-Beta"},
      {u"C:\\p\\norvanebrowser-Dev\\APPLICATION", u"-Dev"},
      {u"C:\\p\\NorvaneBrowser-Dev\\ApplicationX\\x.exe", u""},
      {u"C:\\p\\Other\\Application\\x.exe", u""},
      {u"NorvaneBrowserZ\\Application", u"Z"},
      {u"\\Application", u""},
      {u"", u""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(std::u16string(c.suffix), GetInstallSuffix(c.path))
        << base::UTF16ToUTF8(c.path);
}

TEST(InstallDetailsTest, PathUnderDirectory) {
  struct {
    const char16_t* directory;
    const char16_t* path;
    bool expected;
  } cases[] = {
      {u"C:\\Program", u"C:\\Program Files\\x", false},
      {u"C:\\Program Files\\\\", u"C:\\Program Files\\x", true},
      {u"c:\\program files", u"C:\\Program Files", true},
      {u"C:\\Program Files/", u"C:\\Program Files\\x", false},
      {u"\\\\", u"\\x", false},
      {u"", u"x", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.expected, IsPathUnderDirectory(c.directory, c.path))
        << base::UTF16ToUTF8(c.directory);
}

TEST(InstallDetailsTest, SystemLevelFollowsProgramFilesAndPathsFollowTheSuffix) {
  std::unique_ptr<base::Environment> env = base::Environment::Create();
  ASSERT_TRUE(env->SetVar("PROGRAMFILES", "C:\\Program Files"));
  ASSERT_TRUE(env->UnSetVar("PROGRAMFILES(X86)"));
  ASSERT_TRUE(env->UnSetVar("PROGRAMW6432"));

  ProductInstallInfo::SetInstance(
      MakeProductInstallInfo(u"C:\\Program Files\\NorvaneBrowser\\Application\\x.exe"));
  EXPECT_TRUE(IsSystemInstall());
  EXPECT_FALSE(ProductInstallInfo::PayloadMismatch(ProductInstallInfo::Get()));
  EXPECT_EQ(u"", GetChannelName(true));
  EXPECT_EQ(u"Software\\NorvaneBrowser", BuildProductRegistryPath());
  EXPECT_EQ(u"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\NorvaneBrowser",
            BuildUninstallRegistryPath());
  EXPECT_EQ(u"Software\\Microsoft\\Active Setup\\Installed Components\\"
            u"{E8F03A61-2C47-4B9D-8A15-D6B09C3E7F24}",
            BuildActiveSetupPath());
  EXPECT_EQ(u"SOFTWARE\\Policies\\NorvaneBrowser", BuildPolicyKeyPath());
  EXPECT_EQ(u"Norvane Elevation Service", BuildElevationServiceDisplayName());
  EXPECT_EQ(u"NorvaneElevationService", BuildElevationServiceName());

  ProductInstallInfo::SetInstance(MakeProductInstallInfo(
      u"C:\\Users\\u\\AppData\\Local\\NorvaneBrowser-Beta\\Application\\x.exe"));
  EXPECT_FALSE(IsSystemInstall());
  // The suffix selects no other mode: the product has one.
  EXPECT_EQ(u"Software\\NorvaneBrowser", BuildProductRegistryPath());
  EXPECT_EQ(u"Software\\NorvaneBrowser", GetUpdaterStateKeyPath());
}

TEST(InstallDetailsTest, PayloadMismatchAndChannelOfAForeignPayload) {
  InstallInfoPayload payload = {};
  payload.size = sizeof(payload);
  payload.product_version = "1.5.0.2";
  payload.mode = &kInstallModes[0];
  payload.channel = u"beta";
  payload.channel_length = 4;
  payload.is_extended_stable_channel = true;
  std::unique_ptr<ProductInstallInfo> previous =
      ProductInstallInfo::SwapInstance(nullptr);
  ProductInstallInfo::FromPayload(&payload);
  EXPECT_FALSE(ProductInstallInfo::PayloadMismatch(ProductInstallInfo::Get()));
  EXPECT_EQ(u"extended", GetChannelName(true));
  EXPECT_EQ(u"beta", GetChannelName(false));

  payload.size = 72;
  EXPECT_TRUE(ProductInstallInfo::PayloadMismatch(ProductInstallInfo::Get()));
  payload.size = sizeof(payload);
  payload.product_version = "1.5.0.3";
  EXPECT_TRUE(ProductInstallInfo::PayloadMismatch(ProductInstallInfo::Get()));
  payload.product_version = "1.5.0.2";
  InstallModeRecord short_mode = kInstallModes[0];
  short_mode.size = 168;
  payload.mode = &short_mode;
  EXPECT_TRUE(ProductInstallInfo::PayloadMismatch(ProductInstallInfo::Get()));

  ProductInstallInfo::SetInstance(std::move(previous));
}

}  // namespace
}  // namespace install_static
