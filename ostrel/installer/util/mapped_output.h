#ifndef OSTREL_INSTALLER_UTIL_MAPPED_OUTPUT_H_
#define OSTREL_INSTALLER_UTIL_MAPPED_OUTPUT_H_

// Platform pieces of writing archive entries through mappings: mapping a file
// for writing at a given size, the last system error, running decoding under
// a guard against in-page errors of mapped memory, and output files that
// exist under their final name only once complete.

#include <stdint.h>

#include <functional>

#include "base/containers/span.h"
#include "base/files/file.h"
#include "base/files/file_path.h"
#include "base/files/memory_mapped_file.h"
#include "base/time/time.h"

namespace installer {

// GetLastError() on Windows, errno elsewhere.
uint32_t LastSystemError();
void SetLastSystemError(uint32_t error);
bool IsDiskFullError(uint32_t error);
bool IsIoDeviceError(uint32_t error);

// Maps a duplicate of |file| from offset 0 for |size| bytes read-write,
// extending the file. The disk space is claimed before mapping, so that a
// full disk shows here rather than as a fault on first touch. False with the
// system error set on failure.
bool MapForWriting(const base::File& file, uint64_t size, base::MemoryMappedFile* mapping);
// Writes a mapping's dirty pages back.
void FlushMapping(const base::MemoryMappedFile& mapping);

// Runs |work| and returns 0, or the underlying NTSTATUS of an in-page error
// at an address for which |guarded| (asked when the error happens) is true.
uint32_t RunWithInPageGuard(const std::function<bool(const void*)>& guarded,
                            const std::function<void()>& work);

// A file that becomes |path| on Commit and leaves nothing behind otherwise,
// even when the process dies while writing it.
class PendingOutputFile {
 public:
  PendingOutputFile() = default;
  PendingOutputFile(const PendingOutputFile&) = delete;
  PendingOutputFile& operator=(const PendingOutputFile&) = delete;
  ~PendingOutputFile() { Abandon(); }

  // False with the system error set when no file could be created.
  bool Create(const base::FilePath& path);
  bool IsValid() const { return file_.IsValid(); }
  base::File& file() { return file_; }
  // Last-write time only; creation and access times stay.
  bool SetLastModifiedTime(base::Time time);
  // Keeps the file under its path and closes it.
  bool Commit();
  // Closes and removes the file.
  void Abandon();

 private:
  base::File file_;
  base::FilePath path_;
  base::FilePath temp_path_;
};

namespace internal {
// Replaces the disk-space claim of MapForWriting; the function returns a
// system error or 0. Null restores the real one.
using ReserveSpaceFunction = uint32_t (*)(const base::File& file, uint64_t size);
void SetReserveSpaceForTesting(ReserveSpaceFunction function);
ReserveSpaceFunction GetReserveSpaceForTesting();
}  // namespace internal

}  // namespace installer

#endif  // OSTREL_INSTALLER_UTIL_MAPPED_OUTPUT_H_
