#ifndef WIRRA_PUBLIC_CPP_BASE_WSTRING_WIRRAM_TRAITS_H_
#define WIRRA_PUBLIC_CPP_BASE_WSTRING_WIRRAM_TRAITS_H_

#include <stdint.h>

#include <string>
#include <vector>

#include "base/containers/span.h"
#include "platform/wirra/public/wirram/base/wstring.wirram-shared.h"
#include "wirra/public/cpp/bindings/array_data_view.h"
#include "wirra/public/cpp/bindings/array_traits.h"
#include "wirra/public/cpp/bindings/traits.h"

#if !defined(_WIN32)
#include "base/strings/utf_string_conversions.h"
#endif

namespace wirra {

// On Windows the code units are carried as they are, like a String16. Where
// a wide character is a UTF-32 code point, writing converts (an invalid
// code point becomes U+FFFD) and reading refuses units that are not UTF-16
// (an unpaired surrogate has no code point).
template <>
struct StructTraits<wirra_base::wirram::WStringDataView, std::wstring> {
#if defined(_WIN32)
  static base::span<const uint16_t> data(const std::wstring& text) {
    return base::span<const uint16_t>(reinterpret_cast<const uint16_t*>(text.data()),
                                      text.size());
  }
#else
  static std::vector<uint16_t> data(const std::wstring& text) {
    std::u16string units;
    base::WideToUTF16(text.data(), text.size(), &units);
    return std::vector<uint16_t>(units.begin(), units.end());
  }
#endif

  static bool Read(wirra_base::wirram::WStringDataView data, std::wstring* out) {
    ArrayDataView<uint16_t> units;
    data.GetDataDataView(&units);
    if (units.is_null())
      return false;
#if defined(_WIN32)
    out->assign(reinterpret_cast<const wchar_t*>(units.data()), units.size());
    return true;
#else
    return base::UTF16ToWide(reinterpret_cast<const char16_t*>(units.data()), units.size(), out);
#endif
  }
};

}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_BASE_WSTRING_WIRRAM_TRAITS_H_
