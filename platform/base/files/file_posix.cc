/*
 * Opens, reads, writes, locks and describes files through POSIX descriptors on behalf of File.
 * DoInitialize() turns the portable flags into an open() call and leaves either an owned
 * descriptor in file_ or a code in error_details_. The I/O methods test IsValid() first and report
 * failure by return value, mostly -1 or false. Calls that a signal can interrupt go through
 * RetryOnEintr, and errno is mapped to File::Error in one switch at the end.
 */
#include "base/files/file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <limits>

#include "base/check.h"
#include "base/files/file_posix_util.h"
#include "base/posix/eintr_wrapper.h"

namespace base {

namespace {

bool IsOpenAppend(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  // A failed fcntl gives -1, which has the O_APPEND bit set like every other, so it must be ruled
  // out before the bit is tested.
  return flags != -1 && (flags & O_APPEND);
}

}  // namespace

void File::Info::FromStat(const struct stat& stat_info) {
  is_directory = S_ISDIR(stat_info.st_mode);
  // Holds only when the struct came from an lstat-like call; stat() follows links, so
  // GetFileInfo() describes the target.
  is_symbolic_link = S_ISLNK(stat_info.st_mode);
  size = stat_info.st_size;
  last_modified = internal::TimeFromTimespec(stat_info.st_mtim);
  last_accessed = internal::TimeFromTimespec(stat_info.st_atim);
  // st_ctim is the time of the last inode change, which a chmod or a write also moves.
  creation_time = internal::TimeFromTimespec(stat_info.st_ctim);
}

void File::SetPlatformFile(PlatformFile file) {
  file_.reset(file);
}

bool File::IsValid() const {
  return file_.is_valid();
}

PlatformFile File::GetPlatformFile() const {
  return file_.get();
}

// Gives up ownership: the caller must close the descriptor, and this object is invalid afterwards.
PlatformFile File::TakePlatformFile() {
  return file_.release();
}

void File::Close() {
  file_.reset();
}

void File::DoInitialize(const FilePath& path, uint32_t flags, uint32_t how) {
  // Close-on-exec is set in the open itself, so a fork and exec on another thread cannot inherit
  // the descriptor in between.
  int open_flags = O_CLOEXEC;
  if (how == FLAG_CREATE)
    open_flags |= O_CREAT | O_EXCL;
  if (how == FLAG_CREATE_ALWAYS)
    open_flags |= O_CREAT | O_TRUNC;
  if (how == FLAG_OPEN_TRUNCATED)
    open_flags |= O_TRUNC;

  const bool reads = flags & FLAG_READ;
  // FLAG_APPEND alone counts as writing; FLAG_READ with FLAG_APPEND therefore opens O_RDWR.
  const bool writes = flags & (FLAG_WRITE | FLAG_APPEND);
  if (reads && writes)
    open_flags |= O_RDWR;
  else if (writes)
    open_flags |= O_WRONLY;
  else if (reads || (flags & FLAG_WRITE_ATTRIBUTES))
    open_flags |= O_RDONLY;
  else
#if defined(O_PATH)
    open_flags |= O_PATH;  // No data access: an identity handle.
#else
    // Without O_PATH the nearest substitute is a read-only open, which needs read permission on
    // the file.
    open_flags |= O_RDONLY;
#endif
  if (append_)
    open_flags |= O_APPEND;
  if (flags & FLAG_TERMINAL_DEVICE)
    open_flags |= O_NOCTTY | O_NDELAY;

  // Used by open() only when it creates the file, and reduced by the umask.
  constexpr mode_t kMode = S_IRUSR | S_IWUSR;
  const char* name = path.value().c_str();
  int fd;
  if (how == FLAG_OPEN_ALWAYS) {
    // Open an existing file first so that created() is exact.
    fd = RetryOnEintr([&] { return open(name, open_flags, kMode); });
    if (fd < 0 && errno == ENOENT) {
      // O_EXCL lets just one of several racing openers create the file, so only that one sets
      // created_.
      fd = RetryOnEintr([&] { return open(name, open_flags | O_CREAT | O_EXCL, kMode); });
      if (fd >= 0)
        created_ = true;
      else if (errno == EEXIST)  // Lost a race with a creator: open theirs.
        fd = RetryOnEintr([&] { return open(name, open_flags, kMode); });
    }
  } else {
    // For FLAG_CREATE_ALWAYS a successful open sets created_ even if it truncated a file that was
    // already there.
    fd = RetryOnEintr([&] { return open(name, open_flags, kMode); });
    if (fd >= 0 && (how == FLAG_CREATE || how == FLAG_CREATE_ALWAYS))
      created_ = true;
  }
  if (fd < 0) {
    // errno has to be read before another call can overwrite it.
    error_details_ = GetLastFileError();
    return;
  }
  if (flags & FLAG_DELETE_ON_CLOSE)
    unlink(name);  // The data lives until the last descriptor is closed.
  file_.reset(fd);
  error_details_ = FILE_OK;
}

int64_t File::Seek(Whence whence, int64_t offset) {
  if (!IsValid() || whence < FROM_BEGIN || whence > FROM_END)
    return -1;
  // The cast in the next statement passes whence straight to lseek, which is right only while
  // these values agree.
  static_assert(SEEK_SET == FROM_BEGIN && SEEK_CUR == FROM_CURRENT && SEEK_END == FROM_END);
  return lseek(file_.get(), static_cast<off_t>(offset), static_cast<int>(whence));
}

// Repeats pread until size bytes have arrived or the file ends, without moving the file position.
// Asking for 16 bytes of an 11-byte file reads 11, then gets 0 and returns 11. An error after some
// bytes returns those bytes; -1 means nothing was read.
int File::Read(int64_t offset, char* data, int size) {
  if (!IsValid() || size < 0 || offset < 0)
    return -1;
  int total = 0;
  while (total < size) {
    const ssize_t rv = RetryOnEintr(
        [&] { return pread(file_.get(), data + total, size - total, offset + total); });
    if (rv < 0)
      return total ? total : -1;
    if (rv == 0)
      break;
    total += static_cast<int>(rv);
  }
  return total;
}

// Makes a single pread, so a short count does not prove that the end of the file was reached.
int File::ReadNoBestEffort(int64_t offset, char* data, int size) {
  if (!IsValid() || size < 0 || offset < 0)
    return -1;
  return static_cast<int>(RetryOnEintr([&] { return pread(file_.get(), data, size, offset); }));
}

int File::ReadAtCurrentPosNoBestEffort(char* data, int size) {
  if (!IsValid() || size < 0)
    return -1;
  return static_cast<int>(RetryOnEintr([&] { return read(file_.get(), data, size); }));
}

int File::Write(int64_t offset, const char* data, int size) {
  if (!IsValid() || size < 0 || offset < 0)
    return -1;
  // pwrite on an O_APPEND descriptor appends on Linux anyway; writing at the
  // end explicitly keeps the behaviour the same everywhere.
  if (append_ || IsOpenAppend(file_.get()))
    return WriteAtCurrentPos(data, size);
  int total = 0;
  while (total < size) {
    const ssize_t rv = RetryOnEintr(
        [&] { return pwrite(file_.get(), data + total, size - total, offset + total); });
    // Zero progress ends the loop as an error does, since retrying could spin forever. A size of 0
    // never enters the loop and returns 0.
    if (rv <= 0)
      return total ? total : -1;
    total += static_cast<int>(rv);
  }
  return total;
}

// Writes at the descriptor's own position, or at the end of the file under O_APPEND; Write()
// relies on the latter for append files.
int File::WriteAtCurrentPos(const char* data, int size) {
  if (!IsValid() || size < 0)
    return -1;
  int total = 0;
  while (total < size) {
    const ssize_t rv = RetryOnEintr([&] { return write(file_.get(), data + total, size - total); });
    if (rv <= 0)
      return total ? total : -1;
    total += static_cast<int>(rv);
  }
  return total;
}

int File::WriteAtCurrentPosNoBestEffort(const char* data, int size) {
  if (!IsValid() || size < 0)
    return -1;
  return static_cast<int>(RetryOnEintr([&] { return write(file_.get(), data, size); }));
}

int64_t File::GetLength() {
  struct stat st;
  if (!IsValid() || fstat(file_.get(), &st) != 0)
    return -1;
  return st.st_size;
}

// Shrinking drops the tail and growing adds zero bytes; the file position stays put. The range
// test matters where off_t is 32 bits: 2147483648 is refused instead of wrapping to a negative
// length.
bool File::SetLength(int64_t length) {
  if (!IsValid() || length < 0 ||
      static_cast<uint64_t>(length) > static_cast<uint64_t>(std::numeric_limits<off_t>::max()))
    return false;
  return RetryOnEintr([&] { return ftruncate(file_.get(), static_cast<off_t>(length)); }) == 0;
}

bool File::Flush() {
  if (!IsValid())
    return false;
#if defined(__linux__)
  // fdatasync leaves out metadata such as timestamps that is not needed to read the data back, but
  // does store a changed size.
  return RetryOnEintr([&] { return fdatasync(file_.get()); }) == 0;
#else
  return RetryOnEintr([&] { return fsync(file_.get()); }) == 0;
#endif
}

bool File::SetTimes(Time last_access_time, Time last_modified_time) {
  if (!IsValid())
    return false;
  // futimens expects the access time first and the modification time second.
  const struct timespec times[2] = {internal::TimespecFromTime(last_access_time),
                                    internal::TimespecFromTime(last_modified_time)};
  return futimens(file_.get(), times) == 0;
}

bool File::GetInfo(Info* info) {
  struct stat st;
  if (!IsValid() || fstat(file_.get(), &st) != 0)
    return false;
  info->FromStat(st);
  return true;
}

// Takes a record lock on the whole file without waiting: l_start and l_len stay 0, which means
// from the start to the end however far it grows. An exclusive lock needs a descriptor open for
// writing. POSIX ties such locks to the process, so closing another descriptor of the same file, a
// Duplicate() included, drops them.
File::Error File::Lock(LockMode mode) {
  if (!IsValid())
    return FILE_ERROR_INVALID_OPERATION;
  struct flock lock = {};
  lock.l_type = mode == LockMode::kShared ? F_RDLCK : F_WRLCK;
  lock.l_whence = SEEK_SET;
  if (RetryOnEintr([&] { return fcntl(file_.get(), F_SETLK, &lock); }) != 0)
    return GetLastFileError();
  return FILE_OK;
}

File::Error File::Unlock() {
  if (!IsValid())
    return FILE_ERROR_INVALID_OPERATION;
  struct flock lock = {};
  lock.l_type = F_UNLCK;
  lock.l_whence = SEEK_SET;
  if (RetryOnEintr([&] { return fcntl(file_.get(), F_SETLK, &lock); }) != 0)
    return GetLastFileError();
  return FILE_OK;
}

File File::Duplicate() const {
  if (!IsValid())
    return File();
  // The new descriptor shares its file position and status flags with the old one, so a seek
  // through either moves both.
  const int fd = fcntl(file_.get(), F_DUPFD_CLOEXEC, 0);
  if (fd < 0)
    return File(GetLastFileError());
  File other(fd, async_);
  // The constructor receives only the descriptor and async_, so the append mode is carried over by
  // hand.
  other.append_ = append_;
  return other;
}

// static
File::Error File::GetLastFileError() {
  return OSErrorToFileError(errno);
}

// static
File::Error File::OSErrorToFileError(int saved_errno) {
  switch (saved_errno) {
    case 0:
      return FILE_OK;
    case EACCES:
    case EISDIR:
    case EROFS:
    case EPERM:
      return FILE_ERROR_ACCESS_DENIED;
    case EBUSY:
    case ETXTBSY:
      return FILE_ERROR_IN_USE;
    case EEXIST:
      return FILE_ERROR_EXISTS;
    case EIO:
      return FILE_ERROR_IO;
    case ENOENT:
      return FILE_ERROR_NOT_FOUND;
    case ENFILE:
    case EMFILE:
      return FILE_ERROR_TOO_MANY_OPENED;
    case ENOMEM:
      return FILE_ERROR_NO_MEMORY;
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
      return FILE_ERROR_NO_SPACE;
    case ENOTDIR:
      return FILE_ERROR_NOT_A_DIRECTORY;
    case ENOTEMPTY:
      return FILE_ERROR_NOT_EMPTY;
    case EINVAL:
    case EBADF:
      return FILE_ERROR_INVALID_OPERATION;
    // Codes without a case of their own, EXDEV for instance, become the general failure.
    default:
      return FILE_ERROR_FAILED;
  }
}

}  // namespace base
