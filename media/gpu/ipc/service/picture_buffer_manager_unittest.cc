/*
 * Drives the manager on one thread, with a fake command buffer helper in place of GL. Posted tasks
 * run only when a test runs the task environment, and sync token waits end only when it tells the
 * helper to finish them. A test can therefore stop between a frame's release, its wait and the
 * reuse, and check each state. The ids handed back to the decoder and the helper's live textures
 * are the evidence for reuse and destruction.
 */
#include "media/gpu/ipc/service/picture_buffer_manager.h"

#include <stdint.h>

#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/task/sequenced_task_runner.h"
#include "base/test/task_environment.h"
#include "media/gpu/test/fake_command_buffer_helper.h"

namespace media {
namespace {

constexpr uint32_t kTarget2D = 0x0DE1;

using test::FakeCommandBufferHelper;

class PictureBufferManagerTest : public testing::Test {
 protected:
  // The manager is not in import mode, and its reuse callback only records the id, so a test sees
  // both which buffers came back and how often.
  PictureBufferManagerTest() {
    manager_ = PictureBufferManager::Create(
        false, base::BindRepeating([](std::vector<int32_t>* out, int32_t id) { out->push_back(id); },
                                   &reused_));
    manager_->Initialize(base::SequencedTaskRunner::GetCurrentDefault(), helper_);
  }

  // Three planes are asked for, so each buffer made here owns three textures.
  std::vector<PictureBuffer> Create(uint32_t count, VideoPixelFormat format = PIXEL_FORMAT_I420) {
    return manager_->CreatePictureBuffers(count, format, 3, gfx::Size(16, 8), kTarget2D,
                                          PictureBufferManager::kAllocateTextures);
  }
  scoped_refptr<VideoFrame> Frame(int32_t id, gfx::Rect visible = gfx::Rect(16, 8)) {
    return manager_->CreateVideoFrame(Picture(id, 0, visible, gfx::ColorSpace(), false),
                                      base::Milliseconds(5), visible, visible.size());
  }
  struct Counts {
    int out = 0, waits = 0;
    bool dismissed = false;
    bool exists = false;
  };
  // For a missing entry only `exists` is meaningful; the other fields keep their defaults.
  Counts CountsOf(int32_t id) {
    Counts c;
    c.exists = manager_->GetCountsForTesting(id, &c.out, &c.waits, &c.dismissed);
    return c;
  }

