#include <windows.h>

#include "base/files/file_util.h"
#include "ostrel/installer/util/mapped_output.h"

namespace installer {
namespace {

constexpr DWORD kInPageError = 0xC0000006;  // STATUS_IN_PAGE_ERROR

struct GuardContext {
  const std::function<bool(const void*)>* guarded;
  const std::function<void()>* work;
  DWORD status;
};

int InPageFilter(EXCEPTION_POINTERS* info, GuardContext* context) {
  const EXCEPTION_RECORD* record = info->ExceptionRecord;
  if (record->ExceptionCode != kInPageError || record->NumberParameters < 3)
    return EXCEPTION_CONTINUE_SEARCH;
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
// Compilers without structured exception handling run unguarded; file
// extension has claimed the disk space already.
void GuardedCall(GuardContext* context) {
  (void)&InPageFilter;
  (*context->work)();
}
#endif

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
  if (auto reserve = internal::GetReserveSpaceForTesting()) {
    if (const uint32_t error = reserve(file, size)) {
      SetLastSystemError(error);
      return false;
    }
  }
  base::File duplicate = file.Duplicate();
  if (!duplicate.IsValid())
    return false;
  // Extending a file on Windows allocates its clusters, so a full disk
  // fails here.
  const base::MemoryMappedFile::Region region = {0, static_cast<size_t>(size)};
  return mapping->Initialize(std::move(duplicate), region,
                             base::MemoryMappedFile::READ_WRITE_EXTEND);
}

void FlushMapping(const base::MemoryMappedFile& mapping) {
  if (mapping.length())
    ::FlushViewOfFile(mapping.data(), 0);
}

uint32_t RunWithInPageGuard(const std::function<bool(const void*)>& guarded,
                            const std::function<void()>& work) {
  GuardContext context = {&guarded, &work, 0};
  GuardedCall(&context);
  return context.status;
}

bool PendingOutputFile::Create(const base::FilePath& path) {
  Abandon();
  path_ = path;
  file_ = base::File(path, base::File::FLAG_CREATE_ALWAYS | base::File::FLAG_READ |
                               base::File::FLAG_WRITE | base::File::FLAG_WIN_EXCLUSIVE_READ |
                               base::File::FLAG_WIN_EXCLUSIVE_WRITE |
                               base::File::FLAG_WIN_SHARE_DELETE |
                               base::File::FLAG_CAN_DELETE_ON_CLOSE);
  if (!file_.IsValid())
    return false;
  if (!SetDeleteOnClose(file_.GetPlatformFile(), true)) {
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
  const bool kept = SetDeleteOnClose(file_.GetPlatformFile(), false);
  file_.Close();
  return kept;
}

void PendingOutputFile::Abandon() {
  // A file still marked goes with its handle.
  file_.Close();
}

}  // namespace installer
