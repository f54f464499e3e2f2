#ifndef BASE_MEMORY_PLATFORM_SHARED_MEMORY_REGION_H_
#define BASE_MEMORY_PLATFORM_SHARED_MEMORY_REGION_H_

#include <stddef.h>
#include <stdint.h>

#include "base/base_export.h"
#include "base/unguessable_token.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include "base/files/scoped_file.h"
#endif

namespace base {
namespace subtle {

// The handle-level shared memory region under the typed region classes, and
// the form regions take when they travel between processes (by handle, with
// mode, size and GUID alongside).
//
// On Linux a region is a memfd whose size is sealed at creation (it can
// neither shrink, which would turn accesses of existing mappings into
// faults, nor grow). Converting to read-only adds F_SEAL_FUTURE_WRITE: from
// then on no descriptor of that memory, including ones reopened through
// /proc, can write or be mapped writable, while mappings made before the
// conversion keep working. Take() checks that a handle really has the
// properties its claimed mode promises.
class BASE_EXPORT PlatformSharedMemoryRegion {
 public:
  enum class Mode {
    kReadOnly,  // Mappable read-only only, by anyone.
    kWritable,  // Writable; can become read-only. Not duplicable.
    kUnsafe,    // Writable and duplicable; never read-only.
    kMaxValue = kUnsafe,
  };

  // Largest region size accepted.
  static constexpr size_t kMaxSize = 0x7FFFFFFF;

#if defined(_WIN32)
  using PlatformHandle = HANDLE;
  // Owns a HANDLE; closes it on destruction.
  class BASE_EXPORT ScopedPlatformHandle {
   public:
    ScopedPlatformHandle() = default;
    explicit ScopedPlatformHandle(HANDLE h) : handle_(h) {}
    ScopedPlatformHandle(ScopedPlatformHandle&& o) noexcept : handle_(o.release()) {}
    ScopedPlatformHandle& operator=(ScopedPlatformHandle&& o) noexcept {
      if (this != &o) {
        reset();
        handle_ = o.release();
      }
      return *this;
    }
    ~ScopedPlatformHandle() { reset(); }
    void reset() {
      if (handle_)
        ::CloseHandle(handle_);
      handle_ = nullptr;
    }
    HANDLE get() const { return handle_; }
    bool is_valid() const { return handle_ != nullptr; }
    [[nodiscard]] HANDLE release() {
      HANDLE h = handle_;
      handle_ = nullptr;
      return h;
    }

   private:
    HANDLE handle_ = nullptr;
  };
#else
  using PlatformHandle = int;
  using ScopedPlatformHandle = ScopedFD;
#endif

  // Wraps an existing handle. Returns an invalid region (closing |handle|)
  // when the size is 0 or above kMaxSize, the GUID is empty, or the handle
  // does not fit |mode| (smaller than |size|, writable when read-only is
  // claimed, or read-only when writing is claimed).
  static PlatformSharedMemoryRegion Take(ScopedPlatformHandle handle,
                                         Mode mode,
                                         size_t size,
                                         const UnguessableToken& guid);

  // New zero-filled regions; invalid when |size| is 0, above kMaxSize, or
  // the memory cannot be had.
  static PlatformSharedMemoryRegion CreateWritable(size_t size);
  static PlatformSharedMemoryRegion CreateUnsafe(size_t size);

  PlatformSharedMemoryRegion();
  PlatformSharedMemoryRegion(PlatformSharedMemoryRegion&&) noexcept;
  PlatformSharedMemoryRegion& operator=(PlatformSharedMemoryRegion&&) noexcept;
  PlatformSharedMemoryRegion(const PlatformSharedMemoryRegion&) = delete;
  PlatformSharedMemoryRegion& operator=(const PlatformSharedMemoryRegion&) = delete;
  ~PlatformSharedMemoryRegion();

  PlatformHandle GetPlatformHandle() const;
  // Hands the handle over; the region becomes invalid.
  [[nodiscard]] ScopedPlatformHandle PassPlatformHandle();
  bool IsValid() const;

  // A second handle on the same memory with the same mode and GUID.
  // kWritable regions cannot be duplicated (DCHECK; invalid result), so
  // that converting one to read-only leaves no writable handle behind.
  PlatformSharedMemoryRegion Duplicate() const;

  // kWritable -> kReadOnly, in place; false (region unchanged) otherwise.
  bool ConvertToReadOnly();
  // kWritable -> kUnsafe, in place; false (region unchanged) otherwise.
  bool ConvertToUnsafe();

  // Maps |size| bytes at |offset| (any alignment) of the region, read-only
  // for kReadOnly regions. Returns the mapping's whole page-aligned span in
  // |*mapped_base| / |*mapped_length| and the first requested byte in
  // |*memory|; false when the range is empty, lies outside the region, or
  // mmap fails.
  bool MapAt(uint64_t offset,
             size_t size,
             void** memory,
             void** mapped_base,
             size_t* mapped_length) const;
  static void Unmap(void* mapped_base, size_t mapped_length);

  Mode GetMode() const {
    return mode_;
  }
  size_t GetSize() const {
    return size_;
  }
  const UnguessableToken& GetGUID() const {
    return guid_;
  }

 private:
  PlatformSharedMemoryRegion(ScopedPlatformHandle handle,
                             Mode mode,
                             size_t size,
                             const UnguessableToken& guid);
  static PlatformSharedMemoryRegion Create(Mode mode, size_t size);

  ScopedPlatformHandle handle_;
  Mode mode_ = Mode::kReadOnly;
  size_t size_ = 0;
  UnguessableToken guid_;
};

}  // namespace subtle
}  // namespace base

#endif  // BASE_MEMORY_PLATFORM_SHARED_MEMORY_REGION_H_
