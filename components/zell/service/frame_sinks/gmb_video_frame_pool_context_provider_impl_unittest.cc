#include "components/zell/service/frame_sinks/gmb_video_frame_pool_context_provider_impl.h"

#include <memory>
#include <utility>

#include <gtest/gtest.h>

#include "base/functional/bind.h"
#include "base/synchronization/waitable_event.h"
#include "base/test/task_environment.h"
#include "base/threading/thread.h"
#include "components/zell/service/display_embedder/in_process_gpu_memory_buffer_manager.h"
#include "components/zell/service/gl/gpu_service_impl.h"
#include "gpu/gpu_memory_buffer_factory.h"
#include "gpu/shared_context_state.h"

namespace zell {
namespace {

using Context = media::RenderableGpuMemoryBufferVideoFramePool::Context;

enum class ContextStateKind { kLive, kNone, kAlreadyLost };

// The display compositor thread is the test's thread; the GPU main thread is
// a real thread of its own.
class GmbVideoFramePoolContextProviderTest : public testing::Test {
 protected:
  void StartGpu(ContextStateKind kind) {
    ASSERT_TRUE(gpu_thread_.Start());
    if (kind != ContextStateKind::kNone)
      context_state_ = base::MakeRefCounted<gpu::SharedContextState>();
    if (kind == ContextStateKind::kAlreadyLost)
      context_state_->MarkContextLost();
    ASSERT_TRUE(io_thread_.Start());
    RunOnGpu(base::BindOnce(
        [](GmbVideoFramePoolContextProviderTest* test) {
          test->gpu_service_ = std::make_unique<GpuServiceImpl>(
              gpu::GPUInfo(), nullptr, test->io_thread_.task_runner(), gpu::GpuFeatureInfo(),
              gpu::GpuPreferences(), std::nullopt, std::nullopt, gfx::GpuExtraInfo(),
              GpuServiceImpl::ExitCallback());
          test->gpu_service_->InitializeWithHost({}, nullptr);
          test->gpu_service_->SetContextStateForTesting(test->context_state_);
        },
        this));
    // The buffer manager lives on the display compositor thread.
    buffers_ = std::make_unique<InProcessGpuMemoryBufferManager>(
        &buffer_factory_, gpu_service_->sync_point_manager());
    provider_ = std::make_unique<GmbVideoFramePoolContextProviderImpl>(gpu_service_.get(),
                                                                       buffers_.get());
  }

  void TearDown() override {
    provider_.reset();
    buffers_.reset();
    if (gpu_service_)
      RunOnGpu(base::BindOnce([](std::unique_ptr<GpuServiceImpl> service) {},
                              std::move(gpu_service_)));
    gpu_thread_.Stop();
    io_thread_.Stop();
  }

  void RunOnGpu(base::OnceClosure task) {
    base::WaitableEvent done;
    gpu_thread_.task_runner()->PostTask(FROM_HERE, std::move(task).Then(base::BindOnce(
                                                       &base::WaitableEvent::Signal,
                                                       base::Unretained(&done))));
    done.Wait();
  }

  std::unique_ptr<Context> CreateContext() {
    return provider_->CreateContext(base::BindOnce([](int* count) { ++*count; }, &lost_count_));
  }

  // Loses the shared context on the GPU main thread, where loss is reported,
  // and waits until that thread has told the observers.
  void LoseContextOnGpu() {
    base::WaitableEvent done;
    gpu_thread_.task_runner()->PostTask(
        FROM_HERE, base::BindOnce(
                       [](gpu::SharedContextState* state, base::WaitableEvent* done) {
                         state->MarkContextLost(gpu::error::kUnknown);
                         done->Signal();
                       },
                       base::Unretained(context_state_.get()), &done));
    done.Wait();
  }

  gpu::Mailbox MakeImage(Context& context, gfx::GpuMemoryBuffer* buffer, gpu::SyncToken* token) {
    gpu::Mailbox mailbox;
    context.MakeSharedImage(buffer, gfx::BufferFormat::RGBA_8888, gfx::ColorSpace(),
                            gpu::SurfaceOrigin::kTopLeft, kPremul_KvAlphaType,
                            /*usage=*/8, mailbox, *token);
    return mailbox;
  }