  // Declared first because the constructor needs a current default task runner.
  base::test::TaskEnvironment env_;
  scoped_refptr<FakeCommandBufferHelper> helper_ = base::MakeRefCounted<FakeCommandBufferHelper>();
  std::vector<int32_t> reused_;
  // Declared after the vector its callback writes to, so it is destroyed before that vector.
  scoped_refptr<PictureBufferManager> manager_;
};

TEST_F(PictureBufferManagerTest, IdsWrapAfterThirtyBits) {
  // Starting one below the mask makes three buffers cross the wrap: 0x3ffffffe, 0x3fffffff, then
  // 0.
  manager_->SetNextIdForTesting(PictureBufferManager::kIdMask - 1);
  std::vector<PictureBuffer> buffers = Create(3);
  ASSERT_EQ(buffers.size(), 3u);
  EXPECT_EQ(buffers[0].id(), (1 << 30) - 2);
  EXPECT_EQ(buffers[1].id(), (1 << 30) - 1);
  EXPECT_EQ(buffers[2].id(), 0);
  // One texture per plane, each plane's own size.
  EXPECT_EQ(buffers[0].service_texture_ids().size(), 3u);
  EXPECT_EQ(buffers[0].texture_sizes()[1], gfx::Size(8, 4));
  // Three buffers of three planes each.
  EXPECT_EQ(helper_->live.size(), 9u);
}

TEST_F(PictureBufferManagerTest, NothingIsCreatedWithoutAContextOrACount) {
  EXPECT_TRUE(Create(0).empty());
  // The context can no longer be made current, so creation must stop before the first texture.
  helper_->current = false;
  EXPECT_TRUE(Create(2).empty());
  EXPECT_TRUE(helper_->live.empty());
  auto import = PictureBufferManager::Create(true, base::DoNothing());
  import->Initialize(base::SequencedTaskRunner::GetCurrentDefault(), helper_);
  // With the context working again, only import mode can explain the empty result.
  helper_->current = true;
  EXPECT_TRUE(import->CreatePictureBuffers(2, PIXEL_FORMAT_I420, 3, gfx::Size(16, 8), kTarget2D,
                                           PictureBufferManager::kAllocateTextures)
                  .empty());
}

// A buffer goes back to the decoder only when no frame of it is out and
// every release wait has ended; until then it stalls reads.
TEST_F(PictureBufferManagerTest, BufferIsReusedOnlyWhenAllItsFramesAreBack) {
  const int32_t id = Create(1)[0].id();
  EXPECT_TRUE(manager_->CanReadWithoutStalling());
  scoped_refptr<VideoFrame> a = Frame(id);
  // A second frame of the same buffer is allowed and brings its output count to two.
  scoped_refptr<VideoFrame> b = Frame(id);
  ASSERT_TRUE(a && b);
  EXPECT_FALSE(manager_->CanReadWithoutStalling());
  EXPECT_TRUE(a->metadata().power_efficient);

  a.reset();
  // This run passes the first frame's token to the helper; finishing the wait then leaves one
  // frame out and none waiting.
  env_.RunUntilIdle();
  helper_->FinishWaits();
  env_.RunUntilIdle();
  EXPECT_TRUE(reused_.empty()) << "reused while a frame of it is still shown";

  b.reset();
  env_.RunUntilIdle();
  // Nothing is out any more, but the second frame's wait still holds the buffer.
  EXPECT_TRUE(reused_.empty()) << "reused before the release wait ended";
  helper_->FinishWaits();
  env_.RunUntilIdle();
  // Two frames came back, yet the id is reported once.
  EXPECT_EQ(reused_, std::vector<int32_t>{id});
  EXPECT_TRUE(manager_->CanReadWithoutStalling());
}

// A dismissed buffer lives until its last frame is back and waited for;
// with nothing out it goes at once (posted).
TEST_F(PictureBufferManagerTest, DismissedBuffersAreDestroyedWhenUnused) {
  std::vector<PictureBuffer> buffers = Create(2);
  const int32_t busy = buffers[0].id(), idle = buffers[1].id();
  scoped_refptr<VideoFrame> a = Frame(busy);
  scoped_refptr<VideoFrame> b = Frame(busy);

  EXPECT_TRUE(manager_->DismissPictureBuffer(busy));
  EXPECT_FALSE(manager_->DismissPictureBuffer(busy));
  // A dismissed buffer yields no new frames, while the two already out still count.
  EXPECT_FALSE(Frame(busy));
  EXPECT_EQ(CountsOf(busy).out, 2);

  EXPECT_TRUE(manager_->DismissPictureBuffer(idle));
  env_.RunUntilIdle();
  EXPECT_FALSE(CountsOf(idle).exists);
  // Of six textures, the three of the idle buffer are gone.
  EXPECT_EQ(helper_->live.size(), 3u);

  a.reset();
  b.reset();
  env_.RunUntilIdle();
  EXPECT_TRUE(CountsOf(busy).exists);
  // Both uses have moved from the output count to the wait count, which alone keeps the entry.
  EXPECT_EQ(CountsOf(busy).waits, 2);
  helper_->FinishWaits();
  env_.RunUntilIdle();
  EXPECT_FALSE(CountsOf(busy).exists);
  EXPECT_TRUE(helper_->live.empty());
  // A dismissed buffer is destroyed instead of being handed back.
  EXPECT_TRUE(reused_.empty());
  EXPECT_FALSE(manager_->DismissPictureBuffer(12345));
}

// A frame that cannot be wrapped counts nothing out, so its buffer can
// still be dismissed and destroyed; a rect beyond the texture is clipped.
TEST_F(PictureBufferManagerTest, FailedWrapCountsNothingAndRectsAreClipped) {
  // Creating an I422 buffer works; it is the wrapping into a frame that is refused.
  const int32_t odd = Create(1, PIXEL_FORMAT_I422)[0].id();
  EXPECT_FALSE(Frame(odd));
  EXPECT_EQ(CountsOf(odd).out, 0);
  EXPECT_TRUE(manager_->CanReadWithoutStalling());
  EXPECT_TRUE(manager_->DismissPictureBuffer(odd));
  env_.RunUntilIdle();
  EXPECT_FALSE(CountsOf(odd).exists);

  const int32_t id = Create(1)[0].id();
  // The rect is larger than the 16x8 texture in both directions.
  scoped_refptr<VideoFrame> frame = Frame(id, gfx::Rect(0, 0, 64, 64));
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->visible_rect(), gfx::Rect(16, 8));
}

}  // namespace
}  // namespace media
