/*
 * Tests the buffer manager against a shared memory factory and a real sync point manager, in a
 * task environment that lets a test decide when posted tasks run. The fixture owns a stream whose
 * fences the tests release themselves, so a buffer's destruction token can be released early, late
 * or after the manager has gone. The checks look at both records of a buffer, the manager's entry
 * and the factory's backing, which come and go together while the manager lives.
 */
#include "components/zell/service/display_embedder/in_process_gpu_memory_buffer_manager.h"

#include <stdint.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "base/threading/thread.h"
#include "base/trace_event/memory_allocator_dump.h"
#include "base/trace_event/memory_dump_manager.h"
#include "base/trace_event/process_memory_dump.h"
#include "gpu/gpu_memory_buffer_factory.h"
#include "gpu/sync_point_manager.h"

namespace zell {
namespace {

using gfx::GpuMemoryBufferId;

GpuMemoryBufferId Id(int value) {
  return GpuMemoryBufferId::FromUnsafeValue(value);
}

// Hands out handles that the buffer support cannot wrap when told to.
class ScriptedFactory : public gpu::GpuMemoryBufferFactorySharedMemory {
 public:
  // Records the arguments that tests check, then lets the shared memory factory make a real
  // backing. The handle's type is changed only afterwards, so the factory already holds a buffer
  // when wrapping fails, and a test can see whether the manager gives it back.
  gfx::GpuMemoryBufferHandle CreateGpuMemoryBuffer(GpuMemoryBufferId id,
                                                   const gfx::Size& size,
                                                   const gfx::Size& framebuffer_size,
                                                   gfx::BufferFormat format,
                                                   gfx::BufferUsage usage,
                                                   int client_id,
                                                   gpu::SurfaceHandle surface_handle) override {
    last_client_id = client_id;
    last_framebuffer_size = framebuffer_size;
    last_surface_handle = surface_handle;
    gfx::GpuMemoryBufferHandle handle = GpuMemoryBufferFactorySharedMemory::CreateGpuMemoryBuffer(
        id, size, framebuffer_size, format, usage, client_id, surface_handle);
    // A null handle is left alone, so a refused size still takes the manager's early return rather
    // than its clean-up path.
    if (unwrappable && !handle.is_null())
      handle.type = gfx::DXGI_SHARED_HANDLE;
    return handle;
  }

  bool unwrappable = false;
  // Starts at a value other than kClientId (-1), so a match proves that the factory was called
  // with the manager's id.
  int last_client_id = 0;
  gfx::Size last_framebuffer_size;
  gpu::SurfaceHandle last_surface_handle = gpu::kNullSurfaceHandle;
};

class InProcessGpuMemoryBufferManagerTest : public testing::Test {
 protected:
  InProcessGpuMemoryBufferManagerTest() {
    order_data_ = sync_points_.CreateSyncPointOrderData();
    // Token() names this stream by the same namespace and id 7; if the two differed, releases on
    // the stream would not reach the tokens.
    stream_ = sync_points_.CreateSyncPointClientState(gpu::CommandBufferNamespace::kInProcess,
                                                      gpu::CommandBufferId::FromUnsafeValue(7),
                                                      order_data_->sequence_id());
  }
  ~InProcessGpuMemoryBufferManagerTest() override {
    // The manager goes first, while the sync points and the factory it points to still exist. The
    // order data goes after the stream that was made with its sequence id.
    manager_.reset();
    stream_->Destroy();
    order_data_->Destroy();
  }

  std::unique_ptr<gfx::GpuMemoryBuffer> Create(const gfx::Size& size,
                                               gfx::BufferFormat format = gfx::BufferFormat::RGBA_8888) {
    return manager_->CreateGpuMemoryBuffer(size, format, gfx::BufferUsage::SCANOUT_CPU_READ_WRITE,
                                           gpu::kNullSurfaceHandle, nullptr);
  }
  // A point of the test's stream that is not released yet.
  gpu::SyncToken Token(uint64_t release) {
    // Only names a point on the stream. It counts as released once ReleaseFenceSync has been
    // called with this number or a higher one.
    return gpu::SyncToken(gpu::CommandBufferNamespace::kInProcess,
                          gpu::CommandBufferId::FromUnsafeValue(7), release);
  }

