/*
 * Tests the format value for each of its kinds: all single-plane resource formats, the three
 * multi-plane layouts, the four channel formats, and the unknown format. The expectations are
 * written out as tables or bit masks instead of being derived from the code under test. Equality
 * is tested across kinds as well as within one, because the kinds share storage and their zero
 * values look alike.
 */
#include "zell_common/resources/shared_image_format.h"

#include <gtest/gtest.h>

#include <sstream>

namespace zell {
namespace {

using PlaneConfig = SharedImageFormat::PlaneConfig;
using ChannelFormat = SharedImageFormat::ChannelFormat;
using Subsampling = SharedImageFormat::Subsampling;

// Shortens the cases below: 4:2:0 is the only subsampling, and 8-bit channels are the default.
SharedImageFormat Multi(PlaneConfig config, ChannelFormat channel = ChannelFormat::k8) {
  return SharedImageFormat::MultiPlane(config, Subsampling::k420, channel);
}

TEST(SharedImageFormatTest, SinglePlaneFormats) {
  // Bits of the single-plane formats with alpha: RGBA_8888, RGBA_4444,
  // BGRA_8888, ALPHA_8, RGBA_F16, YUVA_420_TRIPLANAR.
  constexpr uint32_t kAlphaBits = 0x10080F;
  // Walks the enumeration by number, so a format added at its end is covered without a change to
  // the loop.
  for (int32_t value = 0; value <= RESOURCE_FORMAT_MAX; ++value) {
    const auto resource_format = static_cast<ResourceFormat>(value);
    SCOPED_TRACE(ResourceFormatToString(resource_format));
    const SharedImageFormat format = SharedImageFormat::SinglePlane(resource_format);
    EXPECT_TRUE(format.is_single_plane());
    EXPECT_EQ(format.resource_format(), resource_format);
    EXPECT_EQ(format.NumberOfPlanes(), 1);  // also for the YUV formats
    EXPECT_TRUE(format.IsValidPlaneIndex(0));
    EXPECT_FALSE(format.IsValidPlaneIndex(1));
    EXPECT_EQ(format.GetPlaneSize(0, gfx::Size(5, 3)), gfx::Size(5, 3));
    // Bit n of the mask stands for enumerator n. 0x10080F has bits 0 to 3, 11 and 20 set, so
    // RGBA_F16 (11) expects alpha and P010 (21) does not.
    EXPECT_EQ(format.HasAlpha(), ((kAlphaBits >> value) & 1) != 0);
    EXPECT_EQ(format.IsCompressed(), resource_format == ETC1);
    // The values of YVU_420 to P010, given as numbers so that a shift in the enumeration fails
    // here.
    EXPECT_EQ(format.IsYuvResourceFormat(), value >= 18 && value <= 21);
    EXPECT_EQ(format.IsSinglePlaneRgba8888(), resource_format == RGBA_8888);
    EXPECT_EQ(format.ToString(), ResourceFormatToString(resource_format));
  }
  EXPECT_EQ(SharedImageFormat::SinglePlane(RGBA_1010102).ToString(), "RGBA_1010102");
}

TEST(SharedImageFormatTest, MultiPlaneLayouts) {
  struct Case {
    PlaneConfig config;
    // The valid plane count; the arrays below hold three entries even when this is 2.
    int planes;
    // Plane sizes of a 5x3 image and channels per plane, planes 0 to 2.
    gfx::Size sizes[3];
    int channels[3];
    bool has_alpha;
  } cases[] = {
      {PlaneConfig::kY_V_U, 3, {{5, 3}, {3, 2}, {3, 2}}, {1, 1, 1}, false},
      {PlaneConfig::kY_UV, 2, {{5, 3}, {3, 2}, {5, 3}}, {1, 2, 1}, false},
      {PlaneConfig::kY_UV_A, 3, {{5, 3}, {3, 2}, {5, 3}}, {1, 2, 1}, true},
  };
  for (const Case& c : cases) {
    const SharedImageFormat format = Multi(c.config);
    SCOPED_TRACE(format.ToString());
    EXPECT_TRUE(format.is_multi_plane());
    EXPECT_EQ(format.NumberOfPlanes(), c.planes);
    EXPECT_FALSE(format.IsValidPlaneIndex(-1));
    EXPECT_TRUE(format.IsValidPlaneIndex(c.planes - 1));
    EXPECT_FALSE(format.IsValidPlaneIndex(c.planes));
    // Goes through index 2 even for kY_UV, which has only two planes. The size and channel queries
    // do not check the index, so the third entry of that row records what they answer: the full
    // 5x3 and one channel.
    for (int plane = 0; plane < 3; ++plane) {
      EXPECT_EQ(format.GetPlaneSize(plane, gfx::Size(5, 3)), c.sizes[plane]) << plane;
      EXPECT_EQ(format.NumChannelsInPlane(plane), c.channels[plane]) << plane;
    }
    EXPECT_EQ(format.HasAlpha(), c.has_alpha);
    EXPECT_FALSE(format.IsCompressed());
    // False even for these YUV layouts, because the query concerns only single-plane formats that
    // are themselves YUV.
    EXPECT_FALSE(format.IsYuvResourceFormat());
    EXPECT_FALSE(format.IsSinglePlaneRgba8888());
  }
}

TEST(SharedImageFormatTest, ChannelFormats) {
  struct Case {
    ChannelFormat channel;
    // Cannot tell k16 from k16F, as both give 16; only the text differs, in "unorm" against
    // "float".
    int bit_depth;
    const char* text;
  } cases[] = {
      {ChannelFormat::k8, 8, "(Y+UV, 4:2:0, 8 unorm)"},
      {ChannelFormat::k10, 10, "(Y+UV, 4:2:0, 10 unorm)"},
      {ChannelFormat::k16, 16, "(Y+UV, 4:2:0, 16 unorm)"},
      {ChannelFormat::k16F, 16, "(Y+UV, 4:2:0, 16 float)"},
  };
  for (const Case& c : cases) {
    const SharedImageFormat format = Multi(PlaneConfig::kY_UV, c.channel);
    EXPECT_EQ(format.MultiplanarBitDepth(), c.bit_depth);
    EXPECT_EQ(format.ChannelBitDepth(), c.bit_depth);
    EXPECT_EQ(format.ToString(), c.text);
    std::ostringstream out;
    // The stream operator has to print the same text as ToString.
    out << format;
    EXPECT_EQ(out.str(), c.text);
  }
  EXPECT_EQ(Multi(PlaneConfig::kY_V_U).ToString(), "(Y+V+U, 4:2:0, 8 unorm)");
  EXPECT_EQ(Multi(PlaneConfig::kY_UV_A).ToString(), "(Y+UV+A, 4:2:0, 8 unorm)");
}

TEST(SharedImageFormatTest, UnknownAndEquality) {
  const SharedImageFormat unknown;
  EXPECT_FALSE(unknown.IsValid());
  EXPECT_EQ(unknown.ToString(), "Unknown");
  EXPECT_EQ(unknown, SharedImageFormat());

  const SharedImageFormat rgba = SharedImageFormat::SinglePlane(RGBA_8888);
  const SharedImageFormat nv12 = Multi(PlaneConfig::kY_UV);
  EXPECT_EQ(rgba, SharedImageFormat::SinglePlane(RGBA_8888));
  EXPECT_NE(rgba, SharedImageFormat::SinglePlane(BGRA_8888));
  // RGBA_8888 is value 0, like the multi-plane zero triple: the plane type
  // keeps them apart.
  EXPECT_NE(rgba, Multi(PlaneConfig::kY_V_U));
  // A default-constructed value also stores RGBA_8888, so again only the plane type separates the
  // two.
  EXPECT_NE(rgba, unknown);
  EXPECT_EQ(nv12, Multi(PlaneConfig::kY_UV));
  // This line and the next each change one part of the triple, so a comparison that skipped the
  // channel format or the plane configuration would fail.
  EXPECT_NE(nv12, Multi(PlaneConfig::kY_UV, ChannelFormat::k10));
  EXPECT_NE(nv12, Multi(PlaneConfig::kY_UV_A));
  // Queries meant for one kind answer the zero values for the other.
  EXPECT_EQ(nv12.resource_format(), RGBA_8888);
  EXPECT_EQ(rgba.plane_config(), PlaneConfig::kY_V_U);
}

TEST(SharedImageFormatDeathTest, SinglePlaneChecksTheFormat) {
  // 22 is the first value past P010 (21), so the CHECK in SinglePlane has to end the process.
  EXPECT_DEATH(SharedImageFormat::SinglePlane(static_cast<ResourceFormat>(22)), "");
}

}  // namespace
}  // namespace zell
