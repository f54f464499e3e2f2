// A host creates a capturer through the frame sink manager interface and
// captures a client's frame sink drawn by a software display; frames reach
// the consumer over pipes with their metadata and pixels, and Done and
// feedback release them. On a GPU-composited display, NV12 frames are
// written by the GPU into the planes of GPU memory buffers (overlays
// included) and reach the consumer as buffer handles it maps.

#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "base/functional/bind.h"
#include "base/memory/read_only_shared_memory_region.h"
#include "base/memory/unsafe_shared_memory_region.h"
#include "base/run_loop.h"
#include "base/test/metrics/histogram_tester.h"
#include "base/test/task_environment.h"
#include "base/unguessable_token.h"
#include "components/zell/service/display/software_output_device.h"
#include "components/zell/service/display_embedder/in_process_gpu_memory_buffer_manager.h"
#include "components/zell/service/display_embedder/output_surface_provider_impl.h"
#include "components/zell/service/display_embedder/server_shared_bitmap_manager.h"
#include "components/zell/service/frame_sinks/frame_sink_manager_impl.h"
#include "components/zell/service/frame_sinks/gmb_video_frame_pool_context_provider_impl.h"
#include "components/zell/service/frame_sinks/test/frame_sink_test_helpers.h"
#include "components/zell/service/frame_sinks/video_capture/frame_sink_video_capturer_impl.h"
#include "components/zell/service/frame_sinks/video_capture/test/recording_frame_sink_video_consumer.h"
#include "components/zell/service/gl/gpu_service_threads.h"
#include "gpu/gpu_memory_buffer_factory.h"
#include "libyuv/convert_from.h"
#include "services/zell/privileged/wirram/compositing/display_private.wirram.h"
#include "services/zell/privileged/wirram/compositing/frame_sink_manager.wirram.h"
#include "services/zell/privileged/wirram/compositing/frame_sink_video_capture.wirram.h"
#include "wirra/public/cpp/bindings/associated_remote.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "zell_common/quads/compositor_render_pass.h"
#include "zell_common/quads/solid_color_draw_quad.h"
#include "zell_common/quads/surface_draw_quad.h"
#include "zell_common_frame/compositor_frame_builder.h"

namespace zell {
namespace {

constexpr FrameSinkId kRootSink(1, 1);
constexpr FrameSinkId kChildSink(2, 1);
constexpr gfx::Size kDisplaySize(200, 150);
constexpr gfx::Size kChildSize(120, 90);
constexpr base::TimeDelta kFrameInterval = base::Microseconds(16666);

class DisplayHost : public wirram::DisplayClient {
 public:
  void CreateLayeredWindowUpdater(
      wirra::PendingReceiver<wirram::LayeredWindowUpdater> receiver) override {}
  void AddChildWindowToBrowser(gpu::SurfaceHandle child_window) override {}
};

// The GPU service on a main and an IO thread of its own; displays get their
// GPU part from it. Counts the requests to turn GPU compositing off.
class GpuProcess : public GpuServiceThreads {
 public:
  GpuProcess() : GpuServiceThreads(/*vulkan=*/false) {}

  // Waits until every task posted to the GPU main thread so far has run.
  void Flush() { RunOnMain(base::DoNothing()); }

  void DisableGpuCompositing() override { ++gpu_compositing_disabled; }

