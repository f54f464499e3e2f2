/*
 * Drives the in-process raster interface against a 2x2 BGRA texture whose bytes are known, so that
 * expected results can be worked out by hand. The fixture creates the texture through a context of
 * its own, and ri_ reaches it once a test binds a mailbox to it. The tests follow readback with
 * both origins, errors and context loss, and the numbering of sync tokens.
 */
#include "gpu/raster_in_process.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace gpu::raster {
namespace {

class RasterInProcessTest : public ::testing::Test {
 protected:
  RasterInProcessTest() {
    texture_ = context_->createBackendTexture(2, 2, ZkxBackendFormat::MakeGL(kZkxGL_BGRA8),
                                              ZkxMipmapped::kNo, ZkxRenderable::kYes);
    // The bitmap shares the texture's pixels, so writing through it fills the texture itself.
    KvBitmap store = texture_.store();
    // Row 0 holds 0 to 7 and row 1 holds 16 to 23, so a value tells its row, texel and channel.
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 8; ++x)
        static_cast<uint8_t*>(store.getPixels())[y * store.rowBytes() + x] =
            static_cast<uint8_t>(16 * y + x);
  }
  // The body runs before the members are destroyed, so context_ is still there to delete the
  // texture.
  ~RasterInProcessTest() override { context_->deleteBackendTexture(texture_); }

  kv_sp<ZkxDirectContext> context_ = ZkxDirectContext::MakeInProcess();
  ZkxBackendTexture texture_;
  RasterInProcess ri_;
};

TEST_F(RasterInProcessTest, ReadbackConvertsAndFlipsBottomLeftImages) {
  const Mailbox top = Mailbox::GenerateForSharedImage();
  const Mailbox bottom = Mailbox::GenerateForSharedImage();
  ASSERT_TRUE(ri_.ProduceTexture(top, texture_));
  ASSERT_TRUE(ri_.ProduceTexture(bottom, texture_, SurfaceOrigin::kBottomLeft));
  EXPECT_FALSE(ri_.ProduceTexture(top, texture_));
  EXPECT_FALSE(ri_.ProduceTexture(Mailbox(), texture_));

  // BGRA texels read as RGBA, the second row only.
  const KvImageInfo info = KvImageInfo::Make(2, 1, kRGBA_8888_KvColorType, kUnpremul_KvAlphaType);
  // One row of two texels at four bytes each, which is also the row stride passed below.
  std::vector<uint8_t> out(8);
  ri_.ReadbackImagePixels(top, info, 8, 0, 1, out.data());
  EXPECT_EQ(ri_.GetError(), kGLNoError);
  // The first texel of row 1 is stored as B 16, G 17, R 18, A 19, so as RGBA it reads 18, 17, 16,
  // 19.
  EXPECT_EQ(out, (std::vector<uint8_t>{18, 17, 16, 19, 22, 21, 20, 23}));
  ri_.ReadbackImagePixels(bottom, info, 8, 0, 1, out.data());
  EXPECT_EQ(ri_.GetError(), kGLNoError);
  // Counted from the top, the second row of a bottom-left image is stored row 0, whose first texel
  // 0, 1, 2, 3 becomes 2, 1, 0, 3.
  EXPECT_EQ(out, (std::vector<uint8_t>{2, 1, 0, 3, 6, 5, 4, 7}));
}

TEST_F(RasterInProcessTest, ErrorsKeepTheFirstAndClearOnRead) {
  const Mailbox legacy = Mailbox::Generate();
  ASSERT_TRUE(ri_.ProduceTexture(legacy, texture_));
  const GLuint id = ri_.CreateAndConsumeForGpuRaster(legacy);
  ASSERT_NE(id, 0u);
  EXPECT_EQ(ri_.live_texture_ids(), 1u);
  // Direct access is for shared images only; a later error does not replace it.
  ri_.BeginSharedImageAccessDirectTAVORIN(id, kSharedImageAccessModeRead);
  // Nothing was consumed under id + 1, so this alone would report kGLInvalidValue.
  ri_.DeleteGpuRasterTexture(id + 1);
  EXPECT_EQ(ri_.GetError(), kGLInvalidOperation);
  EXPECT_EQ(ri_.GetError(), kGLNoError);
  EXPECT_EQ(ri_.open_accesses(), 0u);

  ri_.DeleteGpuRasterTexture(id);
  EXPECT_EQ(ri_.live_texture_ids(), 0u);
  // The delete above took the count to zero and removed the entry, so the same id is now unknown.
  ri_.DeleteGpuRasterTexture(id);
  EXPECT_EQ(ri_.GetError(), kGLInvalidValue);

  // Generating a name binds nothing; without ProduceTexture there is no image to consume.
  EXPECT_EQ(ri_.CreateAndConsumeForGpuRaster(Mailbox::GenerateForSharedImage()), 0u);
  EXPECT_EQ(ri_.GetError(), kGLInvalidOperation);
  std::vector<uint8_t> out(16);
  // The mailbox is still bound after its id was deleted, so the image is found; the read fails
  // because (5, 5) lies outside the 2x2 texture.
  ri_.ReadbackImagePixels(legacy, KvImageInfo::Make(2, 2, kBGRA_8888_KvColorType, kOpaque_KvAlphaType),
                          8, 5, 5, out.data());
  EXPECT_EQ(ri_.GetError(), kGLInvalidValue);

  EXPECT_EQ(ri_.GetGraphicsResetStatusKHR(), kGLNoError);
  ri_.LoseContext();
  EXPECT_EQ(ri_.GetGraphicsResetStatusKHR(), kGLUnknownContextReset);
  // The binding still exists, so the 0 comes from the lost context.
  EXPECT_EQ(ri_.CreateAndConsumeForGpuRaster(legacy), 0u);
}

TEST_F(RasterInProcessTest, SyncTokensArePointsOfItsOwnStream) {
  SyncToken a, b;
  ri_.GenSyncTokenTAVORIN(a.GetData());
  ri_.GenUnverifiedSyncTokenTAVORIN(b.GetData());
  EXPECT_EQ(a.namespace_id(), CommandBufferNamespace::kInProcess);
  EXPECT_TRUE(a.verified_flush());
  EXPECT_FALSE(b.verified_flush());
  EXPECT_EQ(a.command_buffer_id(), b.command_buffer_id());
  // Nothing else drew from the stream between the two calls, so the counts are neighbours, 1 and 2
  // on this new interface.
  EXPECT_EQ(b.release_count(), a.release_count() + 1);
  ri_.WaitSyncTokenTAVORIN(b.GetConstData());
  EXPECT_EQ(ri_.waited_sync_tokens(), std::vector<SyncToken>{b});
}

}  // namespace
}  // namespace gpu::raster
