#include "components/zell/service/display_embedder/buffer_queue.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "components/zell/service/display/test/fake_kelvar_output_surface.h"
#include "gpu/shared_image_usage.h"

namespace zell {
namespace {

constexpr gfx::Size kSize(100, 80);
constexpr gpu::SurfaceHandle kWindow = 0x1234;

class BufferQueueTest : public testing::Test {
 protected:
  void MakeQueue(size_t buffers) {
    queue_ = std::make_unique<BufferQueue>(&surface_, kWindow, buffers);
  }
  void Reshape(const gfx::Size& size = kSize,
               const gfx::ColorSpace& color_space = gfx::ColorSpace::CreateSRGB(),
               gfx::BufferFormat format = gfx::BufferFormat::RGBA_8888) {
    queue_->Reshape(size, color_space, format);
  }
  size_t live_images() const { return surface_.shared_image_interface().shared_image_count(); }
  size_t free_count() const { return queue_->free_buffers_for_testing().size(); }
  size_t in_flight_count() const { return queue_->in_flight_buffers_for_testing().size(); }
  gpu::Mailbox displayed() const {
    const BufferQueue::AllocatedBuffer* buffer = queue_->displayed_buffer_for_testing();
    return buffer ? buffer->mailbox : gpu::Mailbox();
  }

