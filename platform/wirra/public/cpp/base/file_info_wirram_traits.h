#ifndef WIRRA_PUBLIC_CPP_BASE_FILE_INFO_WIRRAM_TRAITS_H_
#define WIRRA_PUBLIC_CPP_BASE_FILE_INFO_WIRRAM_TRAITS_H_

#include <stdint.h>

#include "base/files/file.h"
#include "base/time/time.h"
#include "platform/wirra/public/wirram/base/file_info.wirram-shared.h"
#include "wirra/public/cpp/base/time_wirram_traits.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

// A negative size is refused.
template <>
struct StructTraits<wirra_base::wirram::FileInfoDataView, base::File::Info> {
  static int64_t size(const base::File::Info& info) { return info.size; }
  static bool is_directory(const base::File::Info& info) { return info.is_directory; }
  static bool is_symbolic_link(const base::File::Info& info) { return info.is_symbolic_link; }
  static base::Time last_modified(const base::File::Info& info) { return info.last_modified; }
  static base::Time last_accessed(const base::File::Info& info) { return info.last_accessed; }
  static base::Time creation_time(const base::File::Info& info) { return info.creation_time; }

  static bool Read(wirra_base::wirram::FileInfoDataView data, base::File::Info* out) {
    if (data.size() < 0)
      return false;
    out->size = data.size();
    out->is_directory = data.is_directory();
    out->is_symbolic_link = data.is_symbolic_link();
    return data.ReadLastModified(&out->last_modified) &&
           data.ReadLastAccessed(&out->last_accessed) &&
           data.ReadCreationTime(&out->creation_time);
  }
};

}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_BASE_FILE_INFO_WIRRAM_TRAITS_H_
