#ifndef WIRRA_PUBLIC_CPP_BASE_FILE_WIRRAM_TRAITS_H_
#define WIRRA_PUBLIC_CPP_BASE_FILE_WIRRAM_TRAITS_H_

#include "base/files/file.h"
#include "platform/wirra/public/wirram/base/file.wirram-shared.h"
#include "wirra/public/cpp/bindings/traits.h"
#include "wirra/public/cpp/system/platform_handle.h"

namespace wirra {
namespace internal {

// Both file records: an invalid file is the null record; writing moves the
// platform handle out of the file (its async flag stays readable).
template <typename View>
struct FileRecordTraits {
  static bool IsNull(const base::File& file) { return !file.IsValid(); }
  static void SetToNull(base::File* file) { *file = base::File(); }
  static PlatformHandle fd(base::File& file) {
    return PlatformHandle(PlatformHandle::Scoped(file.TakePlatformFile()));
  }
  static bool async(const base::File& file) { return file.async(); }
};

// The platform handle of |fd| as a file; false when it is missing.
bool ReadFileRecord(PlatformHandle fd, bool async, base::File* out);

}  // namespace internal

template <>
struct StructTraits<wirra_base::wirram::FileDataView, base::File>
    : internal::FileRecordTraits<wirra_base::wirram::FileDataView> {
  static bool Read(wirra_base::wirram::FileDataView data, base::File* out);
};

// Refuses a file open for writing (on POSIX, where the descriptor's access
// mode can be asked; on Windows the handle is taken as it is).
template <>
struct StructTraits<wirra_base::wirram::ReadOnlyFileDataView, base::File>
    : internal::FileRecordTraits<wirra_base::wirram::ReadOnlyFileDataView> {
  static bool Read(wirra_base::wirram::ReadOnlyFileDataView data, base::File* out);
};

}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_BASE_FILE_WIRRAM_TRAITS_H_
