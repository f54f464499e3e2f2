#include "base/memory/platform_shared_memory_region.h"

#include <windows.h>

#include "base/check.h"
#include "base/memory/page_size.h"

namespace base::subtle {

namespace {

uint64_t AllocationGranularity() {
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return info.dwAllocationGranularity;
}

// True when `section` can be mapped with `access`; the size of the mapped
// region (whole pages) goes to `size`.
bool CanMap(HANDLE section, DWORD access, size_t* size) {
  void* view = MapViewOfFile(section, access, 0, 0, 0);
  if (!view)
    return false;
  MEMORY_BASIC_INFORMATION info = {};
  const bool ok = VirtualQuery(view, &info, sizeof(info)) != 0;
  UnmapViewOfFile(view);
  if (ok && size)
    *size = info.RegionSize;
  return ok;
}

HANDLE DuplicateWithAccess(HANDLE handle, DWORD access) {
  HANDLE duplicate = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &duplicate, access,
                       FALSE, 0))
    return nullptr;
  return duplicate;
}

}  // namespace

// static
PlatformSharedMemoryRegion PlatformSharedMemoryRegion::Create(Mode mode, size_t size) {
  if (size == 0 || size > kMaxSize)
    return {};
  HANDLE section = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                      static_cast<DWORD>(size), nullptr);
  if (!section)
    return {};
  return PlatformSharedMemoryRegion(ScopedPlatformHandle(section), mode, size,
                                    UnguessableToken::Create());
}

// static
PlatformSharedMemoryRegion PlatformSharedMemoryRegion::Take(ScopedPlatformHandle handle,
                                                            Mode mode,
                                                            size_t size,
                                                            const UnguessableToken& guid) {
  if (!handle.is_valid() || size == 0 || size > kMaxSize || guid.is_empty())
    return {};
  size_t mapped = 0;
  if (!CanMap(handle.get(), FILE_MAP_READ, &mapped) || mapped < size)
    return {};
  // A read-only region must not be mappable for writing, and the others
  // must be.
  const bool writable = CanMap(handle.get(), FILE_MAP_WRITE, nullptr);
  if (writable != (mode != Mode::kReadOnly))
    return {};
  return PlatformSharedMemoryRegion(std::move(handle), mode, size, guid);
}

PlatformSharedMemoryRegion::PlatformHandle PlatformSharedMemoryRegion::GetPlatformHandle() const {
  return handle_.get();
}

bool PlatformSharedMemoryRegion::IsValid() const {
  return handle_.is_valid();
}

PlatformSharedMemoryRegion PlatformSharedMemoryRegion::Duplicate() const {
  if (!IsValid())
    return {};
  DCHECK(mode_ != Mode::kWritable) << "writable regions cannot be duplicated";
  if (mode_ == Mode::kWritable)
    return {};
  HANDLE duplicate = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), handle_.get(), GetCurrentProcess(), &duplicate, 0,
                       FALSE, DUPLICATE_SAME_ACCESS))
    return {};
  return PlatformSharedMemoryRegion(ScopedPlatformHandle(duplicate), mode_, size_, guid_);
}

bool PlatformSharedMemoryRegion::ConvertToReadOnly() {
  if (!IsValid() || mode_ != Mode::kWritable)
    return false;
  // Existing writable views (the creator's) keep working; the handle that
  // remains can only map for reading.
  HANDLE read_only = DuplicateWithAccess(handle_.get(), FILE_MAP_READ | SECTION_QUERY);
  if (!read_only)
    return false;
  handle_ = ScopedPlatformHandle(read_only);
  mode_ = Mode::kReadOnly;
  return true;
}

bool PlatformSharedMemoryRegion::ConvertToUnsafe() {
  if (!IsValid() || mode_ != Mode::kWritable)
    return false;
  mode_ = Mode::kUnsafe;
  return true;
}

bool PlatformSharedMemoryRegion::MapAt(uint64_t offset,
                                       size_t size,
                                       void** memory,
                                       void** mapped_base,
                                       size_t* mapped_length) const {
  if (!IsValid() || size == 0 || offset > size_ || size > size_ - offset)
    return false;
  const uint64_t granularity = AllocationGranularity();
  const uint64_t aligned = offset - offset % granularity;
  const size_t adjust = static_cast<size_t>(offset - aligned);
  const size_t length = adjust + size;
  const DWORD access = mode_ == Mode::kReadOnly ? FILE_MAP_READ : FILE_MAP_READ | FILE_MAP_WRITE;
  void* base = MapViewOfFile(handle_.get(), access, static_cast<DWORD>(aligned >> 32),
                             static_cast<DWORD>(aligned), length);
  if (!base)
    return false;
  // The view covers whole pages.
  const size_t page = GetPageSize();
  *mapped_base = base;
  *mapped_length = (length + page - 1) & ~(page - 1);
  *memory = static_cast<char*>(base) + adjust;
  return true;
}

// static
void PlatformSharedMemoryRegion::Unmap(void* mapped_base, size_t mapped_length) {
  if (mapped_base)
    UnmapViewOfFile(mapped_base);
}

}  // namespace base::subtle