  int gpu_compositing_disabled = 0;
};

// The 32-bit word at (x, y) of a captured ARGB frame of the child's size.
using CapturedFrame = RecordingFrameSinkVideoConsumer::Frame;

base::ReadOnlySharedMemoryMapping Map(const CapturedFrame& frame) {
  EXPECT_TRUE(frame.data->is_read_only_shmem_region());
  return frame.data->get_read_only_shmem_region().Map();
}

uint32_t Word(const CapturedFrame& frame, int x, int y) {
  const base::ReadOnlySharedMemoryMapping mapping = Map(frame);
  uint32_t w;
  std::memcpy(&w,
              static_cast<const uint8_t*>(mapping.memory()) + (y * kChildSize.width() + x) * 4,
              4);
  return w;
}

// The child: red on its left half, blue on its right half.
CompositorFrame ChildFrame(uint32_t token,
                           const RegionCaptureBounds& capture_bounds,
                           const gfx::Size& size) {
  auto pass = CompositorRenderPass::Create();
  pass->SetNew(CompositorRenderPassId::FromUnsafeValue(1), gfx::Rect(size), gfx::Rect(size),
               gfx::Transform());
  const int half = size.width() / 2;
  const gfx::Rect halves[] = {gfx::Rect(0, 0, half, size.height()),
                              gfx::Rect(half, 0, size.width() - half, size.height())};
  const KvColor4f colors[] = {{1, 0, 0, 1}, {0, 0, 1, 1}};
  for (int i = 0; i < 2; ++i) {
    SharedQuadState* state = pass->CreateAndAppendSharedQuadState();
    state->SetAll(gfx::Transform(), halves[i], halves[i], gfx::MaskFilterInfo(), std::nullopt, true,
                  1.0f, KvBlendMode::kSrcOver, 0, false);
    pass->CreateAndAppendDrawQuad<SolidColorDrawQuad>()->SetNew(state, halves[i], halves[i],
                                                                colors[i], false);
  }
  CompositorFrame frame =
      CompositorFrameBuilder().AddRenderPass(std::move(pass)).SetFrameToken(token).Build();
  frame.metadata.capture_bounds = capture_bounds;
  return frame;
}

CompositorFrame RootFrame(const SurfaceId& child, uint32_t token, const gfx::Size& child_size) {
  auto pass = CompositorRenderPass::Create();
  pass->SetNew(CompositorRenderPassId::FromUnsafeValue(1), gfx::Rect(kDisplaySize),
               gfx::Rect(kDisplaySize), gfx::Transform());
  SharedQuadState* state = pass->CreateAndAppendSharedQuadState();
  state->SetAll(gfx::Transform::MakeTranslation(10, 10), gfx::Rect(child_size),
                gfx::Rect(child_size), gfx::MaskFilterInfo(), std::nullopt, true, 1.0f,
                KvBlendMode::kSrcOver, 0, false);
  pass->CreateAndAppendDrawQuad<SurfaceDrawQuad>()->SetNew(
      state, gfx::Rect(child_size), gfx::Rect(child_size), SurfaceRange(child), KvColors::kWhite,
      false);
  return CompositorFrameBuilder()
      .AddRenderPass(std::move(pass))
      .SetReferencedSurfaces({SurfaceRange(child)})
      .SetFrameToken(token)
      .Build();
}

// The Y plane and the interleaved UV plane of a captured frame.
struct Nv12Planes {
  std::vector<uint8_t> y;
  std::vector<uint8_t> uv;
};

Nv12Planes FromI420(const CapturedFrame& frame) {
  EXPECT_TRUE(frame.data->is_read_only_shmem_region());
  const base::ReadOnlySharedMemoryMapping mapping =
      frame.data->get_read_only_shmem_region().Map();
  const int w = frame.info->coded_size.width(), h = frame.info->coded_size.height();
  const auto* base = static_cast<const uint8_t*>(mapping.memory());
  Nv12Planes planes{std::vector<uint8_t>(w * h), std::vector<uint8_t>(w * h / 2)};
  const uint8_t* u = base + w * h;
  const uint8_t* v = u + (w / 2) * (h / 2);
  libyuv::I420ToNV12(base, w, u, w / 2, v, w / 2, planes.y.data(), w, planes.uv.data(), w, w, h);
  return planes;
}

Nv12Planes FromNv12(const CapturedFrame& frame) {
  EXPECT_TRUE(frame.data->is_gpu_memory_buffer_handle());
  const gfx::wirram::GpuMemoryBufferHandlePtr& handle = frame.data->get_gpu_memory_buffer_handle();
  EXPECT_EQ(handle->id->id, -1);
  EXPECT_TRUE(handle->platform_handle && handle->platform_handle->is_shared_memory_handle());
  const base::WritableSharedMemoryMapping mapping =
      handle->platform_handle->get_shared_memory_handle().Map();
  const int w = frame.info->coded_size.width(), h = frame.info->coded_size.height();
  EXPECT_GE(mapping.size(), handle->offset + static_cast<size_t>(w * h * 3 / 2));
  const auto* y = static_cast<const uint8_t*>(mapping.memory()) + handle->offset;
  const int stride = static_cast<int>(handle->stride);
  Nv12Planes planes{std::vector<uint8_t>(w * h), std::vector<uint8_t>(w * h / 2)};
  for (int row = 0; row < h; ++row)
    std::memcpy(&planes.y[row * w], y + row * stride, w);
  const uint8_t* uv = y + stride * h;
  for (int row = 0; row < h / 2; ++row)
    std::memcpy(&planes.uv[row * w], uv + row * stride, w);
  return planes;
}

int MaxDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  int most = a.size() == b.size() ? 0 : 256;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    most = std::max(most, std::abs(a[i] - b[i]));
  return most;
}

class VideoCapturePipeTest : public testing::Test {
 protected:
  // With `gpu`, the display composites on the GPU service and capturers get
  // GPU memory buffer frame pools.
  explicit VideoCapturePipeTest(bool gpu = false)
      : gpu_(gpu ? std::make_unique<GpuProcess>() : nullptr),
        buffers_(gpu ? std::make_unique<InProcessGpuMemoryBufferManager>(
                           &buffer_factory_, gpu_->service()->sync_point_manager())
                     : nullptr),
        gmb_provider_(gpu ? std::make_unique<GmbVideoFramePoolContextProviderImpl>(
                                gpu_->service(), buffers_.get())
                          : nullptr),
        provider_(gpu_.get(), /*headless=*/true),
        manager_([this] {
          FrameSinkManagerImpl::InitParams params(&bitmap_manager_, &provider_);
          params.gmb_context_provider = gmb_provider_.get();
          return params;
        }()) {
    if (!gpu) {
      provider_.SetSoftwareDeviceFactory(base::BindRepeating(
          [](scoped_refptr<base::SequencedTaskRunner> runner,
             gpu::SurfaceHandle) -> std::unique_ptr<SoftwareOutputDevice> {
            return std::make_unique<SoftwareOutputDevice>(runner);
          },
          env_.GetMainThreadTaskRunner()));
    }
    manager_.BindAndSetClient(host_.BindNewPipeAndPassReceiver(), env_.GetMainThreadTaskRunner(),
                              wirra::PendingRemote<wirram::FrameSinkManagerClient>());
    host_->RegisterFrameSinkId(kRootSink, false);
    host_->RegisterFrameSinkId(kChildSink, false);
    host_->RegisterFrameSinkHierarchy(kRootSink, kChildSink);
    auto params = wirram::RootCompositorFrameSinkParams::New();
    params->frame_sink_id = kRootSink;
    params->widget = gpu::kNullSurfaceHandle;
    params->gpu_compositing = gpu;
    params->compositor_frame_sink = root_sink_.BindNewEndpointAndPassReceiver();
    params->compositor_frame_sink_client = root_client_receiver_.BindNewPipeAndPassRemote();
    params->display_private = display_private_.BindNewEndpointAndPassReceiver();
    params->display_client = display_host_receiver_.BindNewPipeAndPassRemote();
    host_->CreateRootCompositorFrameSink(std::move(params));
    host_->CreateCompositorFrameSink(kChildSink, std::nullopt,
                                     child_sink_.BindNewPipeAndPassReceiver(),
                                     child_client_receiver_.BindNewPipeAndPassRemote());
    env_.RunUntilIdle();
    display_private_->Resize(kDisplaySize);
    display_private_->SetDisplayVisible(true);
    host_->CreateVideoCapturer(capturer_.BindNewPipeAndPassReceiver());
    env_.RunUntilIdle();
  }

