#ifndef BASE_MEMORY_UNSAFE_SHARED_MEMORY_POOL_H_
#define BASE_MEMORY_UNSAFE_SHARED_MEMORY_POOL_H_

#include <stddef.h>

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "base/base_export.h"
#include "base/memory/ref_counted.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/shared_memory_mapping.h"
#include "base/memory/unsafe_shared_memory_region.h"

namespace base {

// Recycles mapped unsafe shared memory buffers of one size. Buffers come
// back when their Handle is destroyed and are reused for requests of the
// same size; a request of another size drops the free ones. Thread-safe;
// handles keep the pool alive.
class BASE_EXPORT UnsafeSharedMemoryPool : public RefCountedThreadSafe<UnsafeSharedMemoryPool> {
 public:
  // A buffer on loan from the pool.
  class BASE_EXPORT Handle {
   public:
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle();

    const UnsafeSharedMemoryRegion& GetRegion() const { return region_; }
    const WritableSharedMemoryMapping& GetMapping() const { return mapping_; }

   private:
    friend class UnsafeSharedMemoryPool;
    Handle(UnsafeSharedMemoryRegion region,
           WritableSharedMemoryMapping mapping,
           scoped_refptr<UnsafeSharedMemoryPool> pool);

    UnsafeSharedMemoryRegion region_;
    WritableSharedMemoryMapping mapping_;
    scoped_refptr<UnsafeSharedMemoryPool> pool_;
  };

  UnsafeSharedMemoryPool();
  UnsafeSharedMemoryPool(const UnsafeSharedMemoryPool&) = delete;
  UnsafeSharedMemoryPool& operator=(const UnsafeSharedMemoryPool&) = delete;

  // A buffer of |region_size| bytes (reused or new); null when the memory
  // cannot be had or the pool was shut down.
  std::unique_ptr<Handle> MaybeAllocateBuffer(size_t region_size);

  // Frees the idle buffers; buffers returned afterwards are freed too.
  void Shutdown();

 private:
  friend class RefCountedThreadSafe<UnsafeSharedMemoryPool>;
  ~UnsafeSharedMemoryPool();

  void ReleaseBuffer(UnsafeSharedMemoryRegion region, WritableSharedMemoryMapping mapping);

  std::mutex lock_;
  size_t region_size_ = 0;
  bool is_shutdown_ = false;
  std::vector<std::pair<UnsafeSharedMemoryRegion, WritableSharedMemoryMapping>> buffers_;
};

}  // namespace base

#endif  // BASE_MEMORY_UNSAFE_SHARED_MEMORY_POOL_H_
