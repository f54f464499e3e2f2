// The product's install modes: constant records shared between modules by
// pointer, so their layout is fixed (checked in install_details_unittest.cc).

#ifndef OSTREL_BROWSER_WEB_APPLICATIONS_WEBAPP_LAUNCHER_INSTALL_DETAILS_INSTALL_MODES_H_
#define OSTREL_BROWSER_WEB_APPLICATIONS_WEBAPP_LAUNCHER_INSTALL_DETAILS_INSTALL_MODES_H_

#include <stddef.h>
#include <stdint.h>

namespace install_static {

// A GUID as Windows lays it out: 32-bit, 16-bit, 16-bit little-endian, then
// 8 bytes.
struct Guid {
  uint32_t data1;
  uint16_t data2;
  uint16_t data3;
  uint8_t data4[8];
};

struct InstallModeRecord {
  size_t size;  // sizeof(InstallModeRecord), compared by other modules.
  size_t index;
  const char* install_switch;
  const char16_t* install_suffix;
  const char16_t* logo_suffix;
  const char16_t* updater_app_id;
  const char16_t* base_app_name;
  const char16_t* base_app_id;
  const char16_t* browser_prog_id_prefix;
  const char16_t* browser_prog_id_description;
  const char16_t* active_setup_guid;
  const char16_t* legacy_command_execute_clsid;
  Guid toast_activator_clsid;
  Guid elevator_clsid;
  Guid elevator_iid;
  const char16_t* default_channel_name;
  int32_t channel_strategy;
  bool supports_system_level;
  bool supports_set_as_default_browser;
  bool supports_retention_experiments;
  int32_t app_icon_resource_index;
  int32_t app_icon_resource_id;
  const char16_t* sandbox_sid_prefix;
};

inline constexpr size_t kInstallModeRecordSize = 176;
static_assert(sizeof(InstallModeRecord) == kInstallModeRecordSize);

// The one install mode.
extern const InstallModeRecord kInstallModes[1];
inline constexpr size_t kNumInstallModes = 1;

// Product constants.
inline constexpr char16_t kProductPathName[] = u"NorvaneBrowser";
inline constexpr size_t kProductPathNameLength = sizeof(kProductPathName) / 2 - 1;
inline constexpr char kProductVersion[] = "1.5.0.2";
inline constexpr char kProductName[] = "Norvane";

}  // namespace install_static

#endif  // OSTREL_BROWSER_WEB_APPLICATIONS_WEBAPP_LAUNCHER_INSTALL_DETAILS_INSTALL_MODES_H_
