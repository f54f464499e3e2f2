#include "wirra/public/cpp/base/file_wirram_traits.h"

#include <utility>

#if !defined(_WIN32)
#include <fcntl.h>
#endif

namespace wirra {

bool internal::ReadFileRecord(PlatformHandle fd, bool async, base::File* out) {
  if (!fd.is_valid())
    return false;
  *out = base::File(fd.Take().release(), async);
  return true;
}

bool StructTraits<wirra_base::wirram::FileDataView, base::File>::Read(
    wirra_base::wirram::FileDataView data, base::File* out) {
  PlatformHandle fd;
  if (!data.ReadFd(&fd))
    return false;
  return internal::ReadFileRecord(std::move(fd), data.async(), out);
}

bool StructTraits<wirra_base::wirram::ReadOnlyFileDataView, base::File>::Read(
    wirra_base::wirram::ReadOnlyFileDataView data, base::File* out) {
  PlatformHandle fd;
  if (!data.ReadFd(&fd))
    return false;
#if !defined(_WIN32)
  const int flags = fd.is_valid() ? fcntl(fd.get(), F_GETFL) : -1;
  if (flags == -1 || (flags & O_ACCMODE) != O_RDONLY)
    return false;
#endif
  return internal::ReadFileRecord(std::move(fd), data.async(), out);
}

}  // namespace wirra
