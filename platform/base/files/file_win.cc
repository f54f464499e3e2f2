/*
 * Carries out the File operations on a Windows handle. DoInitialize turns the portable flags into
 * one CreateFileW call and leaves either an open handle or an error in error_details_. The methods
 * that then work on the file check IsValid first and report failure as -1, false or an error code.
 * Transfers at an offset go through TransferAt, while those at the current position use the
 * handle's own file pointer. Win32 errors become File::Error values through GetLastFileError,
 * which has to run before another call replaces the thread's last error.
 */
#include "base/files/file.h"

#include <windows.h>

#include <limits>

#include "base/check.h"
#include "base/files/file_win_util.h"

namespace base {

namespace {

// A file handle's position-free transfer: ReadFile/WriteFile at `offset`.
// A handle opened for overlapped use (FLAG_ASYNC) may start the transfer
// and return; it is then waited for here.
bool TransferAt(HANDLE file, int64_t offset, bool write, char* data, DWORD size, DWORD* done) {
  // The 64-bit offset travels in two halves: 0x100000002 becomes Offset 2 and OffsetHigh 1.
  OVERLAPPED overlapped = {};
  overlapped.Offset = static_cast<DWORD>(offset);
  overlapped.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(offset) >> 32);
  const BOOL ok = write ? ::WriteFile(file, data, size, done, &overlapped)
                        : ::ReadFile(file, data, size, done, &overlapped);
  if (ok)
    return true;
  DWORD error = GetLastError();
  if (error == ERROR_IO_PENDING) {
    // The wait (TRUE) is essential: the system writes to `overlapped` and `data` until the
    // transfer ends, and `overlapped` lives on this stack frame.
    if (::GetOverlappedResult(file, &overlapped, done, TRUE))
      return true;
    error = GetLastError();
  }
  // Reading at or past the end is an empty read, not a failure.
  if (!write && error == ERROR_HANDLE_EOF) {
    *done = 0;
    return true;
  }
  // Leaves the transfer's own error as the last error, for a caller that asks for it after the
  // failure.
  SetLastError(error);
  return false;
}

}  // namespace

void File::SetPlatformFile(PlatformFile file) {
  // The handle held so far is closed first, so `file` must be a different one.
  Close();
  file_ = file;
}

bool File::IsValid() const {
  // Both values mean "no file": CreateFileW fails with INVALID_HANDLE_VALUE, other Win32 calls
  // with null.
  return file_ != kInvalidPlatformFile && file_ != nullptr;
}

// Ownership stays here; the caller must not close the handle.
PlatformFile File::GetPlatformFile() const {
  return file_;
}

// The caller now has to close the handle; a later Close here finds nothing to do.
PlatformFile File::TakePlatformFile() {
  PlatformFile file = file_;
  file_ = kInvalidPlatformFile;
  return file;
}

void File::Close() {
  if (IsValid())
    CloseHandle(file_);
  // Forgetting the handle makes a second Close harmless; the number could by then belong to
  // another object.
  file_ = kInvalidPlatformFile;
}

