#ifndef WIRRA_PUBLIC_CPP_BASE_FILE_PATH_WIRRAM_TRAITS_H_
#define WIRRA_PUBLIC_CPP_BASE_FILE_PATH_WIRRAM_TRAITS_H_

#include <string>
#include <string_view>

#include "base/files/file_path.h"
#include "platform/wirra/public/wirram/base/file_path.wirram-shared.h"
#include "wirra/public/cpp/bindings/traits.h"

#if defined(_WIN32)
#include "base/strings/utf_string_conversions.h"
#endif

namespace wirra {

// The path travels as UTF-8. A path holding a NUL is refused: the path type
// would silently cut it there. On Windows text that is not valid UTF-8 is
// refused too.
template <>
struct StructTraits<wirra_base::wirram::FilePathDataView, base::FilePath> {
#if defined(_WIN32)
  static std::string path(const base::FilePath& path) { return base::WideToUTF8(path.value()); }
#else
  static const std::string& path(const base::FilePath& path) { return path.value(); }
#endif

  static bool Read(wirra_base::wirram::FilePathDataView data, base::FilePath* out) {
    wirra::StringDataView text;
    data.GetPathDataView(&text);
    if (text.is_null() || text.value().find('\0') != std::string_view::npos)
      return false;
#if defined(_WIN32)
    std::wstring wide;
    if (!base::UTF8ToWide(text.storage(), text.size(), &wide))
      return false;
    *out = base::FilePath(wide);
#else
    *out = base::FilePath(text.value());
#endif
    return true;
  }
};

}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_BASE_FILE_PATH_WIRRAM_TRAITS_H_
