// A directory handed to another process: an open handle to it or, where no
// handle can travel, its path.

#ifndef SERVICES_NETWORK_PUBLIC_CPP_TRANSFERABLE_DIRECTORY_H_
#define SERVICES_NETWORK_PUBLIC_CPP_TRANSFERABLE_DIRECTORY_H_

#include <utility>

#include "base/files/file_path.h"
#include "wirra/public/cpp/system/platform_handle.h"

namespace network {

class TransferableDirectory {
 public:
  TransferableDirectory() = default;
  explicit TransferableDirectory(base::FilePath path) : path_(std::move(path)) {}
  explicit TransferableDirectory(wirra::PlatformHandle handle) : handle_(std::move(handle)) {}
  TransferableDirectory(TransferableDirectory&&) = default;
  TransferableDirectory& operator=(TransferableDirectory&&) = default;

  bool HasValidHandle() const { return handle_.is_valid(); }
  const base::FilePath& path() const { return path_; }
  // The handle, taken out (the directory then holds none).
  wirra::PlatformHandle TakeHandle() { return std::move(handle_); }

 private:
  base::FilePath path_;
  wirra::PlatformHandle handle_;
};

}  // namespace network

#endif  // SERVICES_NETWORK_PUBLIC_CPP_TRANSFERABLE_DIRECTORY_H_
