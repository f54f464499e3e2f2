#ifndef GPU_GPU_MEMORY_BUFFER_SUPPORT_H_
#define GPU_GPU_MEMORY_BUFFER_SUPPORT_H_

#include <stddef.h>

#include <memory>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/shared_memory_mapping.h"
#include "base/memory/unsafe_shared_memory_pool.h"
#include "gfx/buffer_types.h"
#include "gfx/geometry/size.h"
#include "gfx/gpu_memory_buffer.h"
#include "gpu/sync_token.h"

namespace gpu {

class GpuMemoryBufferManager;

// A client's object for one GPU memory buffer. Destroying it runs its
// destruction callback once, with the destruction sync token (empty unless
// one was set): the token after which the backing may be freed.
class GpuMemoryBufferImpl : public gfx::GpuMemoryBuffer {
 public:
  using DestructionCallback = base::OnceCallback<void(const SyncToken&)>;

  GpuMemoryBufferImpl(const GpuMemoryBufferImpl&) = delete;
  GpuMemoryBufferImpl& operator=(const GpuMemoryBufferImpl&) = delete;
  ~GpuMemoryBufferImpl() override;

  gfx::Size GetSize() const override { return size_; }
  gfx::BufferFormat GetFormat() const override { return format_; }
  gfx::GpuMemoryBufferId GetId() const override { return id_; }

  void set_destruction_sync_token(const SyncToken& sync_token) {
    destruction_sync_token_ = sync_token;
  }
  const SyncToken& destruction_sync_token() const { return destruction_sync_token_; }

 protected:
  GpuMemoryBufferImpl(gfx::GpuMemoryBufferId id,
                      const gfx::Size& size,
                      gfx::BufferFormat format,
                      DestructionCallback callback);

 private:
  const gfx::GpuMemoryBufferId id_;
  const gfx::Size size_;
  const gfx::BufferFormat format_;
  DestructionCallback callback_;
  SyncToken destruction_sync_token_;
};

// A buffer over a shared memory region, mapped while in use.
class GpuMemoryBufferImplSharedMemory : public GpuMemoryBufferImpl {
 public:
  ~GpuMemoryBufferImplSharedMemory() override;

  // Null unless |handle| holds a valid region large enough for |size| and
  // |format| at its offset and stride.
  static std::unique_ptr<GpuMemoryBufferImplSharedMemory> CreateFromHandle(
      gfx::GpuMemoryBufferHandle handle,
      const gfx::Size& size,
      gfx::BufferFormat format,
      DestructionCallback callback);

  bool Map() override;
  void* memory(size_t plane) override;
  void Unmap() override;
  int stride(size_t plane) const override;
  gfx::GpuMemoryBufferType GetType() const override { return gfx::SHARED_MEMORY_BUFFER; }
  gfx::GpuMemoryBufferHandle CloneHandle() const override;

 private:
  GpuMemoryBufferImplSharedMemory(gfx::GpuMemoryBufferId id,
                                  const gfx::Size& size,
                                  gfx::BufferFormat format,
                                  DestructionCallback callback,
                                  base::UnsafeSharedMemoryRegion region,
                                  uint32_t offset,
                                  uint32_t stride);

  base::UnsafeSharedMemoryRegion region_;
  base::WritableSharedMemoryMapping mapping_;
  const uint32_t offset_;
  const uint32_t stride_;
  int map_count_ = 0;
};

// Wraps buffer handles into buffer objects.
class GpuMemoryBufferSupport {
 public:
  GpuMemoryBufferSupport();
  GpuMemoryBufferSupport(const GpuMemoryBufferSupport&) = delete;
  GpuMemoryBufferSupport& operator=(const GpuMemoryBufferSupport&) = delete;
  ~GpuMemoryBufferSupport();

  // The buffer object of |handle|, or null when the handle's kind is not
  // supported here or it does not hold the buffer. On null |callback| is
  // not run. |manager| and |pool| serve buffers that must be copied to be
  // mapped; shared-memory buffers map their own region.
  std::unique_ptr<GpuMemoryBufferImpl> CreateGpuMemoryBufferImplFromHandle(
      gfx::GpuMemoryBufferHandle handle,
      const gfx::Size& size,
      gfx::BufferFormat format,
      gfx::BufferUsage usage,
      GpuMemoryBufferImpl::DestructionCallback callback,
      GpuMemoryBufferManager* manager,
      scoped_refptr<base::UnsafeSharedMemoryPool> pool);
};

}  // namespace gpu

#endif  // GPU_GPU_MEMORY_BUFFER_SUPPORT_H_
