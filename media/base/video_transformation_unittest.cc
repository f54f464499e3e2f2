/*
 * Checks three small value types: rotation from matrices, natural size from aspect ratios, and the
 * merging and clearing of frame metadata. Unusable input is expected to fall back to a neutral
 * result, identity or the visible size.
 */
#include "media/base/video_transformation.h"

#include <gtest/gtest.h>

#include "media/base/video_aspect_ratio.h"
#include "media/base/video_frame_metadata.h"

namespace media {
namespace {

TEST(VideoTransformationTest, FromMatrix) {
  // Entries are 16.16 fixed point, so 65536 is 1.0. With 65536 and 32768 on the diagonal the
  // magnitudes differ and the identity results. The 45-degree matrix is consistent in itself but
  // is no quarter turn, so it ends the same way.
  struct {
    std::array<int32_t, 4> m;
    VideoRotation rotation;
    bool mirrored;
  } cases[] = {
      {{65536, 0, 0, 65536}, VIDEO_ROTATION_0, false},
      {{0, 65536, -65536, 0}, VIDEO_ROTATION_90, false},
      {{0, -65536, 65536, 0}, VIDEO_ROTATION_270, false},
      {{-65536, 0, 0, -65536}, VIDEO_ROTATION_180, false},
      {{-65536, 0, 0, 65536}, VIDEO_ROTATION_0, true},
      {{65536, 0, 0, -65536}, VIDEO_ROTATION_180, true},
      {{0, 65536, 65536, 0}, VIDEO_ROTATION_90, false},
      {{65536, 0, 0, 32768}, VIDEO_ROTATION_0, false},
      {{INT32_MIN, 0, 0, INT32_MIN}, VIDEO_ROTATION_0, false},   // |m0| / 65536 > 1
      {{46341, 46341, -46341, 46341}, VIDEO_ROTATION_0, false},  // 45 degrees
  };
  for (const auto& c : cases) {
    const VideoTransformation t(c.m);
    EXPECT_EQ(t.rotation, c.rotation) << c.m[0] << " " << c.m[1] << " " << c.m[2] << " " << c.m[3];
    EXPECT_EQ(t.mirrored, c.mirrored) << c.m[0] << " " << c.m[1];
  }
  // Elements 0, 1, 3 and 4 are 0, 65536, -65536 and 0, the same 2x2 matrix as the 90-degree case
  // above.
  const int32_t display[9] = {0, 65536, 0, -65536, 0, 0, 0, 0, 1 << 30};
  EXPECT_EQ(VideoTransformation::FromFFmpegDisplayMatrix(display).rotation, VIDEO_ROTATION_90);
  EXPECT_EQ(VideoRotationToString(VIDEO_ROTATION_180), "180°");
  EXPECT_EQ(VideoRotationToString(static_cast<VideoRotation>(45)), "");
}

TEST(VideoAspectRatioTest, NaturalSizes) {
  // 640 times 4/3 is 853.33, which becomes 853; the height is kept.
  EXPECT_EQ(VideoAspectRatio::PAR(4, 3).GetNaturalSize({0, 0, 640, 480}), gfx::Size(853, 480));
  EXPECT_EQ(VideoAspectRatio::DAR(16, 9).GetNaturalSize({0, 0, 640, 480}), gfx::Size(853, 480));
  // 4:3 is narrower than 640x360, so the height grows to 640 times 3/4 = 480 instead of the width
  // shrinking.
  EXPECT_EQ(VideoAspectRatio::DAR(4, 3).GetNaturalSize({0, 0, 640, 360}), gfx::Size(640, 480));
  EXPECT_FALSE(VideoAspectRatio::PAR(1, 0).IsValid());
  EXPECT_EQ(VideoAspectRatio::PAR(1, 0).GetNaturalSize({0, 0, 640, 480}), gfx::Size(640, 480));
  // Built from a visible and a natural size, the ratio must reproduce that natural size for the
  // same rectangle.
  const VideoAspectRatio anamorphic(gfx::Rect(0, 0, 720, 576), gfx::Size(1024, 576));
  EXPECT_EQ(anamorphic.GetNaturalSize({0, 0, 720, 576}), gfx::Size(1024, 576));
  // A result beyond the 32-bit range falls back to the visible size.
  EXPECT_EQ(VideoAspectRatio::PAR(2147483647, 1).GetNaturalSize({0, 0, 640, 480}),
            gfx::Size(640, 480));
}

TEST(VideoFrameMetadataTest, MergeCopiesOnlyWhatTheSourceSays) {
  VideoFrameMetadata target;
  target.frame_rate = 60;
  target.crop_version = 4;
  VideoFrameMetadata unchanged = target;
  target.MergeMetadataFrom(VideoFrameMetadata());
  EXPECT_EQ(target.frame_rate, unchanged.frame_rate);
  EXPECT_EQ(target.crop_version, 4u);

  VideoFrameMetadata source;
  source.frame_rate = 30;
  // The default here is true, so false is the value that carries information and gets copied.
  source.texture_origin_is_top_left = false;
  source.end_of_stream = true;
  target.MergeMetadataFrom(source);
  EXPECT_EQ(target.frame_rate, 30);
  EXPECT_FALSE(target.texture_origin_is_top_left);
  EXPECT_TRUE(target.end_of_stream);
  // Both flags are back at their defaults, which a merge cannot tell from unset.
  source.texture_origin_is_top_left = true;
  source.end_of_stream = false;
  target.MergeMetadataFrom(source);
  EXPECT_FALSE(target.texture_origin_is_top_left);  // a default never overwrites
  EXPECT_TRUE(target.end_of_stream);

  VideoFrameMetadata texture;
  texture.is_webgpu_compatible = true;
  texture.texture_origin_is_top_left = false;
  texture.read_lock_fences_enabled = true;
  texture.allow_overlay = true;
  // Clearing restores defaults, which means true for the texture origin, and leaves allow_overlay
  // alone.
  texture.ClearTextureFrameMedatada();
  EXPECT_FALSE(texture.is_webgpu_compatible);
  EXPECT_TRUE(texture.texture_origin_is_top_left);
  EXPECT_FALSE(texture.read_lock_fences_enabled);
  EXPECT_TRUE(texture.allow_overlay);
}

}  // namespace
}  // namespace media