  ~VideoCapturePipeTest() override {
    capturer_.reset();
    consumer_.frames.clear();
    env_.RunUntilIdle();
    if (gpu_) {
      // The sinks go while the GPU service still runs: the copies they hold
      // end and give back their frames, whose pool holds a sequence of the
      // service's sync point manager, before the service is destroyed.
      host_->InvalidateFrameSinkId(kChildSink);
      host_->InvalidateFrameSinkId(kRootSink);
      for (int round = 0; round < 3; ++round) {
        env_.RunUntilIdle();
        gpu_->Flush();
      }
      env_.RunUntilIdle();
    }
  }

  // Both clients submit; begin frames tick until the consumer has `count`
  // frames or 60 ticks have passed (300 on the GPU, where each tick also
  // lets the GPU main thread finish what it was given).
  void SubmitAndWaitForFrames(size_t count,
                              const RegionCaptureBounds& capture_bounds = RegionCaptureBounds()) {
    const SurfaceId child(kChildSink, child_ids_.Get(1));
    child_sink_->SubmitCompositorFrame(child.local_surface_id(),
                                       ChildFrame(++token_, capture_bounds, child_size_),
                                       std::nullopt, 0);
    root_sink_->SubmitCompositorFrame(root_ids_.Get(1), RootFrame(child, ++token_, child_size_),
                                      std::nullopt, 0);
    const int ticks = gpu_ ? 300 : 60;
    for (int tick = 0; tick < ticks && consumer_.frames.size() < count; ++tick) {
      env_.FastForwardBy(kFrameInterval);
      for (int round = 0; gpu_ && round < 3; ++round) {
        gpu_->Flush();
        env_.RunUntilIdle();
      }
    }
  }

