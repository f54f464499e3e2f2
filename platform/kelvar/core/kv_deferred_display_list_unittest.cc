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

// Planes with a distinct sample at each texel, for the identity matrix:
// red is Y, green U (of the first chroma channel), blue V. Each plane has
// the size the image's subsampling gives, or `short_by` times less.
struct IdentityPlanes {
  using PC = KvYUVAInfo::PlaneConfig;

  IdentityPlanes(KvISize image, PC config, KvYUVAInfo::Subsampling subsampling, int short_by = 1)
      : info(image, config, subsampling, kIdentity_KvYUVColorSpace) {
    KvISize dims[KvYUVAInfo::kMaxPlanes];
    const int n = info.planeDimensions(dims);
    for (int plane = 0; plane < n; ++plane) {
      const int channels = KvYUVAInfo::NumChannelsInPlane(config, plane);
      const KvColorType ct = channels == 1   ? kAlpha_8_KvColorType
                             : channels == 2 ? kR8G8_unorm_KvColorType
                                             : kRGBA_8888_KvColorType;
      KvBitmap& store = logs[plane].store;
      store.allocPixels(KvImageInfo::Make(std::max(1, dims[plane].width() / short_by),
                                          std::max(1, dims[plane].height() / short_by), ct,
                                          kPremul_KvAlphaType));
      // Alpha (an alpha plane, or the fourth channel of a four-channel
      // one) is opaque, so premultiplying keeps the samples.
      const bool opaque = plane == 3 || (plane == 2 && config == PC::kY_UV_A) ||
                          (plane == 2 && config == PC::kY_VU_A);
      const int bpp = store.bytesPerPixel();
      for (int y = 0; y < store.height(); ++y) {
        auto* row = static_cast<uint8_t*>(store.getAddr(0, y));
        for (int x = 0; x < store.width() * bpp; ++x) {
          const int channel = x % bpp;
          row[x] = opaque || channel == 3
                       ? 0xFF
                       : static_cast<uint8_t>(16 * plane + 40 * channel + x / bpp + 7 * y);
        }
      }
      contexts[plane] = &logs[plane];
    }
  }

  // The byte of (plane, channel) at image pixel (x, y), each plane's read
  // clamped to its edge.
  uint8_t Sample(int plane, int channel, int x, int y, int fx, int fy) const {
    const KvBitmap& store = logs[plane].store;
    x = std::min(x / fx, store.width() - 1);
    y = std::min(y / fy, store.height() - 1);
    return static_cast<const uint8_t*>(store.getAddr(x, y))[channel];
  }

  // The image's pixel at (x, y) as premultiplied N32.
  uint32_t Expected(int x, int y) const {
    int yp = 0, yc = 0, up = 1, uc = 0, vp = 2, vc = 0;
    switch (info.planeConfig()) {
      case PC::kY_V_U: case PC::kY_V_U_A: up = 2; vp = 1; break;
      case PC::kY_UV: case PC::kY_UV_A: vp = 1; vc = 1; break;
      case PC::kY_VU: case PC::kY_VU_A: vp = 1; uc = 1; break;
      case PC::kYUV: case PC::kYUVA: up = vp = 0; uc = 1; vc = 2; break;
      case PC::kUYV: case PC::kUYVA: up = vp = 0; yc = 1; uc = 0; vc = 2; break;
      default: break;
    }
    auto [ufx, ufy] = info.planeSubsamplingFactors(up);
    auto [vfx, vfy] = info.planeSubsamplingFactors(vp);
    return 0xFF000000u | (uint32_t{Sample(yp, yc, x, y, 1, 1)} << 16) |
           (uint32_t{Sample(up, uc, x, y, ufx, ufy)} << 8) | Sample(vp, vc, x, y, vfx, vfy);
  }

  kv_sp<KvImage> Make() {
    return KvImage::MakePromiseYUVATexture(info, nullptr, Fulfil, Release, contexts);
  }

  // Expects the pixels of `area` of the image as `image` reads them back
  // and, unless `drawn` is null, as drawn there with `area`'s origin at
  // its own.
  void ExpectArea(const KvImage& image, const KvIRect& area, KvSurface* drawn) const {
    std::vector<uint32_t> read(static_cast<size_t>(area.width()) * area.height());
    ASSERT_TRUE(image.readPixels(KvImageInfo::MakeN32Premul(area.width(), area.height()),
                                 read.data(), 4u * area.width(), area.x(), area.y()));
    for (int y = 0; y < area.height(); ++y) {
      for (int x = 0; x < area.width(); ++x) {
        const uint32_t expected = Expected(area.x() + x, area.y() + y);
        EXPECT_EQ(read[static_cast<size_t>(y * area.width() + x)], expected) << x << "," << y;
        if (drawn) {
          EXPECT_EQ(Px(drawn, x, y), expected) << x << "," << y;
        }
      }
    }
  }

  KvYUVAInfo info;
  PromiseLog logs[KvYUVAInfo::kMaxPlanes];
  void* contexts[KvYUVAInfo::kMaxPlanes] = {};
};

