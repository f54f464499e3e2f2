/*
 * Turns buffer handles into client objects that can be mapped and read plane by plane.
 * GpuMemoryBufferSupport picks the implementation by handle type, and CreateFromHandle() checks
 * the handle's layout against its region before an object exists, which lets the later accessors
 * compute addresses without checking again. Callers pair each successful Map() with an Unmap() and
 * use memory() only in between. When the object dies, its destruction callback passes on the last
 * sync token that was set.
 */
#include "gpu/gpu_memory_buffer_support.h"

#include <utility>

#include "base/check.h"
#include "base/numerics/checked_math.h"
#include "gfx/buffer_format_util.h"

namespace gpu {

GpuMemoryBufferImpl::GpuMemoryBufferImpl(gfx::GpuMemoryBufferId id,
                                         const gfx::Size& size,
                                         gfx::BufferFormat format,
                                         DestructionCallback callback)
    : id_(id), size_(size), format_(format), callback_(std::move(callback)) {}

GpuMemoryBufferImpl::~GpuMemoryBufferImpl() {
  // The base destructor runs after the derived members are gone, so a shared-memory buffer has
  // already dropped its mapping and region when the callback runs.
  if (callback_)
    std::move(callback_).Run(destruction_sync_token_);
}

GpuMemoryBufferImplSharedMemory::GpuMemoryBufferImplSharedMemory(
    gfx::GpuMemoryBufferId id,
    const gfx::Size& size,
    gfx::BufferFormat format,
    DestructionCallback callback,
    base::UnsafeSharedMemoryRegion region,
    uint32_t offset,
    uint32_t stride)
    : GpuMemoryBufferImpl(id, size, format, std::move(callback)),
      region_(std::move(region)),
      offset_(offset),
      stride_(stride) {}

GpuMemoryBufferImplSharedMemory::~GpuMemoryBufferImplSharedMemory() = default;

// static
std::unique_ptr<GpuMemoryBufferImplSharedMemory> GpuMemoryBufferImplSharedMemory::CreateFromHandle(
    gfx::GpuMemoryBufferHandle handle,
    const gfx::Size& size,
    gfx::BufferFormat format,
    DestructionCallback callback) {
  if (handle.type != gfx::SHARED_MEMORY_BUFFER || !handle.region.IsValid() || size.IsEmpty())
    return nullptr;
  // The planes must fit in the region: the first row at |stride| apart
  // (single-plane formats) or the planes packed (multi-plane ones).
  size_t row_bytes = 0;
  size_t buffer_bytes = 0;
  // A stride shorter than one row would make neighbouring rows overlap.
  if (!gfx::RowSizeForBufferFormatChecked(static_cast<size_t>(size.width()), format, 0,
                                          &row_bytes) ||
      !gfx::BufferSizeForBufferFormatChecked(size, format, &buffer_bytes) ||
      handle.stride < row_bytes) {
    return nullptr;
  }
  // Checked arithmetic, because the offset and stride come from the handle and their sum could
  // wrap to a small number that passes the size test.
  base::CheckedNumeric<size_t> needed = handle.offset;
  if (gfx::NumberOfPlanesForLinearBufferFormat(format) == 1) {
    // The last row needs only its pixels, not a full stride. With 16 bytes per row, a stride of 20
    // and a height of 3, this adds 20 * 2 + 16 = 56 bytes, not 60. The height is at least 1 here,
    // since empty sizes were refused above.
    needed += base::CheckedNumeric<size_t>(handle.stride) * (size.height() - 1) + row_bytes;
  } else {
    // memory() finds the further planes at packed offsets that ignore the handle's stride, so
    // padded rows in the first plane would put those planes in the wrong place.
    if (handle.stride != row_bytes)
      return nullptr;
    needed += buffer_bytes;
  }
  if (!needed.IsValid() || needed.ValueOrDie() > handle.region.GetSize())
    return nullptr;
  // The constructor is private, which rules out std::make_unique. |callback| is moved only here,
  // so the null returns above drop it without running it.
  return std::unique_ptr<GpuMemoryBufferImplSharedMemory>(new GpuMemoryBufferImplSharedMemory(
      handle.id, size, format, std::move(callback), std::move(handle.region), handle.offset,
      handle.stride));
}

// Calls nest: only the first one maps the region, later ones just raise the count. A failed call
// leaves the count at 0 and must not be matched by Unmap(), whose CHECK would fail.
bool GpuMemoryBufferImplSharedMemory::Map() {
  if (map_count_ == 0) {
    mapping_ = region_.Map();
    if (!mapping_.IsValid())
      return false;
  }
  ++map_count_;
  return true;
}

void* GpuMemoryBufferImplSharedMemory::memory(size_t plane) {
  CHECK(map_count_ > 0);
  CHECK(plane < gfx::NumberOfPlanesForLinearBufferFormat(GetFormat()));
  // The handle's offset locates the buffer in the region, and the plane's offset is added to that.
  // The pointer is valid until the last Unmap().
  return static_cast<uint8_t*>(mapping_.memory()) + offset_ +
         gfx::BufferOffsetForBufferFormat(GetSize(), GetFormat(), plane);
}

void GpuMemoryBufferImplSharedMemory::Unmap() {
  CHECK(map_count_ > 0);
  if (--map_count_ == 0)
    mapping_ = base::WritableSharedMemoryMapping();
}

int GpuMemoryBufferImplSharedMemory::stride(size_t plane) const {
  // The first plane uses the stride from the handle, which may include padding in single-plane
  // formats. Further planes are packed, so theirs follows from the width.
  if (plane == 0)
    return static_cast<int>(stride_);
  return static_cast<int>(
      gfx::RowSizeForBufferFormat(static_cast<size_t>(GetSize().width()), GetFormat(), plane));
}

// The duplicate refers to the same memory, so a buffer built from it sees the same pixels. Offset
// and stride must go along, or the receiver would misplace the rows.
gfx::GpuMemoryBufferHandle GpuMemoryBufferImplSharedMemory::CloneHandle() const {
  gfx::GpuMemoryBufferHandle handle(region_.Duplicate());
  handle.id = GetId();
  handle.offset = offset_;
  handle.stride = stride_;
  return handle;
}

GpuMemoryBufferSupport::GpuMemoryBufferSupport() = default;
GpuMemoryBufferSupport::~GpuMemoryBufferSupport() = default;

std::unique_ptr<GpuMemoryBufferImpl> GpuMemoryBufferSupport::CreateGpuMemoryBufferImplFromHandle(
    gfx::GpuMemoryBufferHandle handle,
    const gfx::Size& size,
    gfx::BufferFormat format,
    gfx::BufferUsage /*usage*/,
    GpuMemoryBufferImpl::DestructionCallback callback,
    GpuMemoryBufferManager* /*manager*/,
    scoped_refptr<base::UnsafeSharedMemoryPool> /*pool*/) {
  switch (handle.type) {
    case gfx::SHARED_MEMORY_BUFFER:
      return GpuMemoryBufferImplSharedMemory::CreateFromHandle(std::move(handle), size, format,
                                                               std::move(callback));
    default:
      // |callback| is destroyed without being run, so the caller remains responsible for the
      // backing.
      return nullptr;
  }
}

}  // namespace gpu
