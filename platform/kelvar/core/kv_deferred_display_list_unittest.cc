#include "kelvar/core/kv_deferred_display_list.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

#include "kelvar/core/kv_image_filter.h"
#include "kelvar/core/kv_nway_canvas.h"
#include "kelvar/core/kv_promise_image_texture.h"
#include "kelvar/core/kv_shader.h"
#include "kelvar/core/kv_surface.h"
#include "kelvar/core/kv_yuva_info.h"

namespace {

KvSurfaceCharacterization Characterization(int w, int h) {
  return KvSurfaceCharacterization(KvImageInfo::MakeN32Premul(w, h), KvSurfaceProps());
}

bool SamePixels(KvSurface* a, KvSurface* b) {
  KvPixmap pa, pb;
  if (!a->peekPixels(&pa) || !b->peekPixels(&pb) || pa.dimensions() != pb.dimensions()) return false;
  for (int y = 0; y < pa.height(); ++y) {
    if (memcmp(pa.addr(0, y), pb.addr(0, y), static_cast<size_t>(pa.width()) * 4) != 0) return false;
  }
  return true;
}

uint32_t Px(KvSurface* s, int x, int y) {
  KvPixmap pm;
  EXPECT_TRUE(s->peekPixels(&pm));
  return *pm.addr32(x, y);
}

kv_sp<KvImage> Checker() {
  KvBitmap bm;
  bm.allocN32Pixels(4, 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      bm.erase((x + y) % 2 ? KV_ColorRED : KvColorSetARGB(0x80, 0, 0, 0xFF), KvIRect::MakeXYWH(x, y, 1, 1));
    }
  }
  bm.setImmutable();
  return KvImage::MakeFromBitmap(bm);
}

// A scene using most canvas calls.
void Scene(KvCanvas* c) {
  c->clear(KvColorSetARGB(0xFF, 0x20, 0x40, 0x60));
  c->save();
  c->translate(3, 2);
  c->clipRRect(KvRRect::MakeRectXY(KvRect::MakeWH(24, 20), 4, 4), true);
  KvPaint p;
  p.setColor(KvColorSetARGB(0xC0, 0xFF, 0x80, 0));
  p.setAntiAlias(true);
  c->drawRect(KvRect::MakeLTRB(1.5f, 1.5f, 12, 9), p);
  c->rotate(10);
  KvPath path;
  path.moveTo(4, 4).quadTo(14, 0, 20, 12).cubicTo(12, 18, 6, 18, 4, 4).close();
  p.setBlendMode(KvBlendMode::kMultiply);
  c->drawPath(path, p);
  c->restore();
  KvPaint layer;
  layer.setAlphaf(0.6f);
  layer.setImageFilter(KvImageFilters::Offset(2, 1, nullptr));
  c->saveLayer(nullptr, &layer);
  c->scale(2, 2);
  c->drawImageRect(Checker(), KvRect::MakeLTRB(0.5f, 0.5f, 3.5f, 3.5f), KvRect::MakeLTRB(2, 2, 10, 12),
                   KvSamplingOptions(KvFilterMode::kLinear), nullptr, KvCanvas::kStrict_SrcRectConstraint);
  c->restore();
  const KvPoint quad[4] = {{20, 20}, {30, 22}, {28, 30}, {18, 28}};
  c->experimental_DrawEdgeAAQuad(KvRect::MakeLTRB(18, 20, 30, 30), quad, KvCanvas::kAll_QuadAAFlags,
                                 KvColors::kGreen, KvBlendMode::kSrcOver);
}