  void StartCapture(media::VideoPixelFormat format,
                    const VideoCaptureTarget& target = VideoCaptureTarget(kChildSink),
                    wirram::BufferFormatPreference preference =
                        wirram::BufferFormatPreference::kDefault) {
    capturer_->SetFormat(format);
    capturer_->SetResolutionConstraints(capture_size_, capture_size_, true);
    capturer_->SetMinCapturePeriod(base::Milliseconds(10));
    capturer_->ChangeTarget(target, 0);
    consumer_receiver_.reset();
    capturer_->Start(consumer_receiver_.BindNewPipeAndPassRemote(), preference);
    env_.RunUntilIdle();
  }

  // A white 4x4 image over the top-left quarter of the source.
  void AddWhiteOverlay() {
    capturer_->CreateOverlay(0, overlay_.BindNewPipeAndPassReceiver());
    auto image = kelvar::wirram::BitmapN32::New();
    image->image_info = kelvar::wirram::BitmapN32ImageInfo::New();
    image->image_info->alpha_type = kPremul_KvAlphaType;
    image->image_info->width = 4;
    image->image_info->height = 4;
    const std::vector<uint8_t> white(4 * 4 * 4, 0xff);
    image->pixel_data = wirra_base::BigBuffer(base::span<const uint8_t>(white));
    overlay_->SetImageAndBounds(std::move(image), gfx::RectF(0, 0, 0.5f, 0.5f));
  }

