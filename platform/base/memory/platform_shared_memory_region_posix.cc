#include "base/memory/platform_shared_memory_region.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/check.h"
#include "base/memory/page_size.h"

#ifndef F_SEAL_FUTURE_WRITE
#define F_SEAL_FUTURE_WRITE 0x0010
#endif

namespace base::subtle {

namespace {

#if defined(__linux__)
constexpr int kWriteSeals = F_SEAL_WRITE | F_SEAL_FUTURE_WRITE;

// The seals of |fd|, or -1 when it is not a sealable memory file.
int GetSeals(int fd) {
  return fcntl(fd, F_GET_SEALS);
}
#endif

}  // namespace

// static
PlatformSharedMemoryRegion PlatformSharedMemoryRegion::Create(Mode mode, size_t size) {
  if (size == 0 || size > kMaxSize)
    return {};
#if defined(__linux__)
  ScopedFD fd(memfd_create("shared_memory", MFD_CLOEXEC | MFD_ALLOW_SEALING));
  if (!fd.is_valid())
    return {};
  if (ftruncate(fd.get(), static_cast<off_t>(size)) != 0)
    return {};
  // A fixed size keeps every mapping of the region backed for its lifetime.
  int seals = F_SEAL_SHRINK | F_SEAL_GROW;
  if (mode == Mode::kUnsafe)
    seals |= F_SEAL_SEAL;  // Unsafe regions stay writable for good.
  if (fcntl(fd.get(), F_ADD_SEALS, seals) != 0)
    return {};
  return PlatformSharedMemoryRegion(std::move(fd), mode, size, UnguessableToken::Create());
#else
  (void)mode;
  return {};
#endif
}

// static
PlatformSharedMemoryRegion PlatformSharedMemoryRegion::Take(ScopedPlatformHandle handle,
                                                            Mode mode,
                                                            size_t size,
                                                            const UnguessableToken& guid) {
  if (!handle.is_valid() || size == 0 || size > kMaxSize || guid.is_empty())
    return {};
  struct stat st;
  if (fstat(handle.get(), &st) != 0 || st.st_size < 0 || static_cast<uint64_t>(st.st_size) < size)
    return {};
#if defined(__linux__)
  const int seals = GetSeals(handle.get());
  if (seals < 0 || !(seals & F_SEAL_SHRINK))
    return {};  // Could be shrunk under our mappings.
  const bool write_sealed = (seals & kWriteSeals) != 0;
  if (mode == Mode::kReadOnly && !write_sealed)
    return {};
  if (mode != Mode::kReadOnly) {
    const int access = fcntl(handle.get(), F_GETFL);
    if (write_sealed || access < 0 || (access & O_ACCMODE) != O_RDWR)
      return {};
  }
  return PlatformSharedMemoryRegion(std::move(handle), mode, size, guid);
#else
  (void)mode;
  return {};
#endif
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
  ScopedFD fd(fcntl(handle_.get(), F_DUPFD_CLOEXEC, 0));
  if (!fd.is_valid())
    return {};
  return PlatformSharedMemoryRegion(std::move(fd), mode_, size_, guid_);
}

bool PlatformSharedMemoryRegion::ConvertToReadOnly() {
  if (!IsValid() || mode_ != Mode::kWritable)
    return false;
#if defined(__linux__)
  // Existing writable mappings (the creator's) keep working; nothing can
  // write or map writable from now on.
  if (fcntl(handle_.get(), F_ADD_SEALS, F_SEAL_FUTURE_WRITE | F_SEAL_SEAL) != 0)
    return false;
  mode_ = Mode::kReadOnly;
  return true;
#else
  return false;
#endif
}

bool PlatformSharedMemoryRegion::ConvertToUnsafe() {
  if (!IsValid() || mode_ != Mode::kWritable)
    return false;
#if defined(__linux__)
  if (fcntl(handle_.get(), F_ADD_SEALS, F_SEAL_SEAL) != 0)
    return false;
#endif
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
  const size_t page = GetPageSize();
  const uint64_t aligned = offset & ~static_cast<uint64_t>(page - 1);
  const size_t adjust = static_cast<size_t>(offset - aligned);
  // Both terms are bounded by kMaxSize, so this cannot overflow.
  const size_t length = (adjust + size + page - 1) & ~(page - 1);
  const int prot = mode_ == Mode::kReadOnly ? PROT_READ : PROT_READ | PROT_WRITE;
  void* base = mmap(nullptr, length, prot, MAP_SHARED, handle_.get(), static_cast<off_t>(aligned));
  if (base == MAP_FAILED)
    return false;
  *mapped_base = base;
  *mapped_length = length;
  *memory = static_cast<char*>(base) + adjust;
  return true;
}

// static
void PlatformSharedMemoryRegion::Unmap(void* mapped_base, size_t mapped_length) {
  if (mapped_base)
    munmap(mapped_base, mapped_length);
}

}  // namespace base::subtle