TEST(KvDeferredDisplayListTest, PlaybackEqualsDirectDrawing) {
  KvDeferredDisplayListRecorder recorder(Characterization(32, 32));
  KvCanvas* canvas = recorder.getCanvas();
  ASSERT_TRUE(canvas);
  Scene(canvas);
  kv_sp<KvDeferredDisplayList> list = recorder.detach();
  ASSERT_TRUE(list);
  EXPECT_GT(list->opCount(), 10);

  auto direct = KvSurface::MakeRasterN32Premul(32, 32);
  Scene(direct->getCanvas());
  auto replayed = KvSurface::MakeRasterN32Premul(32, 32);
  ASSERT_TRUE(replayed->draw(list));
  EXPECT_TRUE(SamePixels(direct.get(), replayed.get()));
  // A second replay of the same list gives the same pixels; the target's
  // state is back where it was.
  ASSERT_TRUE(replayed->draw(list));
  EXPECT_TRUE(SamePixels(direct.get(), replayed.get()));
  EXPECT_EQ(replayed->getCanvas()->getSaveCount(), 1);
  EXPECT_TRUE(replayed->getCanvas()->getTotalMatrix().isIdentity());

  // An offset replay equals drawing under a translation.
  auto shifted = KvSurface::MakeRasterN32Premul(32, 32);
  ASSERT_TRUE(shifted->draw(list, 5, -3));
  auto translated = KvSurface::MakeRasterN32Premul(32, 32);
  translated->getCanvas()->translate(5, -3);
  Scene(translated->getCanvas());
  EXPECT_TRUE(SamePixels(shifted.get(), translated.get()));
}

TEST(KvDeferredDisplayListTest, CompatibilityAndInvalidCharacterizations) {
  KvDeferredDisplayListRecorder recorder(Characterization(8, 8));
  recorder.getCanvas()->drawColor(KV_ColorRED);
  auto list = recorder.detach();
  auto other_size = KvSurface::MakeRasterN32Premul(9, 8);
  EXPECT_FALSE(other_size->draw(list));
  EXPECT_EQ(Px(other_size.get(), 0, 0), 0u);
  EXPECT_FALSE(other_size->draw(nullptr));
  auto same = KvSurface::MakeRaster(list->characterization());
  ASSERT_TRUE(same);
  KvSurfaceCharacterization c;
  ASSERT_TRUE(same->characterize(&c));
  EXPECT_TRUE(same->isCompatible(c));
  EXPECT_TRUE(same->draw(list));
  EXPECT_EQ(Px(same.get(), 7, 7), 0xFFFF0000u);

  // The recorder starts over after detach; detach without drawing gives an
  // empty list.
  KvCanvas* again = recorder.getCanvas();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->getSaveCount(), 1);
  auto empty = recorder.detach();
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->opCount(), 0);

  KvDeferredDisplayListRecorder invalid{KvSurfaceCharacterization()};
  EXPECT_FALSE(KvSurfaceCharacterization().isValid());
  EXPECT_EQ(invalid.getCanvas(), nullptr);
  EXPECT_EQ(invalid.detach(), nullptr);
  EXPECT_FALSE(KvSurface::MakeRaster(KvSurfaceCharacterization()));
}

struct PromiseLog {
  int fulfils = 0;
  int releases = 0;
  KvBitmap store;
  bool fail = false;
};

kv_sp<KvPromiseImageTexture> Fulfil(void* ctx) {
  auto* log = static_cast<PromiseLog*>(ctx);
  ++log->fulfils;
  return log->fail ? nullptr : KvPromiseImageTexture::Make(log->store);
}

void Release(void* ctx) {
  ++static_cast<PromiseLog*>(ctx)->releases;
}

TEST(KvPromiseImageTest, FulfilledOnceAtReplayAndReleasedOnce) {
  PromiseLog log;
  log.store.allocN32Pixels(2, 2);
  log.store.eraseColor(KV_ColorRED);
  kv_sp<KvDeferredDisplayList> list;
  {
    auto image = KvImage::MakePromiseTexture({2, 2}, kN32_KvColorType, kPremul_KvAlphaType, nullptr,
                                             Fulfil, Release, &log);
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->isTextureBacked());
    KvPixmap none;
    EXPECT_FALSE(image->peekPixels(&none));
    KvDeferredDisplayListRecorder recorder(Characterization(4, 4));
    recorder.getCanvas()->drawImage(image, 1, 1);
    list = recorder.detach();
  }
  EXPECT_EQ(log.fulfils, 0);  // recording does not touch the texture

  auto s = KvSurface::MakeRasterN32Premul(4, 4);
  ASSERT_TRUE(s->draw(list));
  EXPECT_EQ(log.fulfils, 1);
  EXPECT_EQ(Px(s.get(), 1, 1), 0xFFFF0000u);
  EXPECT_EQ(Px(s.get(), 0, 0), 0u);

  // The store is read at draw time: a later replay sees new contents, and
  // fulfil is not asked again.
  log.store.eraseColor(KV_ColorBLUE);
  ASSERT_TRUE(s->draw(list));
  EXPECT_EQ(log.fulfils, 1);
  EXPECT_EQ(Px(s.get(), 2, 2), 0xFF0000FFu);
  EXPECT_EQ(log.releases, 0);
  list.reset();
  EXPECT_EQ(log.releases, 1);
}