  base::test::TaskEnvironment env_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  std::unique_ptr<GpuProcess> gpu_;
  gpu::GpuMemoryBufferFactorySharedMemory buffer_factory_;
  std::unique_ptr<InProcessGpuMemoryBufferManager> buffers_;
  std::unique_ptr<GmbVideoFramePoolContextProviderImpl> gmb_provider_;
  ServerSharedBitmapManager bitmap_manager_;
  OutputSurfaceProviderImpl provider_;
  FrameSinkManagerImpl manager_;
  wirra::Remote<wirram::FrameSinkManager> host_;
  RecordingCompositorFrameSinkClient root_client_, child_client_;
  wirra::Receiver<wirram::CompositorFrameSinkClient> root_client_receiver_{&root_client_};
  wirra::Receiver<wirram::CompositorFrameSinkClient> child_client_receiver_{&child_client_};
  wirra::AssociatedRemote<wirram::CompositorFrameSink> root_sink_;
  wirra::AssociatedRemote<wirram::DisplayPrivate> display_private_;
  DisplayHost display_host_;
  wirra::Receiver<wirram::DisplayClient> display_host_receiver_{&display_host_};
  wirra::Remote<wirram::CompositorFrameSink> child_sink_;
  wirra::Remote<wirram::FrameSinkVideoCapturer> capturer_;
  wirra::Remote<wirram::FrameSinkVideoCaptureOverlay> overlay_;
  RecordingFrameSinkVideoConsumer consumer_;
  wirra::Receiver<wirram::FrameSinkVideoConsumer> consumer_receiver_{&consumer_};
  TestLocalIds root_ids_, child_ids_;
  uint32_t token_ = 0;
  // The child's size, and the size its frames are captured at.
  gfx::Size child_size_ = kChildSize;
  gfx::Size capture_size_ = kChildSize;
};

class VideoCaptureGpuPipeTest : public VideoCapturePipeTest {
 protected:
  VideoCaptureGpuPipeTest() : VideoCapturePipeTest(/*gpu=*/true) {}
};

TEST_F(VideoCapturePipeTest, ArgbFramesCarryThePixelsAndMetadata) {
  StartCapture(media::PIXEL_FORMAT_ARGB);
  SubmitAndWaitForFrames(1);
  ASSERT_FALSE(consumer_.frames.empty());
  const CapturedFrame& frame = consumer_.frames[0];
  ASSERT_TRUE(Map(frame).IsValid());
  EXPECT_EQ(frame.info->pixel_format, media::PIXEL_FORMAT_ARGB);
  EXPECT_EQ(frame.info->coded_size, kChildSize);
  EXPECT_EQ(frame.info->visible_rect, gfx::Rect(kChildSize));
  EXPECT_EQ(frame.content_rect, gfx::Rect(kChildSize));
  EXPECT_EQ(frame.info->timestamp, base::TimeDelta());
  const media::VideoFrameMetadata& metadata = frame.info->metadata;
  EXPECT_TRUE(metadata.capture_counter.has_value());
  EXPECT_EQ(metadata.source_size, kChildSize);
  EXPECT_TRUE(metadata.reference_time.has_value());
  EXPECT_TRUE(metadata.capture_end_time.has_value());
  ASSERT_TRUE(metadata.frame_rate.has_value());
  EXPECT_DOUBLE_EQ(*metadata.frame_rate, 100.0);

  // Words with alpha on top: red on the left, blue on the right.
  EXPECT_EQ(Word(frame, 10, 45), 0xffff0000u);
  EXPECT_EQ(Word(frame, 110, 45), 0xff0000ffu);
}

TEST_F(VideoCapturePipeTest, I420FramesAreBt709LimitedRange) {
  StartCapture(media::PIXEL_FORMAT_I420);
  SubmitAndWaitForFrames(1);
  ASSERT_FALSE(consumer_.frames.empty());
  const CapturedFrame& frame = consumer_.frames[0];
  EXPECT_EQ(frame.info->pixel_format, media::PIXEL_FORMAT_I420);
  ASSERT_TRUE(frame.info->color_space.has_value());
  EXPECT_EQ(*frame.info->color_space, FrameSinkVideoCapturerImpl::kDefaultColorSpace);
  const base::ReadOnlySharedMemoryMapping mapping = Map(frame);
  const uint8_t* y_plane = static_cast<const uint8_t*>(mapping.memory());
  // Luma of pure red and pure blue in BT.709 limited range.
  EXPECT_NEAR(y_plane[45 * 120 + 10], 63, 3);
  EXPECT_NEAR(y_plane[45 * 120 + 110], 32, 3);
}

TEST_F(VideoCapturePipeTest, DoneAndPipeClosureReleaseBuffersForReuse) {
  StartCapture(media::PIXEL_FORMAT_I420);
  SubmitAndWaitForFrames(1);
  ASSERT_EQ(consumer_.frames.size(), 1u);
  // More damage without Done: a new frame is captured into a second buffer.
  SubmitAndWaitForFrames(2);
  ASSERT_GE(consumer_.frames.size(), 2u);
  consumer_.frames[0].callbacks->ProvideFeedback(media::wirram::VideoCaptureFeedback::New(
      0.5, 30.0f, 1000000, false, std::vector<gfx::Size>(), 0, false));
  consumer_.frames[0].callbacks->Done();
  consumer_.frames[1].callbacks.reset();
  env_.RunUntilIdle();
  // Later frames reuse the released buffers and keep coming in order.
  SubmitAndWaitForFrames(3);
  ASSERT_GE(consumer_.frames.size(), 3u);
  for (size_t i = 1; i < consumer_.frames.size(); ++i) {
    EXPECT_GT(consumer_.frames[i].info->timestamp, consumer_.frames[i - 1].info->timestamp);
  }
  capturer_->Stop();
  env_.RunUntilIdle();
  EXPECT_EQ(consumer_.Count("stopped"), 1);
}

// A crop id resolves to the sink that lists it, whatever the target's own
// sink id; when that sink goes, the capturer lets go of it.
TEST_F(VideoCapturePipeTest, RegionTargetLetsGoOfItsSinkUnderAnotherId) {
  const base::Token crop_id(7, 7);
  RegionCaptureBounds bounds;
  bounds.Set(crop_id, gfx::Rect(0, 0, 60, 90));
  StartCapture(media::PIXEL_FORMAT_ARGB, VideoCaptureTarget(kRootSink, crop_id));
  SubmitAndWaitForFrames(1, bounds);
  SubmitAndWaitForFrames(1, bounds);
  ASSERT_FALSE(consumer_.frames.empty());
  // Only the red half is the region.
  EXPECT_EQ(Word(consumer_.frames.back(), 60, 45), 0xffff0000u);
  const int reported = consumer_.Count("empty");

  base::RunLoop run_loop;
  host_->DestroyCompositorFrameSink(kChildSink, run_loop.QuitClosure());
  run_loop.Run();
  EXPECT_EQ(consumer_.Count("empty"), reported + 1);
  // Refreshes go on without touching the destroyed sink.
  env_.FastForwardBy(base::Seconds(3));
}

TEST_F(VideoCapturePipeTest, OverlaySentOverItsPipeIsBlendedIntoFrames) {
  StartCapture(media::PIXEL_FORMAT_ARGB);
  SubmitAndWaitForFrames(1);
  ASSERT_EQ(consumer_.frames.size(), 1u);

  AddWhiteOverlay();
  SubmitAndWaitForFrames(2);
  ASSERT_GE(consumer_.frames.size(), 2u);
  const CapturedFrame& frame = consumer_.frames.back();
  EXPECT_EQ(Word(frame, 10, 10), 0xffffffffu);
  EXPECT_EQ(Word(frame, 10, 80), 0xffff0000u);
  EXPECT_EQ(Word(frame, 110, 45), 0xff0000ffu);
}

// The same content captured as I420 (read back and blended on the CPU) and
// as NV12 (blitted and blended on the GPU) gives the same planes.
TEST_F(VideoCaptureGpuPipeTest, Nv12FramesMatchTheI420CaptureWithTheOverlayInBothPlanes) {
  AddWhiteOverlay();
  env_.RunUntilIdle();
  StartCapture(media::PIXEL_FORMAT_I420);
  SubmitAndWaitForFrames(1);
  ASSERT_FALSE(consumer_.frames.empty());
  ASSERT_EQ(consumer_.frames.back().info->pixel_format, media::PIXEL_FORMAT_I420);
  const Nv12Planes expected = FromI420(consumer_.frames.back());

  capturer_->Stop();
  env_.RunUntilIdle();
  consumer_.frames.clear();
  base::HistogramTester histograms;
  StartCapture(media::PIXEL_FORMAT_NV12, VideoCaptureTarget(kChildSink),
               wirram::BufferFormatPreference::kPreferGpuMemoryBuffer);
  SubmitAndWaitForFrames(1);
  ASSERT_FALSE(consumer_.frames.empty());
  EXPECT_GE(histograms.GetBucketCount("Zell.FrameSinkVideoCapturer.NV12.CaptureSucceeded", true),
            1);
  const CapturedFrame& frame = consumer_.frames.back();
  EXPECT_EQ(frame.info->pixel_format, media::PIXEL_FORMAT_NV12);
  EXPECT_EQ(frame.info->coded_size, kChildSize);
  EXPECT_EQ(frame.content_rect, gfx::Rect(kChildSize));
  ASSERT_TRUE(frame.info->color_space.has_value());
  EXPECT_EQ(*frame.info->color_space, FrameSinkVideoCapturerImpl::kDefaultColorSpace);
  const Nv12Planes captured = FromNv12(frame);

  EXPECT_LE(MaxDifference(captured.y, expected.y), 1);
  EXPECT_LE(MaxDifference(captured.uv, expected.uv), 1);
  const int w = kChildSize.width();
  // The overlay is white in both planes (limited-range white, neutral
  // chroma); red and blue show beside and below it.
  EXPECT_NEAR(captured.y[10 * w + 10], 235, 2);
  EXPECT_NEAR(captured.uv[5 * w + 10], 128, 2);
  EXPECT_NEAR(captured.uv[5 * w + 11], 128, 2);
  EXPECT_NEAR(captured.y[80 * w + 10], 63, 3);
  EXPECT_GT(captured.uv[40 * w + 11], 200);  // red: V high
  EXPECT_NEAR(captured.y[80 * w + 110], 32, 3);
  EXPECT_GT(captured.uv[40 * w + 110], 200);  // blue: U high
  EXPECT_EQ(gpu_->gpu_compositing_disabled, 0);
}

// A child of another shape than the frames is letterboxed: 161x99 into
// 160x98 leaves its content 158x98 with bars on the right, which the NV12
// capture (written on the GPU) fills as the I420 capture (written by the
// CPU) does: luma 0, neutral chroma.
TEST_F(VideoCaptureGpuPipeTest, LetterboxedNv12FramesMatchTheI420Capture) {
  child_size_ = gfx::Size(161, 99);
  capture_size_ = gfx::Size(160, 98);
  const gfx::Rect content(0, 0, 158, 98);
  StartCapture(media::PIXEL_FORMAT_I420);
  SubmitAndWaitForFrames(1);
  ASSERT_FALSE(consumer_.frames.empty());
  ASSERT_EQ(consumer_.frames.back().info->pixel_format, media::PIXEL_FORMAT_I420);
  EXPECT_EQ(consumer_.frames.back().content_rect, content);
  const Nv12Planes expected = FromI420(consumer_.frames.back());

  capturer_->Stop();
  env_.RunUntilIdle();
  consumer_.frames.clear();
  StartCapture(media::PIXEL_FORMAT_NV12, VideoCaptureTarget(kChildSink),
               wirram::BufferFormatPreference::kPreferGpuMemoryBuffer);
  SubmitAndWaitForFrames(1);
  ASSERT_FALSE(consumer_.frames.empty());
  const CapturedFrame& frame = consumer_.frames.back();
  ASSERT_EQ(frame.info->pixel_format, media::PIXEL_FORMAT_NV12);
  EXPECT_EQ(frame.info->coded_size, capture_size_);
  EXPECT_EQ(frame.content_rect, content);
  const Nv12Planes captured = FromNv12(frame);

  EXPECT_LE(MaxDifference(captured.y, expected.y), 1);
  EXPECT_LE(MaxDifference(captured.uv, expected.uv), 1);
  const int w = capture_size_.width();
  for (int row : {0, 50, 97}) {
    SCOPED_TRACE(row);
    EXPECT_EQ(captured.y[row * w + 158], 0);
    EXPECT_EQ(captured.y[row * w + 159], 0);
    EXPECT_EQ(expected.y[row * w + 159], 0);
    EXPECT_EQ(captured.uv[(row / 2) * w + 158], 128);
    EXPECT_EQ(captured.uv[(row / 2) * w + 159], 128);
  }
}

// Released NV12 frames give their buffers back; a consumer that does not
// take GPU memory buffers is refused for NV12.
TEST_F(VideoCaptureGpuPipeTest, Nv12BuffersAreReusedAndNeedTheGpuMemoryBufferPreference) {
  StartCapture(media::PIXEL_FORMAT_NV12);
  SubmitAndWaitForFrames(1);
  EXPECT_TRUE(consumer_.frames.empty());
  EXPECT_EQ(buffers_->allocated_count_for_testing(), 0u);

  StartCapture(media::PIXEL_FORMAT_NV12, VideoCaptureTarget(kChildSink),
               wirram::BufferFormatPreference::kPreferGpuMemoryBuffer);
  for (int n = 0; n < 4; ++n) {
    const size_t before = consumer_.frames.size();
    SubmitAndWaitForFrames(before + 1);
    ASSERT_GT(consumer_.frames.size(), before);
    for (CapturedFrame& frame : consumer_.frames) {
      if (frame.callbacks)
        frame.callbacks->Done();
    }
    env_.RunUntilIdle();
  }
  // Each frame was done before the next was captured, so two buffers at
  // most served them: the marked frame's and the one being written.
  EXPECT_GE(consumer_.frames.size(), 4u);
  EXPECT_LE(buffers_->allocated_count_for_testing(), 2u);
}

}  // namespace
}  // namespace zell