  FakeKelvarOutputSurface surface_;
  std::unique_ptr<BufferQueue> queue_;
};

// Three buffers in steady state: each buffer comes round every third frame,
// and what it lacks is exactly the damage of the two frames drawn since it
// was last current. The same holds with one swap in flight while the next
// frame is drawn.
TEST_F(BufferQueueTest, ThreeBufferRotationDamage) {
  for (bool ack_lags_one_frame : {false, true}) {
    SCOPED_TRACE(ack_lags_one_frame);
    MakeQueue(3);
    Reshape();
    auto frame_damage = [](int i) { return gfx::Rect(i * 10, i, 5, 5); };
    std::vector<gpu::Mailbox> drawn;
    for (int i = 0; i < 8; ++i) {
      SCOPED_TRACE(i);
      gfx::Rect expected(kSize);
      if (i >= 3) {
        expected = frame_damage(i - 2);
        expected.Union(frame_damage(i - 1));
      }
      EXPECT_EQ(queue_->CurrentBufferDamage(), expected);
      drawn.push_back(queue_->GetCurrentBuffer());
      EXPECT_EQ(queue_->CurrentBufferDamage(), expected);
      queue_->SwapBuffers(frame_damage(i));
      EXPECT_EQ(queue_->current_buffer_for_testing(), nullptr);
      if (!ack_lags_one_frame || i > 0)
        queue_->SwapBuffersComplete();
      if (i >= 3) {
        EXPECT_EQ(drawn[i], drawn[i - 3]);
      }
    }
    EXPECT_NE(drawn[0], drawn[1]);
    EXPECT_NE(drawn[1], drawn[2]);
    EXPECT_NE(drawn[0], drawn[2]);
    EXPECT_EQ(live_images(), 3u);
    EXPECT_EQ(displayed(), ack_lags_one_frame ? drawn[6] : drawn[7]);
  }
}

TEST_F(BufferQueueTest, ReshapeReplacesBuffersOnlyOnChange) {
  struct {
    const char* name;
    gfx::Size size;
    gfx::ColorSpace color_space;
    gfx::BufferFormat format;
    bool changed;
  } cases[] = {
      {"same", kSize, gfx::ColorSpace::CreateSRGB(), gfx::BufferFormat::RGBA_8888, false},
      {"size", gfx::Size(100, 81), gfx::ColorSpace::CreateSRGB(), gfx::BufferFormat::RGBA_8888,
       true},
      {"colour space", kSize, gfx::ColorSpace::CreateDisplayP3D65(), gfx::BufferFormat::RGBA_8888,
       true},
      {"format", kSize, gfx::ColorSpace::CreateSRGB(), gfx::BufferFormat::BGRA_8888, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MakeQueue(2);
    EXPECT_TRUE(
        queue_->Reshape(kSize, gfx::ColorSpace::CreateSRGB(), gfx::BufferFormat::RGBA_8888));
    const gpu::Mailbox first = queue_->GetCurrentBuffer();
    queue_->SwapBuffers(gfx::Rect(1, 1));
    queue_->SwapBuffersComplete();
    queue_->GetCurrentBuffer();
    const int destroyed = surface_.counts().destroy_shared_image;
    EXPECT_EQ(queue_->Reshape(c.size, c.color_space, c.format), c.changed);
    EXPECT_EQ(live_images(), 2u);
    if (!c.changed) {
      EXPECT_EQ(displayed(), first);
      EXPECT_EQ(surface_.counts().destroy_shared_image, destroyed);
      continue;
    }
    EXPECT_EQ(surface_.counts().destroy_shared_image, destroyed + 2);
    EXPECT_TRUE(displayed().IsZero());
    EXPECT_EQ(queue_->current_buffer_for_testing(), nullptr);
    ASSERT_EQ(free_count(), 2u);
    for (const auto& buffer : queue_->free_buffers_for_testing()) {
      EXPECT_EQ(buffer->damage, gfx::Rect(c.size));
      EXPECT_NE(buffer->mailbox, first);
      auto info = surface_.shared_image_interface().GetSharedImageInfo(buffer->mailbox);
      ASSERT_TRUE(info);
      EXPECT_EQ(info->size, c.size);
      EXPECT_EQ(info->format, c.format);
      EXPECT_EQ(info->color_space, c.color_space);
    }
  }
}

TEST_F(BufferQueueTest, BuffersAreWindowScanoutImages) {
  MakeQueue(2);
  EXPECT_EQ(live_images(), 0u);  // nothing before the first Reshape
  Reshape();
  ASSERT_EQ(live_images(), 2u);
  auto info = surface_.shared_image_interface().GetSharedImageInfo(queue_->GetCurrentBuffer());
  ASSERT_TRUE(info);
  EXPECT_EQ(info->usage, gpu::kSharedImageUsageDisplayRead | gpu::kSharedImageUsageDisplayWrite |
                             gpu::kSharedImageUsageScanout);
  EXPECT_EQ(surface_.counts().shared_image_surface_handles,
            (std::vector<gpu::SurfaceHandle>{kWindow, kWindow}));
  queue_.reset();
  EXPECT_EQ(live_images(), 0u);
}

TEST_F(BufferQueueTest, LastSwappedBuffer) {
  MakeQueue(2);
  EXPECT_TRUE(queue_->GetLastSwappedBuffer().IsZero());
  Reshape();
  // Before any completion: the newest free buffer.
  EXPECT_EQ(queue_->GetLastSwappedBuffer(), queue_->free_buffers_for_testing().back()->mailbox);
  const gpu::Mailbox drawn = queue_->GetCurrentBuffer();
  queue_->SwapBuffers(gfx::Rect(kSize));
  EXPECT_NE(queue_->GetLastSwappedBuffer(), drawn);
  queue_->SwapBuffersComplete();
  EXPECT_EQ(queue_->GetLastSwappedBuffer(), drawn);
}

// A swap without a current buffer leaves an empty entry, whose
// acknowledgement moves nothing; damage still reaches every buffer.
TEST_F(BufferQueueTest, SwapWithoutCurrentBufferAndSkippedSwaps) {
  MakeQueue(3);
  Reshape();
  const gpu::Mailbox first = queue_->GetCurrentBuffer();
  queue_->SwapBuffers(gfx::Rect(kSize));
  queue_->SwapBuffersComplete();
  queue_->SwapBuffers(gfx::Rect(2, 2, 3, 3));
  EXPECT_EQ(in_flight_count(), 1u);
  EXPECT_EQ(queue_->in_flight_buffers_for_testing().front(), nullptr);
  EXPECT_EQ(queue_->displayed_buffer_for_testing()->damage, gfx::Rect(2, 2, 3, 3));
  queue_->SwapBuffersComplete();
  EXPECT_EQ(in_flight_count(), 0u);
  EXPECT_EQ(displayed(), first);
  EXPECT_EQ(free_count(), 2u);

  // A skipped swap adds damage to all but the current buffer.
  queue_->GetCurrentBuffer();
  queue_->SwapBuffersSkipped(gfx::Rect(50, 50, 1, 1));
  EXPECT_EQ(queue_->CurrentBufferDamage(), gfx::Rect(kSize));
  EXPECT_EQ(queue_->displayed_buffer_for_testing()->damage, gfx::Rect(2, 2, 49, 49));
  EXPECT_EQ(queue_->free_buffers_for_testing().front()->damage, gfx::Rect(kSize));
  EXPECT_EQ(in_flight_count(), 0u);
}

TEST_F(BufferQueueTest, EnsureMinNumberOfBuffers) {
  MakeQueue(2);
  // Before the first Reshape only the count grows.
  queue_->EnsureMinNumberOfBuffers(3);
  EXPECT_EQ(queue_->number_of_buffers(), 3u);
  EXPECT_EQ(live_images(), 0u);
  Reshape();
  EXPECT_EQ(live_images(), 3u);
  // Afterwards the new buffers are made at once, fully damaged.
  queue_->EnsureMinNumberOfBuffers(5);
  EXPECT_EQ(live_images(), 5u);
  EXPECT_EQ(free_count(), 5u);
  EXPECT_EQ(queue_->free_buffers_for_testing().back()->damage, gfx::Rect(kSize));
  queue_->EnsureMinNumberOfBuffers(4);
  EXPECT_EQ(queue_->number_of_buffers(), 5u);
  EXPECT_EQ(live_images(), 5u);
}

// Recreating the buffers with swaps in flight empties their entries; the
// acknowledgements still to come only remove them.
TEST_F(BufferQueueTest, RecreateBuffersWithSwapsInFlight) {
  MakeQueue(3);
  Reshape();
  queue_->GetCurrentBuffer();
  queue_->SwapBuffers(gfx::Rect(kSize));
  queue_->SwapBuffersComplete();
  const gpu::Mailbox in_flight = queue_->GetCurrentBuffer();
  queue_->SwapBuffers(gfx::Rect(kSize));
  queue_->GetCurrentBuffer();
  queue_->RecreateBuffers();
  EXPECT_EQ(live_images(), 3u);
  EXPECT_EQ(surface_.shared_image(in_flight), nullptr);
  ASSERT_EQ(in_flight_count(), 1u);
  EXPECT_EQ(queue_->in_flight_buffers_for_testing().front(), nullptr);
  queue_->SwapBuffersComplete();
  EXPECT_TRUE(displayed().IsZero());
  EXPECT_EQ(free_count(), 3u);
  EXPECT_EQ(queue_->CurrentBufferDamage(), gfx::Rect(kSize));
  // An acknowledgement with nothing in flight is ignored.
  queue_->SwapBuffersComplete();
  EXPECT_EQ(free_count(), 3u);
}

// A queue made without buffers (they are allocated on demand) still gives
// the renderer a buffer to draw into once it knows the size.
TEST_F(BufferQueueTest, BuffersOnDemand) {
  MakeQueue(0);
  EXPECT_TRUE(queue_->GetCurrentBuffer().IsZero());
  Reshape();
  EXPECT_EQ(live_images(), 0u);
  EXPECT_EQ(queue_->CurrentBufferDamage(), gfx::Rect(kSize));
  const gpu::Mailbox first = queue_->GetCurrentBuffer();
  EXPECT_FALSE(first.IsZero());
  EXPECT_EQ(queue_->number_of_buffers(), 1u);
  queue_->SwapBuffers(gfx::Rect(kSize));
  // The first buffer is in flight: the next frame needs a second one.
  const gpu::Mailbox second = queue_->GetCurrentBuffer();
  EXPECT_NE(second, first);
  EXPECT_EQ(queue_->number_of_buffers(), 2u);
  EXPECT_EQ(live_images(), 2u);
  queue_->SwapBuffers(gfx::Rect(kSize));
  queue_->SwapBuffersComplete();
  queue_->SwapBuffersComplete();
  // Back in steady state, no more buffers are made.
  EXPECT_EQ(queue_->GetCurrentBuffer(), first);
  EXPECT_EQ(live_images(), 2u);
}

// Made on demand, the queue holds at most what the swap throttle lets fly
// plus the displayed buffer. A frame drawn while that many are in use (more
// swaps in flight than the throttle allows) gets no buffer rather than a
// new one, or one that may still be shown.
TEST_F(BufferQueueTest, BuffersOnDemandStopAtTheSwapLimit) {
  for (int max_pending_swaps : {1, 2}) {
    SCOPED_TRACE(max_pending_swaps);
    OutputSurface::Capabilities capabilities;
    capabilities.pending_swap_params = PendingSwapParams(max_pending_swaps);
    surface_.set_capabilities(capabilities);
    MakeQueue(0);
    Reshape();
    const size_t limit = static_cast<size_t>(max_pending_swaps) + 1;
    std::vector<gpu::Mailbox> drawn;
    for (size_t i = 0; i < limit; ++i) {
      drawn.push_back(queue_->GetCurrentBuffer());
      EXPECT_FALSE(drawn.back().IsZero());
      queue_->SwapBuffers(gfx::Rect(kSize));
    }
    EXPECT_TRUE(queue_->GetCurrentBuffer().IsZero());
    EXPECT_EQ(queue_->number_of_buffers(), limit);
    EXPECT_EQ(live_images(), limit);
    // Two acknowledgements: the first buffer is free again.
    queue_->SwapBuffersComplete();
    queue_->SwapBuffersComplete();
    EXPECT_EQ(queue_->GetCurrentBuffer(), drawn[0]);
    EXPECT_EQ(live_images(), limit);
    queue_.reset();
  }
}

// An empty size makes no buffer: the old ones go, none of 0x0 is made, and
// the first real size allocates them all.
TEST_F(BufferQueueTest, AnEmptySizeAllocatesNothing) {
  for (const gfx::Size& empty : {gfx::Size(), gfx::Size(0, 80), gfx::Size(100, 0)}) {
    SCOPED_TRACE(empty.ToString());
    for (size_t buffers : {0u, 2u}) {
      SCOPED_TRACE(buffers);
      MakeQueue(buffers);
      Reshape();
      queue_->GetCurrentBuffer();
      const int created = surface_.counts().create_shared_image;
      EXPECT_TRUE(queue_->Reshape(empty, gfx::ColorSpace::CreateSRGB(),
                                  gfx::BufferFormat::RGBA_8888));
      EXPECT_EQ(live_images(), 0u);
      EXPECT_TRUE(queue_->GetCurrentBuffer().IsZero());
      queue_->RecreateBuffers();
      queue_->EnsureMinNumberOfBuffers(buffers + 1);
      EXPECT_EQ(surface_.counts().create_shared_image, created);
      EXPECT_EQ(live_images(), 0u);
      Reshape();
      EXPECT_FALSE(queue_->GetCurrentBuffer().IsZero());
      EXPECT_EQ(live_images(), buffers + 1);
      queue_.reset();
      EXPECT_EQ(live_images(), 0u);
    }
  }
}

}  // namespace
}  // namespace zell
