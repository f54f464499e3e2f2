// Links the media_core shared library, not its core: every call here must
// resolve to an exported symbol.
#include <gtest/gtest.h>

#include "media/base/video_frame.h"

namespace media {
namespace {

TEST(MediaCoreExportSetTest, FramesLink) {
  auto frame = VideoFrame::CreateBlackFrame(gfx::Size(4, 4));
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->data(1)[0], 0x80);
  EXPECT_EQ(VideoFrame::AllocationSize(PIXEL_FORMAT_I420, gfx::Size(4, 4)), 24u);
}

}  // namespace
}  // namespace media