  // Declared first, because the manager's constructor asks for the current thread's task runner,
  // which this environment provides.
  base::test::TaskEnvironment env_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  gpu::SyncPointManager sync_points_;
  scoped_refptr<gpu::SyncPointOrderData> order_data_;
  scoped_refptr<gpu::SyncPointClientState> stream_;
  ScriptedFactory factory_;
  // Declared after the factory and the sync points, since members are initialised in order and the
  // manager is given pointers to both.
  std::unique_ptr<InProcessGpuMemoryBufferManager> manager_ =
      std::make_unique<InProcessGpuMemoryBufferManager>(&factory_, &sync_points_);
};

TEST_F(InProcessGpuMemoryBufferManagerTest, IdsCountEveryCreationAndRefusalsKeepNothing) {
  // Bad sizes are refused without an entry, but still use up their id.
  EXPECT_FALSE(Create(gfx::Size()));
  EXPECT_FALSE(Create(gfx::Size(0, 16)));
  // At 4 bytes a pixel one row alone takes 2^30 * 4 = 2^32 bytes, one more than a 32-bit unsigned
  // count can hold.
  EXPECT_FALSE(Create(gfx::Size(1 << 30, 1 << 30)));
  EXPECT_EQ(0u, manager_->allocated_count_for_testing());
  EXPECT_EQ(0u, factory_.buffer_count());

  std::unique_ptr<gfx::GpuMemoryBuffer> buffer = Create(gfx::Size(16, 8));
  ASSERT_TRUE(buffer);
  // The three refusals above used up ids 1 to 3, so the first success gets 4.
  EXPECT_EQ(Id(4), buffer->GetId());
  EXPECT_EQ(InProcessGpuMemoryBufferManager::kClientId, factory_.last_client_id);
  EXPECT_EQ(gfx::Size(16, 8), factory_.last_framebuffer_size);
  EXPECT_TRUE(manager_->IsAllocatedForTesting(Id(4)));
  EXPECT_TRUE(factory_.HasBuffer(Id(4), InProcessGpuMemoryBufferManager::kClientId));

  // The buffer is shared memory the caller can write.
  EXPECT_EQ(gfx::SHARED_MEMORY_BUFFER, buffer->GetType());
  EXPECT_EQ(gfx::Size(16, 8), buffer->GetSize());
  ASSERT_TRUE(buffer->Map());
  // 16 pixels of 4 bytes make a 64-byte row, so the 8 rows written below cover 512 bytes.
  EXPECT_EQ(64, buffer->stride(0));
  std::memset(buffer->memory(0), 0xAB, 64 * 8);
  buffer->Unmap();

  std::unique_ptr<gfx::GpuMemoryBuffer> nv12 =
      Create(gfx::Size(6, 4), gfx::BufferFormat::YUV_420_BIPLANAR);
  ASSERT_TRUE(nv12);
  EXPECT_EQ(Id(5), nv12->GetId());
  ASSERT_TRUE(nv12->Map());
  // The chroma plane follows the four luma rows.
  EXPECT_EQ(static_cast<uint8_t*>(nv12->memory(0)) + nv12->stride(0) * 4, nv12->memory(1));
  nv12->Unmap();
  // Both the RGBA and the biplanar buffer are still held here, so neither entry may have gone.
  EXPECT_EQ(2u, manager_->allocated_count_for_testing());
}

// A handle the buffer support cannot wrap is given back to the factory.
TEST_F(InProcessGpuMemoryBufferManagerTest, UnwrappableHandleIsFreed) {
  factory_.unwrappable = true;
  EXPECT_FALSE(Create(gfx::Size(8, 8)));
  // Zero in the factory shows that the backing was given back, and zero in the manager that no
  // entry was stored for it.
  EXPECT_EQ(0u, factory_.buffer_count());
  EXPECT_EQ(0u, manager_->allocated_count_for_testing());
  factory_.unwrappable = false;
  std::unique_ptr<gfx::GpuMemoryBuffer> buffer = Create(gfx::Size(8, 8));
  ASSERT_TRUE(buffer);
  // The failed attempt used id 1.
  EXPECT_EQ(Id(2), buffer->GetId());
}

TEST_F(InProcessGpuMemoryBufferManagerTest, BackingGoesOnlyAfterTheDestructionSyncToken) {
  struct Case {
    const char* name;
    bool set_token;
    // Whether the backing is freed while the buffer object is destroyed.
    bool freed_at_once;
  } cases[] = {
      {"no token", false, true},
      {"released token", true, true},
      {"pending token", true, false},
  };
  // Grows across the cases, since a stream releases its points in rising order. The released case
  // uses point 1 and the pending case point 2, so the earlier release does not satisfy the later
  // token.
  uint64_t release = 0;
  for (const Case& c : cases) {
    std::unique_ptr<gfx::GpuMemoryBuffer> buffer = Create(gfx::Size(4, 4));
    ASSERT_TRUE(buffer) << c.name;
    const GpuMemoryBufferId id = buffer->GetId();
    if (c.set_token) {
      const gpu::SyncToken token = Token(++release);
      // Releasing the point before the buffer dies leaves the manager nothing to wait for.
      if (c.freed_at_once)
        stream_->ReleaseFenceSync(release);
      manager_->SetDestructionSyncToken(buffer.get(), token);
    }
    buffer.reset();
    // Checked before any task has run: without a token, or with a released one, reset() itself
    // frees the backing, because it happens on the manager's thread.
    EXPECT_EQ(!c.freed_at_once, manager_->IsAllocatedForTesting(id)) << c.name;
    EXPECT_EQ(!c.freed_at_once, factory_.HasBuffer(id, InProcessGpuMemoryBufferManager::kClientId))
        << c.name;
    // Running the queued tasks must change nothing. In particular a pending token is not given up
    // on when the thread goes idle.
    env_.RunUntilIdle();
    EXPECT_EQ(!c.freed_at_once, manager_->IsAllocatedForTesting(id)) << c.name;

    if (!c.freed_at_once) {
      // The release posts the destruction to the manager's thread.
      stream_->ReleaseFenceSync(release);
      EXPECT_TRUE(manager_->IsAllocatedForTesting(id)) << c.name;
      env_.RunUntilIdle();
      EXPECT_FALSE(manager_->IsAllocatedForTesting(id)) << c.name;
      EXPECT_FALSE(factory_.HasBuffer(id, InProcessGpuMemoryBufferManager::kClientId)) << c.name;
    }
  }
}

TEST_F(InProcessGpuMemoryBufferManagerTest, DestructionOnAnotherThreadPostsOneTask) {
  std::unique_ptr<gfx::GpuMemoryBuffer> buffer = Create(gfx::Size(4, 4));
  ASSERT_TRUE(buffer);
  const GpuMemoryBufferId id = buffer->GetId();
  base::Thread other("Other");
  ASSERT_TRUE(other.Start());
  // The buffer is bound into the task, so it is destroyed on the other thread along with the
  // task's arguments.
  other.task_runner()->PostTask(
      FROM_HERE, base::BindOnce([](std::unique_ptr<gfx::GpuMemoryBuffer>) {}, std::move(buffer)));
  // Stop() lets the queued task finish and joins the thread, so the buffer is gone before the
  // count below is read.
  other.Stop();
  // The one task carries the call to the manager's thread. With no token set, it frees the backing
  // directly and posts nothing more.
  EXPECT_EQ(1u, env_.GetPendingMainThreadTaskCount());
  EXPECT_TRUE(manager_->IsAllocatedForTesting(id));
  env_.RunUntilIdle();
  EXPECT_FALSE(manager_->IsAllocatedForTesting(id));
  EXPECT_EQ(0u, factory_.buffer_count());
}

// Buffers may outlive the manager, also with a wait pending; nothing is then
// touched (ASan checks).
TEST_F(InProcessGpuMemoryBufferManagerTest, BuffersOutliveTheManager) {
  // The two buffers cover both orders: the first dies while the manager lives and leaves a wait on
  // point 1, and the second dies after the manager and finds a dead weak pointer.
  std::unique_ptr<gfx::GpuMemoryBuffer> waiting = Create(gfx::Size(4, 4));
  std::unique_ptr<gfx::GpuMemoryBuffer> late = Create(gfx::Size(4, 4));
  manager_->SetDestructionSyncToken(waiting.get(), Token(1));
  waiting.reset();
  manager_.reset();
  late.reset();
  // Ends the wait that the first buffer left behind; its callback is bound to the dead manager's
  // weak pointer and is dropped.
  stream_->ReleaseFenceSync(1);
  env_.RunUntilIdle();
  // Nothing frees the backings once the manager is gone.
  EXPECT_EQ(2u, factory_.buffer_count());
}

TEST_F(InProcessGpuMemoryBufferManagerTest, CopiesFailAndDumpsListEveryBuffer) {
  // Starts as true, so that finding false proves the callback ran. No tasks are run before the
  // check, so it must have run inside the call.
  bool copied = true;
  manager_->CopyGpuMemoryBufferAsync(gfx::GpuMemoryBufferHandle(),
                                     base::UnsafeSharedMemoryRegion::Create(64),
                                     base::BindOnce([](bool* out, bool ok) { *out = ok; }, &copied));
  EXPECT_FALSE(copied);
  EXPECT_FALSE(manager_->CopyGpuMemoryBufferSync(gfx::GpuMemoryBufferHandle(),
                                                 base::UnsafeSharedMemoryRegion::Create(64)));

  auto* dumps = base::trace_event::MemoryDumpManager::GetInstance();
  EXPECT_TRUE(dumps->IsDumpProviderRegisteredForTesting(manager_.get()));
  const std::vector<std::string> names = dumps->GetDumpProviderNamesForTesting();
  EXPECT_NE(names.end(), std::find(names.begin(), names.end(), "InProcessGpuMemoryBufferManager"));
  base::trace_event::MemoryDumpArgs args;
  {
    // With no buffers allocated, a dump still succeeds and writes nothing.
    base::trace_event::ProcessMemoryDump empty(args);
    EXPECT_TRUE(manager_->OnMemoryDump(args, &empty));
    EXPECT_TRUE(empty.allocator_dumps().empty());
  }
  // Both sizes come to 64 bytes (4 * 4 * 4 and 8 * 2 * 4), so the loop below can expect one size
  // for every buffer.
  std::unique_ptr<gfx::GpuMemoryBuffer> a = Create(gfx::Size(4, 4));
  std::unique_ptr<gfx::GpuMemoryBuffer> b = Create(gfx::Size(8, 2));
  base::trace_event::ProcessMemoryDump pmd(args);
  EXPECT_TRUE(manager_->OnMemoryDump(args, &pmd));
  size_t buffers = 0;
  for (const auto& [name, dump] : pmd.allocator_dumps()) {
    // The record may hold dumps of other kinds; only names with this prefix are counted as
    // buffers.
    if (name.rfind("gpumemorybuffer/", 0) != 0)
      continue;
    ++buffers;
    EXPECT_EQ(64u, dump->GetSizeInternal()) << name;
    // Each is tied to the global dump of its shared memory.
    EXPECT_TRUE(pmd.FindEdge(dump->guid())) << name;
  }
  EXPECT_EQ(2u, buffers);
  // A second dump into the same record is refused.
  EXPECT_FALSE(manager_->OnMemoryDump(args, &pmd));

  // Kept only as a key for the lookup after the manager is gone; it is not dereferenced.
  InProcessGpuMemoryBufferManager* raw = manager_.get();
  manager_.reset();
  EXPECT_FALSE(dumps->IsDumpProviderRegisteredForTesting(raw));
}

}  // namespace
}  // namespace zell
