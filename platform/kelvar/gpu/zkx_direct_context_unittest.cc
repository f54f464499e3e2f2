/*
 * Drives an in-process context through its clients: textures are made, wrapped by surfaces,
 * promise textures and render targets, drawn on through a canvas, and checked by reading the
 * texture's store directly. Ownership is followed with counters that the release callbacks bump,
 * so a callback that runs early, twice or not at all shows as a wrong number. Refusals are tested
 * beside a similar call that succeeds, which ties the failure to the argument that changed. Every
 * test makes its own context, so abandoning one or counting its memory does not disturb the
 * others.
 */
#include "kelvar/gpu/zkx_direct_context.h"

#include <gtest/gtest.h>

#include "kelvar/core/kv_bitmap.h"
#include "kelvar/core/kv_canvas.h"
#include "kelvar/core/kv_image_info.h"
#include "kelvar/core/kv_paint.h"
#include "kelvar/core/kv_promise_image_texture.h"
#include "kelvar/core/kv_surface.h"

namespace {

// The context pointer must be an int that outlives the surface, because the callback may write to
// it as late as the surface's destruction.
void CountRelease(void*, void* context) {
  ++*static_cast<int*>(context);
}

TEST(ZkxDirectContextTest, SurfacesAndPromiseTexturesShareTheTextureStore) {
  kv_sp<ZkxDirectContext> context = ZkxDirectContext::MakeInProcess();
  const ZkxBackendFormat rgba = ZkxBackendFormat::MakeGL(kZkxGL_RGBA8);
  ZkxBackendTexture texture = context->createBackendTexture(
      4, 3, rgba, KvColor4f{1, 1, 1, 1}, ZkxMipmapped::kNo, ZkxRenderable::kYes);
  ASSERT_TRUE(texture.isValid());
  ZkxGLTextureInfo info;
  ASSERT_TRUE(texture.getGLTextureInfo(&info));
  EXPECT_EQ(info.fFormat, kZkxGL_RGBA8);
  // (3, 2) is the last column and row of the 4 by 3 texture, so the fill is checked at its far
  // corner.
  EXPECT_EQ(texture.store().getColor(3, 2), KV_ColorWHITE);

  // A texture described again from its GL info (as a client does) names
  // the same store.
  ZkxBackendTexture again(4, 3, ZkxMipmapped::kNo, info);
  int released = 0;
  // The callback is tied to the surface, not to the texture: released has to stay 0 until the last
  // reference to the surface is dropped.
  kv_sp<KvSurface> surface = KvSurface::MakeFromBackendTexture(
      context.get(), again, kTopLeft_ZkxSurfaceOrigin, 1, kRGBA_8888_KvColorType, nullptr,
      nullptr, CountRelease, &released);
  ASSERT_TRUE(surface);
  surface->getCanvas()->clear(KV_ColorRED);
  surface->flushAndSubmit();
  kv_sp<KvPromiseImageTexture> promise = KvPromiseImageTexture::Make(texture);
  ASSERT_TRUE(promise);
  // The promise texture was made from the first description and the drawing went through the
  // second, so red here shows that both reach one set of pixels.
  EXPECT_EQ(promise->store().getColor(1, 1), KV_ColorRED);
  EXPECT_EQ(promise->store().width(), 4);

  // Deleting the texture ends new uses; the surface keeps its pixels.
  context->deleteBackendTexture(texture);
  // The same call succeeded before the deletion. The description still carries its id, but the
  // registry no longer has a store under it.
  EXPECT_FALSE(KvPromiseImageTexture::Make(texture));
  int refused = 0;
  EXPECT_FALSE(KvSurface::MakeFromBackendTexture(context.get(), again, kTopLeft_ZkxSurfaceOrigin,
                                                 1, kRGBA_8888_KvColorType, nullptr, nullptr,
                                                 CountRelease, &refused));
  // A refused call still runs the release callback, once. A caller therefore gives up the texture
  // by making the call and must not release it again on failure. The separate counter keeps this
  // apart from the live surface's release.
  EXPECT_EQ(refused, 1);
  surface->getCanvas()->clear(KV_ColorBLUE);
  EXPECT_EQ(released, 0);
  surface.reset();
  EXPECT_EQ(released, 1);
  // Blue was drawn after the texture was deleted, and the surface is gone by now. The promise
  // texture still sees it because it keeps the shared pixels alive itself.
  EXPECT_EQ(promise->store().getColor(0, 0), KV_ColorBLUE);
}

TEST(ZkxDirectContextTest, RefusesWhatItCannotHold) {
  kv_sp<ZkxDirectContext> context = ZkxDirectContext::MakeInProcess();
  const ZkxBackendFormat rgba = ZkxBackendFormat::MakeGL(kZkxGL_RGBA8);
  EXPECT_FALSE(ZkxBackendFormat::MakeGL(0x1234).isValid());
  EXPECT_FALSE(context->createBackendTexture(0, 4, rgba, ZkxMipmapped::kNo, ZkxRenderable::kYes).isValid());
  // Only the width is out of range here, 16385 against a limit of 16384.
  EXPECT_FALSE(context->createBackendTexture(ZkxDirectContext::kMaxTextureSize + 1, 1, rgba,
                                             ZkxMipmapped::kNo, ZkxRenderable::kYes).isValid());
  EXPECT_FALSE(context->createBackendTexture(4, 4, ZkxBackendFormat(), ZkxMipmapped::kNo,
                                             ZkxRenderable::kYes).isValid());
  ZkxBackendTexture texture =
      context->createBackendTexture(4, 4, kRGBA_8888_KvColorType, ZkxMipmapped::kNo, ZkxRenderable::kYes);
  ASSERT_TRUE(texture.isValid());
  // Sample count, colour space and props stay fixed, so a refusal comes from one of the four
  // arguments that vary.
  auto make = [&](ZkxDirectContext* c, const ZkxBackendTexture& t, ZkxSurfaceOrigin origin,
                  KvColorType ct) {
    return KvSurface::MakeFromBackendTexture(c, t, origin, 1, ct, nullptr, nullptr);
  };
  // Differing from the texture's colour type is not enough to be refused: BGRA has four bytes a
  // pixel like RGBA and passes, while F16 below has eight and does not.
  EXPECT_TRUE(make(context.get(), texture, kTopLeft_ZkxSurfaceOrigin, kBGRA_8888_KvColorType));
  EXPECT_FALSE(make(nullptr, texture, kTopLeft_ZkxSurfaceOrigin, kRGBA_8888_KvColorType));
  EXPECT_FALSE(make(context.get(), texture, kTopLeft_ZkxSurfaceOrigin, kRGBA_F16_KvColorType));
  // Larger than its store.
  ZkxGLTextureInfo info;
  ASSERT_TRUE(texture.getGLTextureInfo(&info));
  // The info names the 4 by 4 store, but the new description claims a width of 5. The size is held
  // against the store, so a description cannot reach past its pixels.
  EXPECT_FALSE(make(context.get(), ZkxBackendTexture(5, 4, ZkxMipmapped::kNo, info),
                    kTopLeft_ZkxSurfaceOrigin, kRGBA_8888_KvColorType));
  // This has to come last, since abandoning cannot be undone. The texture itself stays valid, so
  // the refusals below are due to the context.
  context->abandonContext();
  EXPECT_FALSE(make(context.get(), texture, kTopLeft_ZkxSurfaceOrigin, kRGBA_8888_KvColorType));
  EXPECT_FALSE(context->submit());
  EXPECT_FALSE(context->createBackendTexture(4, 4, rgba, ZkxMipmapped::kNo, ZkxRenderable::kYes).isValid());
}

TEST(ZkxDirectContextTest, ProxyCharacterizations) {
  kv_sp<ZkxDirectContext> context = ZkxDirectContext::MakeInProcess();
  kv_sp<ZkxContextThreadSafeProxy> proxy = context->threadSafeProxy();
  const KvImageInfo info = KvImageInfo::Make(64, 32, kRGBA_8888_KvColorType, kPremul_KvAlphaType);
  const ZkxBackendFormat format = proxy->defaultBackendFormat(kRGBA_8888_KvColorType, ZkxRenderable::kYes);
  ASSERT_TRUE(format.isValid());
  EXPECT_EQ(proxy->maxSurfaceSampleCountForColorType(kRGBA_8888_KvColorType), 1);
  // The accepted baseline. The invalid cases below start from the same info, format, origin and
  // props.
  KvSurfaceCharacterization c = proxy->createCharacterization(
      1000, info, format, 1, kTopLeft_ZkxSurfaceOrigin, KvSurfaceProps(), false);
  ASSERT_TRUE(c.isValid());
  EXPECT_EQ(c.cacheMaxResourceBytes(), 1000u);
  // A raster surface made for it accepts recordings for it.
  EXPECT_TRUE(KvSurface::MakeRaster(c)->isCompatible(c));
  // Each row departs from the baseline only in the values its rule needs. Two rules concern pairs:
  // mipmapped is refused together with not textureable, and framebuffer 0 together with
  // textureable. Four samples exceed the maximum of 1 checked above.
  struct Case {
    const char* what;
    KvImageInfo info;
    ZkxBackendFormat format;
    int samples;
    bool mipmapped, fbo0, textureable;
  } invalid[] = {
      {"format mismatch", info, ZkxBackendFormat::MakeGL(kZkxGL_BGRA8), 1, false, false, true},
      {"no format", info, ZkxBackendFormat(), 1, false, false, true},
      {"empty", info.makeWH(0, 32), format, 1, false, false, true},
      {"samples", info, format, 4, false, false, true},
      {"mipmapped untextureable", info, format, 1, true, false, false},
      {"fbo0 textureable", info, format, 1, false, true, true},
  };
  for (const Case& k : invalid) {
    EXPECT_FALSE(proxy
                     ->createCharacterization(0, k.info, k.format, k.samples, kTopLeft_ZkxSurfaceOrigin,
                                              KvSurfaceProps(), k.mipmapped, k.fbo0, k.textureable)
                     .isValid())
        << k.what;
  }
}

void CountPromiseRelease(void* context) { ++*static_cast<int*>(context); }
// Supplies no texture. The test using it checks only creation and release, so the images never
// need pixels.
kv_sp<KvPromiseImageTexture> FulfilNothing(void*) { return nullptr; }

TEST(ZkxDirectContextTest, PromiseTexturesOverAContextDescription) {
  kv_sp<ZkxDirectContext> context = ZkxDirectContext::MakeInProcess();
  const ZkxBackendFormat rgba = ZkxBackendFormat::MakeGL(kZkxGL_RGBA8);
  int released = 0;
  kv_sp<KvImage> image = KvImage::MakePromiseTexture(
      context->threadSafeProxy(), rgba, {4, 4}, ZkxMipmapped::kNo, kTopLeft_ZkxSurfaceOrigin,
      kRGBA_8888_KvColorType, kPremul_KvAlphaType, nullptr, FulfilNothing, CountPromiseRelease,
      &released);
  ASSERT_TRUE(image);
  EXPECT_TRUE(image->isTextureBacked());
  // The image was never drawn, yet dropping it must still run the release callback, or the client
  // would keep its texture forever.
  image.reset();
  EXPECT_EQ(released, 1);
  // Refused: no proxy, a bottom-left origin, a format of another pixel size.
  EXPECT_FALSE(KvImage::MakePromiseTexture(nullptr, rgba, {4, 4}, ZkxMipmapped::kNo,
                                           kTopLeft_ZkxSurfaceOrigin, kRGBA_8888_KvColorType,
                                           kPremul_KvAlphaType, nullptr, FulfilNothing,
                                           CountPromiseRelease, &released));
  EXPECT_FALSE(KvImage::MakePromiseTexture(context->threadSafeProxy(), rgba, {4, 4},
                                           ZkxMipmapped::kNo, kBottomLeft_ZkxSurfaceOrigin,
                                           kRGBA_8888_KvColorType, kPremul_KvAlphaType, nullptr,
                                           FulfilNothing, CountPromiseRelease, &released));
  // Alpha 8 has one byte a pixel and the RGBA8 format has four.
  EXPECT_FALSE(KvImage::MakePromiseTexture(context->threadSafeProxy(), rgba, {4, 4},
                                           ZkxMipmapped::kNo, kTopLeft_ZkxSurfaceOrigin,
                                           kAlpha_8_KvColorType, kPremul_KvAlphaType, nullptr,
                                           FulfilNothing, CountPromiseRelease, &released));
  // One release from the image that was made and one from each of the three refusals: 1 + 3 = 4.
  EXPECT_EQ(released, 4);
}

TEST(ZkxDirectContextTest, RenderTargetsDrawIntoTheirAttachedTexture) {
  kv_sp<ZkxDirectContext> context = ZkxDirectContext::MakeInProcess();
  ZkxBackendTexture texture = context->createBackendTexture(
      4, 4, ZkxBackendFormat::MakeGL(kZkxGL_RGBA8), ZkxMipmapped::kNo, ZkxRenderable::kYes);
  ZkxGLTextureInfo info;
  ASSERT_TRUE(texture.getGLTextureInfo(&info));
  // The framebuffer info carries the texture's GL id, and through that id the surface finds the
  // store it draws into.
  ZkxBackendRenderTarget target(4, 4, 1, 0, ZkxGLFramebufferInfo{info.fID, kZkxGL_RGBA8});
  kv_sp<KvSurface> surface = KvSurface::MakeFromBackendRenderTarget(
      context.get(), target, kTopLeft_ZkxSurfaceOrigin, kRGBA_8888_KvColorType, nullptr, nullptr);
  ASSERT_TRUE(surface);
  surface->getCanvas()->clear(KV_ColorGREEN);
  surface->flush();
  EXPECT_EQ(texture.store().getColor(2, 2), KV_ColorGREEN);
  // No attached store, or a target larger than it: none.
  EXPECT_FALSE(KvSurface::MakeFromBackendRenderTarget(
      context.get(), ZkxBackendRenderTarget(4, 4, 1, 0, ZkxGLFramebufferInfo{0, kZkxGL_RGBA8}),
      kTopLeft_ZkxSurfaceOrigin, kRGBA_8888_KvColorType, nullptr, nullptr));
  // The target is 8 wide over a store 4 wide, so drawing on its right half would have no pixels to
  // land in.
  EXPECT_FALSE(KvSurface::MakeFromBackendRenderTarget(
      context.get(),
      ZkxBackendRenderTarget(8, 4, 1, 0, ZkxGLFramebufferInfo{info.fID, kZkxGL_RGBA8}),
      kTopLeft_ZkxSurfaceOrigin, kRGBA_8888_KvColorType, nullptr, nullptr));
}

TEST(ZkxDirectContextTest, BottomLeftSurfacesStoreRowsBottomUp) {
  kv_sp<ZkxDirectContext> context = ZkxDirectContext::MakeInProcess();
  ZkxBackendTexture texture = context->createBackendTexture(
      2, 3, ZkxBackendFormat::MakeGL(kZkxGL_RGBA8), KvColor4f{0, 0, 1, 1}, ZkxMipmapped::kNo,
      ZkxRenderable::kYes);
  ASSERT_TRUE(texture.isValid());
  // The texture's bottom row (stored first) is red before the surface comes.
  *texture.store().getAddr32(0, 0) = 0xFF0000FF;  // RGBA bytes: red
  int released = 0;
  kv_sp<KvSurface> surface = KvSurface::MakeFromBackendTexture(
      context.get(), texture, kBottomLeft_ZkxSurfaceOrigin, 1, kRGBA_8888_KvColorType, nullptr,
      nullptr, CountRelease, &released);
  ASSERT_TRUE(surface);
  // The surface sees the stored bottom row as its last row.
  KvBitmap shown;
  shown.allocPixels(KvImageInfo::MakeN32Premul(2, 3));
  ASSERT_TRUE(surface->readPixels(shown.pixmap(), 0, 0));
  // With height 3, surface row y is store row 2 - y: row 2 shows store row 0, which is red, and
  // row 0 shows store row 2, still blue.
  EXPECT_EQ(shown.getColor(0, 2), KV_ColorRED);
  EXPECT_EQ(shown.getColor(0, 0), KV_ColorBLUE);

  // The top row drawn green lands in the last stored row.
  KvPaint paint;
  paint.setColor(KV_ColorGREEN);
  // The rectangle covers surface row 0 only, which is store row 2. Store row 1 has to stay blue,
  // and the red pixel written before the surface existed has to survive in row 0.
  surface->getCanvas()->drawRect(KvRect::MakeXYWH(0, 0, 2, 1), paint);
  surface->flush();
  EXPECT_EQ(texture.store().getColor(1, 2), KV_ColorGREEN);
  EXPECT_EQ(texture.store().getColor(1, 1), KV_ColorBLUE);
  EXPECT_EQ(texture.store().getColor(0, 0), KV_ColorRED);
  surface.reset();
  EXPECT_EQ(released, 1);
}

// count may be null, as getResourceCacheUsage skips a null pointer.
size_t OwnBytes(const ZkxDirectContext& context, int* count = nullptr) {
  size_t bytes = 0;
  context.getResourceCacheUsage(count, &bytes);
  return bytes;
}

// The context's own memory is what the library holds for its surfaces
// beyond the callers' textures: a bottom-left surface's own rows, the native
// copy a canvas draws other colour types through, the layers it has open.
TEST(ZkxDirectContextTest, OwnMemoryIsWhatItsSurfacesHoldForThemselves) {
  // One full copy of the 16 by 8 surface at four bytes a pixel, 512 bytes.
  constexpr size_t kPlane = 16 * 8 * 4;
  // Two independent causes add a plane each: a colour type other than the native BGRA, and a
  // bottom-left origin. Neither gives 0 bytes, one gives 512 and both give 1024.
  const struct {
    const char* name;
    uint32_t format;
    KvColorType color_type;
    ZkxSurfaceOrigin origin;
    size_t own_bytes;
  } cases[] = {
      {"native, top-left: drawn in place", kZkxGL_BGRA8, kBGRA_8888_KvColorType,
       kTopLeft_ZkxSurfaceOrigin, 0},
      {"RGBA, top-left: a native copy", kZkxGL_RGBA8, kRGBA_8888_KvColorType,
       kTopLeft_ZkxSurfaceOrigin, kPlane},
      {"native, bottom-left: its own rows", kZkxGL_BGRA8, kBGRA_8888_KvColorType,
       kBottomLeft_ZkxSurfaceOrigin, kPlane},
      {"RGBA, bottom-left: both", kZkxGL_RGBA8, kRGBA_8888_KvColorType,
       kBottomLeft_ZkxSurfaceOrigin, 2 * kPlane},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kv_sp<ZkxDirectContext> context = ZkxDirectContext::MakeInProcess();
    ZkxBackendTexture texture = context->createBackendTexture(
        16, 8, ZkxBackendFormat::MakeGL(c.format), ZkxMipmapped::kNo, ZkxRenderable::kYes);
    ASSERT_TRUE(texture.isValid());
    // Starts at -1 so that the 0 expected below must have been written by the call.
    int count = -1;
    EXPECT_EQ(OwnBytes(*context, &count), 0u) << "the caller's texture";
    EXPECT_EQ(count, 0);
    kv_sp<KvSurface> surface = KvSurface::MakeFromBackendTexture(
        context.get(), texture, c.origin, 1, c.color_type, nullptr, nullptr);
    ASSERT_TRUE(surface);
    EXPECT_EQ(OwnBytes(*context), c.own_bytes);

    // A layer counts while it is open.
    KvCanvas* canvas = surface->getCanvas();
    const KvRect bounds = KvRect::MakeXYWH(2, 2, 4, 4);
    canvas->saveLayer(&bounds, nullptr);
    // The layer needs at least its 4 by 4 bounds, 64 bytes, but must stay below a full plane of
    // 512. The range leaves room for rounding the bounds outwards while still catching a layer as
    // large as the surface.
    EXPECT_GE(OwnBytes(*context), c.own_bytes + 4 * 4 * 4);
    EXPECT_LT(OwnBytes(*context), c.own_bytes + kPlane);
    canvas->restore();
    EXPECT_EQ(OwnBytes(*context), c.own_bytes);

    // The texture is still alive here, so a return to zero shows that the memory belonged to the
    // surface alone.
    surface.reset();
    EXPECT_EQ(OwnBytes(*context, &count), 0u);
    EXPECT_EQ(count, 0);
  }
}

}  // namespace
