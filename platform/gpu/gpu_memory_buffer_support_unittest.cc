/*
 * Checks the shared-memory buffer factory and the wrapping of buffer handles, using 10x10 buffers
 * whose sizes are easy to work out by hand. The first test drives one factory through refusals,
 * creation and destruction, so later expectations depend on the buffers that earlier lines left
 * behind. In the second, all wraps write to one sync token, which shows whether a destruction
 * callback ran and what it was given.
 */
#include "gpu/gpu_memory_buffer_support.h"

#include <memory>
#include <utility>

#include <gtest/gtest.h>

#include "base/functional/bind.h"
#include "gpu/gpu_memory_buffer_factory.h"

namespace gpu {
namespace {

gfx::GpuMemoryBufferId Id(int value) {
  return gfx::GpuMemoryBufferId::FromUnsafeValue(value);
}

TEST(GpuMemoryBufferFactoryTest, RefusesBadRequestsAndDuplicateIds) {
  GpuMemoryBufferFactorySharedMemory factory;
  const gfx::Size size(10, 10);
  auto make = [&](int id, gfx::Size buffer_size, gfx::Size framebuffer_size, int client) {
    return factory.CreateGpuMemoryBuffer(Id(id), buffer_size, framebuffer_size,
                                         gfx::BufferFormat::BGRA_8888, gfx::BufferUsage::GPU_READ,
                                         client, kNullSurfaceHandle);
  };
  EXPECT_TRUE(make(1, gfx::Size(), gfx::Size(), 1).is_null());
  // A framebuffer wider than its buffer, 11 columns against 10, is refused.
  EXPECT_TRUE(make(1, size, gfx::Size(11, 10), 1).is_null());
  // 2^30 by 2^30 texels of 4 bytes come to 2^62 bytes, and a single row of 2^32 bytes is already
  // past a 32-bit stride.
  EXPECT_TRUE(make(1, gfx::Size(1 << 30, 1 << 30), gfx::Size(1, 1), 1).is_null());

  gfx::GpuMemoryBufferHandle handle = make(1, size, size, 1);
  ASSERT_FALSE(handle.is_null());
  EXPECT_EQ(Id(1), handle.id);
  // Ten texels of 4 bytes make a 40-byte row and ten rows make 400 bytes; the region may be
  // larger.
  EXPECT_EQ(40u, handle.stride);
  EXPECT_GE(handle.region.GetSize(), 400u);
  // The same id of the same client is refused; another client may use it.
  EXPECT_TRUE(make(1, size, size, 1).is_null());
  EXPECT_FALSE(make(1, size, size, 2).is_null());
  EXPECT_EQ(2u, factory.buffer_count());
  factory.DestroyGpuMemoryBuffer(Id(1), 1);
  // Id 9 was never created, so destroying it must change nothing.
  factory.DestroyGpuMemoryBuffer(Id(9), 1);
  EXPECT_FALSE(factory.HasBuffer(Id(1), 1));
  EXPECT_TRUE(factory.HasBuffer(Id(1), 2));
}

// A handle that does not hold the buffer it claims is not wrapped.
TEST(GpuMemoryBufferSupportTest, WrapsOnlyHandlesThatHoldTheBuffer) {
  GpuMemoryBufferSupport support;
  const gfx::Size size(10, 10);
  auto wrap = [&](gfx::GpuMemoryBufferHandle handle, SyncToken* destroyed_with) {
    return support.CreateGpuMemoryBufferImplFromHandle(
        std::move(handle), size, gfx::BufferFormat::RGBA_8888, gfx::BufferUsage::GPU_READ,
        base::BindOnce([](SyncToken* out, const SyncToken& token) { *out = token; },
                       destroyed_with),
        nullptr, nullptr);
  };
  auto shm = [](size_t bytes, uint32_t stride, uint32_t offset) {
    gfx::GpuMemoryBufferHandle handle(base::UnsafeSharedMemoryRegion::Create(bytes));
    handle.stride = stride;
    handle.offset = offset;
    return handle;
  };
  SyncToken token;
  EXPECT_FALSE(wrap(gfx::GpuMemoryBufferHandle(), &token));
  EXPECT_FALSE(wrap(shm(399, 40, 0), &token));   // too small
  EXPECT_FALSE(wrap(shm(400, 36, 0), &token));   // rows overlap
  EXPECT_FALSE(wrap(shm(400, 40, 4), &token));   // offset runs past the end
  EXPECT_FALSE(token.HasData());

  std::unique_ptr<GpuMemoryBufferImpl> buffer = wrap(shm(400, 40, 0), &token);
  ASSERT_TRUE(buffer);
  ASSERT_TRUE(buffer->Map());
  // Byte 399 is the last of ten 40-byte rows, so the write needs the whole buffer mapped.
  static_cast<uint8_t*>(buffer->memory(0))[399] = 7;
  buffer->Unmap();
  gfx::GpuMemoryBufferHandle clone = buffer->CloneHandle();
  EXPECT_EQ(40u, clone.stride);
  EXPECT_TRUE(clone.region.IsValid());

  const SyncToken set(CommandBufferNamespace::kInProcess, CommandBufferId::FromUnsafeValue(3), 5);
  buffer->set_destruction_sync_token(set);
  buffer.reset();
  EXPECT_EQ(set, token);
}

}  // namespace
}  // namespace gpu
