// The service library exports what the GPU process's host needs to hand the
// frame sinks their video frame pool contexts: the in-process GPU memory
// buffer manager and the context provider over it.

#include <memory>

#include <gtest/gtest.h>

#include "base/test/task_environment.h"
#include "components/zell/service/display_embedder/in_process_gpu_memory_buffer_manager.h"
#include "components/zell/service/frame_sinks/gmb_video_frame_pool_context_provider_impl.h"
#include "gpu/gpu_memory_buffer_factory.h"
#include "gpu/sync_point_manager.h"

namespace zell {
namespace {

TEST(DisplayEmbedderLinkTest, AllocatesGpuMemoryBuffersThroughTheSharedLibrary) {
  base::test::TaskEnvironment env;
  std::unique_ptr<gpu::GpuMemoryBufferFactory> factory =
      gpu::GpuMemoryBufferFactory::CreateNativeType();
  gpu::SyncPointManager sync_points;
  InProcessGpuMemoryBufferManager manager(factory.get(), &sync_points);
  std::unique_ptr<gfx::GpuMemoryBuffer> buffer = manager.CreateGpuMemoryBuffer(
      gfx::Size(8, 8), gfx::BufferFormat::RGBA_8888, gfx::BufferUsage::GPU_READ,
      gpu::kNullSurfaceHandle, nullptr);
  ASSERT_TRUE(buffer);
  EXPECT_EQ(1, buffer->GetId().GetUnsafeValue());
  buffer.reset();
  EXPECT_EQ(0u, manager.allocated_count_for_testing());

  GmbVideoFramePoolContextProviderImpl provider(nullptr, &manager);
}

}  // namespace
}  // namespace zell
