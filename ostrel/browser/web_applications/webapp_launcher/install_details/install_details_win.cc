#include "ostrel/browser/web_applications/webapp_launcher/install_details/install_details.h"

#include <windows.h>

#include "base/strings/utf_string_conversions.h"
#include "ostrel/browser/web_applications/webapp_launcher/install_details/nt_registry.h"
#include "ostrel/browser/web_applications/webapp_launcher/install_details/product_paths.h"

namespace install_static {

bool ReadChannelValueFromRegistry(bool system_level, std::u16string* value) {
  const std::wstring key = base::UTF16ToWide(BuildVendorKeyPath());
  std::wstring text;
  if (!nt::NtRegQueryString(system_level ? nt::kMachineRoot : nt::kUserRoot, KEY_WOW64_32KEY,
                            key.c_str(), L"channel", &text)) {
    return false;
  }
  *value = base::WideToUTF16(text);
  return true;
}

void InitializeProductInstallInfo() {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  const std::wstring program = (length == 0 || length >= MAX_PATH) ? L"" : path;
  ProductInstallInfo::SetInstance(
      MakeProductInstallInfo(base::WideToUTF16(program), &ReadChannelValueFromRegistry));
}

}  // namespace install_static
