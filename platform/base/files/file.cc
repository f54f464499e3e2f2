#include "base/files/file.h"

#include <utility>

#include "base/check.h"

namespace base {

File::Info::Info() = default;
File::Info::Info(const Info&) = default;
File::Info& File::Info::operator=(const Info&) = default;
File::Info::~Info() = default;

File::File() = default;

File::File(const FilePath& path, uint32_t flags) : error_details_(FILE_OK) {
  Initialize(path, flags);
}

File::File(PlatformFile platform_file) : File(platform_file, false) {}

File::File(PlatformFile platform_file, bool async)
    : error_details_(platform_file == kInvalidPlatformFile ? FILE_ERROR_FAILED : FILE_OK),
      async_(async) {
  SetPlatformFile(platform_file);
}

#if !defined(_WIN32)
File::File(ScopedPlatformFile platform_file) : File(platform_file.release(), false) {}
File::File(ScopedPlatformFile platform_file, bool async) : File(platform_file.release(), async) {}
#endif

File::File(Error error_details) : error_details_(error_details) {}

File::File(File&& other) noexcept
    : error_details_(other.error_details_),
      created_(other.created_),
      async_(other.async_),
      append_(other.append_) {
  SetPlatformFile(other.TakePlatformFile());
}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    Close();
    SetPlatformFile(other.TakePlatformFile());
    error_details_ = other.error_details_;
    created_ = other.created_;
    async_ = other.async_;
    append_ = other.append_;
  }
  return *this;
}

File::~File() {
  Close();
}

void File::Initialize(const FilePath& path, uint32_t flags) {
  DCHECK(!IsValid()) << "Initialize on an open file";
  Close();
  created_ = false;
  async_ = (flags & FLAG_ASYNC) != 0;
  append_ = (flags & FLAG_APPEND) != 0;

  const uint32_t how = flags & (FLAG_OPEN | FLAG_CREATE | FLAG_OPEN_ALWAYS | FLAG_CREATE_ALWAYS |
                                FLAG_OPEN_TRUNCATED);
  if (how == 0 || (how & (how - 1)) != 0) {
    DCHECK(false) << "exactly one open mode flag is required, got " << flags;
    error_details_ = FILE_ERROR_INVALID_OPERATION;
    return;
  }
  if ((flags & FLAG_OPEN_TRUNCATED) && !(flags & FLAG_WRITE)) {
    error_details_ = FILE_ERROR_INVALID_OPERATION;
    return;
  }
  DoInitialize(path, flags, how);
}

int File::ReadAtCurrentPos(char* data, int size) {
  if (size < 0 || !IsValid())
    return -1;
  int total = 0;
  while (total < size) {
    const int rv = ReadAtCurrentPosNoBestEffort(data + total, size - total);
    if (rv < 0)
      return total ? total : -1;
    if (rv == 0)
      break;
    total += rv;
  }
  return total;
}

// static
std::string File::ErrorToString(Error error) {
  switch (error) {
    case FILE_OK:
      return "FILE_OK";
    case FILE_ERROR_FAILED:
      return "FILE_ERROR_FAILED";
    case FILE_ERROR_IN_USE:
      return "FILE_ERROR_IN_USE";
    case FILE_ERROR_EXISTS:
      return "FILE_ERROR_EXISTS";
    case FILE_ERROR_NOT_FOUND:
      return "FILE_ERROR_NOT_FOUND";
    case FILE_ERROR_ACCESS_DENIED:
      return "FILE_ERROR_ACCESS_DENIED";
    case FILE_ERROR_TOO_MANY_OPENED:
      return "FILE_ERROR_TOO_MANY_OPENED";
    case FILE_ERROR_NO_MEMORY:
      return "FILE_ERROR_NO_MEMORY";
    case FILE_ERROR_NO_SPACE:
      return "FILE_ERROR_NO_SPACE";
    case FILE_ERROR_NOT_A_DIRECTORY:
      return "FILE_ERROR_NOT_A_DIRECTORY";
    case FILE_ERROR_INVALID_OPERATION:
      return "FILE_ERROR_INVALID_OPERATION";
    case FILE_ERROR_SECURITY:
      return "FILE_ERROR_SECURITY";
    case FILE_ERROR_ABORT:
      return "FILE_ERROR_ABORT";
    case FILE_ERROR_NOT_A_FILE:
      return "FILE_ERROR_NOT_A_FILE";
    case FILE_ERROR_NOT_EMPTY:
      return "FILE_ERROR_NOT_EMPTY";
    case FILE_ERROR_INVALID_URL:
      return "FILE_ERROR_INVALID_URL";
    case FILE_ERROR_IO:
      return "FILE_ERROR_IO";
    case FILE_ERROR_MAX:
      break;
  }
  std::string text = "FILE_ERROR_UNKNOWN(";
  text.append(std::to_string(static_cast<int>(error))).append(")");
  return text;
}

}  // namespace base
