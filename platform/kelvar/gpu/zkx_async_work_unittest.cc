/*
 * Exercises asynchronous reads, flushes and texture states on an in-process context. Callbacks
 * write into locals passed as void* contexts, so those locals must live until the completion check
 * that delivers to them. A read test starts the read, runs that check and then looks at the
 * result. Failures arrive through the same callbacks as successes, which is why the tests compare
 * call counts as well as results.
 */
#include <gtest/gtest.h>

#include <memory>

#include "kelvar/core/kv_canvas.h"
#include "kelvar/core/kv_surface.h"
#include "kelvar/core/kv_yuv_color_space.h"
#include "kelvar/gpu/zkx_backend_semaphore.h"
#include "kelvar/gpu/zkx_direct_context.h"

namespace {

struct Read {
  int calls = 0;
  std::unique_ptr<const KvImage::AsyncReadResult> result;
};

// Counting the calls separates a read that failed, with one call and a null result, from one that
// was never delivered, with no call at all.
void OnRead(void* context, std::unique_ptr<const KvImage::AsyncReadResult> result) {
  auto* read = static_cast<Read*>(context);
  ++read->calls;
  read->result = std::move(result);
}

void CountFinished(void* context) {
  ++*static_cast<int*>(context);
}
// Success adds 1 and failure 100, so a single total shows how many of each arrived.
void CountSubmitted(void* context, bool success) {
  *static_cast<int*>(context) += success ? 1 : 100;
}

kv_sp<KvSurface> MakeTextureSurface(ZkxDirectContext* context, int w, int h) {
  ZkxBackendTexture texture = context->createBackendTexture(
      w, h, ZkxBackendFormat::MakeGL(kZkxGL_RGBA8), ZkxMipmapped::kNo, ZkxRenderable::kYes);
  return KvSurface::MakeFromBackendTexture(context, texture, kTopLeft_ZkxSurfaceOrigin, 1,
                                           kRGBA_8888_KvColorType, nullptr, nullptr);
}

TEST(ZkxAsyncWorkTest, ReadsCompleteAtTheNextCheckWithRescaledPixels) {
  kv_sp<ZkxDirectContext> context = ZkxDirectContext::MakeInProcess();
  kv_sp<KvSurface> surface = MakeTextureSurface(context.get(), 8, 8);
  ASSERT_TRUE(surface);
  surface->getCanvas()->clear(KV_ColorBLUE);
  KvPaint red;
  red.setColor(KV_ColorRED);
  surface->getCanvas()->drawRect(KvRect::MakeXYWH(0, 0, 4, 8), red);

  Read read;
  surface->asyncRescaleAndReadPixels(KvImageInfo::MakeN32Premul(2, 2), KvIRect::MakeWH(8, 8),
                                     KvImage::RescaleGamma::kSrc, KvImage::RescaleMode::kNearest,
                                     OnRead, &read);
  // The pixels are already scaled at this point, but the callback is still queued in the context.
  EXPECT_EQ(read.calls, 0);
  context->checkAsyncWorkCompletion();
  ASSERT_EQ(read.calls, 1);
  ASSERT_TRUE(read.result);
  ASSERT_EQ(read.result->count(), 1);
  // Nearest sampling from 8 columns to 2 takes one pixel from each half. The red rectangle covers
  // columns 0 to 3, so the first pixel is red and the second keeps the blue of the clear.
  const auto* row = static_cast<const uint32_t*>(read.result->data(0));
  EXPECT_EQ(row[0], KV_ColorRED);
  EXPECT_EQ(row[1], KV_ColorBLUE);
  // The first check emptied the queue, so a second one must not deliver the read again.
  context->checkAsyncWorkCompletion();
  EXPECT_EQ(read.calls, 1);

  // A source outside the surface fails, also through the callback.
  Read failed;
  surface->asyncRescaleAndReadPixels(KvImageInfo::MakeN32Premul(2, 2), KvIRect::MakeWH(9, 8),
                                     KvImage::RescaleGamma::kSrc, KvImage::RescaleMode::kLinear,
                                     OnRead, &failed);
  context->checkAsyncWorkCompletion();
  EXPECT_EQ(failed.calls, 1);
  EXPECT_FALSE(failed.result);
}

TEST(ZkxAsyncWorkTest, YUV420ReadUsesTheSpaceMatrixAndHalfSizeChroma) {
  kv_sp<ZkxDirectContext> context = ZkxDirectContext::MakeInProcess();
  kv_sp<KvSurface> surface = MakeTextureSurface(context.get(), 5, 3);
  ASSERT_TRUE(surface);
  surface->getCanvas()->clear(KV_ColorWHITE);
  Read read;
  surface->asyncRescaleAndReadPixelsYUV420(
      kRec709_Limited_KvYUVColorSpace, nullptr, KvIRect::MakeWH(5, 3), {5, 3},
      KvImage::RescaleGamma::kSrc, KvImage::RescaleMode::kNearest, OnRead, &read);
  context->checkAsyncWorkCompletion();
  ASSERT_TRUE(read.result);
  ASSERT_EQ(read.result->count(), 3);
  EXPECT_EQ(read.result->rowBytes(0), 5u);
  EXPECT_EQ(read.result->rowBytes(1), 3u);
  // Index 14 is the last of 5 * 3 luma bytes, and index 5 below is the last of 3 * 2 chroma bytes,
  // so the odd edges are covered. White in limited range is luma 235 with neutral chroma 128.
  EXPECT_EQ(static_cast<const uint8_t*>(read.result->data(0))[14], 235);
  EXPECT_EQ(static_cast<const uint8_t*>(read.result->data(1))[5], 128);
  EXPECT_EQ(static_cast<const uint8_t*>(read.result->data(2))[5], 128);

  Read refused;
  // The source and size are the same as in the read that worked, so the null result comes from the
  // colour space alone.
  surface->asyncRescaleAndReadPixelsYUV420(
      kIdentity_KvYUVColorSpace, nullptr, KvIRect::MakeWH(5, 3), {5, 3},
      KvImage::RescaleGamma::kSrc, KvImage::RescaleMode::kNearest, OnRead, &refused);
  context->checkAsyncWorkCompletion();
  EXPECT_EQ(refused.calls, 1);
  EXPECT_FALSE(refused.result);
}

TEST(ZkxAsyncWorkTest, FlushSignalsAndRunsEachProcedureOnce) {
  kv_sp<ZkxDirectContext> context = ZkxDirectContext::MakeInProcess();
  kv_sp<KvSurface> surface = MakeTextureSurface(context.get(), 4, 4);
  ASSERT_TRUE(surface);
  ZkxBackendSemaphore semaphore;
  semaphore.initGL(7);
  int finished = 0, submitted = 0;
  ZkxFlushInfo info;
  info.fNumSemaphores = 1;
  info.fSignalSemaphores = &semaphore;
  info.fFinishedProc = CountFinished;
  info.fFinishedContext = &finished;
  info.fSubmittedProc = CountSubmitted;
  info.fSubmittedContext = &submitted;
  EXPECT_EQ(surface->flush(info), ZkxSemaphoresSubmitted::kYes);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(submitted, 1);
  EXPECT_TRUE(surface->wait(1, &semaphore));

  // The same info and counters are used again: finished goes from 1 to 2, and submitted from 1 to
  // 101 because the failure adds 100.
  context->abandonContext();
  EXPECT_EQ(surface->flush(info), ZkxSemaphoresSubmitted::kNo);
  EXPECT_EQ(finished, 2);
  EXPECT_EQ(submitted, 101);
  EXPECT_FALSE(surface->wait(1, &semaphore));
}

TEST(ZkxAsyncWorkTest, TextureStatesAreKeptPerTexture) {
  kv_sp<ZkxDirectContext> context = ZkxDirectContext::MakeInProcess();
  ZkxBackendTexture texture = context->createBackendTexture(
      2, 2, ZkxBackendFormat::MakeGL(kZkxGL_RGBA8), ZkxMipmapped::kNo, ZkxRenderable::kYes);
  kvgpu::MutableTextureState previous;
  int finished = 0;
  EXPECT_TRUE(context->setBackendTextureState(texture, kvgpu::MutableTextureState(5, 1), &previous,
                                              CountFinished, &finished));
  // Nothing was set for this texture before, so the previous state is the default one, which is
  // not valid.
  EXPECT_FALSE(previous.isValid());
  EXPECT_EQ(context->backendTextureStateForTesting(texture), kvgpu::MutableTextureState(5, 1));
  EXPECT_TRUE(
      context->setBackendTextureState(texture, kvgpu::MutableTextureState(2, 0), &previous));
  EXPECT_EQ(previous, kvgpu::MutableTextureState(5, 1));
  // A default texture yields no texture info, so the call fails, yet its finished procedure still
  // runs. The total is 2 because the middle call passed no procedure.
  EXPECT_FALSE(context->setBackendTextureState(ZkxBackendTexture(), kvgpu::MutableTextureState(),
                                               nullptr, CountFinished, &finished));
  EXPECT_EQ(finished, 2);
}

}  // namespace