TEST(KvPromiseImageTest, FailedFulfilDrawsNothingAndIsNotRetried) {
  PromiseLog log;
  log.fail = true;
  {
    auto image = KvImage::MakePromiseTexture({2, 2}, kN32_KvColorType, kPremul_KvAlphaType, nullptr,
                                             Fulfil, Release, &log);
    auto s = KvSurface::MakeRasterN32Premul(2, 2);
    s->getCanvas()->drawImage(image, 0, 0);
    s->getCanvas()->drawImage(image, 0, 0);
    EXPECT_EQ(Px(s.get(), 0, 0), 0u);
    uint32_t p;
    EXPECT_FALSE(image->readPixels(KvImageInfo::MakeN32Premul(1, 1), &p, 4, 0, 0));
  }
  EXPECT_EQ(log.fulfils, 1);
  EXPECT_EQ(log.releases, 1);

  // Refused arguments: no image, release at once, fulfil never.
  PromiseLog refused;
  EXPECT_FALSE(KvImage::MakePromiseTexture({0, 2}, kN32_KvColorType, kPremul_KvAlphaType, nullptr,
                                           Fulfil, Release, &refused));
  EXPECT_FALSE(KvImage::MakePromiseTexture({2, 2}, kUnknown_KvColorType, kPremul_KvAlphaType, nullptr,
                                           Fulfil, Release, &refused));
  EXPECT_EQ(refused.releases, 2);
  EXPECT_EQ(refused.fulfils, 0);
}

// A store smaller than its image (a stand-in of one texel a plane for a
// resource of any size) is the image's first pixels; past its edge the
// image repeats its last column and row, in every way it is read or drawn.
TEST(KvPromiseImageTest, AStoreShortOfItsImageReadsPastItsEdgeAsItsEdge) {
  PromiseLog log;
  log.store.allocN32Pixels(2, 1);
  log.store.erase(KV_ColorRED, KvIRect::MakeWH(1, 1));
  log.store.erase(KV_ColorBLUE, KvIRect::MakeXYWH(1, 0, 1, 1));
  auto image = KvImage::MakePromiseTexture({16384, 16}, kN32_KvColorType, kPremul_KvAlphaType,
                                           nullptr, Fulfil, Release, &log);
  ASSERT_TRUE(image);
  constexpr uint32_t kRed = 0xFFFF0000u, kBlue = 0xFF0000FFu;

  uint32_t first[3 * 2] = {};
  ASSERT_TRUE(image->readPixels(KvImageInfo::MakeN32Premul(3, 2), first, 12, 0, 0));
  EXPECT_EQ(std::vector<uint32_t>(first, first + 6),
            (std::vector<uint32_t>{kRed, kBlue, kBlue, kRed, kBlue, kBlue}));
  // A read running past the image's edge fills only what the image holds.
  uint32_t last[4 * 2];
  std::fill(std::begin(last), std::end(last), 0x12345678u);
  ASSERT_TRUE(image->readPixels(KvImageInfo::MakeN32Premul(4, 2), last, 16, 16382, 15));
  EXPECT_EQ(std::vector<uint32_t>(last, last + 8),
            (std::vector<uint32_t>{kBlue, kBlue, 0x12345678u, 0x12345678u, 0x12345678u,
                                   0x12345678u, 0x12345678u, 0x12345678u}));
  EXPECT_FALSE(image->readPixels(KvImageInfo::MakeN32Premul(1, 1), last, 4, 16384, 0));

  KvBitmap legacy;
  ASSERT_TRUE(image->asLegacyBitmap(&legacy));
  ASSERT_EQ(legacy.dimensions(), image->dimensions());
  EXPECT_EQ(*legacy.getAddr32(0, 15), kRed);
  EXPECT_EQ(*legacy.getAddr32(16383, 15), kBlue);
  auto subset = image->makeSubset(KvIRect::MakeXYWH(9000, 8, 2, 2));
  ASSERT_TRUE(subset);
  uint32_t cut = 0;
  ASSERT_TRUE(subset->readPixels(KvImageInfo::MakeN32Premul(1, 1), &cut, 4, 1, 1));
  EXPECT_EQ(cut, kBlue);

  // Drawn from a source rectangle past the store, bounded to it or not.
  for (auto constraint : {KvCanvas::kStrict_SrcRectConstraint, KvCanvas::kFast_SrcRectConstraint}) {
    SCOPED_TRACE(constraint);
    auto s = KvSurface::MakeRasterN32Premul(4, 4);
    s->getCanvas()->drawImageRect(image, KvRect::MakeXYWH(5000, 4, 8, 8), KvRect::MakeWH(4, 4),
                                  KvSamplingOptions(KvFilterMode::kLinear), nullptr, constraint);
    EXPECT_EQ(Px(s.get(), 0, 0), kBlue);
    EXPECT_EQ(Px(s.get(), 3, 3), kBlue);
  }
}

