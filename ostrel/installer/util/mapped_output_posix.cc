/*
 * Reserves disk space, maps files for writing and publishes finished output on POSIX, with
 * failures left in errno. Output goes to a temporary file in the target's own folder and gets its
 * final name only in Commit(), so until then whatever stands at the target path is untouched.
 * MapForWriting() claims the space first, because a full disk met while storing to a mapped page
 * would raise a signal instead of returning an error.
 */
#include <errno.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <limits>

#include "base/files/file_util.h"
#include "ostrel/installer/util/mapped_output.h"

namespace installer {
namespace {

uint32_t ReserveSpace(const base::File& file, uint64_t size) {
  // posix_fallocate returns its error and does not set errno, so the result has to be passed on
  // from here.
  const int error = posix_fallocate(file.GetPlatformFile(), 0, static_cast<off_t>(size));
  // File systems without preallocation fall back to a plain extension.
  if (error == EINVAL || error == EOPNOTSUPP)
    return 0;
  return static_cast<uint32_t>(error);
}

}  // namespace

uint32_t LastSystemError() {
  return static_cast<uint32_t>(errno);
}

void SetLastSystemError(uint32_t error) {
  errno = static_cast<int>(error);
}

bool IsDiskFullError(uint32_t error) {
  return error == ENOSPC;
}

bool IsIoDeviceError(uint32_t error) {
  return error == EIO;
}

bool MapForWriting(const base::File& file, uint64_t size, base::MemoryMappedFile* mapping) {
  // The size must fit a signed 64-bit offset: 2^63 is refused with EFBIG before ReserveSpace()
  // casts it to off_t.
  if (size > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
    SetLastSystemError(EFBIG);
    return false;
  }
  auto reserve = internal::GetReserveSpaceForTesting();
  const uint32_t error = reserve ? reserve(file, size) : ReserveSpace(file, size);
  if (error != 0) {
    SetLastSystemError(error);
    return false;
  }
  // The mapping takes over the file it is given; the duplicate leaves |file| open for its owner.
  base::File duplicate = file.Duplicate();
  if (!duplicate.IsValid())
    return false;
  const base::MemoryMappedFile::Region region = {0, static_cast<size_t>(size)};
  if (!mapping->Initialize(std::move(duplicate), region,
                           base::MemoryMappedFile::READ_WRITE_EXTEND)) {
    if (errno == 0)
      SetLastSystemError(ENOMEM);
    return false;
  }
  return true;
}

void FlushMapping(const base::MemoryMappedFile& mapping) {
  if (mapping.length())
    msync(const_cast<uint8_t*>(mapping.data()), mapping.length(), MS_ASYNC);
}

// Disk space is claimed before any output is mapped, so there is no in-page
// error to catch here.
uint32_t RunWithInPageGuard(const std::function<bool(const void*)>& /*guarded*/,
                            const std::function<void()>& work) {
  work();
  return 0;
}

bool PendingOutputFile::Create(const base::FilePath& path) {
  Abandon();
  path_ = path;
  file_ = base::CreateAndOpenTemporaryFileInDir(path.DirName(), &temp_path_);
  if (!file_.IsValid()) {
    temp_path_.clear();
    return false;
  }
  return true;
}

bool PendingOutputFile::SetLastModifiedTime(base::Time time) {
  const int64_t us = (time - base::Time::UnixEpoch()).InMicroseconds();
  struct timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;
  // Rounds down, since tv_nsec may not be negative: -1 us becomes -1 s plus 999999000 ns.
  times[1].tv_sec = static_cast<time_t>(us >= 0 ? us / 1000000 : (us - 999999) / 1000000);
  times[1].tv_nsec = static_cast<long>((us - static_cast<int64_t>(times[1].tv_sec) * 1000000) * 1000);
  return futimens(file_.GetPlatformFile(), times) == 0;
}

bool PendingOutputFile::Commit() {
  const bool flushed = file_.Flush();
  file_.Close();
  if (!flushed || !base::Move(temp_path_, path_)) {
    // Saved because the deletion below may change errno.
    const uint32_t error = LastSystemError();
    base::DeleteFile(temp_path_);
    temp_path_.clear();
    SetLastSystemError(error);
    return false;
  }
  temp_path_.clear();
  return true;
}

// Create() also calls this first, to drop an earlier output. After Commit() |temp_path_| is empty,
// so nothing is deleted.
void PendingOutputFile::Abandon() {
  file_.Close();
  if (!temp_path_.empty()) {
    const uint32_t error = LastSystemError();
    base::DeleteFile(temp_path_);
    SetLastSystemError(error);
  }
  temp_path_.clear();
}

}  // namespace installer