struct YUVACase {
  KvYUVAInfo::PlaneConfig config;
  KvYUVAInfo::Subsampling subsampling;
  KvISize size;
  int short_by = 1;  // as IdentityPlanes takes it
};

// Planes of the image's own size, chroma subsampled, odd sizes rounding
// up: every pixel reads its own samples, drawn or read back.
TEST(KvPromiseImageTest, YUVAImagesDrawEveryPixelFromItsOwnSamples) {
  using PC = KvYUVAInfo::PlaneConfig;
  using SS = KvYUVAInfo::Subsampling;
  const YUVACase cases[] = {
      {PC::kY_UV, SS::k420, {7, 5}},   {PC::kY_VU, SS::k422, {5, 3}},
      {PC::kY_U_V, SS::k411, {9, 3}},  {PC::kY_V_U, SS::k410, {9, 5}},
      {PC::kY_UV_A, SS::k420, {5, 5}}, {PC::kY_U_V_A, SS::k440, {4, 5}},
      {PC::kYUV, SS::k444, {3, 3}},    {PC::kUYVA, SS::k444, {3, 2}},
  };
  for (const YUVACase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.config) * 100 + static_cast<int>(c.subsampling));
    IdentityPlanes planes(c.size, c.config, c.subsampling);
    auto image = planes.Make();
    ASSERT_TRUE(image);
    auto s = KvSurface::MakeRasterN32Premul(c.size.width(), c.size.height());
    s->getCanvas()->drawImage(image, 0, 0);
    planes.ExpectArea(*image, KvIRect::MakeSize(c.size), s.get());
  }
}

// Planes that stop short of the image (a stand-in of one texel a plane
// declaring a large size, or planes of a third of the size) read past
// their edge as their edge, drawn, read back or cut out, and what the image
// converts to draw does not grow with its declared size: a size no memory
// could hold at four bytes a pixel reads as well as any.
TEST(KvPromiseImageTest, YUVAPlanesShortOfTheImageReadPastTheirEdgeAsTheirEdge) {
  using PC = KvYUVAInfo::PlaneConfig;
  using SS = KvYUVAInfo::Subsampling;
  constexpr int kHuge = 1 << 30;
  const YUVACase cases[] = {
      {PC::kY_UV, SS::k420, {16384, 16384}, 16384},
      {PC::kY_V_U, SS::k410, {16384, 4096}, 16384},
      {PC::kY_UV_A, SS::k422, {4096, 16384}, 16384},
      {PC::kYUVA, SS::k444, {16384, 16384}, 16384},
      {PC::kY_U_V, SS::k420, {13, 9}, 3},
      {PC::kY_UV, SS::k420, {kHuge, kHuge}, kHuge},
  };
  for (const YUVACase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.config) * 100 + static_cast<int>(c.subsampling));
    IdentityPlanes planes(c.size, c.config, c.subsampling, c.short_by);
    auto image = planes.Make();
    ASSERT_TRUE(image);
    // The image's first pixels and its last ones.
    const int w = c.size.width(), h = c.size.height();
    const KvIRect corners[] = {KvIRect::MakeWH(std::min(w, 8), std::min(h, 6)),
                               KvIRect::MakeLTRB(std::max(0, w - 8), std::max(0, h - 6), w, h)};
    for (const KvIRect& area : corners) {
      auto subset = image->makeSubset(area);
      ASSERT_TRUE(subset);
      uint32_t from_subset = 0;
      ASSERT_TRUE(subset->readPixels(KvImageInfo::MakeN32Premul(1, 1), &from_subset, 4,
                                     area.width() - 1, area.height() - 1));
      EXPECT_EQ(from_subset, planes.Expected(area.right() - 1, area.bottom() - 1));
      // Draws place the image in fixed point: only sizes a surface could
      // have are drawn.
      auto s = KvSurface::MakeRasterN32Premul(area.width(), area.height());
      const bool drawn = w <= 16384 && h <= 16384;
      if (drawn) s->getCanvas()->drawImage(image, -area.x(), -area.y());
      planes.ExpectArea(*image, area, drawn ? s.get() : nullptr);
    }
    if (w > 16384 || h > 16384) {
      continue;
    }
    // The whole image scaled to a few pixels, and its last few pixels alone.
    auto scaled = KvSurface::MakeRasterN32Premul(4, 4);
    scaled->getCanvas()->drawImageRect(image, KvRect::MakeWH(4, 4), KvSamplingOptions());
    EXPECT_EQ(Px(scaled.get(), 3, 3), planes.Expected(w - 1, h - 1));
    auto strict = KvSurface::MakeRasterN32Premul(4, 4);
    strict->getCanvas()->drawImageRect(image, KvRect::MakeLTRB(w - 4, h - 4, w, h),
                                       KvRect::MakeWH(4, 4), KvSamplingOptions(KvFilterMode::kLinear),
                                       nullptr, KvCanvas::kStrict_SrcRectConstraint);
    EXPECT_EQ(Px(strict.get(), 3, 3), planes.Expected(w - 1, h - 1));
  }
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
