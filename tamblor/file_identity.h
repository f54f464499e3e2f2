#ifndef TAMBLOR_FILE_IDENTITY_H_
#define TAMBLOR_FILE_IDENTITY_H_

#include <stdint.h>

#include "base/files/file_path.h"

namespace tamblor {

// What a path names, independent of how the path is spelled: two paths (or
// hard links) of one file have equal identities.
struct FileIdentity {
  uint64_t volume = 0;
  uint64_t index = 0;
  // A plain file, not a folder, device, pipe or socket.
  bool regular = false;

  bool SameFileAs(const FileIdentity& other) const {
    return volume == other.volume && index == other.index;
  }
};

// False when |path| names nothing (or cannot be examined). Links are
// followed.
bool GetFileIdentity(const base::FilePath& path, FileIdentity* identity);

}  // namespace tamblor

#endif  // TAMBLOR_FILE_IDENTITY_H_
