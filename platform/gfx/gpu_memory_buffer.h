#ifndef GFX_GPU_MEMORY_BUFFER_H_
#define GFX_GPU_MEMORY_BUFFER_H_

#include <stddef.h>
#include <stdint.h>

#include "base/memory/unsafe_shared_memory_region.h"
#include "base/types/id_type.h"
#include "base/types/token_type.h"
#include "gfx/buffer_types.h"
#include "gfx/geometry/size.h"
#include "gfx/native_handle.h"

namespace gfx {

// Identifies a shared buffer within its client; -1 is the null id and
// generated ids start at 0.
using GenericSharedMemoryId = base::IdType<class GenericSharedMemoryIdTag, int32_t, -1, 0>;
using GpuMemoryBufferId = GenericSharedMemoryId;

// Names a texture shared between Direct3D devices.
class DXGIHandleTokenTypeMarker;
using DXGIHandleToken = base::TokenType<DXGIHandleTokenTypeMarker>;

enum GpuMemoryBufferType {
  EMPTY_BUFFER = 0,
  SHARED_MEMORY_BUFFER = 1,
  DXGI_SHARED_HANDLE = 2,
  GPU_MEMORY_BUFFER_TYPE_LAST = DXGI_SHARED_HANDLE,
};

// What it takes to open a GPU memory buffer in another process. Move-only;
// Clone() duplicates the OS handles.
struct GpuMemoryBufferHandle {
  GpuMemoryBufferHandle();
  explicit GpuMemoryBufferHandle(base::UnsafeSharedMemoryRegion region);
  GpuMemoryBufferHandle(GpuMemoryBufferHandle&& other) noexcept;
  GpuMemoryBufferHandle& operator=(GpuMemoryBufferHandle&& other) noexcept;
  GpuMemoryBufferHandle(const GpuMemoryBufferHandle&) = delete;
  GpuMemoryBufferHandle& operator=(const GpuMemoryBufferHandle&) = delete;
  ~GpuMemoryBufferHandle();

  // The same buffer with handles of its own. A handle whose duplication
  // fails is left empty in the clone.
  GpuMemoryBufferHandle Clone() const;
  bool is_null() const { return type == EMPTY_BUFFER; }

  GpuMemoryBufferType type = EMPTY_BUFFER;
  GpuMemoryBufferId id;
  // Byte offset of the first plane and row stride of the first plane, for
  // SHARED_MEMORY_BUFFER.
  uint32_t offset = 0;
  uint32_t stride = 0;
  // SHARED_MEMORY_BUFFER, and optionally a CPU copy of a DXGI_SHARED_HANDLE.
  base::UnsafeSharedMemoryRegion region;
  // DXGI_SHARED_HANDLE.
  ScopedNativeHandle dxgi_handle;
  DXGIHandleToken dxgi_token;
};

// A buffer whose memory the CPU can map, plane by plane.
class GpuMemoryBuffer {
 public:
  virtual ~GpuMemoryBuffer() = default;

  // Maps every plane; false when the memory cannot be mapped.
  virtual bool Map() = 0;
  // The first byte of |plane|; only while mapped.
  virtual void* memory(size_t plane) = 0;
  virtual void Unmap() = 0;
  virtual Size GetSize() const = 0;
  virtual BufferFormat GetFormat() const = 0;
  virtual int stride(size_t plane) const = 0;
  virtual GpuMemoryBufferId GetId() const = 0;
  virtual GpuMemoryBufferType GetType() const = 0;
  virtual GpuMemoryBufferHandle CloneHandle() const = 0;
};

}  // namespace gfx

#endif  // GFX_GPU_MEMORY_BUFFER_H_