// `how` holds the single creation mode, while `flags` may combine many bits. A mode not named
// below opens an existing file and fails if there is none.
void File::DoInitialize(const FilePath& path, uint32_t flags, uint32_t how) {
  DWORD disposition = OPEN_EXISTING;
  if (how == FLAG_CREATE)
    disposition = CREATE_NEW;
  else if (how == FLAG_OPEN_ALWAYS)
    disposition = OPEN_ALWAYS;
  else if (how == FLAG_CREATE_ALWAYS)
    disposition = CREATE_ALWAYS;
  else if (how == FLAG_OPEN_TRUNCATED)
    disposition = TRUNCATE_EXISTING;

  DWORD access = 0;
  if (flags & FLAG_WRITE)
    access |= GENERIC_WRITE;
  // Without the right to write data that GENERIC_WRITE includes, this right makes the system put
  // writes at the end of the file.
  if (flags & FLAG_APPEND)
    access |= FILE_APPEND_DATA;
  if (flags & FLAG_READ)
    access |= GENERIC_READ;
  if (flags & FLAG_WRITE_ATTRIBUTES)
    access |= FILE_WRITE_ATTRIBUTES;
  if (flags & FLAG_WIN_EXECUTE)
    access |= GENERIC_EXECUTE;
  if (flags & FLAG_CAN_DELETE_ON_CLOSE)
    access |= DELETE;

  // Reading and writing by others is allowed unless excluded, deleting only on request. With none
  // of these flags set, another opener may read and write, but one asking for DELETE access gets a
  // sharing violation.
  DWORD sharing = 0;
  if (!(flags & FLAG_WIN_EXCLUSIVE_READ))
    sharing |= FILE_SHARE_READ;
  if (!(flags & FLAG_WIN_EXCLUSIVE_WRITE))
    sharing |= FILE_SHARE_WRITE;
  if (flags & FLAG_WIN_SHARE_DELETE)
    sharing |= FILE_SHARE_DELETE;

  DWORD attributes = 0;
  if (flags & FLAG_ASYNC)
    attributes |= FILE_FLAG_OVERLAPPED;
  if (flags & FLAG_WIN_TEMPORARY)
    attributes |= FILE_ATTRIBUTE_TEMPORARY;
  if (flags & FLAG_WIN_HIDDEN)
    attributes |= FILE_ATTRIBUTE_HIDDEN;
  if (flags & FLAG_DELETE_ON_CLOSE)
    attributes |= FILE_FLAG_DELETE_ON_CLOSE;
  // CreateFileW opens a directory only with this attribute.
  if (flags & FLAG_WIN_BACKUP_SEMANTICS)
    attributes |= FILE_FLAG_BACKUP_SEMANTICS;
  if (flags & FLAG_WIN_SEQUENTIAL_SCAN)
    attributes |= FILE_FLAG_SEQUENTIAL_SCAN;

  file_ = CreateFileW(path.value().c_str(), access, sharing, nullptr, disposition, attributes,
                      nullptr);
  if (!IsValid()) {
    // Read at once, before another call can change the last error.
    error_details_ = GetLastFileError();
    return;
  }
  // OPEN_ALWAYS reports an existing file through the last error.
  if (how == FLAG_CREATE || how == FLAG_CREATE_ALWAYS)
    created_ = true;
  else if (how == FLAG_OPEN_ALWAYS)
    created_ = GetLastError() != ERROR_ALREADY_EXISTS;
  error_details_ = FILE_OK;
}

int64_t File::Seek(Whence whence, int64_t offset) {
  if (!IsValid() || whence < FROM_BEGIN || whence > FROM_END)
    return -1;
  // The equal values allow `whence` to be cast straight to the Win32 move method below.
  static_assert(FILE_BEGIN == FROM_BEGIN && FILE_CURRENT == FROM_CURRENT && FILE_END == FROM_END);
  LARGE_INTEGER distance, position;
  distance.QuadPart = offset;
  // A target before the start of the file fails; one past the end is allowed and does not grow the
  // file.
  if (!SetFilePointerEx(file_, distance, &position, static_cast<DWORD>(whence)))
    return -1;
  return position.QuadPart;
}

// Repeats the transfer until `size` bytes are in, the file ends or a transfer fails. With 60 bytes
// left and a size of 100, the first pass reads 60, the next reads 0, and the result is 60. An
// error after some bytes were read is reported as a short count, not as -1.
int File::Read(int64_t offset, char* data, int size) {
  if (!IsValid() || size < 0 || offset < 0)
    return -1;
  int total = 0;
  while (total < size) {
    DWORD done = 0;
    if (!TransferAt(file_, offset + total, false, data + total,
                    static_cast<DWORD>(size - total), &done))
      return total ? total : -1;
    if (done == 0)
      break;
    total += static_cast<int>(done);
  }
  return total;
}

