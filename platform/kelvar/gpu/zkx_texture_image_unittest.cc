/*
 * Checks that an image wrapped around a GPU texture reads the texture's own pixels, and that
 * wrapping is refused when context, description and store do not fit together. The fixture writes
 * known bytes straight into the store, the tests wrap them with MakeFromTexture, and Read fetches
 * one off-centre block so that a row flip shows in the values. Nothing is drawn, so the result
 * depends just on the store's bytes, the origin and the position asked for.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "kelvar/core/kv_bitmap.h"
#include "kelvar/core/kv_image.h"
#include "kelvar/gpu/zkx_backend_surface.h"
#include "kelvar/gpu/zkx_direct_context.h"

namespace {

// A 3x3 R8 texture whose texel (x, y) is 10 * y + x.
class TextureImageTest : public ::testing::Test {
 protected:
  TextureImageTest() {
    texture_ = context_->createBackendTexture(3, 3, ZkxBackendFormat::MakeGL(kZkxGL_R8),
                                              ZkxMipmapped::kNo, ZkxRenderable::kYes);
    // The bitmap is a local object, but its pixels are the texture's, so writing through it sets
    // what later reads return.
    KvBitmap store = texture_.store();
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 3; ++x)
        static_cast<uint8_t*>(store.getPixels())[y * store.rowBytes() + x] =
            static_cast<uint8_t>(10 * y + x);
  }
  // The body runs before the members are destroyed, so context_ is still alive to release the
  // texture.
  ~TextureImageTest() override { context_->deleteBackendTexture(texture_); }

  // Reads the 2x2 block at (1, 1).
  std::vector<uint8_t> Read(const KvImage& image) {
    // The largest texel is 22, so a byte that readPixels leaves untouched stays 0xFF and fails the
    // comparison.
    std::vector<uint8_t> out(4, 0xFF);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function returning void.
    EXPECT_TRUE(image.readPixels(
        KvImageInfo::Make(2, 2, kAlpha_8_KvColorType, kPremul_KvAlphaType), out.data(), 2, 1, 1,
        KvImage::kDisallow_CachingHint));
    return out;
  }

  kv_sp<ZkxDirectContext> context_ = ZkxDirectContext::MakeInProcess();
  ZkxBackendTexture texture_;
};

TEST_F(TextureImageTest, ReadsShareTheStoreAndFlipBottomLeftRows) {
  // Described again from its GL info, as a client wraps a texture id.
  ZkxGLTextureInfo info;
  ASSERT_TRUE(texture_.getGLTextureInfo(&info));
  // Both images below must find the pixels from this size and GL info alone.
  const ZkxBackendTexture again(3, 3, ZkxMipmapped::kNo, info);
  kv_sp<KvImage> top = KvImage::MakeFromTexture(context_.get(), again, kTopLeft_ZkxSurfaceOrigin,
                                                kAlpha_8_KvColorType, kPremul_KvAlphaType, nullptr);
  kv_sp<KvImage> bottom =
      KvImage::MakeFromTexture(context_.get(), again, kBottomLeft_ZkxSurfaceOrigin,
                               kAlpha_8_KvColorType, kPremul_KvAlphaType, nullptr);
  ASSERT_TRUE(top && bottom);
  EXPECT_TRUE(top->isTextureBacked());
  EXPECT_EQ(Read(*top), (std::vector<uint8_t>{11, 12, 21, 22}));
  // Image row 1 is store row 1, image row 2 store row 0.
  EXPECT_EQ(Read(*bottom), (std::vector<uint8_t>{11, 12, 1, 2}));

  // Later texture writes show in the image.
  static_cast<uint8_t*>(texture_.store().getPixels())[0] = 99;
  std::vector<uint8_t> corner(1);
  // Image row 2 of the bottom-left image is store row 2 - 2 = 0, so this reads the byte just
  // overwritten.
  ASSERT_TRUE(bottom->readPixels(KvImageInfo::Make(1, 1, kAlpha_8_KvColorType, kPremul_KvAlphaType),
                                 corner.data(), 1, 0, 2));
  EXPECT_EQ(corner[0], 99);

  // Clipped reads past the top or bottom write only the overlap.
  std::vector<uint8_t> out(4, 0xFF);
  // Only image row 2 exists in this request. It fills the first output row, and the second keeps
  // its 0xFF filler.
  ASSERT_TRUE(bottom->readPixels(KvImageInfo::Make(2, 2, kAlpha_8_KvColorType, kPremul_KvAlphaType),
                                 out.data(), 2, 0, 2));
  EXPECT_EQ(out, (std::vector<uint8_t>{99, 1, 0xFF, 0xFF}));
  // Row 3 is one past the last, so nothing overlaps and the read reports failure.
  EXPECT_FALSE(bottom->readPixels(KvImageInfo::Make(2, 2, kAlpha_8_KvColorType, kPremul_KvAlphaType),
                                  out.data(), 2, 0, 3));

  kv_sp<KvImage> raster = bottom->makeRasterImage();
  ASSERT_TRUE(raster);
  EXPECT_FALSE(raster->isTextureBacked());
  // The same values as before the copy: the raster rows are already in image order and must not be
  // flipped again.
  EXPECT_EQ(Read(*raster), (std::vector<uint8_t>{11, 12, 1, 2}));
}

TEST_F(TextureImageTest, RefusesWhatItCannotRead) {
  EXPECT_FALSE(KvImage::MakeFromTexture(nullptr, texture_, kTopLeft_ZkxSurfaceOrigin,
                                        kAlpha_8_KvColorType, kPremul_KvAlphaType, nullptr));
  // Another colour type than the texture's.
  EXPECT_FALSE(KvImage::MakeFromTexture(context_.get(), texture_, kTopLeft_ZkxSurfaceOrigin,
                                        kRGBA_8888_KvColorType, kPremul_KvAlphaType, nullptr));
  // Larger than the store, and no texture at all.
  ZkxGLTextureInfo info;
  ASSERT_TRUE(texture_.getGLTextureInfo(&info));
  // The GL info is valid here, so the width of 4 against a store 3 wide is the sole mismatch.
  EXPECT_FALSE(KvImage::MakeFromTexture(context_.get(), ZkxBackendTexture(4, 3, ZkxMipmapped::kNo, info),
                                        kTopLeft_ZkxSurfaceOrigin, kAlpha_8_KvColorType,
                                        kPremul_KvAlphaType, nullptr));
  // Described with another GL format than its store's.
  const ZkxGLTextureInfo rg{info.fTarget, info.fID, kZkxGL_RG8};
  EXPECT_FALSE(KvImage::MakeFromTexture(context_.get(), ZkxBackendTexture(3, 3, ZkxMipmapped::kNo, rg),
                                        kTopLeft_ZkxSurfaceOrigin, kAlpha_8_KvColorType,
                                        kPremul_KvAlphaType, nullptr));
  EXPECT_FALSE(KvImage::MakeFromTexture(context_.get(), ZkxBackendTexture(), kTopLeft_ZkxSurfaceOrigin,
                                        kAlpha_8_KvColorType, kPremul_KvAlphaType, nullptr));
  // A separate context is abandoned because the fixture's destructor still needs context_ to
  // delete the texture.
  kv_sp<ZkxDirectContext> abandoned = ZkxDirectContext::MakeInProcess();
  abandoned->abandonContext();
  EXPECT_FALSE(KvImage::MakeFromTexture(abandoned.get(), texture_, kTopLeft_ZkxSurfaceOrigin,
                                        kAlpha_8_KvColorType, kPremul_KvAlphaType, nullptr));
}

}  // namespace
