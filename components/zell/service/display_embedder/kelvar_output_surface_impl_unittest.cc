// The GPU output surface end to end: the GPU renderer records, the queue
// carries the frame to the GPU thread, the GPU half replays it onto the
// offscreen device; the pixels must equal the software renderer's.

#include "components/zell/service/display_embedder/kelvar_output_surface_impl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/debug/crash_logging.h"
#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/memory/read_only_shared_memory_region.h"
#include "base/memory/unsafe_shared_memory_region.h"
#include "base/synchronization/waitable_event.h"
#include "base/task/bind_post_task.h"
#include "base/test/bind.h"
#include "base/test/metrics/histogram_tester.h"
#include "base/test/scoped_feature_list.h"
#include "base/system/sys_info.h"
#include "base/test/task_environment.h"
#include "base/threading/thread.h"
#include "base/unguessable_token.h"
#include "components/zell/service/display/display_compositor_memory_and_task_controller.h"
#include "components/zell/service/display/display_resource_provider_kelvar.h"
#include "components/zell/service/display/kelvar_renderer.h"
#include "components/zell/service/display/output_surface_client.h"
#include "components/zell/service/display/software_output_device.h"
#include "components/zell/service/display/test/pixel_test_utils.h"
#include "components/zell/service/display/test/render_pass_test_utils.h"
#include "components/zell/service/display/test/software_reference_renderer.h"
#include "components/zell/service/display_embedder/image_context_impl.h"
#include "components/zell/service/display_embedder/kelvar_output_device_offscreen.h"
#include "components/zell/service/display_embedder/software_output_surface.h"
#include "components/zell/service/display_embedder/kelvar_output_surface_impl_on_gpu.h"
#include "components/zell/service/display_embedder/test/fake_gl_surface.h"
#include "components/zell/service/display_embedder/test/kelvar_output_surface_impl_test_base.h"
#include "components/zell/service/display_embedder/test/output_surface_test_util.h"
#include "components/zell/service/display_embedder/test/test_gpu_service_holder.h"
#include "components/zell/service/display_embedder/test/yuv_test_images.h"
#include "gfx/display_color_spaces.h"
#include "gpu/gl/gl_image.h"
#include "gpu/mailbox_manager.h"
#include "gpu/shared_image_manager.h"
#include "gpu/shared_image_representation_factory.h"
#include "gpu/shared_image_usage.h"
#include "gpu/texture_store.h"
#include "kelvar/core/kv_bitmap.h"
#include "kelvar/core/kv_canvas.h"
#include "kelvar/core/kv_paint.h"
#include "kelvar/gpu/zkx_backend_surface.h"
#include "kelvar/gpu/zkx_direct_context.h"
#include "lamc/paint/paint_op_buffer.h"
#include "libyuv/convert_argb.h"
#include "ui/base/ui_base_features.h"
#include "ui/latency/latency_info.h"
#include "zell_common/display/renderer_settings.h"
#include "zell_common/frame_sinks/copy_output_request.h"
#include "zell_common/frame_sinks/copy_output_result.h"
#include "zell_common/gpu/context_lost_observer.h"
#include "zell_common/resources/shared_bitmap.h"
#include "zell_common/resources/transferable_resource.h"