// One transfer only, so the count may be short; 0 means the end of the file or a size of 0.
int File::ReadNoBestEffort(int64_t offset, char* data, int size) {
  if (!IsValid() || size < 0 || offset < 0)
    return -1;
  DWORD done = 0;
  if (!TransferAt(file_, offset, false, data, static_cast<DWORD>(size), &done))
    return -1;
  return static_cast<int>(done);
}

int File::ReadAtCurrentPosNoBestEffort(char* data, int size) {
  if (!IsValid() || size < 0)
    return -1;
  DWORD done = 0;
  // With no OVERLAPPED given, the read starts at the handle's file pointer and moves it on.
  if (!::ReadFile(file_, data, static_cast<DWORD>(size), &done, nullptr))
    return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
  return static_cast<int>(done);
}

int File::Write(int64_t offset, const char* data, int size) {
  if (!IsValid() || size < 0 || offset < 0)
    return -1;
  // In append mode the offset plays no part, though a negative one has already been refused.
  if (append_)
    return WriteAtCurrentPos(data, size);
  int total = 0;
  while (total < size) {
    DWORD done = 0;
    // The const_cast is needed because TransferAt takes one pointer for both directions; when
    // writing it only reads from it. A transfer of 0 bytes counts as a failure, or the loop would
    // never end.
    if (!TransferAt(file_, offset + total, true, const_cast<char*>(data + total),
                    static_cast<DWORD>(size - total), &done) ||
        done == 0)
      return total ? total : -1;
    total += static_cast<int>(done);
  }
  return total;
}

int File::WriteAtCurrentPos(const char* data, int size) {
  if (!IsValid() || size < 0)
    return -1;
  int total = 0;
  while (total < size) {
    // Each call moves the file pointer on, so only the data pointer and the remaining size are
    // adjusted here. A result of 0 ends the loop, as it would make no progress.
    const int rv = WriteAtCurrentPosNoBestEffort(data + total, size - total);
    if (rv <= 0)
      return total ? total : -1;
    total += rv;
  }
  return total;
}

int File::WriteAtCurrentPosNoBestEffort(const char* data, int size) {
  if (!IsValid() || size < 0)
    return -1;
  DWORD done = 0;
  if (!::WriteFile(file_, data, static_cast<DWORD>(size), &done, nullptr))
    return -1;
  return static_cast<int>(done);
}

int64_t File::GetLength() {
  LARGE_INTEGER size;
  if (!IsValid() || !GetFileSizeEx(file_, &size))
    return -1;
  return size.QuadPart;
}

bool File::SetLength(int64_t length) {
  if (!IsValid() || length < 0)
    return false;
  // Move to the new end, cut there, and put the position back.
  LARGE_INTEGER zero = {}, position, end;
  end.QuadPart = length;
  // Moving by zero from the current position reads that position without changing it. SetEndOfFile
  // has no length argument and cuts or extends at the file pointer, hence the second move.
  if (!SetFilePointerEx(file_, zero, &position, FILE_CURRENT) ||
      !SetFilePointerEx(file_, end, nullptr, FILE_BEGIN))
    return false;
  const bool ok = SetEndOfFile(file_);
  // Done even when SetEndOfFile failed, so that reads and writes at the current position go on
  // where they were.
  SetFilePointerEx(file_, position, nullptr, FILE_BEGIN);
  return ok;
}

bool File::Flush() {
  // FlushFileBuffers needs a handle with write access.
  return IsValid() && FlushFileBuffers(file_);
}

bool File::SetTimes(Time last_access_time, Time last_modified_time) {
  if (!IsValid())
    return false;
  // A null time leaves that time unchanged... except that the file's own
  // rule is "now", as on POSIX.
  FILETIME now;
  // Read once, so that two null times give exactly the same stamp.
  GetSystemTimeAsFileTime(&now);
  const FILETIME access = last_access_time.is_null() ? now : last_access_time.ToFileTime();
  const FILETIME modified = last_modified_time.is_null() ? now : last_modified_time.ToFileTime();
  // The null pointer leaves the creation time as it is.
  return SetFileTime(file_, nullptr, &access, &modified);
}

