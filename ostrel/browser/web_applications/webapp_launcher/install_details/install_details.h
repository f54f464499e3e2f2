// The process-wide install details: the install mode, system-level flag and
// update channel of the running product, built once from the path of the
// product's program file.
//
// Their data lives in an 80-byte payload that other modules of the process
// share by pointer; PayloadMismatch tells whether a payload was laid out by
// a module built from another version. Nothing here locks: the instance is
// installed early, before other threads read it.

#ifndef OSTREL_BROWSER_WEB_APPLICATIONS_WEBAPP_LAUNCHER_INSTALL_DETAILS_INSTALL_DETAILS_H_
#define OSTREL_BROWSER_WEB_APPLICATIONS_WEBAPP_LAUNCHER_INSTALL_DETAILS_INSTALL_DETAILS_H_

#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <string>
#include <string_view>

#include "ostrel/browser/web_applications/webapp_launcher/install_details/install_modes.h"

namespace install_static {

struct InstallInfoPayload {
  size_t size;  // sizeof(InstallInfoPayload)
  const char* product_version;
  const InstallModeRecord* mode;
  const char16_t* channel;
  size_t channel_length;
  int32_t channel_origin;  // 1: taken from the product key's "channel" value.
  const char16_t* channel_override;
  const char16_t* update_ap;
  const char16_t* update_cohort_name;
  bool system_level;
  bool is_extended_stable_channel;
};
inline constexpr size_t kInstallInfoPayloadSize = 80;
static_assert(sizeof(InstallInfoPayload) == kInstallInfoPayloadSize);

class ProductInstallInfo {
 public:
  ProductInstallInfo(const ProductInstallInfo&) = delete;
  ProductInstallInfo& operator=(const ProductInstallInfo&) = delete;
  virtual ~ProductInstallInfo() = default;

  // The installed instance; callers run after installation.
  static const ProductInstallInfo& Get();
  // Destroys the previous instance and installs |info|.
  static void SetInstance(std::unique_ptr<ProductInstallInfo> info);
  // Installs a plain view of a payload owned elsewhere, destroying nothing.
  static void FromPayload(const InstallInfoPayload* payload);
  // Exchanges the instance with |info|, destroying nothing.
  static std::unique_ptr<ProductInstallInfo> SwapInstance(
      std::unique_ptr<ProductInstallInfo> info);
  // True when the payload comes from a module of another layout or version.
  static bool PayloadMismatch(const ProductInstallInfo& info);

  const InstallInfoPayload* payload() const { return payload_; }
  const InstallModeRecord& mode() const { return *payload_->mode; }
  bool system_level() const { return payload_->system_level; }
  std::u16string channel() const {
    return std::u16string(payload_->channel, payload_->channel_length);
  }
  bool is_extended_stable_channel() const { return payload_->is_extended_stable_channel; }
  const char16_t* install_suffix() const { return mode().install_suffix; }

 protected:
  explicit ProductInstallInfo(const InstallInfoPayload* payload) : payload_(payload) {}

 private:
  const InstallInfoPayload* payload_;
};

// Owns its payload and the texts the payload points at.
class PrimaryProductInstallInfo : public ProductInstallInfo {
 public:
  PrimaryProductInstallInfo();
  ~PrimaryProductInstallInfo() override;

  void set_mode(const InstallModeRecord* mode) { payload_.mode = mode; }
  void set_system_level(bool system_level) { payload_.system_level = system_level; }
  void set_channel(const std::u16string& channel);
  void set_channel_origin(int32_t origin) { payload_.channel_origin = origin; }
  void set_channel_override(const std::u16string& channel_override);
  void set_is_extended_stable_channel(bool value) {
    payload_.is_extended_stable_channel = value;
  }
  void set_update_ap(const std::u16string& update_ap);
  void set_update_cohort_name(const std::u16string& cohort_name);

 private:
  InstallInfoPayload payload_;
  std::u16string channel_;
  std::u16string channel_override_;
  std::u16string update_ap_;
  std::u16string update_cohort_name_;
};

const InstallInfoPayload* GetInstallInfoPayload();

// Reads the "channel" string value of the update-client application key;
// false when it is absent. Given to MakeProductInstallInfo so
// the registry stays out of the portable code.
using ChannelValueReader = bool (*)(bool system_level, std::u16string* value);

// Builds the details for the program file at |program_path|. |read_channel|
// may be null (no "channel" value).
std::unique_ptr<PrimaryProductInstallInfo> MakeProductInstallInfo(
    std::u16string_view program_path,
    ChannelValueReader read_channel = nullptr);

// The install suffix a program path names: the rest of the component
// before "\Application" when it begins with the product path name.
std::u16string GetInstallSuffix(std::u16string_view program_path);
// True when |path| lies under one of the program-files folders.
bool IsSystemLevelPath(std::u16string_view path);
// True when |path| is |directory| (trailing backslashes ignored) or lies
// below it, ignoring case.
bool IsPathUnderDirectory(std::u16string_view directory, std::u16string_view path);

#if defined(_WIN32)
// Reads "channel" from the update-client application key through the native
// registry: the machine root for a system-level install, else the user's.
bool ReadChannelValueFromRegistry(bool system_level, std::u16string* value);
// Builds the details from the running program's own file and installs them.
void InitializeProductInstallInfo();
#endif

bool IsSystemInstall();
// "extended" for an extended-stable install when |with_extended| is set;
// otherwise the channel name.
std::u16string GetChannelName(bool with_extended);
bool IsExtendedStableChannel();
const char16_t* GetUpdaterAppId();
std::u16string GetBaseAppName();
const char* GetProductName();

}  // namespace install_static

#endif  // OSTREL_BROWSER_WEB_APPLICATIONS_WEBAPP_LAUNCHER_INSTALL_DETAILS_INSTALL_DETAILS_H_
