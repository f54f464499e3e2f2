/*
 * Maps a transferable directory to a two-member wire union and back. GetTag picks the member from
 * the state of the handle, and the accessor of that member then supplies the value. Since
 * handle_for_ipc empties the directory's handle, the tag has to be chosen before it runs. Read
 * goes the other way and builds a directory from whichever member arrived.
 */
#ifndef SERVICES_NETWORK_PUBLIC_CPP_TRANSFERABLE_DIRECTORY_WIRRAM_TRAITS_H_
#define SERVICES_NETWORK_PUBLIC_CPP_TRANSFERABLE_DIRECTORY_WIRRAM_TRAITS_H_

#include "base/files/file_path.h"
#include "services/network/public/cpp/transferable_directory.h"
#include "services/network/public/wirram/transferable_directory.wirram-shared.h"
#include "wirra/public/cpp/base/file_path_wirram_traits.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

// A directory with a valid handle travels as the handle (writing takes it
// out of the directory), any other as its path.
template <>
struct UnionTraits<network::wirram::TransferableDirectoryDataView, network::TransferableDirectory> {
  static network::wirram::TransferableDirectoryDataView::Tag GetTag(
      const network::TransferableDirectory& d) {
    return d.HasValidHandle() ? network::wirram::TransferableDirectoryDataView::Tag::kHandleForIpc
                              : network::wirram::TransferableDirectoryDataView::Tag::kPath;
  }
  // Takes a mutable reference, unlike the other accessors, because the handle is moved out and not
  // copied.
  static wirra::PlatformHandle handle_for_ipc(network::TransferableDirectory& d) {
    return d.TakeHandle();
  }
  static const base::FilePath& path(const network::TransferableDirectory& d) { return d.path(); }

  static bool Read(network::wirram::TransferableDirectoryDataView data,
                   network::TransferableDirectory* out) {
    if (data.is_path()) {
      base::FilePath path;
      if (!data.ReadPath(&path))
        return false;
      *out = network::TransferableDirectory(std::move(path));
      return true;
    }
    // Whatever is not a path is read as a handle.
    wirra::PlatformHandle handle;
    if (!data.ReadHandleForIpc(&handle))
      return false;
    *out = network::TransferableDirectory(std::move(handle));
    return true;
  }
};

}  // namespace wirra

#endif  // SERVICES_NETWORK_PUBLIC_CPP_TRANSFERABLE_DIRECTORY_WIRRAM_TRAITS_H_
