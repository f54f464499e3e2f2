/*
 * Works out from a program path how the product is installed and publishes the result for the
 * process. MakeProductInstallInfo picks the install mode by the suffix of the product directory,
 * tells system from user level by the program files directories, and fills a
 * PrimaryProductInstallInfo, whose payload points into its own strings. The accessors at the end
 * read the current instance, so SetInstance or FromPayload must have run before them. FromPayload
 * wraps a payload owned elsewhere, and PayloadMismatch tells whether its sizes and version agree
 * with this code.
 */
#include "ostrel/browser/web_applications/webapp_launcher/install_details/install_details.h"

#include <string.h>

#include <utility>

#include "base/environment.h"
#include "base/strings/utf_string_conversions.h"

namespace install_static {

namespace {

// Null until an instance is set, which Get() relies on. SetInstance deletes the instance it
// replaces, while SwapInstance hands it to the caller.
ProductInstallInfo* g_instance = nullptr;

// Folds only A to Z, so matching does not depend on the locale and other letters must match
// exactly.
char16_t FoldCase(char16_t c) {
  return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(a[i]) != FoldCase(b[i]))
      return false;
  }
  return true;
}

bool StartsWithIgnoringCase(std::u16string_view text, std::u16string_view prefix) {
  return text.size() >= prefix.size() && EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// A plain view over a payload owned elsewhere.
class PayloadView : public ProductInstallInfo {
 public:
  explicit PayloadView(const InstallInfoPayload* payload) : ProductInstallInfo(payload) {}
};

constexpr std::u16string_view kApplicationDir = u"\\Application";

constexpr int32_t kChannelFromRegistry = 1;

struct ChannelState {
  std::u16string name;
  int32_t origin = 0;
  bool is_extended_stable = false;
};

// This product has one channel: nothing comes from the stored value.
ChannelState ResolveChannel(const InstallModeRecord& mode, bool system_level,
                            const std::u16string* channel_value, std::u16string* update_ap,
                            std::u16string* update_cohort_name) {
  // Emptied as well, so nothing the caller left in these strings reaches the payload.
  update_ap->clear();
  update_cohort_name->clear();
  return ChannelState();
}

}  // namespace

// static
const ProductInstallInfo& ProductInstallInfo::Get() {
  return *g_instance;
}

// static
void ProductInstallInfo::SetInstance(std::unique_ptr<ProductInstallInfo> info) {
  delete g_instance;
  g_instance = info.release();
}

// static
void ProductInstallInfo::FromPayload(const InstallInfoPayload* payload) {
  g_instance = new PayloadView(payload);
}

// static
std::unique_ptr<ProductInstallInfo> ProductInstallInfo::SwapInstance(
    std::unique_ptr<ProductInstallInfo> info) {
  std::unique_ptr<ProductInstallInfo> previous(g_instance);
  g_instance = info.release();
  return previous;
}

// static
bool ProductInstallInfo::PayloadMismatch(const ProductInstallInfo& info) {
  const InstallInfoPayload* payload = info.payload_;
  // The order matters: a payload of another size may lay out its fields differently, so the
  // version and the mode are read only once the size agrees.
  return payload->size != sizeof(InstallInfoPayload) ||
         strcmp(payload->product_version, kProductVersion) != 0 ||
         payload->mode->size != sizeof(InstallModeRecord);
}

PrimaryProductInstallInfo::PrimaryProductInstallInfo()
    : ProductInstallInfo(&payload_), payload_() {
  payload_.size = sizeof(payload_);
  payload_.product_version = kProductVersion;
}

PrimaryProductInstallInfo::~PrimaryProductInstallInfo() = default;

void PrimaryProductInstallInfo::set_channel(const std::u16string& channel) {
  channel_ = channel;
  // Points at the member copy, not at the argument, so the payload stays valid while this object
  // lives and until the next call. The other string setters work the same way. The length must be
  // updated together with the pointer, because GetChannelName reads exactly that many characters.
  payload_.channel = channel_.c_str();
  payload_.channel_length = channel_.size();
}

void PrimaryProductInstallInfo::set_channel_override(const std::u16string& channel_override) {
  channel_override_ = channel_override;
  payload_.channel_override = channel_override_.c_str();
}

void PrimaryProductInstallInfo::set_update_ap(const std::u16string& update_ap) {
  update_ap_ = update_ap;
  payload_.update_ap = update_ap_.c_str();
}

void PrimaryProductInstallInfo::set_update_cohort_name(const std::u16string& cohort_name) {
  update_cohort_name_ = cohort_name;
  payload_.update_cohort_name = update_cohort_name_.c_str();
}

const InstallInfoPayload* GetInstallInfoPayload() {
  return ProductInstallInfo::Get().payload();
}

