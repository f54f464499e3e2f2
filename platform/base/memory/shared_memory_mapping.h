#ifndef BASE_MEMORY_SHARED_MEMORY_MAPPING_H_
#define BASE_MEMORY_SHARED_MEMORY_MAPPING_H_

#include <stddef.h>
#include <stdint.h>

#include <type_traits>

#include "base/base_export.h"
#include "base/containers/span.h"
#include "base/unguessable_token.h"

namespace base {

class ReadOnlySharedMemoryRegion;
class UnsafeSharedMemoryRegion;
class WritableSharedMemoryRegion;
namespace internal {
struct SharedMemoryRegionOps;
}

// A mapping of (part of) a shared memory region, unmapped on destruction.
// Move-only. The mapping lives independently of the region it came from.
class BASE_EXPORT SharedMemoryMapping {
 public:
  SharedMemoryMapping();
  SharedMemoryMapping(SharedMemoryMapping&& other) noexcept;
  SharedMemoryMapping& operator=(SharedMemoryMapping&& other) noexcept;
  SharedMemoryMapping(const SharedMemoryMapping&) = delete;
  SharedMemoryMapping& operator=(const SharedMemoryMapping&) = delete;
  virtual ~SharedMemoryMapping();

  bool IsValid() const { return memory_ != nullptr; }
  // The size asked for (0 when invalid).
  size_t size() const { return size_; }
  // The bytes usable from memory() on: size() rounded up to the end of the
  // last mapped page.
  size_t mapped_size() const { return mapped_size_; }
  // The GUID of the region the mapping came from.
  const UnguessableToken& guid() const { return guid_; }

 protected:
  SharedMemoryMapping(void* memory,
                      size_t size,
                      void* mapped_base,
                      size_t mapped_length,
                      const UnguessableToken& guid);
  void* raw_memory_ptr() const { return memory_; }

  // Typed views are refused (null/empty) when the memory is too small or
  // not aligned for T, as a mapping at an odd offset can be.
  template <typename T>
  T* As() const {
    static_assert(std::is_trivially_copyable_v<T>, "only trivially copyable types");
    if (!IsValid() || sizeof(T) > size_ || reinterpret_cast<uintptr_t>(memory_) % alignof(T) != 0)
      return nullptr;
    return static_cast<T*>(memory_);
  }
  template <typename T>
  span<T> AsSpan(size_t count) const {
    static_assert(std::is_trivially_copyable_v<T>, "only trivially copyable types");
    if (!IsValid() || count > size_ / sizeof(T) ||
        reinterpret_cast<uintptr_t>(memory_) % alignof(T) != 0)
      return span<T>();
    return span<T>(static_cast<T*>(memory_), count);
  }

 private:
  void Unmap();

  void* memory_ = nullptr;
  size_t size_ = 0;
  size_t mapped_size_ = 0;
  void* mapped_base_ = nullptr;
  size_t mapped_length_ = 0;
  UnguessableToken guid_;
};

class BASE_EXPORT ReadOnlySharedMemoryMapping : public SharedMemoryMapping {
 public:
  ReadOnlySharedMemoryMapping();
  ReadOnlySharedMemoryMapping(ReadOnlySharedMemoryMapping&&) noexcept;
  ReadOnlySharedMemoryMapping& operator=(ReadOnlySharedMemoryMapping&&) noexcept;
  ~ReadOnlySharedMemoryMapping() override;

  const void* memory() const { return raw_memory_ptr(); }

  template <typename T>
  const T* GetMemoryAs() const {
    return As<const T>();
  }
  // The whole mapping as T elements (size() / sizeof(T) of them).
  template <typename T>
  span<const T> GetMemoryAsSpan() const {
    return AsSpan<const T>(size() / sizeof(T));
  }
  // |count| elements; empty when they do not fit.
  template <typename T>
  span<const T> GetMemoryAsSpan(size_t count) const {
    return AsSpan<const T>(count);
  }

 private:
  friend struct internal::SharedMemoryRegionOps;
  ReadOnlySharedMemoryMapping(void* memory,
                              size_t size,
                              void* mapped_base,
                              size_t mapped_length,
                              const UnguessableToken& guid);
};

class BASE_EXPORT WritableSharedMemoryMapping : public SharedMemoryMapping {
 public:
  WritableSharedMemoryMapping();
  WritableSharedMemoryMapping(WritableSharedMemoryMapping&&) noexcept;
  WritableSharedMemoryMapping& operator=(WritableSharedMemoryMapping&&) noexcept;
  ~WritableSharedMemoryMapping() override;

  void* memory() const { return raw_memory_ptr(); }

  template <typename T>
  T* GetMemoryAs() const {
    return As<T>();
  }
  template <typename T>
  span<T> GetMemoryAsSpan() const {
    return AsSpan<T>(size() / sizeof(T));
  }
  template <typename T>
  span<T> GetMemoryAsSpan(size_t count) const {
    return AsSpan<T>(count);
  }

 private:
  friend struct internal::SharedMemoryRegionOps;
  WritableSharedMemoryMapping(void* memory,
                              size_t size,
                              void* mapped_base,
                              size_t mapped_length,
                              const UnguessableToken& guid);
};

}  // namespace base

#endif  // BASE_MEMORY_SHARED_MEMORY_MAPPING_H_