namespace zell {
namespace {

void RenderPassScene(AggregatedRenderPassList* passes) {
  AggregatedRenderPass* child = AddRenderPass(passes, 2, gfx::Rect(32, 32));
  AddSolidColorQuad(child, gfx::Rect(0, 0, 16, 32), KV_ColorRED);
  AddSolidColorQuad(child, gfx::Rect(16, 0, 16, 32), KV_ColorBLUE);
  AggregatedRenderPass* root = AddRenderPass(passes, 1, gfx::Rect(kSize, kSize));
  root->has_transparent_background = false;
  AddRenderPassQuad(root, gfx::Rect(32, 32), 2, gfx::Transform::MakeTranslation(8, 8));
  const_cast<SharedQuadState*>(root->shared_quad_state_list.back())->opacity = 0.5f;
  AddSolidColorQuad(root, gfx::Rect(kSize, kSize), KV_ColorWHITE);
}

TEST_F(KelvarOutputSurfaceImplTest, FramesReachTheDeviceAsTheSoftwareRendererDrawsThem) {
  ASSERT_TRUE(output_surface_);
  EXPECT_EQ(output_surface_->capabilities().surface_origin, gpu::SurfaceOrigin::kTopLeft);
  EXPECT_EQ(DrawBothAndCountMismatches(SolidScene), 0);
  // The comparison is not between two empty buffers.
  EXPECT_EQ(ReadBackbuffer().getColor(2, 2), KV_ColorBLUE);
  EXPECT_EQ(DrawBothAndCountMismatches(RenderPassScene), 0);
  // Half of the pass's red over white.
  EXPECT_LE(MaxChannelDifference(ReadBackbuffer().getColor(10, 10), KvColorSetARGB(255, 255, 128, 128)),
            1);
  task_environment_.RunUntilIdle();
  // Every swap was acknowledged and presented, in order.
  ASSERT_EQ(client_.acks.size(), 2u);
  EXPECT_EQ(client_.acks[0].swap_id, 1u);
  EXPECT_EQ(client_.acks[1].swap_id, 2u);
  EXPECT_EQ(client_.acks[1].result, gfx::SwapResult::ACK);
  ASSERT_EQ(client_.feedbacks.size(), 2u);
  EXPECT_FALSE(client_.feedbacks[1].failed());
}

TEST_F(KelvarOutputSurfaceImplTest, ABottomLeftDeviceStoresTheFrameUpsideDown) {
  output_surface_->SetCapabilitiesForTesting(gpu::SurfaceOrigin::kBottomLeft);
  EXPECT_EQ(DrawBothAndCountMismatches(SolidScene, /*flipped=*/true), 0);
  // The blue band at the top is stored in the last rows.
  EXPECT_EQ(ReadBackbuffer().getColor(2, kSize - 3), KV_ColorBLUE);
  EXPECT_EQ(DrawBothAndCountMismatches(RenderPassScene, /*flipped=*/true), 0);
}

TEST_F(KelvarOutputSurfaceImplTest, CopyRequestsReadTheRootAndPassesInRGBA) {
  std::vector<std::unique_ptr<CopyOutputResult>> results;
  auto request = [&results](std::optional<gfx::Rect> selection) {
    auto request = std::make_unique<CopyOutputRequest>(
        CopyOutputRequest::ResultFormat::RGBA, CopyOutputRequest::ResultDestination::kSystemMemory,
        base::BindOnce(
            [](std::vector<std::unique_ptr<CopyOutputResult>>* out,
               std::unique_ptr<CopyOutputResult> result) { out->push_back(std::move(result)); },
            &results));
    if (selection)
      request->set_result_selection(*selection);
    return request;
  };
  DrawGpu([&](AggregatedRenderPassList* passes) {
    AggregatedRenderPass* child = AddRenderPass(passes, 2, gfx::Rect(32, 32));
    AddSolidColorQuad(child, gfx::Rect(0, 0, 16, 32), KV_ColorRED);
    AddSolidColorQuad(child, gfx::Rect(16, 0, 16, 32), KV_ColorBLUE);
    child->copy_requests.push_back(request(std::nullopt));
    AggregatedRenderPass* root = AddRenderPass(passes, 1, gfx::Rect(kSize, kSize));
    root->has_transparent_background = false;
    AddSolidColorQuad(root, gfx::Rect(0, 0, kSize, 8), KV_ColorGREEN);
    AddRenderPassQuad(root, gfx::Rect(32, 32), 2, gfx::Transform::MakeTranslation(8, 8));
    AddSolidColorQuad(root, gfx::Rect(kSize, kSize), KV_ColorWHITE);
    root->copy_requests.push_back(request(gfx::Rect(4, 4, 20, 10)));
  });
  ReadBackbuffer();
  task_environment_.RunUntilIdle();
  ASSERT_EQ(results.size(), 2u);
  // The pass: its whole 32x32 backing.
  ASSERT_FALSE(results[0]->IsEmpty());
  EXPECT_EQ(results[0]->size(), gfx::Size(32, 32));
  {
    CopyOutputResult::ScopedKvBitmap bitmap = results[0]->ScopedAccessKvBitmap();
    EXPECT_EQ(bitmap.bitmap().getColor(3, 3), KV_ColorRED);
    EXPECT_EQ(bitmap.bitmap().getColor(20, 3), KV_ColorBLUE);
  }
  // The root: the selection only. Its row 3 is the root's row 7 (green),
  // row 4 the root's row 8 (white), and (8, 6) the pass's red.
  ASSERT_FALSE(results[1]->IsEmpty());
  EXPECT_EQ(results[1]->rect(), gfx::Rect(4, 4, 20, 10));
  {
    CopyOutputResult::ScopedKvBitmap bitmap = results[1]->ScopedAccessKvBitmap();
    EXPECT_EQ(bitmap.bitmap().getColor(0, 3), KV_ColorGREEN);
    EXPECT_EQ(bitmap.bitmap().getColor(0, 4), KV_ColorWHITE);
    EXPECT_EQ(bitmap.bitmap().getColor(8, 6), KV_ColorRED);
  }
}

// Colour changes only on even coordinates, so every 2x2 chroma block is
// one colour and decoding the planes must give back the RGBA readback. The
// 2x2 corner block at (62, 46) is what odd sizes keep only in their last
// chroma row and column.
void YUVScene(AggregatedRenderPassList* passes) {
  AggregatedRenderPass* root = AddRenderPass(passes, 1, gfx::Rect(kSize, kSize));
  root->has_transparent_background = false;
  AddSolidColorQuad(root, gfx::Rect(62, 46, 2, 2), KvColorSetARGB(255, 220, 30, 160));
  AddSolidColorQuad(root, gfx::Rect(0, 0, 32, 24), KvColorSetARGB(255, 40, 180, 60));
  AddSolidColorQuad(root, gfx::Rect(32, 24, 30, 22), KvColorSetARGB(255, 60, 90, 170));
  AddSolidColorQuad(root, gfx::Rect(kSize, kSize), KvColorSetARGB(255, 235, 235, 220));
}

TEST_F(KelvarOutputSurfaceImplTest, YUVReadbacksDecodeToTheRGBAReadbackAtEvenAndOddSizes) {
  // libyuv's BT.709 decoder works in 6-bit fixed point: the round trip of
  // 8-bit values is off by up to 4 levels.
  constexpr int kYUVTolerance = 4;
  const gfx::Rect selections[] = {gfx::Rect(0, 0, 64, 48), gfx::Rect(0, 0, 63, 47),
                                  gfx::Rect(62, 46, 1, 1), gfx::Rect(60, 46, 3, 2),
                                  gfx::Rect(30, 22, 33, 25)};
  using Format = CopyOutputRequest::ResultFormat;
  std::vector<std::unique_ptr<CopyOutputResult>> results;
  DrawGpu([&](AggregatedRenderPassList* passes) {
    YUVScene(passes);
    for (const gfx::Rect& selection : selections) {
      for (Format format : {Format::RGBA, Format::I420_PLANES, Format::NV12_PLANES}) {
        passes->back()->copy_requests.push_back(CollectingRequest(format, selection, &results));
      }
    }
  });
  ReadBackbuffer();
  task_environment_.RunUntilIdle();
  ASSERT_EQ(results.size(), 3 * std::size(selections));

  for (size_t i = 0; i < std::size(selections); ++i) {
    const gfx::Rect& selection = selections[i];
    SCOPED_TRACE(selection.ToString());
    const CopyOutputResult& rgba = *results[3 * i];
    const CopyOutputResult& i420 = *results[3 * i + 1];
    const CopyOutputResult& nv12 = *results[3 * i + 2];
    ASSERT_EQ(rgba.rect(), selection);
    ASSERT_EQ(i420.format(), CopyOutputResult::Format::I420_PLANES);
    ASSERT_EQ(i420.rect(), selection);
    ASSERT_EQ(nv12.format(), CopyOutputResult::Format::NV12_PLANES);
    ASSERT_EQ(nv12.rect(), selection);
    CopyOutputResult::ScopedKvBitmap bitmap = rgba.ScopedAccessKvBitmap();
    ASSERT_FALSE(bitmap.bitmap().drawsNothing());

    const int w = selection.width(), h = selection.height();
    const int cw = (w + 1) / 2, ch = (h + 1) / 2;
    // Zeroed planes: a chroma row or column left unwritten decodes far off.
    std::vector<uint8_t> y(static_cast<size_t>(w * h)), u(static_cast<size_t>(cw * ch)),
        v(u.size()), y2(y.size()), uv(2 * u.size());
    ASSERT_TRUE(i420.ReadI420Planes(y.data(), w, u.data(), cw, v.data(), cw));
    ASSERT_TRUE(nv12.ReadNV12Planes(y2.data(), w, uv.data(), 2 * cw));
    // The planes are the same in both layouts.
    EXPECT_EQ(y, y2);
    for (size_t c = 0; c < u.size(); ++c) {
      EXPECT_EQ(uv[2 * c], u[c]);
      EXPECT_EQ(uv[2 * c + 1], v[c]);
    }
    // libyuv's BGRA byte order in memory is what KvColor getters read as ARGB.
    std::vector<uint8_t> from_i420(static_cast<size_t>(4 * w * h)), from_nv12(from_i420.size());
    ASSERT_EQ(libyuv::I420ToARGBMatrix(y.data(), w, u.data(), cw, v.data(), cw, from_i420.data(),
                                       4 * w, &libyuv::kYuvH709Constants, w, h),
              0);
    ASSERT_EQ(libyuv::NV12ToARGBMatrix(y2.data(), w, uv.data(), 2 * cw, from_nv12.data(), 4 * w,
                                       &libyuv::kYuvH709Constants, w, h),
              0);
    auto decoded = [w](const std::vector<uint8_t>& argb, int px, int py) {
      const uint8_t* p = &argb[static_cast<size_t>(4 * (py * w + px))];
      return KvColorSetARGB(p[3], p[2], p[1], p[0]);
    };
    const gfx::Size size(w, h);
    const auto expected = [&](int px, int py) { return bitmap.bitmap().getColor(px, py); };
    EXPECT_EQ(CountPixelsApart(size, [&](int px, int py) { return decoded(from_i420, px, py); },
                               expected, kYUVTolerance),
              0);
    EXPECT_EQ(CountPixelsApart(size, [&](int px, int py) { return decoded(from_nv12, px, py); },
                               expected, kYUVTolerance),
              0);
  }
  // The last chroma sample of the odd 63x47 read is the corner's colour.
  {
    uint8_t y[63 * 47], u[32 * 24], v[32 * 24];
    ASSERT_TRUE(results[4]->ReadI420Planes(y, 63, u, 32, v, 32));
    std::vector<uint8_t> argb(4);
    libyuv::I420ToARGBMatrix(y + 63 * 46 + 62, 63, u + 32 * 23 + 31, 32, v + 32 * 23 + 31, 32,
                             argb.data(), 4, &libyuv::kYuvH709Constants, 1, 1);
    EXPECT_LE(MaxChannelDifference(KvColorSetARGB(255, argb[2], argb[1], argb[0]),
                                   KvColorSetARGB(255, 220, 30, 160)),
              kYUVTolerance);
  }
}

// A display that goes, or a lost context, detaches every system-memory
// readback wherever its result went: the results then read as absent,
// while a bitmap taken from one earlier keeps its pixels.
TEST_F(KelvarOutputSurfaceImplTest, SystemMemoryReadbacksAreDetachedWhenTheDisplayEnds) {
  using Format = CopyOutputRequest::ResultFormat;
  using Destination = CopyOutputRequest::ResultDestination;
  const gfx::Rect selection(8, 8, 20, 10);
  uint8_t y[20 * 10], u[10 * 5], v[10 * 5], uv[20 * 5], rgba[4 * 20 * 10];
  KvColor corner = 0;
  for (bool lose_context : {false, true}) {
    SCOPED_TRACE(lose_context ? "context lost" : "display gone");
    if (!output_surface_)
      CreateOutputSurface();
    std::vector<std::unique_ptr<CopyOutputResult>> results =
        DrawAndCopy(YUVScene, selection,
                    {{Format::RGBA, Destination::kSystemMemory},
                     {Format::I420_PLANES, Destination::kSystemMemory},
                     {Format::NV12_PLANES, Destination::kSystemMemory}});
    ASSERT_EQ(results.size(), 3u);
    KvBitmap kept;
    {
      // Reads of several results nest.
      CopyOutputResult::ScopedKvBitmap access = results[0]->ScopedAccessKvBitmap();
      kept = access.bitmap();
      ASSERT_EQ(kept.width(), selection.width());
      ASSERT_TRUE(results[1]->ReadI420Planes(y, 20, u, 10, v, 10));
      ASSERT_TRUE(results[2]->ReadNV12Planes(y, 20, uv, 20));
    }
    if (lose_context) {
      EXPECT_EQ(kept.getColor(0, 0), corner);
      RunOnGpuHalf(output_surface_.get(),
                   base::BindOnce([](KelvarOutputSurfaceImplOnGpu* gpu_half) {
                     gpu_half->MarkContextLost(CONTEXT_LOST_UNKNOWN);
                   }));
    } else {
      corner = kept.getColor(0, 0);
      gpu_renderer_.reset();
      output_surface_.reset();
      controller_.reset();
    }
    EXPECT_FALSE(results[0]->LockKvBitmap());
    EXPECT_TRUE(results[0]->ScopedAccessKvBitmap().bitmap().drawsNothing());
    EXPECT_FALSE(results[0]->ReadRGBAPlane(rgba, 4 * 20));
    EXPECT_FALSE(results[1]->ReadI420Planes(y, 20, u, 10, v, 10));
    EXPECT_FALSE(results[2]->ReadNV12Planes(y, 20, uv, 20));
    EXPECT_EQ(kept.getColor(0, 0), corner);
  }
}

// A shared image's pixels, or an empty bitmap when it is not registered.
KvBitmap SharedImagePixels(gpu::SharedImageManager* images, const gpu::Mailbox& mailbox) {
  KvBitmap copy;
  std::unique_ptr<gpu::KelvarImageRepresentation> image =
      gpu::SharedImageRepresentationFactory(images, nullptr).ProduceKelvar(mailbox);
  std::unique_ptr<gpu::KelvarImageRepresentation::ScopedReadAccess> access =
      image ? image->BeginScopedReadAccess() : nullptr;
  if (access && copy.tryAllocPixels(access->bitmap().info()))
    access->bitmap().readPixels(copy.pixmap(), 0, 0);
  return copy;
}

TEST_F(KelvarOutputSurfaceImplTest, TextureResultsHoldTheReadbackUntilReleased) {
  constexpr int kYUVTolerance = 4;
  using Format = CopyOutputRequest::ResultFormat;
  using Destination = CopyOutputRequest::ResultDestination;
  const gfx::Rect selection(0, 0, 63, 47);
  std::vector<std::unique_ptr<CopyOutputResult>> results =
      DrawAndCopy(YUVScene, selection,
                  {{Format::RGBA, Destination::kSystemMemory},
                   {Format::RGBA, Destination::kNativeTextures},
                   {Format::NV12_PLANES, Destination::kNativeTextures}});
  ASSERT_EQ(results.size(), 3u);
  CopyOutputResult::ScopedKvBitmap expected_bitmap = results[0]->ScopedAccessKvBitmap();
  const KvBitmap& expected = expected_bitmap.bitmap();
  gpu::SharedImageManager* images = gpu_.shared_image_manager();

  // RGBA: one image of the result's size, equal to the system-memory read.
  CopyOutputResult& rgba = *results[1];
  ASSERT_EQ(rgba.destination(), CopyOutputResult::Destination::kNativeTextures);
  ASSERT_TRUE(rgba.GetTextureResult());
  const gpu::Mailbox rgba_mailbox = rgba.GetTextureResult()->planes[0].mailbox;
  const KvBitmap rgba_pixels = SharedImagePixels(images, rgba_mailbox);
  ASSERT_EQ(rgba_pixels.width(), 63);
  ASSERT_EQ(rgba_pixels.height(), 47);
  EXPECT_EQ(CountPixelsApart(
                selection.size(), [&](int x, int y) { return rgba_pixels.getColor(x, y); },
                [&](int x, int y) { return expected.getColor(x, y); }, 1),
            0);

  // NV12: Y and UV images (chroma rounded up) that decode to the same.
  CopyOutputResult& nv12 = *results[2];
  ASSERT_TRUE(nv12.GetTextureResult());
  const auto& planes = nv12.GetTextureResult()->planes;
  const KvBitmap y = SharedImagePixels(images, planes[0].mailbox);
  const KvBitmap uv = SharedImagePixels(images, planes[1].mailbox);
  ASSERT_EQ(y.colorType(), kAlpha_8_KvColorType);
  ASSERT_EQ(uv.colorType(), kR8G8_unorm_KvColorType);
  ASSERT_EQ(uv.width(), 32);
  ASSERT_EQ(uv.height(), 24);
  std::vector<uint8_t> argb(4 * 63 * 47);
  ASSERT_EQ(libyuv::NV12ToARGBMatrix(static_cast<const uint8_t*>(y.getPixels()),
                                     static_cast<int>(y.rowBytes()),
                                     static_cast<const uint8_t*>(uv.getPixels()),
                                     static_cast<int>(uv.rowBytes()), argb.data(), 4 * 63,
                                     &libyuv::kYuvH709Constants, 63, 47),
            0);
  EXPECT_EQ(CountPixelsApart(
                selection.size(),
                [&](int x, int py) {
                  const uint8_t* p = &argb[static_cast<size_t>(4 * (py * 63 + x))];
                  return KvColorSetARGB(p[3], p[2], p[1], p[0]);
                },
                [&](int x, int py) { return expected.getColor(x, py); }, kYUVTolerance),
            0);

  // Released with the consumer's sync token, the images go.
  const size_t image_count = images->image_count();
  CopyOutputResult::ReleaseCallbacks callbacks = rgba.TakeTextureOwnership();
  CopyOutputResult::ReleaseCallbacks nv12_callbacks = nv12.TakeTextureOwnership();
  ASSERT_EQ(callbacks.size(), 1u);
  ASSERT_EQ(nv12_callbacks.size(), 2u);
  std::move(callbacks[0]).Run(gpu::SyncToken(), false);
  for (auto& callback : nv12_callbacks)
    std::move(callback).Run(gpu::SyncToken(), false);
  task_environment_.RunUntilIdle();
  ReadBackbuffer();
  EXPECT_FALSE(images->IsRegistered(rgba_mailbox));
  EXPECT_FALSE(images->IsRegistered(planes[1].mailbox));
  EXPECT_EQ(images->image_count(), image_count - 3);
}

// A texture result may be released after its display went: its images
// stay registered until then, whatever thread releases them, and go once
// the consumer's sync token is released.
TEST_F(KelvarOutputSurfaceImplTest, TextureResultsMayBeReleasedAfterTheirDisplay) {
  using Format = CopyOutputRequest::ResultFormat;
  using Destination = CopyOutputRequest::ResultDestination;
  std::vector<std::unique_ptr<CopyOutputResult>> results =
      DrawAndCopy(YUVScene, gfx::Rect(0, 0, 32, 32),
                  {{Format::RGBA, Destination::kNativeTextures},
                   {Format::NV12_PLANES, Destination::kNativeTextures}});
  ASSERT_EQ(results.size(), 2u);
  ASSERT_TRUE(results[0]->GetTextureResult() && results[1]->GetTextureResult());
  const gpu::Mailbox rgba = results[0]->GetTextureResult()->planes[0].mailbox;
  const gpu::Mailbox y = results[1]->GetTextureResult()->planes[0].mailbox;
  const gpu::Mailbox uv = results[1]->GetTextureResult()->planes[1].mailbox;
  CopyOutputResult::ReleaseCallbacks rgba_release = results[0]->TakeTextureOwnership();
  CopyOutputResult::ReleaseCallbacks nv12_release = results[1]->TakeTextureOwnership();
  ASSERT_EQ(rgba_release.size(), 1u);
  ASSERT_EQ(nv12_release.size(), 2u);
  gpu::SharedImageManager* images = gpu_.shared_image_manager();
  auto drain = [&] {
    task_environment_.RunUntilIdle();
    gpu_.RunOnGpuThread(base::DoNothing());
  };

  // The surface goes; the images stay for their consumer.
  gpu_renderer_.reset();
  output_surface_.reset();
  drain();
  EXPECT_TRUE(images->IsRegistered(rgba));
  EXPECT_TRUE(images->IsRegistered(y));

  // Released with a consumer's token, from another thread: the image goes
  // when the token is released, not before.
  gpu::SyncPointManager* sync_points = gpu_.sync_point_manager();
  scoped_refptr<gpu::SyncPointOrderData> order = sync_points->CreateSyncPointOrderData();
  scoped_refptr<gpu::SyncPointClientState> consumer = sync_points->CreateSyncPointClientState(
      gpu::CommandBufferNamespace::kInProcess, gpu::CommandBufferId::FromUnsafeValue(977),
      order->sequence_id());
  const gpu::SyncToken token(gpu::CommandBufferNamespace::kInProcess,
                             gpu::CommandBufferId::FromUnsafeValue(977), 1);
  base::Thread releaser("Releaser");
  ASSERT_TRUE(releaser.Start());
  base::WaitableEvent released;
  releaser.task_runner()->PostTask(FROM_HERE, base::BindLambdaForTesting([&] {
                                     std::move(rgba_release[0]).Run(token, false);
                                     released.Signal();
                                   }));
  released.Wait();
  drain();
  EXPECT_TRUE(images->IsRegistered(rgba));
  consumer->ReleaseFenceSync(1);
  drain();
  EXPECT_FALSE(images->IsRegistered(rgba));
  consumer->Destroy();
  order->Destroy();

  // The display's controller and its task sequence go too.
  controller_.reset();
  drain();
  EXPECT_TRUE(images->IsRegistered(uv));
  for (auto& callback : nv12_release)
    std::move(callback).Run(gpu::SyncToken(), false);
  drain();
  EXPECT_FALSE(images->IsRegistered(y));
  EXPECT_FALSE(images->IsRegistered(uv));
}

TEST_F(KelvarOutputSurfaceImplTest, BlitRequestsWriteIntoTheRequestersPlanes) {
  using Format = CopyOutputRequest::ResultFormat;
  using Destination = CopyOutputRequest::ResultDestination;
  gpu::SharedImageManager* images = gpu_.shared_image_manager();
  // The requester's 16x12 frame, grey (Y 200, UV 50), one per case.
  auto make_planes = [&] {
    std::array<gpu::MailboxHolder, CopyOutputResult::kMaxPlanes> holders;
    const gfx::BufferFormat formats[] = {gfx::BufferFormat::R_8, gfx::BufferFormat::RG_88};
    const gfx::Size sizes[] = {gfx::Size(16, 12), gfx::Size(8, 6)};
    for (size_t i = 0; i < 2; ++i) {
      holders[i].mailbox = gpu::Mailbox::GenerateForSharedImage();
      gpu::SharedImageInfo info;
      info.format = formats[i];
      info.size = sizes[i];
      EXPECT_TRUE(images->Register(holders[i].mailbox, info));
      auto image = gpu::SharedImageRepresentationFactory(images, nullptr)
                       .ProduceKelvar(holders[i].mailbox);
      auto access = image->BeginScopedWriteAccess();
      access->bitmap()->eraseColor(i == 0 ? KvColorSetARGB(200, 0, 0, 0)
                                          : KvColorSetARGB(255, 50, 50, 0));
    }
    return holders;
  };
  struct Case {
    const char* name;
    gfx::Point offset;
    gfx::Rect selection;
    LetterboxingBehavior letterbox;
    bool answered;
  } cases[] = {
      {"kept around", {4, 2}, {0, 0, 8, 6}, LetterboxingBehavior::kDoNotLetterbox, true},
      {"letterboxed", {4, 2}, {0, 0, 8, 6}, LetterboxingBehavior::kLetterbox, true},
      {"outside the frame", {10, 8}, {0, 0, 8, 6}, LetterboxingBehavior::kDoNotLetterbox, false},
      // Clipped by the pass to 4x4, which no longer fits the request.
      {"clipped selection", {0, 0}, {60, 60, 8, 6}, LetterboxingBehavior::kDoNotLetterbox, false},
  };
  std::vector<std::array<gpu::MailboxHolder, CopyOutputResult::kMaxPlanes>> frames;
  std::vector<std::unique_ptr<CopyOutputResult>> results;
  kv_sp<KvImage> red;
  {
    KvBitmap bitmap;
    bitmap.allocPixels(KvImageInfo::MakeN32Premul(2, 2));
    bitmap.eraseColor(KvColorSetARGB(255, 255, 0, 0));
    red = KvImage::MakeFromBitmap(bitmap);
  }
  DrawGpu([&](AggregatedRenderPassList* passes) {
    YUVScene(passes);
    for (const Case& c : cases) {
      frames.push_back(make_planes());
      auto request = CollectingRequest(Format::NV12_PLANES, c.selection, &results,
                                       Destination::kNativeTextures);
      BlitRequest blit(c.offset, c.letterbox, frames.back(), false);
      blit.AppendBlendBitmap(gfx::Rect(2, 2), gfx::Rect(2, 2), red);
      request->set_blit_request(std::move(blit));
      passes->back()->copy_requests.push_back(std::move(request));
    }
  });
  ReadBackbuffer();
  task_environment_.RunUntilIdle();
  ASSERT_EQ(results.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    CopyOutputResult& result = *results[i];
    const KvBitmap y = SharedImagePixels(images, frames[i][0].mailbox);
    const KvBitmap uv = SharedImagePixels(images, frames[i][1].mailbox);
    auto y_at = [&](int px, int py) { return *static_cast<const uint8_t*>(y.getAddr(px, py)); };
    auto u_at = [&](int px, int py) { return *static_cast<const uint8_t*>(uv.getAddr(px, py)); };
    if (!c.answered) {
      EXPECT_TRUE(result.IsEmpty());
      EXPECT_EQ(y_at(12, 10), 200);
      continue;
    }
    ASSERT_TRUE(result.GetTextureResult());
    // The requester's images, which it releases itself.
    EXPECT_EQ(result.GetTextureResult()->planes[0].mailbox, frames[i][0].mailbox);
    EXPECT_TRUE(result.TakeTextureOwnership().empty());
    // Inside: the scene (its green corner) under the red bitmap.
    EXPECT_EQ(y_at(4, 2), 63);   // red, BT.709 limited
    EXPECT_NEAR(y_at(8, 6), 16 + 219 * (0.2126 * 40 + 0.7152 * 180 + 0.0722 * 60) / 255, 1);
    // Outside: kept, or the bars of a letterboxed video frame (luma 0,
    // neutral chroma).
    const bool letterbox = c.letterbox == LetterboxingBehavior::kLetterbox;
    EXPECT_EQ(y_at(0, 0), letterbox ? 0 : 200);
    EXPECT_EQ(y_at(15, 11), letterbox ? 0 : 200);
    EXPECT_EQ(u_at(7, 5), letterbox ? 128 : 50);
  }
}

// A blit waits for the requester's images: the frame's GPU work runs only
// once their sync tokens are released.
TEST_F(KelvarOutputSurfaceImplTest, BlitsWaitForTheRequestersSyncTokens) {
  gpu::SharedImageManager* images = gpu_.shared_image_manager();
  gpu::SyncPointManager* sync_points = gpu_.sync_point_manager();
  scoped_refptr<gpu::SyncPointOrderData> order = sync_points->CreateSyncPointOrderData();
  scoped_refptr<gpu::SyncPointClientState> requester = sync_points->CreateSyncPointClientState(
      gpu::CommandBufferNamespace::kInProcess, gpu::CommandBufferId::FromUnsafeValue(978),
      order->sequence_id());
  // The requester's work that will release the tokens is queued.
  order->GenerateUnprocessedOrderNumber();
  std::array<gpu::MailboxHolder, CopyOutputResult::kMaxPlanes> holders;
  const gfx::BufferFormat formats[] = {gfx::BufferFormat::R_8, gfx::BufferFormat::RG_88};
  const gfx::Size sizes[] = {gfx::Size(16, 12), gfx::Size(8, 6)};
  for (size_t i = 0; i < 2; ++i) {
    holders[i].mailbox = gpu::Mailbox::GenerateForSharedImage();
    holders[i].sync_token = gpu::SyncToken(gpu::CommandBufferNamespace::kInProcess,
                                           gpu::CommandBufferId::FromUnsafeValue(978), i + 1);
    gpu::SharedImageInfo info;
    info.format = formats[i];
    info.size = sizes[i];
    ASSERT_TRUE(images->Register(holders[i].mailbox, info));
  }
  std::vector<std::unique_ptr<CopyOutputResult>> results;
  DrawGpu([&](AggregatedRenderPassList* passes) {
    YUVScene(passes);
    auto request = CollectingRequest(CopyOutputRequest::ResultFormat::NV12_PLANES,
                                     gfx::Rect(0, 0, 8, 6), &results,
                                     CopyOutputRequest::ResultDestination::kNativeTextures);
    request->set_blit_request(
        BlitRequest(gfx::Point(), LetterboxingBehavior::kDoNotLetterbox, holders, false));
    passes->back()->copy_requests.push_back(std::move(request));
  });
  gpu_.RunOnGpuThread(base::DoNothing());
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(results.empty());
  requester->ReleaseFenceSync(1);
  gpu_.RunOnGpuThread(base::DoNothing());
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(results.empty()) << "the UV plane's producer is not done";
  requester->ReleaseFenceSync(2);
  ReadBackbuffer();
  task_environment_.RunUntilIdle();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(results[0]->IsEmpty());
  requester->Destroy();
  order->Destroy();
}

// Settings the display half only forwards reach the GPU half's surface in
// queue order, and a crash while the display's GPU work runs names the
// renderer.
TEST_F(KelvarOutputSurfaceImplTest, ForwardedSettingsReachTheSurfaceWithTheRenderersUrl) {
  output_surface_->SetFrameRate(30.f);
  output_surface_->SetFrameRate(60.f);
  RunOnGpuHalf(output_surface_.get(),
               base::BindOnce([](KelvarOutputSurfaceImplOnGpu* gpu_half) {
                 auto* surface = static_cast<FakeGLSurface*>(gpu_half->gl_surface_for_testing());
                 std::vector<std::string> rates;
                 for (const std::string& call : surface->calls()) {
                   if (call.starts_with("FrameRate"))
                     rates.push_back(call);
                 }
                 EXPECT_EQ(rates, (std::vector<std::string>{"FrameRate 30", "FrameRate 60"}));
                 // The offscreen surface is surfaceless: the context is made
                 // current without it, and the surface is told.
                 EXPECT_NE(std::find(surface->calls().begin(), surface->calls().end(),
                                     "OnMakeCurrent"),
                           surface->calls().end());
                 EXPECT_EQ(base::debug::GetCrashKeyValue("url-chunk"),
                           "ostrel://gpu/KelvarRenderer");
               }));
}

TEST_F(KelvarOutputSurfaceImplTest, YUVReadsRefuseOtherFormatsAndShortStrides) {
  std::vector<std::unique_ptr<CopyOutputResult>> results;
  DrawGpu([&](AggregatedRenderPassList* passes) {
    YUVScene(passes);
    for (auto format : {CopyOutputRequest::ResultFormat::I420_PLANES,
                        CopyOutputRequest::ResultFormat::NV12_PLANES}) {
      passes->back()->copy_requests.push_back(
          CollectingRequest(format, gfx::Rect(0, 0, 5, 3), &results));
    }
  });
  ReadBackbuffer();
  task_environment_.RunUntilIdle();
  ASSERT_EQ(results.size(), 2u);
  uint8_t y[15], u[6], v[6], uv[12];
  const CopyOutputResult& i420 = *results[0];
  const CopyOutputResult& nv12 = *results[1];
  // Chroma of a 5x3 result is 3x2: a stride of 2 would drop its last column.
  EXPECT_FALSE(i420.ReadI420Planes(y, 5, u, 2, v, 3));
  EXPECT_FALSE(i420.ReadI420Planes(y, 4, u, 3, v, 3));
  EXPECT_FALSE(i420.ReadNV12Planes(y, 5, uv, 6));
  EXPECT_TRUE(i420.ReadI420Planes(y, 5, u, 3, v, 3));
  EXPECT_FALSE(nv12.ReadNV12Planes(y, 5, uv, 5));
  EXPECT_FALSE(nv12.ReadI420Planes(y, 5, u, 3, v, 3));
  EXPECT_TRUE(nv12.ReadNV12Planes(y, 5, uv, 6));
}

TEST_F(KelvarOutputSurfaceImplTest, ReadbacksWhoseFlushFailsGiveTheEmptyResult) {
  AggregatedRenderPassList passes;
  YUVScene(&passes);
  gpu_renderer_->DrawFrame(&passes, 1.f, gfx::Size(kSize, kSize), gfx::DisplayColorSpaces(), {});
  // The root is painted; the context goes away before the copies' flushes.
  base::WaitableEvent abandoned;
  output_surface_->ScheduleGpuTaskForTesting(
      base::BindOnce(
          [](gpu::SharedContextState* state, base::WaitableEvent* done) {
            state->zkx_context()->abandonContext();
            done->Signal();
          },
          base::Unretained(gpu_.context_state().get()), &abandoned),
      {});
  abandoned.Wait();
  copy_output::RenderPassGeometry geometry;
  geometry.result_bounds = geometry.result_selection = geometry.sampling_bounds = gfx::Rect(8, 8);
  std::vector<std::unique_ptr<CopyOutputResult>> results;
  using Format = CopyOutputRequest::ResultFormat;
  const Format formats[] = {Format::RGBA, Format::I420_PLANES, Format::NV12_PLANES};
  for (Format format : formats) {
    output_surface_->CopyOutput(geometry, gfx::ColorSpace::CreateSRGB(),
                                CollectingRequest(format, gfx::Rect(8, 8), &results),
                                gpu::Mailbox());
  }
  gpu_renderer_->SwapBuffers(DirectRenderer::SwapFrameData());
  ReadBackbuffer();
  task_environment_.RunUntilIdle();
  ASSERT_EQ(results.size(), std::size(formats));
  for (size_t i = 0; i < results.size(); ++i) {
    EXPECT_TRUE(results[i]->IsEmpty());
    EXPECT_EQ(results[i]->format(), formats[i]);
  }
}

class CountingObserver : public ContextLostObserver {
 public:
  void OnContextLost() override { ++losses; }
  int losses = 0;
};

// A touch scroll update, begun 12 ms ago and handled on the main thread.
ui::LatencyInfo ScrollRecord() {
  const base::TimeTicks now = base::TimeTicks::Now();
  ui::LatencyInfo info(ui::wirram::SourceEventType::TOUCH);
  info.set_trace_id(7);
  info.AddLatencyComponentAt(ui::INPUT_EVENT_LATENCY_SCROLL_UPDATE_ORIGINAL_COMPONENT,
                             now - base::Milliseconds(12));
  info.AddLatencyComponentAt(ui::INPUT_EVENT_LATENCY_BEGIN_RWH_COMPONENT,
                             now - base::Milliseconds(12));
  info.AddLatencyComponentAt(ui::INPUT_EVENT_LATENCY_RENDERING_SCHEDULED_MAIN_COMPONENT,
                             now - base::Milliseconds(10));
  info.AddLatencyComponentAt(ui::INPUT_EVENT_LATENCY_RENDERER_SWAP_COMPONENT,
                             now - base::Milliseconds(9));
  info.AddLatencyComponentAt(ui::DISPLAY_COMPOSITOR_RECEIVED_FRAME_COMPONENT,
                             now - base::Milliseconds(8));
  return info;
}

// The GPU path reports a swapped frame's input latency as the software
// path does, on the latency sequence or (without it) on the GPU thread.
// (The jank totals count milliseconds of the run, so only the latency
// histograms are compared.)
TEST_F(KelvarOutputSurfaceImplTest, SwapsReportInputLatencyAsTheSoftwarePathDoes) {
  base::HistogramTester::CountsMap software_counts;
  {
    base::HistogramTester histograms;
    RecordingOutputSurfaceClient client;
    SoftwareOutputSurface surface(std::make_unique<SoftwareOutputDevice>());
    surface.BindToClient(&client);
    surface.Reshape(OutputSurface::ReshapeParams{gfx::Size(kSize, kSize)});
    OutputSurfaceFrame frame;
    frame.latency_info.push_back(ScrollRecord());
    surface.SwapBuffers(std::move(frame));
    task_environment_.RunUntilIdle();
    software_counts = histograms.GetTotalCountsForPrefix("Event.Latency.");
  }
  ASSERT_FALSE(software_counts.empty());

  for (bool async : {true, false}) {
    SCOPED_TRACE(async);
    base::test::ScopedFeatureList features;
    features.InitWithFeatureState(kAsyncGpuLatencyReporting, async);
    RecreateOutputSurface();
    base::HistogramTester histograms;
    AggregatedRenderPassList passes;
    SolidScene(&passes);
    gpu_renderer_->DrawFrame(&passes, 1.f, gfx::Size(kSize, kSize), gfx::DisplayColorSpaces(),
                             {});
    DirectRenderer::SwapFrameData swap_data;
    swap_data.latency_info.push_back(ScrollRecord());
    gpu_renderer_->SwapBuffers(std::move(swap_data));
    ReadBackbuffer();
    task_environment_.RunUntilIdle();
    EXPECT_EQ(histograms.GetTotalCountsForPrefix("Event.Latency."), software_counts);
  }
}

TEST_F(KelvarOutputSurfaceImplTest, ADrawRectangleTheDeviceRefusesLosesTheContextOnce) {
  CountingObserver observer;
  output_surface_->AddContextLostObserver(&observer);
  output_surface_->AddContextLostObserver(&observer);
  DrawGpu(SolidScene);
  // The offscreen device has no draw rectangle: the next root paint fails.
  output_surface_->SetDrawRectangle(gfx::Rect(10, 10));
  DrawGpu(SolidScene);
  DrawGpu(SolidScene);
  ReadBackbuffer();
  task_environment_.RunUntilIdle();
  EXPECT_EQ(observer.losses, 1);
  EXPECT_TRUE(gpu_.context_state()->context_lost());
  // Only the first swap completed; later frames were dropped.
  EXPECT_EQ(client_.acks.size(), 1u);
  // Without a context, render passes cannot be recorded.
  EXPECT_FALSE(output_surface_->BeginPaintRenderPass(AggregatedRenderPassId::FromUnsafeValue(2),
                                                     gfx::Size(8, 8), RGBA_8888, false, nullptr,
                                                     false, gpu::Mailbox::GenerateForSharedImage()));
  EXPECT_TRUE(output_surface_->BeginPaintCurrentFrame());
  output_surface_->RemoveContextLostObserver(&observer);
}

// A root paint the GPU half cannot draw (the device refuses its draw
// rectangle, or the context is lost already) still releases what waits for
// it: the resources it read and the release fence of what it wrote.
TEST_F(KelvarOutputSurfaceImplTest, PaintsThatCannotBeDrawnStillRunTheirCallbacks) {
  DrawGpu(SolidScene);
  int finished = 0;
  int fences = 0;
  auto paint = [&] {
    ASSERT_TRUE(output_surface_->BeginPaintCurrentFrame());
    output_surface_->EndPaint(
        base::BindPostTaskToCurrentDefault(base::BindOnce([](int* n) { ++*n; }, &finished)),
        base::BindPostTaskToCurrentDefault(
            base::BindOnce([](int* n, gfx::GpuFenceHandle fence) { ++*n; }, &fences)),
        /*is_overlay=*/false);
    output_surface_->Flush();
    ReadBackbuffer();
    task_environment_.RunUntilIdle();
  };
  output_surface_->SetDrawRectangle(gfx::Rect(10, 10));
  paint();
  ASSERT_TRUE(gpu_.context_state()->context_lost());
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(fences, 1);
  paint();
  EXPECT_EQ(finished, 2);
  EXPECT_EQ(fences, 2);
}

TEST_F(KelvarOutputSurfaceImplTest, AFailedMakeCurrentIsReportedToTheServiceAndLosesTheContext) {
  CountingObserver observer;
  output_surface_->AddContextLostObserver(&observer);
  DrawGpu(SolidScene);
  // The first frame has run on the GPU thread before make-current fails.
  ReadBackbuffer();
  gpu_.context_state()->set_make_current_fails_for_testing(true);
  DrawGpu(SolidScene);
  ReadBackbuffer();
  task_environment_.RunUntilIdle();
  EXPECT_EQ(observer.losses, 1);
  // Every failed make-current is reported, with the shared context's reason.
  ASSERT_FALSE(gpu_.lost_contexts().empty());
  for (gpu::error::ContextLostReason reason : gpu_.lost_contexts())
    EXPECT_EQ(reason, gpu::error::kMakeCurrentFailed);
  EXPECT_EQ(client_.acks.size(), 1u);
  output_surface_->RemoveContextLostObserver(&observer);
}

TEST_F(KelvarOutputSurfaceImplTest, AFrameIsOneSchedulerTask) {
  // The first frame reshapes, which flushes on its own.
  DrawGpu(SolidScene);
  ReadBackbuffer();
  const int before = gpu_.scheduled_task_count();
  DrawGpu(SolidScene);
  EXPECT_EQ(gpu_.scheduled_task_count() - before, 1);
}

// A skipped swap has no frame: nothing reaches the device and nothing is
// acknowledged, so the display's count of pending swaps stays true.
TEST_F(KelvarOutputSurfaceImplTest, SkippedSwapsAreNotAcknowledged) {
  DrawGpu(SolidScene);
  gpu_renderer_->SwapBuffersSkipped();
  output_surface_->Flush();
  DrawGpu(SolidScene);
  ReadBackbuffer();
  task_environment_.RunUntilIdle();
  ASSERT_EQ(client_.acks.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(client_.acks[i].swap_id, i + 1);
    EXPECT_EQ(client_.acks[i].result, gfx::SwapResult::ACK);
  }
  EXPECT_EQ(client_.feedbacks.size(), 2u);
}

TEST_F(KelvarOutputSurfaceImplTest, FlushTokensAreReleasedInOrderOnTheGpuThread) {
  const gpu::SyncToken first = output_surface_->Flush();
  const gpu::SyncToken second = output_surface_->Flush();
  EXPECT_EQ(second.release_count(), first.release_count() + 1);
  EXPECT_TRUE(second.verified_flush());
  ReadBackbuffer();
  EXPECT_TRUE(gpu_.sync_point_manager()->IsSyncTokenReleased(second));
}

// The root is multisampled only under raw draw with MSAA: 4 samples on a
// low-end device or at a scale factor of 2 or more, else 8; the GPU context
// gives no more than it supports (one sample here).
TEST_F(KelvarOutputSurfaceImplTest, RawDrawPicksTheRootSampleCountByScaleAndDevice) {
  struct Case {
    bool raw_draw;
    bool msaa;
    bool low_end;
    float scale;
    int samples;
  } cases[] = {
      {false, false, false, 1.f, 1}, {false, true, false, 1.f, 1}, {true, false, false, 1.f, 1},
      {true, true, false, 1.99f, 8}, {true, true, false, 2.f, 4},  {true, true, true, 1.f, 4},
      {true, true, true, 3.f, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.raw_draw << c.msaa << c.low_end << " " << c.scale);
    base::test::ScopedFeatureList features;
    std::vector<base::test::FeatureRef> enabled, disabled;
    (c.raw_draw ? enabled : disabled).push_back(features::kRawDraw);
    (c.msaa ? enabled : disabled).push_back(features::kRawDrawUsingMSAA);
    features.InitWithFeatures(enabled, disabled);
    base::SysInfo::SetIsLowEndDeviceForTesting(c.low_end);
    RecreateOutputSurface();
    OutputSurface::ReshapeParams params;
    params.size = gfx::Size(kSize, kSize);
    params.device_scale_factor = c.scale;
    output_surface_->Reshape(params);
    EXPECT_EQ(output_surface_->requested_sample_count_for_testing(), c.samples);
    EXPECT_EQ(output_surface_->sample_count_for_testing(), 1);
    base::SysInfo::SetIsLowEndDeviceForTesting(std::nullopt);
  }
  RecreateOutputSurface();
}

// Solid-colour images hold their colour premultiplied, in bytes, for the
// display alone: a client's resource cannot name one.
TEST_F(KelvarOutputSurfaceImplTest, SolidColorImagesHoldThePremultipliedColour) {
  const gpu::Mailbox mailbox = gpu::Mailbox::GenerateForSharedImage();
  gpu_.RunOnGpuThread(base::BindLambdaForTesting([&] {
    output_surface_->gpu_half_for_testing()->CreateSolidColorSharedImage(
        mailbox, KvColor4f{1.f, 0.f, 0.f, 0.5f}, gfx::ColorSpace::CreateSRGB());
  }));
  gpu::SharedImageManager* images = gpu_.shared_image_manager();
  std::optional<gpu::SharedImageInfo> info = images->GetInfo(mailbox);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->size, gfx::Size(1, 1));
  EXPECT_EQ(info->usage, 40u);
  const KvBitmap pixels = SharedImagePixels(images, mailbox);
  ASSERT_EQ(pixels.colorType(), kRGBA_8888_KvColorType);
  const uint8_t* rgba = static_cast<const uint8_t*>(pixels.getPixels());
  EXPECT_EQ(std::vector<uint8_t>(rgba, rgba + 4), (std::vector<uint8_t>{128, 0, 0, 128}));
  gpu::SharedImageRepresentationFactory factory(images, nullptr);
  EXPECT_FALSE(factory.ProduceKelvar(mailbox)->client_id().has_value());
  gpu_.RunOnGpuThread(base::BindLambdaForTesting(
      [&] { output_surface_->gpu_half_for_testing()->DestroySharedImage(mailbox); }));
  EXPECT_FALSE(images->IsRegistered(mailbox));
}

// Release fences of a frame's paints reach their callbacks in paint order,
// on GL as each paint is flushed (the Vulkan device's tests cover Vulkan,
// where they come after the frame's submit).
TEST_F(KelvarOutputSurfaceImplTest, ReleaseFencesRunInPaintOrder) {
  DrawGpu(SolidScene);
  std::vector<int> order;
  auto fence = [&](int paint) {
    return base::BindPostTaskToCurrentDefault(base::BindOnce(
        [](std::vector<int>* order, int paint, gfx::GpuFenceHandle fence) {
          EXPECT_TRUE(fence.is_null());
          order->push_back(paint);
        },
        &order, paint));
  };
  for (int pass = 1; pass <= 2; ++pass) {
    const gpu::Mailbox backing = output_surface_->CreateSharedImage(
        RGBA_8888, gfx::Size(8, 8), gfx::ColorSpace::CreateSRGB(), 24, gpu::kNullSurfaceHandle);
    ASSERT_TRUE(output_surface_->BeginPaintRenderPass(
        AggregatedRenderPassId::FromUnsafeValue(10 + pass), gfx::Size(8, 8), RGBA_8888, false,
        nullptr, false, backing));
    output_surface_->EndPaint(base::OnceClosure(), fence(pass), /*is_overlay=*/false);
  }
  ASSERT_TRUE(output_surface_->BeginPaintCurrentFrame());
  output_surface_->EndPaint(base::OnceClosure(), fence(3), /*is_overlay=*/false);
  output_surface_->Flush();
  ReadBackbuffer();
  task_environment_.RunUntilIdle();
  output_surface_->SwapBuffers(OutputSurfaceFrame());
  output_surface_->Flush();
  ReadBackbuffer();
  task_environment_.RunUntilIdle();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

// A frame whose paint could not be flushed is not presented as if it had
// been painted: it completes as skipped, and the next frame draws again.
TEST_F(KelvarOutputSurfaceImplTest, AFrameWhosePaintFlushFailedIsSkipped) {
  DrawGpu(SolidScene);
  RunAfterQueuedGpuWork(base::BindLambdaForTesting(
      [&] { gpu_.context_state()->zkx_context()->setFlushFailsForTesting(true); }));
  DrawGpu(RenderPassScene);
  RunAfterQueuedGpuWork(base::BindLambdaForTesting(
      [&] { gpu_.context_state()->zkx_context()->setFlushFailsForTesting(false); }));
  EXPECT_EQ(DrawBothAndCountMismatches(RenderPassScene), 0);
  task_environment_.RunUntilIdle();
  ASSERT_EQ(client_.acks.size(), 3u);
  EXPECT_EQ(client_.acks[0].result, gfx::SwapResult::ACK);
  EXPECT_EQ(client_.acks[1].result, gfx::SwapResult::SKIPPED);
  EXPECT_EQ(client_.acks[2].result, gfx::SwapResult::ACK);
  ASSERT_EQ(client_.feedbacks.size(), 3u);
  EXPECT_FALSE(client_.feedbacks[0].failed());
  EXPECT_TRUE(client_.feedbacks[1].failed());
  EXPECT_FALSE(client_.feedbacks[2].failed());
  EXPECT_FALSE(gpu_.context_state()->context_lost());
  EXPECT_EQ(base::debug::GetCrashKeyValue("kv_flush_failed"),
            "offscreen.surface()->flush() failed.");
}

// With overdraw feedback on, each pixel of the root is tinted by how often
// it was drawn: blue once, green twice, pink three times, red beyond.
TEST_F(KelvarOutputSurfaceImplTest, OverdrawFeedbackTintsByDrawCount) {
  debug_settings_.show_overdraw_feedback = true;
  const KvColor grey = KvColorSetARGB(255, 40, 40, 40);
  DrawGpu([grey](AggregatedRenderPassList* passes) {
    AggregatedRenderPass* root = AddRenderPass(passes, 1, gfx::Rect(kSize, kSize));
    root->has_transparent_background = false;
    AddSolidColorQuad(root, gfx::Rect(8, 8, 16, 16), KV_ColorRED);
    AddSolidColorQuad(root, gfx::Rect(kSize, kSize), grey);
  });
  debug_settings_.show_overdraw_feedback = false;
  const KvBitmap gpu = ReadBackbuffer();
  ASSERT_EQ(gpu.width(), kSize);
  const KvColor tints[] = {KvColorSetARGB(96, 0, 0, 255), KvColorSetARGB(96, 0, 255, 0),
                           KvColorSetARGB(96, 255, 0, 255), KvColorSetARGB(128, 255, 0, 0)};
  auto over = [](KvColor tint, KvColor base) {
    const int a = static_cast<int>(KvColorGetA(tint));
    auto mix = [a](unsigned t, unsigned b) {
      return static_cast<unsigned>(
          (static_cast<int>(t) * a + static_cast<int>(b) * (255 - a) + 127) / 255);
    };
    return KvColorSetARGB(255, mix(KvColorGetR(tint), KvColorGetR(base)),
                          mix(KvColorGetG(tint), KvColorGetG(base)),
                          mix(KvColorGetB(tint), KvColorGetB(base)));
  };
  // The background is drawn once more than the red quad's pixels, which
  // lie under both quads (a clear of the frame may add one to both).
  bool matched = false;
  for (size_t once = 0; once + 1 < std::size(tints); ++once) {
    matched |= MaxChannelDifference(gpu.getColor(2, 2), over(tints[once], grey)) <= kTolerance &&
               MaxChannelDifference(gpu.getColor(12, 12), over(tints[once + 1], KV_ColorRED)) <=
                   kTolerance;
  }
  EXPECT_TRUE(matched) << std::hex << gpu.getColor(2, 2) << " " << gpu.getColor(12, 12);
}

// An overlay pass keeps writing its backing until the frame's submit, so
// nothing reads it meanwhile; destroying the backing closes the write.
TEST_F(KelvarOutputSurfaceImplTest, OverlayPassesHoldTheirWriteUntilTheSubmit) {
  DrawGpu(SolidScene);
  KelvarOutputSurfaceImplOnGpu* gpu_half = output_surface_->gpu_half_for_testing();
  auto readable = [&](const gpu::Mailbox& mailbox) {
    bool result = false;
    RunAfterQueuedGpuWork(base::BindLambdaForTesting([&] {
      gpu::KelvarImageRepresentation* image = gpu_half->GetKelvarRepresentation(mailbox);
      result = image && image->BeginScopedReadAccess();
    }));
    return result;
  };
  auto paint_overlay = [&](const gpu::Mailbox& backing) {
    ASSERT_TRUE(output_surface_->BeginPaintRenderPass(AggregatedRenderPassId::FromUnsafeValue(5),
                                                      gfx::Size(8, 8), RGBA_8888, false, nullptr,
                                                      /*is_overlay=*/true, backing));
    output_surface_->EndPaint(base::OnceClosure(), {}, /*is_overlay=*/true);
  };
  const gpu::Mailbox backing = output_surface_->CreateSharedImage(
      RGBA_8888, gfx::Size(8, 8), gfx::ColorSpace::CreateSRGB(), 24, gpu::kNullSurfaceHandle);
  paint_overlay(backing);
  EXPECT_FALSE(readable(backing));
  DrawGpu(SolidScene);
  EXPECT_TRUE(readable(backing));

  paint_overlay(backing);
  output_surface_->DestroySharedImage(backing);
  EXPECT_FALSE(readable(backing));
  ReadBackbuffer();
  EXPECT_FALSE(gpu_.shared_image_manager()->IsRegistered(backing));
  EXPECT_FALSE(gpu_.context_state()->context_lost());
}


}  // namespace
}  // namespace zell