std::unique_ptr<PrimaryProductInstallInfo> MakeProductInstallInfo(
    std::u16string_view program_path,
    ChannelValueReader read_channel) {
  auto details = std::make_unique<PrimaryProductInstallInfo>();
  const std::u16string suffix = GetInstallSuffix(program_path);
  // The first mode is the fallback when no install suffix matches.
  const InstallModeRecord* mode = &kInstallModes[0];
  for (const InstallModeRecord& candidate : kInstallModes) {
    if (EqualsIgnoringCase(candidate.install_suffix, suffix)) {
      mode = &candidate;
      break;
    }
  }
  // A mode without system-level support counts as user level even under a program files directory,
  // and the environment is not read for it.
  const bool system_level = mode->supports_system_level && IsSystemLevelPath(program_path);
  details->set_mode(mode);
  details->set_system_level(system_level);

  std::u16string channel_value;
  // The reader is optional, and it is told the install level, so the level must be settled first.
  const bool have_channel_value = read_channel && read_channel(system_level, &channel_value);
  std::u16string update_ap;
  std::u16string update_cohort_name;
  const ChannelState state = ResolveChannel(*mode, system_level,
                                            have_channel_value ? &channel_value : nullptr,
                                            &update_ap, &update_cohort_name);
  details->set_channel(state.name);
  details->set_channel_origin(state.origin);
  if (state.origin == kChannelFromRegistry && have_channel_value)
    details->set_channel_override(channel_value);
  details->set_is_extended_stable_channel(state.is_extended_stable);
  details->set_update_ap(update_ap);
  details->set_update_cohort_name(update_cohort_name);
  return details;
}

// Returns what follows the product name in the directory right above \Application. If the product
// name were Foo, C:\Foo Beta\Application\x.exe would give " Beta", with its case kept. A path of
// another shape gives an empty string, just like a directory without a suffix.
std::u16string GetInstallSuffix(std::u16string_view path) {
  // Also keeps the subtraction below from wrapping around for short paths.
  if (path.size() < kProductPathNameLength + kApplicationDir.size())
    return std::u16string();
  // The last "\Application" that ends the path or a component.
  for (size_t pos = path.size() - kApplicationDir.size() + 1; pos-- > 0;) {
    // The loop tests pos before lowering it. A path of 20 characters is tried from position 8 down
    // to 0, as \Application has 12.
    if (!EqualsIgnoringCase(path.substr(pos, kApplicationDir.size()), kApplicationDir))
      continue;
    const size_t end = pos + kApplicationDir.size();
    // Only a whole component counts. A match such as \Applications ends the search, and matches
    // further left are not tried.
    if (end != path.size() && path[end] != u'\\')
      return std::u16string();
    // The search starts left of pos so that it does not find the separator of \Application itself.
    // With pos 0 it can only find that one, which the comparison with pos below rejects.
    const size_t previous_separator = path.rfind(u'\\', pos == 0 ? 0 : pos - 1);
    const size_t begin =
        (previous_separator == std::u16string_view::npos || previous_separator >= pos)
            ? 0
            : previous_separator + 1;
    const std::u16string_view component = path.substr(begin, pos - begin);
    if (!StartsWithIgnoringCase(component, kProductPathName))
      return std::u16string();
    return std::u16string(component.substr(kProductPathNameLength));
  }
  return std::u16string();
}

bool IsSystemLevelPath(std::u16string_view path) {
  std::unique_ptr<base::Environment> environment = base::Environment::Create();
  // On 64-bit Windows, PROGRAMFILES names a different directory for 32-bit and 64-bit processes,
  // so the other two are tried as well. Unset variables are skipped.
  for (const char* variable : {"PROGRAMFILES", "PROGRAMFILES(X86)", "PROGRAMW6432"}) {
    std::string value;
    if (!environment->GetVar(variable, &value))
      continue;
    const std::u16string directory = base::UTF8ToUTF16(value);
    if (directory.size() >= 260)
      continue;
    if (IsPathUnderDirectory(directory, path))
      return true;
  }
  return false;
}

bool IsPathUnderDirectory(std::u16string_view directory, std::u16string_view path) {
  while (!directory.empty() && directory.back() == u'\\')
    directory.remove_suffix(1);
  if (directory.empty())
    return false;
  if (!StartsWithIgnoringCase(path, directory))
    return false;
  // The prefix must end at a component border: C:\Program Files does not contain C:\Program Files
  // (x86)\x.exe. The size is compared first so that the index stays in range.
  return path.size() == directory.size() || path[directory.size()] == u'\\';
}

bool IsSystemInstall() {
  return GetInstallInfoPayload()->system_level;
}

std::u16string GetChannelName(bool with_extended) {
  // The word extended replaces the channel name only when the caller asks for it; otherwise an
  // extended stable install reports its plain channel name.
  if (with_extended && IsExtendedStableChannel())
    return u"extended";
  const InstallInfoPayload* payload = GetInstallInfoPayload();
  return std::u16string(payload->channel, payload->channel_length);
}

bool IsExtendedStableChannel() {
  return GetInstallInfoPayload()->is_extended_stable_channel;
}

const char16_t* GetUpdaterAppId() {
  // The string belongs to the mode record, so the caller must not free it.
  return ProductInstallInfo::Get().mode().updater_app_id;
}

std::u16string GetBaseAppName() {
  return ProductInstallInfo::Get().mode().base_app_name;
}

const char* GetProductName() {
  return kProductName;
}

}  // namespace install_static