KvBitmap Plane(KvColorType ct, int w, int h, std::initializer_list<uint8_t> bytes) {
  KvBitmap bm;
  bm.allocPixels(KvImageInfo::Make(w, h, ct, kPremul_KvAlphaType));
  const int bpp = bm.bytesPerPixel();
  auto it = bytes.begin();
  for (int y = 0; y < h; ++y) {
    auto* row = static_cast<uint8_t*>(bm.getAddr(0, y));
    for (int i = 0; i < w * bpp; ++i) row[i] = *it++;
  }
  return bm;
}

TEST(KvPromiseImageTest, YUVAPlanesConvertWithTheirMatrix) {
  // 2x2 full-range BT.601 with a 4:2:0 interleaved chroma plane: every
  // pixel takes the one chroma sample. Y=76, U=85, V=255 is red.
  PromiseLog planes[2];
  planes[0].store = Plane(kAlpha_8_KvColorType, 2, 2, {76, 76, 76, 76});
  planes[1].store = Plane(kR8G8_unorm_KvColorType, 1, 1, {85, 255});
  void* contexts[2] = {&planes[0], &planes[1]};
  KvYUVAInfo info({2, 2}, KvYUVAInfo::PlaneConfig::kY_UV, KvYUVAInfo::Subsampling::k420,
                  kJPEG_Full_KvYUVColorSpace);
  ASSERT_TRUE(info.isValid());
  {
    auto image = KvImage::MakePromiseYUVATexture(info, nullptr, Fulfil, Release, contexts);
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->isOpaque());
    auto s = KvSurface::MakeRasterN32Premul(2, 2);
    s->getCanvas()->drawImage(image, 0, 0);
    const uint32_t p = Px(s.get(), 1, 1);
    EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 254, 2);
    EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 0, 2);
    EXPECT_NEAR(static_cast<int>(p & 0xFF), 0, 2);
  }
  for (const PromiseLog& l : planes) {
    EXPECT_EQ(l.fulfils, 1);
    EXPECT_EQ(l.releases, 1);
  }

  // Limited-range BT.709: 16 is black, 235 white.
  PromiseLog y, u, v;
  y.store = Plane(kGray_8_KvColorType, 2, 1, {16, 235});
  u.store = Plane(kGray_8_KvColorType, 1, 1, {128});
  v.store = Plane(kGray_8_KvColorType, 1, 1, {128});
  void* yuv[3] = {&y, &u, &v};
  KvYUVAInfo limited({2, 1}, KvYUVAInfo::PlaneConfig::kY_U_V, KvYUVAInfo::Subsampling::k422,
                     kRec709_Limited_KvYUVColorSpace);
  auto image = KvImage::MakePromiseYUVATexture(limited, nullptr, Fulfil, Release, yuv);
  uint32_t px[2];
  ASSERT_TRUE(image->readPixels(KvImageInfo::MakeN32Premul(2, 1), px, 8, 0, 0));
  EXPECT_EQ(px[0], 0xFF000000u);
  EXPECT_EQ(px[1], 0xFFFFFFFFu);
}

