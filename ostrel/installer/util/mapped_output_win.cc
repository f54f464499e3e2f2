/*
 * Writes output straight to its final path under a delete-on-close mark, so that a file that is
 * not committed disappears with its handle, even when the process dies. Commit() lifts the mark;
 * Abandon() merely closes. MapForWriting() claims the disk space before it maps, and
 * RunWithInPageGuard() turns a failed page access at an address the caller accepts into a status
 * code where the compiler supports it.
 */
#include <windows.h>

#include <algorithm>
#include <vector>

#include "base/files/file_util.h"
#include "ostrel/installer/util/mapped_output.h"

namespace installer {
namespace {

constexpr DWORD kInPageError = 0xC0000006;  // STATUS_IN_PAGE_ERROR

// Carries the callbacks into the exception filter and the fault's status back out. It only points
// at the callbacks, which is enough because the guarded call is synchronous.
struct GuardContext {
  const std::function<bool(const void*)>* guarded;
  const std::function<void()>* work;
  DWORD status;
};

// Runs before the stack is unwound. Only an in-page error at an address that |guarded| accepts is
// handled; any other exception goes on to the outer handlers, so an unrelated crash is not hidden.
int InPageFilter(EXCEPTION_POINTERS* info, GuardContext* context) {
  const EXCEPTION_RECORD* record = info->ExceptionRecord;
  if (record->ExceptionCode != kInPageError || record->NumberParameters < 3)
    return EXCEPTION_CONTINUE_SEARCH;
  // For an in-page error, element 1 is the address and element 2 the NTSTATUS of the failed I/O,
  // hence the check for three parameters.
  const void* address = reinterpret_cast<const void*>(record->ExceptionInformation[1]);
  if (!(*context->guarded)(address))
    return EXCEPTION_CONTINUE_SEARCH;
  context->status = static_cast<DWORD>(record->ExceptionInformation[2]);
  return EXCEPTION_EXECUTE_HANDLER;
}

#if defined(_MSC_VER)
// No objects with destructors may live in a function with __try.
void GuardedCall(GuardContext* context) {
  __try {
    (*context->work)();
  } __except (InPageFilter(GetExceptionInformation(), context)) {
  }
}
#else
// Compilers without structured exception handling run unguarded; the disk
// space has been claimed before mapping.
void GuardedCall(GuardContext* context) {
  (void)&InPageFilter;
  (*context->work)();
}
#endif

// Claims the disk space of the first |size| bytes of |file|, so that a full
// disk fails here and never as a fault on writing through the mapping. The
// file system is asked to allocate the clusters; where it cannot be asked
// (wine answers that the call is not implemented), zeros are written over
// the range instead. A system error or 0.
uint32_t ReserveSpace(const base::File& file, uint64_t size) {
  if (size == 0)
    return 0;
  const HANDLE handle = file.GetPlatformFile();
  FILE_ALLOCATION_INFO allocation = {};
  allocation.AllocationSize.QuadPart = static_cast<LONGLONG>(size);
  if (::SetFileInformationByHandle(handle, FileAllocationInfo, &allocation,
                                   sizeof(allocation))) {
    return 0;
  }
  const DWORD error = ::GetLastError();
  if (error != ERROR_CALL_NOT_IMPLEMENTED && error != ERROR_INVALID_FUNCTION &&
      error != ERROR_NOT_SUPPORTED && error != ERROR_INVALID_PARAMETER) {
    return error;
  }
  constexpr DWORD kChunk = 1 << 20;
  const std::vector<char> zeros(static_cast<size_t>(std::min<uint64_t>(size, kChunk)), 0);
  // A size of 2.5 MiB takes writes of 1, 1 and 0.5 MiB. A short write only advances |offset| by
  // less, and the next round continues from there.
  for (uint64_t offset = 0; offset < size;) {
    const DWORD count = static_cast<DWORD>(std::min<uint64_t>(size - offset, kChunk));
    OVERLAPPED position = {};
    // The 64-bit offset is passed in two halves: 4 GiB gives Offset 0 and OffsetHigh 1.
    position.Offset = static_cast<DWORD>(offset);
    position.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD written = 0;
    if (!::WriteFile(handle, zeros.data(), count, &written, &position))
      return ::GetLastError();
    // A write that succeeds without progress would otherwise repeat forever.
    if (written == 0)
      return ERROR_DISK_FULL;
    offset += written;
  }
  return 0;
}

bool SetDeleteOnClose(HANDLE handle, bool delete_on_close) {
  FILE_DISPOSITION_INFO disposition = {static_cast<BOOLEAN>(delete_on_close ? TRUE : FALSE)};
  return ::SetFileInformationByHandle(handle, FileDispositionInfo, &disposition,
                                      sizeof(disposition)) != 0;
}

}  // namespace

uint32_t LastSystemError() {
  return ::GetLastError();
}

void SetLastSystemError(uint32_t error) {
  ::SetLastError(error);
}

bool IsDiskFullError(uint32_t error) {
  return error == ERROR_DISK_FULL;
}

bool IsIoDeviceError(uint32_t error) {
  return error == ERROR_IO_DEVICE;
}

bool MapForWriting(const base::File& file, uint64_t size, base::MemoryMappedFile* mapping) {
  auto reserve = internal::GetReserveSpaceForTesting();
  if (const uint32_t error = reserve ? reserve(file, size) : ReserveSpace(file, size)) {
    SetLastSystemError(error);
    return false;
  }
  base::File duplicate = file.Duplicate();
  if (!duplicate.IsValid())
    return false;
  const base::MemoryMappedFile::Region region = {0, static_cast<size_t>(size)};
  return mapping->Initialize(std::move(duplicate), region,
                             base::MemoryMappedFile::READ_WRITE_EXTEND);
}

void FlushMapping(const base::MemoryMappedFile& mapping) {
  if (mapping.length())
    ::FlushViewOfFile(mapping.data(), 0);
}

// Returns 0 when |work| ran to its end, otherwise the NTSTATUS of the fault. That is not a Win32
// error code, so it does not suit IsDiskFullError() or IsIoDeviceError(). |work| is left at the
// faulting access, and what it did before stays done.
uint32_t RunWithInPageGuard(const std::function<bool(const void*)>& guarded,
                            const std::function<void()>& work) {
  GuardContext context = {&guarded, &work, 0};
  GuardedCall(&context);
  return context.status;
}

bool PendingOutputFile::Create(const base::FilePath& path) {
  Abandon();
  path_ = path;
  // CREATE_ALWAYS empties an existing file at once, so its old content is gone even if the output
  // is abandoned later. FLAG_CAN_DELETE_ON_CLOSE asks for the DELETE access that
  // SetDeleteOnClose() needs.
  file_ = base::File(path, base::File::FLAG_CREATE_ALWAYS | base::File::FLAG_READ |
                               base::File::FLAG_WRITE | base::File::FLAG_WIN_EXCLUSIVE_READ |
                               base::File::FLAG_WIN_EXCLUSIVE_WRITE |
                               base::File::FLAG_WIN_SHARE_DELETE |
                               base::File::FLAG_CAN_DELETE_ON_CLOSE);
  if (!file_.IsValid())
    return false;
  if (!SetDeleteOnClose(file_.GetPlatformFile(), true)) {
    // Saved because closing and deleting may replace the last error.
    const DWORD error = ::GetLastError();
    file_.Close();
    base::DeleteFile(path);
    ::SetLastError(error);
    return false;
  }
  return true;
}

bool PendingOutputFile::SetLastModifiedTime(base::Time time) {
  const FILETIME file_time = time.ToFileTime();
  return ::SetFileTime(file_.GetPlatformFile(), nullptr, nullptr, &file_time) != 0;
}

bool PendingOutputFile::Commit() {
  ::FlushFileBuffers(file_.GetPlatformFile());
  // Has to come before Close(), as the mark takes effect when the handle goes. If it cannot be
  // lifted, the file is deleted and the result is false.
  const bool kept = SetDeleteOnClose(file_.GetPlatformFile(), false);
  file_.Close();
  return kept;
}

void PendingOutputFile::Abandon() {
  // A file still marked goes with its handle.
  file_.Close();
}

}  // namespace installer