  base::test::TaskEnvironment env_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  base::Thread gpu_thread_{"GpuMain"};
  base::Thread io_thread_{"GpuIO"};
  scoped_refptr<gpu::SharedContextState> context_state_;
  std::unique_ptr<GpuServiceImpl> gpu_service_;
  gpu::GpuMemoryBufferFactorySharedMemory buffer_factory_;
  std::unique_ptr<InProcessGpuMemoryBufferManager> buffers_;
  std::unique_ptr<GmbVideoFramePoolContextProviderImpl> provider_;
  int lost_count_ = 0;
};

TEST_F(GmbVideoFramePoolContextProviderTest, SharedImagesGoThroughTheGpuServiceManager) {
  StartGpu(ContextStateKind::kLive);
  std::unique_ptr<Context> context = CreateContext();
  gpu::SharedImageManager* images = gpu_service_->shared_image_manager();

  std::unique_ptr<gfx::GpuMemoryBuffer> buffer = context->MakeGpuMemoryBuffer(
      gfx::Size(64, 32), gfx::BufferFormat::RGBA_8888, gfx::BufferUsage::SCANOUT_CPU_READ_WRITE);
  ASSERT_TRUE(buffer);
  EXPECT_EQ(gfx::Size(64, 32), buffer->GetSize());
  EXPECT_EQ(gfx::BufferFormat::RGBA_8888, buffer->GetFormat());
  EXPECT_TRUE(buffers_->IsAllocatedForTesting(buffer->GetId()));

  gpu::SyncToken first_token;
  gpu::Mailbox first = MakeImage(*context, buffer.get(), &first_token);
  ASSERT_TRUE(first.IsSharedImage());
  EXPECT_TRUE(first_token.HasData());
  EXPECT_EQ(gpu::CommandBufferNamespace::kInProcess, first_token.namespace_id());
  // The token's point is released: later uses wait for nothing more.
  EXPECT_TRUE(gpu_service_->sync_point_manager()->IsSyncTokenReleased(first_token));
  std::optional<gpu::SharedImageInfo> info = images->GetInfo(first);
  ASSERT_TRUE(info);
  EXPECT_EQ(gfx::Size(64, 32), info->size);

  gpu::SyncToken second_token;
  gpu::Mailbox second = MakeImage(*context, buffer.get(), &second_token);
  EXPECT_NE(first, second);
  EXPECT_LT(first_token.release_count(), second_token.release_count());

  context->ReleaseSharedImage(second_token, first);
  EXPECT_FALSE(images->IsRegistered(first));
  EXPECT_TRUE(images->IsRegistered(second));

  // A null buffer makes no image and no token.
  gpu::SyncToken none_token;
  EXPECT_TRUE(MakeImage(*context, nullptr, &none_token).IsZero());
  EXPECT_FALSE(none_token.HasData());

  // Images still alive go with the context; the buffer's backing goes with
  // the buffer.
  const gfx::GpuMemoryBufferId buffer_id = buffer->GetId();
  buffer.reset();
  EXPECT_FALSE(buffers_->IsAllocatedForTesting(buffer_id));
  context.reset();
  EXPECT_FALSE(images->IsRegistered(second));
  env_.RunUntilIdle();
  EXPECT_EQ(0, lost_count_);
}

TEST_F(GmbVideoFramePoolContextProviderTest, FailedBufferAllocationGivesNone) {
  StartGpu(ContextStateKind::kLive);
  std::unique_ptr<Context> context = CreateContext();
  EXPECT_FALSE(context->MakeGpuMemoryBuffer(gfx::Size(0, 8), gfx::BufferFormat::RGBA_8888,
                                            gfx::BufferUsage::GPU_READ));
  EXPECT_EQ(0u, buffers_->allocated_count_for_testing());
}

TEST_F(GmbVideoFramePoolContextProviderTest, ContextLossIsPostedOnceToTheCreator) {
  StartGpu(ContextStateKind::kLive);
  std::unique_ptr<Context> context = CreateContext();
  std::unique_ptr<Context> other = CreateContext();

  LoseContextOnGpu();
  // Reported on the GPU thread, it reaches the creator as a posted task.
  EXPECT_EQ(0, lost_count_);
  env_.RunUntilIdle();
  EXPECT_EQ(2, lost_count_);

  LoseContextOnGpu();
  env_.RunUntilIdle();
  EXPECT_EQ(2, lost_count_);
  // A lost context is still destroyed cleanly.
  context.reset();
  other.reset();
}

class GmbVideoFramePoolContextWithoutSharedContextTest
    : public GmbVideoFramePoolContextProviderTest,
      public testing::WithParamInterface<ContextStateKind> {};

// Without a usable shared context a context is made but cannot make images;
// its owner is told at once so it drops it.
TEST_P(GmbVideoFramePoolContextWithoutSharedContextTest, ImagesFailClearly) {
  StartGpu(GetParam());
  std::unique_ptr<Context> context = CreateContext();
  ASSERT_TRUE(context);
  env_.RunUntilIdle();
  EXPECT_EQ(1, lost_count_);

  std::unique_ptr<gfx::GpuMemoryBuffer> buffer = context->MakeGpuMemoryBuffer(
      gfx::Size(16, 16), gfx::BufferFormat::RGBA_8888, gfx::BufferUsage::GPU_READ);
  ASSERT_TRUE(buffer);
  gpu::SyncToken token;
  token.Set(gpu::CommandBufferNamespace::kInProcess, gpu::CommandBufferId::FromUnsafeValue(9), 3);
  EXPECT_TRUE(MakeImage(*context, buffer.get(), &token).IsZero());
  EXPECT_FALSE(token.HasData());
  context->ReleaseSharedImage(token, gpu::Mailbox::GenerateForSharedImage());
  EXPECT_EQ(0u, gpu_service_->shared_image_manager()->image_count());

  context.reset();
  env_.RunUntilIdle();
  EXPECT_EQ(1, lost_count_);
}

INSTANTIATE_TEST_SUITE_P(All,
                         GmbVideoFramePoolContextWithoutSharedContextTest,
                         testing::Values(ContextStateKind::kNone, ContextStateKind::kAlreadyLost));

// A destroyed context is no longer an observer of the shared context, so a
// later loss reaches nothing (ASan checks that nothing freed is touched), and
// the GPU service can go once its contexts are gone.
TEST_F(GmbVideoFramePoolContextProviderTest, DestroyedContextHearsNoLoss) {
  StartGpu(ContextStateKind::kLive);
  std::unique_ptr<Context> kept = CreateContext();
  CreateContext().reset();

  LoseContextOnGpu();
  env_.RunUntilIdle();
  EXPECT_EQ(1, lost_count_);
  kept.reset();
}

// Work already queued on the GPU thread runs before the context's set-up and
// tear-down, which the display thread waits for.
TEST_F(GmbVideoFramePoolContextProviderTest, CreationAndDestructionWaitForTheGpuThread) {
  StartGpu(ContextStateKind::kLive);
  base::WaitableEvent release_gpu;
  base::WaitableEvent gpu_blocked;
  gpu_thread_.task_runner()->PostTask(
      FROM_HERE, base::BindOnce(
                     [](base::WaitableEvent* blocked, base::WaitableEvent* release) {
                       blocked->Signal();
                       release->Wait();
                     },
                     &gpu_blocked, &release_gpu));
  gpu_blocked.Wait();

  // The GPU thread is held until a helper thread lets it go; creation can
  // only return after that.
  base::Thread releaser("Releaser");
  ASSERT_TRUE(releaser.Start());
  releaser.task_runner()->PostTask(
      FROM_HERE,
      base::BindOnce([](base::WaitableEvent* release) { release->Signal(); }, &release_gpu));
  std::unique_ptr<Context> context = CreateContext();
  EXPECT_TRUE(release_gpu.IsSignaled());
  gpu::SyncToken token;
  std::unique_ptr<gfx::GpuMemoryBuffer> buffer = context->MakeGpuMemoryBuffer(
      gfx::Size(4, 4), gfx::BufferFormat::RGBA_8888, gfx::BufferUsage::GPU_READ);
  EXPECT_FALSE(MakeImage(*context, buffer.get(), &token).IsZero());
  context.reset();
  releaser.Stop();
}

}  // namespace
}  // namespace zell