bool File::GetInfo(Info* info) {
  BY_HANDLE_FILE_INFORMATION data;
  // On failure `info` is left untouched.
  if (!IsValid() || !GetFileInformationByHandle(file_, &data))
    return false;
  internal::FillFileInfo(data, info);
  return true;
}

File::Error File::Lock(LockMode mode) {
  if (!IsValid())
    return FILE_ERROR_INVALID_OPERATION;
  OVERLAPPED overlapped = {};
  // The call does not wait: a conflicting lock gives ERROR_LOCK_VIOLATION, which the caller sees
  // as FILE_ERROR_IN_USE.
  const DWORD lock_flags =
      LOCKFILE_FAIL_IMMEDIATELY | (mode == LockMode::kShared ? 0 : LOCKFILE_EXCLUSIVE_LOCK);
  // The zeroed OVERLAPPED starts the range at byte 0, and the two MAXDWORD halves make it 2^64 - 1
  // bytes long, so bytes added later are covered too.
  if (!LockFileEx(file_, lock_flags, 0, MAXDWORD, MAXDWORD, &overlapped))
    return GetLastFileError();
  return FILE_OK;
}

File::Error File::Unlock() {
  if (!IsValid())
    return FILE_ERROR_INVALID_OPERATION;
  OVERLAPPED overlapped = {};
  // The range must be the very one that Lock used; Windows does not release part of a locked
  // range.
  if (!UnlockFileEx(file_, 0, MAXDWORD, MAXDWORD, &overlapped))
    return GetLastFileError();
  return FILE_OK;
}

File File::Duplicate() const {
  if (!IsValid())
    return File();
  HANDLE other_handle = nullptr;
  // Both handles refer to the same open file and so share one file pointer: a Seek on either moves
  // the other.
  if (!DuplicateHandle(GetCurrentProcess(), file_, GetCurrentProcess(), &other_handle, 0, FALSE,
                       DUPLICATE_SAME_ACCESS))
    return File(GetLastFileError());
  File other(other_handle, async_);
  // Without this, Write on the duplicate would not take the append path.
  other.append_ = append_;
  return other;
}

// static
File::Error File::GetLastFileError() {
  return OSErrorToFileError(GetLastError());
}

// static
File::Error File::OSErrorToFileError(unsigned long last_error) {
  // Several system codes fold into one File::Error, so the exact cause is lost here. A missing
  // file and an invalid drive, for example, both read as FILE_ERROR_NOT_FOUND.
  switch (last_error) {
    case ERROR_SUCCESS:
      return FILE_OK;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return FILE_ERROR_IN_USE;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
      return FILE_ERROR_EXISTS;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_DEV_NOT_EXIST:
      return FILE_ERROR_NOT_FOUND;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_INVALID_ACCESS:
      return FILE_ERROR_ACCESS_DENIED;
    case ERROR_TOO_MANY_OPEN_FILES:
      return FILE_ERROR_TOO_MANY_OPENED;
    case ERROR_OUTOFMEMORY:
    case ERROR_NOT_ENOUGH_MEMORY:
      return FILE_ERROR_NO_MEMORY;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL:
      return FILE_ERROR_NO_SPACE;
    case ERROR_DIRECTORY:
      return FILE_ERROR_NOT_A_DIRECTORY;
    case ERROR_DIR_NOT_EMPTY:
      return FILE_ERROR_NOT_EMPTY;
    case ERROR_INVALID_HANDLE:
    case ERROR_INVALID_PARAMETER:
    case ERROR_NEGATIVE_SEEK:
      return FILE_ERROR_INVALID_OPERATION;
    case ERROR_IO_DEVICE:
    case ERROR_CRC:
      return FILE_ERROR_IO;
    default:
      // Callers must expect this for any code not listed above.
      return FILE_ERROR_FAILED;
  }
}

}  // namespace base
