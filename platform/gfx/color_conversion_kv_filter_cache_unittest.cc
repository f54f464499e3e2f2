/*
 * Checks the filter cache by running single colours through the filters it returns and comparing
 * the results with values worked out by hand. Every test builds its own cache, so no entries carry
 * over between tests. The expectations cover reuse and eviction, the offset and multiplier step,
 * range expansion by bit depth, and the tone map.
 */
#include "gfx/color_conversion_kv_filter_cache.h"

#include <cmath>

#include <gtest/gtest.h>

namespace gfx {
namespace {

constexpr float kSdrNits = ColorSpace::kDefaultSDRWhiteLevel;

// Dereferences the filter without a check, so the spaces and parameters passed to Get must yield
// one.
KvColor4f Apply(const kv_sp<KvColorFilter>& f, float r, float g, float b, float a = 1) {
  return f->filterColor4f({r, g, b, a});
}

TEST(ColorConversionKvFilterCacheTest, CachesByEveryParameterAndEvictsOldest) {
  ColorConversionKvFilterCache cache;
  const ColorSpace srgb = ColorSpace::CreateSRGB(), p3 = ColorSpace::CreateDisplayP3D65();
  kv_sp<KvColorFilter> a = cache.Get(srgb, p3, 0, 1, std::nullopt, std::nullopt, kSdrNits, 1);
  ASSERT_TRUE(a);
  EXPECT_EQ(a.get(), cache.Get(srgb, p3, 0, 1, std::nullopt, std::nullopt, kSdrNits, 1).get());
  EXPECT_NE(a.get(), cache.Get(srgb, p3, 0, 1, 10u, std::nullopt, kSdrNits, 1).get());
  EXPECT_NE(a.get(), cache.Get(srgb, p3, 0, 1, std::nullopt, std::nullopt, kSdrNits, 2).get());
  EXPECT_EQ(cache.size(), 3u);
  // With i = 0 this repeats the first key, so the loop adds 31 keys to the 3 present; 34 exceeds
  // 32 and the two oldest go. The repeated hit must not renew the first entry, or it would outlive
  // the loop.
  for (size_t i = 0; i < ColorConversionKvFilterCache::kMaxEntries; ++i) {
    cache.Get(srgb, p3, 0, 1 + i, std::nullopt, std::nullopt, kSdrNits, 1);
  }
  EXPECT_EQ(cache.size(), ColorConversionKvFilterCache::kMaxEntries);
  // The pointer a still holds a reference, so a rebuilt filter cannot reuse its address and the
  // comparison is meaningful.
  EXPECT_NE(a.get(), cache.Get(srgb, p3, 0, 1, std::nullopt, std::nullopt, kSdrNits, 1).get());
  // No filter for an invalid space or a non-finite parameter.
  EXPECT_FALSE(cache.Get(ColorSpace(), srgb, 0, 1, std::nullopt, std::nullopt, kSdrNits, 1));
  // NaN differs from itself, so a key holding it could not be found again.
  EXPECT_FALSE(cache.Get(srgb, srgb, NAN, 1, std::nullopt, std::nullopt, kSdrNits, 1));
}

TEST(ColorConversionKvFilterCacheTest, OffsetMultiplierAndPrimaries) {
  ColorConversionKvFilterCache cache;
  const ColorSpace srgb = ColorSpace::CreateSRGB();
  // The offset comes off before scaling: (0.5 - 0.25) * 2 = 0.5, (0.25 - 0.25) * 2 = 0 and (0.75 -
  // 0.25) * 2 = 1.
  kv_sp<KvColorFilter> scaled = cache.Get(srgb, srgb, 0.25f, 2, std::nullopt, std::nullopt, kSdrNits, 1);
  KvColor4f c = Apply(scaled, 0.5f, 0.25f, 0.75f, 0.4f);
  EXPECT_NEAR(c.fR, 0.5f, 1e-4);
  EXPECT_NEAR(c.fG, 0, 1e-4);
  EXPECT_NEAR(c.fB, 1, 1e-4);
  EXPECT_FLOAT_EQ(c.fA, 0.4f);
  // Pure sRGB green lies inside P3: less than full green, some red.
  c = Apply(cache.Get(srgb, ColorSpace::CreateDisplayP3D65(), 0, 1, std::nullopt, std::nullopt,
                      kSdrNits, 1),
            0, 1, 0);
  EXPECT_LT(c.fG, 0.99f);
  EXPECT_GT(c.fR, 0.2f);
}

TEST(ColorConversionKvFilterCacheTest, BitDepthSetsTheLimitedRange) {
  ColorConversionKvFilterCache cache;
  const ColorSpace rec709 = ColorSpace::CreateREC709(), srgb = ColorSpace::CreateSRGB();
  // Ten-bit codes are four times the 8-bit ones: 235 * 4 = 940, 128 * 4 = 512 and 16 * 4 = 64.
  const float y_white = 940.f / 1023, chroma = 512.f / 1023, y_black = 64.f / 1023;
  kv_sp<KvColorFilter> ten = cache.Get(rec709, srgb, 0, 1, 10u, std::nullopt, kSdrNits, 1);
  KvColor4f white = Apply(ten, y_white, chroma, chroma), black = Apply(ten, y_black, chroma, chroma);
  for (float v : {white.fR, white.fG, white.fB}) EXPECT_NEAR(v, 1, 1e-3);
  for (float v : {black.fR, black.fG, black.fB}) EXPECT_NEAR(v, 0, 1e-3);
  // Read with 8-bit steps the same values miss white.
  kv_sp<KvColorFilter> eight = cache.Get(rec709, srgb, 0, 1, std::nullopt, std::nullopt, kSdrNits, 1);
  // Luma becomes 940 / 1023 * 255 / 219 - 16 / 219, about 0.997.
  EXPECT_LT(Apply(eight, y_white, chroma, chroma).fG, 0.999f);
}

TEST(ColorConversionKvFilterCacheTest, ToneMapsHdrPeakToTheHeadroom) {
  ColorConversionKvFilterCache cache;
  const ColorSpace pq = ColorSpace::CreateHDR10(), srgb = ColorSpace::CreateSRGB();
  const float peak = pq.FromLinear(1000 / kSdrNits), sdr = pq.FromLinear(0.5f);
  kv_sp<KvColorFilter> mapped = cache.Get(pq, srgb, 0, 1, std::nullopt, std::nullopt, kSdrNits, 1);
  // With M = 1 and w = P, g(P) = P (1 + 1 / P) / (1 + P) = 1, so the peak lands on white.
  EXPECT_NEAR(Apply(mapped, peak, peak, peak).fG, 1, 1e-3);
  // Content below the peak stays below white and keeps its order.
  const float below = pq.FromLinear(400 / kSdrNits);
  const float g_below = Apply(mapped, below, below, below).fG;
  EXPECT_LT(g_below, 0.999f);
  EXPECT_GT(g_below, Apply(mapped, sdr, sdr, sdr).fG);
  // Metadata with a higher peak leaves the 1000-nit value under white.
  HDRMetadata metadata;
  metadata.max_content_light_level = 4000;
  kv_sp<KvColorFilter> brighter = cache.Get(pq, srgb, 0, 1, std::nullopt, metadata, kSdrNits, 1);
  EXPECT_LT(Apply(brighter, peak, peak, peak).fG, 0.99f);
  // Without tone mapping the same value clips to white already at 400 nits.
  kv_sp<KvColorFilter> headroom = cache.Get(pq, srgb, 0, 1, std::nullopt, std::nullopt, kSdrNits, 10);
  EXPECT_NEAR(Apply(headroom, below, below, below).fG, 1, 1e-4);
}

}  // namespace
}  // namespace gfx