TEST(KvYUVAInfoTest, PlaneDimensionsFollowSubsampling) {
  using PC = KvYUVAInfo::PlaneConfig;
  using SS = KvYUVAInfo::Subsampling;
  struct Case {
    PC config;
    SS subsampling;
    KvEncodedOrigin origin;
    int planes;
    KvISize dims[4];
  } cases[] = {
      {PC::kY_U_V, SS::k420, kTopLeft_KvEncodedOrigin, 3, {{5, 3}, {3, 2}, {3, 2}, {0, 0}}},
      {PC::kY_UV_A, SS::k422, kTopLeft_KvEncodedOrigin, 3, {{5, 3}, {3, 3}, {5, 3}, {0, 0}}},
      {PC::kY_U_V_A, SS::k411, kTopLeft_KvEncodedOrigin, 4, {{5, 3}, {2, 3}, {2, 3}, {5, 3}}},
      {PC::kY_VU, SS::k410, kTopLeft_KvEncodedOrigin, 2, {{5, 3}, {2, 2}, {0, 0}, {0, 0}}},
      {PC::kY_UV, SS::k420, kLeftTop_KvEncodedOrigin, 2, {{3, 5}, {2, 3}, {0, 0}, {0, 0}}},
      {PC::kYUVA, SS::k444, kTopLeft_KvEncodedOrigin, 1, {{5, 3}, {0, 0}, {0, 0}, {0, 0}}},
      {PC::kYUV, SS::k420, kTopLeft_KvEncodedOrigin, 0, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}},
      {PC::kUnknown, SS::k444, kTopLeft_KvEncodedOrigin, 0, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.config) * 100 + static_cast<int>(c.subsampling));
    KvISize dims[4];
    EXPECT_EQ(KvYUVAInfo::PlaneDimensions({5, 3}, c.config, c.subsampling, c.origin, dims), c.planes);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(dims[i], c.dims[i]) << i;
    EXPECT_EQ(KvYUVAInfo({5, 3}, c.config, c.subsampling, kRec601_KvYUVColorSpace, c.origin).isValid(),
              c.planes > 0);
  }
  EXPECT_EQ(KvYUVAInfo::NumChannelsInPlane(PC::kY_UV_A, 1), 2);
  EXPECT_EQ(KvYUVAInfo::NumChannelsInPlane(PC::kY_UV_A, 2), 1);
  EXPECT_FALSE(KvYUVAInfo({0, 3}, PC::kY_U_V, SS::k420, kRec601_KvYUVColorSpace).isValid());
}

TEST(KvNWayCanvasTest, FansOutAndCountsOverdraw) {
  auto a = KvSurface::MakeRasterN32Premul(32, 32);
  auto b = KvSurface::MakeRasterN32Premul(32, 32);
  auto counts = KvSurface::MakeRasterN32Premul(32, 32);
  KvNWayCanvas fan(32, 32);
  fan.addCanvas(a->getCanvas());
  KvOverdrawCanvas overdraw(counts->getCanvas());
  fan.addCanvas(&overdraw);
  Scene(&fan);
  Scene(b->getCanvas());
  EXPECT_TRUE(SamePixels(a.get(), b.get()));

  EXPECT_EQ(Px(counts.get(), 31, 0) >> 24, 1u);  // only the clear reached it
  EXPECT_EQ(counts->getCanvas()->getSaveCount(), 1);

  // Each draw adds one to the alpha of what it covers, whatever its paint.
  auto tally = KvSurface::MakeRasterN32Premul(8, 1);
  KvOverdrawCanvas counter(tally->getCanvas());
  KvPaint transparent;
  transparent.setColor(KV_ColorTRANSPARENT);
  counter.drawRect(KvRect::MakeLTRB(0, 0, 6, 1), transparent);
  counter.drawRect(KvRect::MakeLTRB(2, 0, 8, 1), transparent);
  counter.translate(4, 0);
  counter.drawImage(Checker(), 0, 0);
  const uint32_t expect[8] = {1, 1, 2, 2, 3, 3, 2, 2};
  for (int x = 0; x < 8; ++x) EXPECT_EQ(Px(tally.get(), x, 0) >> 24, expect[x]) << x;

  fan.removeAll();
  fan.drawColor(KV_ColorWHITE);
  EXPECT_EQ(Px(a.get(), 31, 0), Px(b.get(), 31, 0));
}

}  // namespace
