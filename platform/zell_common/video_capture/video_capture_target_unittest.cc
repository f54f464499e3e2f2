/*
 * Builds one target for each alternative of the sub-target variant and checks the type tests,
 * equality and text.
 */
#include "zell_common/video_capture/video_capture_target.h"

#include <gtest/gtest.h>

namespace zell {
namespace {

TEST(VideoCaptureTargetTest, SubTargets) {
  const VideoCaptureTarget whole(FrameSinkId(1, 2));
  const VideoCaptureTarget subtree(FrameSinkId(1, 2), SubtreeCaptureId(5));
  // The same sink as the other two, so the inequalities below can come only from the sub-target.
  const VideoCaptureTarget region(FrameSinkId(1, 2), base::Token(3, 4));
  EXPECT_TRUE(IsEntireTabCapture(whole.sub_target));
  EXPECT_TRUE(IsSubtreeCapture(subtree.sub_target));
  EXPECT_TRUE(IsRegionCapture(region.sub_target));
  EXPECT_NE(whole, subtree);
  EXPECT_NE(subtree, region);
  EXPECT_EQ(region, VideoCaptureTarget(FrameSinkId(1, 2), base::Token(3, 4)));
  EXPECT_EQ(whole.ToString(), "VideoCaptureTarget(" + FrameSinkId(1, 2).ToString() + ")");
  // Looks only for the crop part, whereas the whole-sink text above is matched in full.
  EXPECT_NE(region.ToString().find(", crop " + base::Token(3, 4).ToString()),
            std::string::npos);
}

}  // namespace
}  // namespace zell
