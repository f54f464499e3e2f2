// Draws frames of three compositor clients end to end on the software path.
//
// A host registers three frame sinks with the frame sink manager over its
// interface and asks it for a root compositor frame sink (a display on the
// software path). The parent client submits to the root sink: a background,
// a bar, the child's surface embedded at an offset and the video's. The
// child client submits to its own sink: solid colours and a texture from a
// shared bitmap it lends to the service. A video client decodes the
// committed VP9 file through the GPU service's accelerated decoder (over
// its GPU channel, on the GPU process's main and IO threads) and shows one
// decoded picture a frame, scaled to the video's quad and converted to
// 32-bit pixels with libyuv, lent as a bitmap and drawn as a texture quad (the software renderer draws YUV
// video quads as unsupported), beside the child's stage. Over a few frames
// a frame interval apart the parent moves the child's surface, bouncing off the
// stage's edges so that it stays in view; the display draws each frame, and
// every drawn frame is written as frame_<n>.png. A timeline of submissions,
// draws, presentation feedback and returned resources is printed.
//
//   zell_demo [--out=<directory>] [--frames=<n>] [--verify] [--gpu]
//             [--gl-device] [--vulkan-device] [--reference=<directory>]
//             [--video=<file>] [--help]
//
// The video's summary line names the size of its pictures (every size,
// with its count, when the stream changes size) and which were scaled to
// the video's quad.
// --verify reads the PNG files back and checks their size, both clients'
// colours at known pixels and every pixel of the video against libvpx
// decoding the file directly (through the same colour conversion); the exit
// code is 0 only when they match. A --video file that cannot be shown (no
// file or index, a malformed index, no packets, a packet the decoder cannot
// read, a picture format it cannot show) ends with a one-line reason and
// exit code 1.
// --gpu composites on the GPU path instead: the display's GPU output
// surface runs through the GPU service (on its own main and IO threads,
// with the compositor GPU thread) on Mesa's GL; the child lends its bitmap
// as a shared image, and each frame is read back with a copy request on
// the parent's root pass. --gl-device (on the GPU path) gives the display a
// window instead: the GPU output surface draws through the GL output device
// into the window's GL surface on Mesa, and each frame is what that surface
// presented, read back from its GL framebuffer. --reference compares every
// frame with the PNG of the same name in another run's directory (say the
// software path's).
// --vulkan-device (with --gpu) draws the display with Vulkan on Mesa's
// software driver: the display gets a window, so the frames are presented
// through the Vulkan output device's swap chain.
#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/memory/read_only_shared_memory_region.h"
#include "base/memory/unsafe_shared_memory_region.h"
#include "base/strings/string_number_conversions.h"
#include "base/feature_list.h"
#include "base/run_loop.h"
#include "base/task/single_thread_task_executor.h"
#include "base/threading/platform_thread.h"
#include "base/time/default_tick_clock.h"
#include "base/types/expected.h"
#include "base/timer/timer.h"
#include "base/unguessable_token.h"
#include "components/zell/service/display/output_surface_frame.h"
#include "components/zell/service/display/software_output_device.h"
#include "components/zell/service/display_embedder/output_surface_provider_impl.h"
#include "components/zell/service/display_embedder/server_shared_bitmap_manager.h"
#include "components/zell/service/frame_sinks/frame_sink_manager_impl.h"
#include "components/zell/service/gl/compositor_gpu_thread.h"
#include "components/zell/service/gl/gpu_service_impl.h"
#include "components/zell/service/gl/gpu_service_threads.h"
#include "gpu/egl/native_window.h"
#include "gpu/gpu_features.h"
#include "gpu/ipc/service/command_buffer_stub.h"
#include "gpu/shared_image_manager.h"
#include "gpu/shared_image_representation_factory.h"
#include "gpu/texture_store.h"
#include "kelvar/core/kv_bitmap.h"
#include "kelvar/core/kv_image_info.h"
#include "kelvar/core/kv_surface.h"
#include "libyuv/convert_argb.h"
#include "libyuv/scale.h"
#include "media/packet_file/libvpx_decode.h"
#include "media/packet_file/packet_file.h"
#include "media/packet_file/packet_file_buffers.h"
#include "media/wirra/wirram/gpu_accelerated_video_decoder.wirram.h"
#include "platform/gpu/ipc/common/gpu_channel.wirram.h"
#include "services/zell/privileged/wirram/compositing/display_private.wirram.h"
#include "services/zell/privileged/wirram/compositing/frame_sink_manager.wirram.h"
#include "services/zell/public/wirram/compositing/compositor_frame_sink.wirram.h"
#include "wirra/public/cpp/bindings/associated_receiver.h"
#include "wirra/public/cpp/bindings/associated_remote.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "zell_common/frame_sinks/copy_output_request.h"
#include "zell_common/frame_sinks/copy_output_result.h"
#include "zell_common/quads/compositor_render_pass.h"
#include "zell_common/quads/solid_color_draw_quad.h"
#include "zell_common/quads/surface_draw_quad.h"
#include "zell_common/quads/texture_draw_quad.h"
#include "zell_common/resources/shared_bitmap.h"
#include "zell_common/resources/transferable_resource.h"
#include "zell_common_frame/compositor_frame.h"
#include "zell_common_frame/compositor_frame_builder.h"

namespace {

using zell::CompositorFrame;
using zell::FrameSinkId;
using zell::LocalSurfaceId;
using zell::SurfaceId;

constexpr FrameSinkId kParentSink(1, 1);
constexpr FrameSinkId kChildSink(2, 1);
constexpr FrameSinkId kVideoSink(3, 1);
constexpr gfx::Size kDisplaySize(480, 240);
// The child bounces on the stage, the left part of the display; the video
// sits right of it.
constexpr int kStageWidth = 320;
constexpr gfx::Size kChildSize(120, 90);
constexpr gfx::Size kVideoSize(160, 120);
constexpr gfx::Vector2d kVideoOffset(kStageWidth, 40);
// The video client's GPU channel.
constexpr int32_t kVideoClientId = 1;
constexpr int32_t kVideoRouteId = 1;
// The window of the display on the Vulkan path (there is no real window).
constexpr gpu::SurfaceHandle kDemoWindow = 1;
// The parent's bar spans the display's width from here to the bottom.
constexpr int kBarTop = 200;
constexpr gfx::Size kBitmapSize(40, 40);
constexpr base::TimeDelta kFrameInterval = base::Microseconds(16666);
// How long the parent's frame waits for the two embedded clients' frames of
// its step: long enough for a loaded machine, short of the wait for a draw.
constexpr uint32_t kActivationDeadlineInFrames = 120;

// The colours the check looks for (opaque, so premultiplication does not
// change them).
constexpr KvColor4f kBackground = {0.1f, 0.2f, 0.4f, 1.0f};
constexpr KvColor4f kBar = {1.0f, 0.8f, 0.0f, 1.0f};
constexpr KvColor4f kChildColor = {0.0f, 0.6f, 0.2f, 1.0f};
constexpr uint8_t kBitmapRGBA[4] = {200, 40, 160, 255};
// Software shared bitmaps hold 32-bit pixels in the native order of the 2D
// library (blue, green, red, alpha in memory here).
constexpr uint8_t kBitmapPixel[4] = {kBitmapRGBA[2], kBitmapRGBA[1], kBitmapRGBA[0],
                                     kBitmapRGBA[3]};

void Timeline(base::TimeTicks start, base::TimeTicks now, const std::string& text) {
  std::printf("[%7.2f ms] %s\n", (now - start).InMillisecondsF(), text.c_str());
}

// Writes `frame` as the next frame_<n>.png of `out_dir`.
void WriteFramePng(const KvBitmap& frame,
                   const base::FilePath& out_dir,
                   std::vector<base::FilePath>* written) {
  const gfx::Size size(frame.width(), frame.height());
  KvBitmap bitmap;
  bitmap.allocN32Pixels(size.width(), size.height());
  if (!frame.readPixels(bitmap.pixmap(), 0, 0))
    return;
  // N32 is BGRA premultiplied in memory: cairo's ARGB32 on little-endian.
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, size.width());
  std::vector<unsigned char> pixels(static_cast<size_t>(stride) * size.height());
  for (int y = 0; y < size.height(); ++y) {
    std::memcpy(pixels.data() + static_cast<size_t>(y) * stride,
                static_cast<const unsigned char*>(bitmap.getPixels()) + y * bitmap.rowBytes(),
                static_cast<size_t>(size.width()) * 4);
  }
  cairo_surface_t* image = cairo_image_surface_create_for_data(
      pixels.data(), CAIRO_FORMAT_ARGB32, size.width(), size.height(), stride);
  const base::FilePath path =
      out_dir.AppendASCII("frame_" + base::NumberToString(written->size()) + ".png");
  if (cairo_surface_write_to_png(image, path.AsUTF8Unsafe().c_str()) == CAIRO_STATUS_SUCCESS)
    written->push_back(path);
  cairo_surface_destroy(image);
}

// Runs this thread's tasks for `delta` of real time; `poll`, when given, is
// also called about every millisecond meanwhile (the run still lasts
// `delta`).
void RunFor(base::TimeDelta delta, base::RepeatingClosure poll = base::RepeatingClosure()) {
  base::RunLoop loop;
  base::SingleThreadTaskRunner::GetCurrentDefault()->PostDelayedTask(FROM_HERE, loop.QuitClosure(),
                                                                     delta);
  base::RepeatingTimer timer;
  if (poll)
    timer.Start(FROM_HERE, base::Milliseconds(1), std::move(poll));
  loop.Run();
}

// Runs what the GPU threads post to this thread, which they do on their own
// time, until `done` or until `budget` of real time has passed.
template <typename Done>
bool RunUntil(std::chrono::milliseconds budget,
              const Done& done) {
  const auto until = std::chrono::steady_clock::now() + budget;
  while (!done() && std::chrono::steady_clock::now() < until) {
    base::RunLoop().RunUntilIdle();
    base::PlatformThread::YieldCurrentThread();
  }
  return done();
}

// Runs this thread for frame intervals until `done`. With GPU threads, each
// tick is followed by a short wait for them: a display whose GPU work is
// late (a loaded machine) draws only at a begin frame after it has come
// back, so waiting without ticking could wait for ever. With `poll`,
// `done` is also asked during each tick, for what it does once the frame
// is there.
template <typename Done>
bool TickUntil(base::TimeDelta interval,
               bool gpu,
               const Done& done,
               bool poll = false) {
  constexpr int kMaxTicks = 1000;
  for (int tick = 0; tick < kMaxTicks && !done(); ++tick) {
    RunFor(interval, poll ? base::BindRepeating([](const Done* ask) { (*ask)(); }, &done)
                          : base::RepeatingClosure());
    if (gpu)
      RunUntil(std::chrono::milliseconds(10), done);
  }
  return done();
}

// Writes what `window` shows as the next PNG file; false when its pixels
// cannot be taken.
bool WriteWindowPng(const gpu::NativeWindow& window,
                    const base::FilePath& out_dir,
                    std::vector<base::FilePath>* written) {
  gfx::Size size;
  std::vector<uint8_t> pixels = window.ReadPixels(&size);
  KvBitmap bitmap;
  if (!bitmap.installPixels(KvImageInfo::Make(size.width(), size.height(), kRGBA_8888_KvColorType,
                                              kPremul_KvAlphaType),
                            pixels.data(), static_cast<size_t>(size.width()) * 4)) {
    return false;
  }
  WriteFramePng(bitmap, out_dir, written);
  return true;
}

// Ticks begin frames until the window shows its `count`th presentation,
// and writes what it shows (read back from the GL framebuffer when it was
// presented) as the next PNG file. False when it never comes. The window
// is read as soon as it shows the frame, within the frame's interval, as
// the other paths write their file while the display draws: read after the
// interval, the readback and the PNG encoding would be added to every
// frame, and the frames would come slower than the display's interval.
bool PresentedOnWindow(gpu::SurfaceHandle window,
                       int count,
                       base::TimeDelta interval,
                       const base::FilePath& out_dir,
                       std::vector<base::FilePath>* written) {
  scoped_refptr<gpu::NativeWindow> native = gpu::NativeWindow::FromHandle(window);
  if (!native)
    return false;
  bool read = false;
  bool wrote = false;
  auto read_when_shown = [&] {
    if (!read && native->presentation_count() >= count) {
      read = true;
      wrote = WriteWindowPng(*native, out_dir, written);
    }
    return read;
  };
  return TickUntil(interval, /*gpu=*/true, read_when_shown, /*poll=*/true) && wrote;
}

// Paints into memory like the plain device and writes each swapped frame
// as a PNG file.
class PngWritingOutputDevice : public zell::SoftwareOutputDevice {
 public:
  PngWritingOutputDevice(scoped_refptr<base::SequencedTaskRunner> task_runner,
                         base::FilePath out_dir,
                         std::vector<base::FilePath>* written)
      : SoftwareOutputDevice(std::move(task_runner)),
        out_dir_(std::move(out_dir)),
        written_(written) {}

  void OnSwapBuffers(SwapBuffersCallback swap_ack_callback,
                     const zell::OutputSurfaceFrame& frame) override {
    WritePng();
    SoftwareOutputDevice::OnSwapBuffers(std::move(swap_ack_callback), frame);
  }

 private:
  void WritePng() {
    if (!surface())
      return;
    const gfx::Size size = viewport_pixel_size();
    KvBitmap bitmap;
    bitmap.allocN32Pixels(size.width(), size.height());
    if (surface()->readPixels(bitmap, 0, 0))
      WriteFramePng(bitmap, out_dir_, written_);
  }

  const base::FilePath out_dir_;
  std::vector<base::FilePath>* const written_;
};

// A compositor client: its sink's remote, and the client interface the
// service calls back, which logs what comes back.
class Client : public zell::wirram::CompositorFrameSinkClient {
 public:
  Client(const char* name, base::TimeTicks start, const base::TickClock* clock)
      : name_(name), start_(start), clock_(clock) {}

  void DidReceiveCompositorFrameAck(std::vector<zell::ReturnedResource> resources) override {
    Log("frame acknowledged, " + base::NumberToString(resources.size()) + " resources returned");
  }
  void OnBeginFrame(const zell::BeginFrameArgs& args,
                    const base::flat_map<uint32_t, zell::FrameTimingDetails>& details) override {
    for (const auto& [token, timing] : details) {
      Log("presentation of frame token " + base::NumberToString(token) +
          (timing.presentation_feedback.failed() ? " failed" : " presented"));
      ++presented_;
    }
  }
  void OnBeginFramePausedChanged(bool paused) override {}
  void ReclaimResources(std::vector<zell::ReturnedResource> resources) override {
    Log(base::NumberToString(resources.size()) + " resources reclaimed");
  }
  void OnCompositorFrameTransitionDirectiveProcessed(uint32_t sequence_id) override {}

  void Log(const std::string& text) { Timeline(start_, clock_->NowTicks(), name_ + ": " + text); }
  int presented() const { return presented_; }

 private:
  const std::string name_;
  const base::TimeTicks start_;
  const base::TickClock* const clock_;
  int presented_ = 0;
};

// The host's end of the display's client interface; a headless display
// asks nothing of it.
class HostDisplayClient : public zell::wirram::DisplayClient {
 public:
  void CreateLayeredWindowUpdater(
      wirra::PendingReceiver<zell::wirram::LayeredWindowUpdater> receiver) override {}
  void AddChildWindowToBrowser(gpu::SurfaceHandle child_window) override {}
};

// The browser's end of the GPU service's host interface: prints what the
// GPU process reports.
class DemoGpuHost : public zell::wirram::GpuHost {
 public:
  void DidInitialize(const gpu::GPUInfo& gpu_info, const gpu::GpuFeatureInfo&,
                     const std::optional<gpu::GPUInfo>&, const std::optional<gpu::GpuFeatureInfo>&,
                     const gfx::GpuExtraInfo&) override {
    std::printf("GPU service initialized\n");
  }
  void DidFailInitialize() override {}
  void DidCreateContextSuccessfully() override {}
  void DidCreateOffscreenContext(url::wirram::UrlPtr) override {}
  void DidDestroyOffscreenContext(url::wirram::UrlPtr) override {}
  void DidDestroyChannel(int32_t) override {}
  void DidDestroyAllChannels() override {}
  void DidLoseContext(bool, gpu::error::ContextLostReason, url::wirram::UrlPtr) override {
    std::printf("GPU service: a context was lost\n");
  }
  void DidUpdateGPUInfo(const gpu::GPUInfo& gpu_info) override {
    std::printf("GPU: %s, %s, %s\n", gpu_info.gl_vendor.c_str(), gpu_info.gl_renderer.c_str(),
                gpu_info.gl_version.c_str());
    gl_renderer = gpu_info.gl_renderer;
  }
  void DidUpdateOverlayInfo(gpu::OverlayInfo) override {}
  void DidUpdateDXGIInfo(gfx::wirram::DXGIInfoPtr) override {}
  void DisableGpuCompositing() override { std::printf("GPU service: GPU compositing off\n"); }
  void GetIsolationKey(int32_t, tressle::wirram::WebGPUExecutionContextTokenPtr,
                       GetIsolationKeyCallback callback) override {
    std::move(callback).Run(std::string());
  }
  void StoreBlobToDisk(const gpu::GpuDiskCacheHandle&, const std::string&,
                       const std::string&) override {}
  void RecordLogMessage(int32_t, const std::string&, const std::string& message) override {
    std::printf("GPU log: %s", message.c_str());
  }

  std::string gl_renderer;
};

// The GPU process inside the demo: the GPU service on a main and an IO
// thread of its own, and the display's GPU part made from it.
class GpuProcess : public zell::GpuServiceThreads {
 public:
  GpuProcess(wirra::PendingRemote<zell::wirram::GpuHost> host, bool vulkan)
      : GpuServiceThreads(vulkan, std::move(host), base::BindOnce([](zell::ExitCode code) {
                            std::fprintf(stderr, "GPU process exit %d\n", static_cast<int>(code));
                          })) {
    RunOnMain(base::BindOnce([](zell::GpuServiceImpl* service) { service->UpdateGPUInfoGL(); },
                             service()));
  }

  // Lends `rgba` (4 bytes a pixel, rows without padding) as a shared image
  // of the GPU service that `client` made: the display draws a client's
  // resources only from its own images.
  gpu::Mailbox LendImage(const FrameSinkId& client, const gfx::Size& size, const uint8_t* rgba) {
    const gpu::Mailbox mailbox = gpu::Mailbox::GenerateForSharedImage();
    gpu::SharedImageInfo info;
    info.size = size;
    info.usage = gpu::kSharedImageUsageDisplayRead;
    gpu::SharedImageManager* images = service()->shared_image_manager();
    if (!images->Register(mailbox, info, client.client_id()))
      return gpu::Mailbox();
    std::unique_ptr<gpu::KelvarImageRepresentation> image =
        gpu::SharedImageRepresentationFactory(images, nullptr).ProduceKelvar(mailbox);
    std::unique_ptr<gpu::KelvarImageRepresentation::ScopedWriteAccess> access =
        image ? image->BeginScopedWriteAccess() : nullptr;
    if (!access)
      return gpu::Mailbox();
    KvBitmap* pixels = access->bitmap();
    for (int y = 0; y < size.height(); ++y) {
      std::memcpy(pixels->getAddr(0, y), rgba + static_cast<size_t>(y) * size.width() * 4,
                  static_cast<size_t>(size.width()) * 4);
    }
    return mailbox;
  }

  void BindService(wirra::PendingReceiver<zell::wirram::GpuService> receiver) {
    RunOnMain(base::BindOnce(
        [](zell::GpuServiceImpl* service, wirra::PendingReceiver<zell::wirram::GpuService> r) {
          service->Bind(std::move(r));
        },
        service(), std::move(receiver)));
  }

  bool uses_compositor_gpu_thread() { return service()->compositor_gpu_thread() != nullptr; }
};

// The video client, as a client process runs it on its own thread: over
// the GPU channel the service gave it, it makes a command buffer, binds
// the decoder provider through it, has a decoder made and feeds it the
// packets. It makes each picture buffer's textures in the command buffer's
// context, reads each picture's planes back from them over the channel and
// then hands the buffer back.
class VideoClient : public media::wirram::GpuAcceleratedVideoDecoderClient {
 public:
  VideoClient(wirra::ScopedMessagePipeHandle channel,
              const std::vector<scoped_refptr<media::DecoderBuffer>>* packets,
              const gfx::Size& coded_size)
      : packets_(packets) {
    channel_.Bind(wirra::PendingRemote<gpu::wirram::GpuChannel>(std::move(channel), 0));
    channel_.set_disconnect_handler(base::BindOnce(&VideoClient::Gone, base::Unretained(this),
                                                   "the GPU channel closed"));
    channel_->CreateCommandBuffer(
        kVideoRouteId, command_buffer_.BindNewEndpointAndPassReceiver(),
        base::BindOnce(&VideoClient::OnCommandBuffer, base::Unretained(this), coded_size));
  }

  bool done() const { return done_; }
  // The pictures in order; fewer than the packets when something failed.
  std::vector<media::DecodedPlanes>& pictures() { return pictures_; }
  // The decoder's first error, or -1 when something else went wrong.
  int error() const { return errors_.empty() ? (failed_ ? -1 : 0) : errors_[0]; }
  size_t error_count() const { return errors_.size(); }

  // media::wirram::GpuAcceleratedVideoDecoderClient:
  void NotifyInitializationDone(bool) override {}
  void NotifyEndOfBitstreamBuffer(int32_t) override {}
  void ProvidePictureBuffers(uint32_t count, media::VideoPixelFormat, uint32_t textures_per_buffer,
                             gfx::Size size, uint32_t target) override {
    std::vector<media::wirram::PictureBufferAssignmentPtr> buffers;
    for (uint32_t i = 0; i < count; ++i) {
      std::vector<uint32_t> ids;
      for (uint32_t t = 0; t < textures_per_buffer; ++t) {
        ids.push_back(next_texture_id_++);
        command_buffer_->CreateTexture(ids.back(), target, /*GL_RGBA*/ 0x1908, size.width(),
                                       size.height());
      }
      const int32_t id = next_buffer_id_++;
      buffer_textures_[id] = ids;
      buffers.push_back(media::wirram::PictureBufferAssignment::New(id, std::move(ids)));
    }
    decoder_->AssignPictureBuffers(std::move(buffers));
  }
  void PictureReady(media::wirram::PicturePtr picture) override {
    const auto textures = buffer_textures_.find(picture->picture_buffer_id);
    if (textures == buffer_textures_.end() || textures->second.size() < 3) {
      Gone("the decoder named a picture buffer it was not given");
      return;
    }
    const size_t index = pictures_.size();
    const gfx::Size visible = picture->visible_rect.size();
    pictures_.emplace_back().size = visible;
    ++reads_pending_;
    auto planes_read = std::make_shared<int>(0);
    for (int p = 0; p < 3; ++p) {
      const gfx::Size plane = media::PlaneSize(p, visible);
      command_buffer_->ReadTexture(
          textures->second[p], plane.width(), plane.height(),
          base::BindOnce(&VideoClient::OnPlane, base::Unretained(this), index, p,
                         picture->picture_buffer_id, planes_read));
    }
  }
  void DismissPictureBuffer(int32_t id) override { buffer_textures_.erase(id); }
  void NotifyError(int32_t error) override { errors_.push_back(error); }

 private:
  void OnCommandBuffer(const gfx::Size& coded_size, bool created) {
    if (!created) {
      Gone("the video client's channel made no command buffer");
      return;
    }
    command_buffer_->BindMediaReceiver(provider_.BindNewEndpointAndPassReceiver());
    provider_.set_disconnect_handler(base::BindOnce(&VideoClient::Gone, base::Unretained(this),
                                                    "the decoder provider went away"));
    media::VideoDecodeAccelerator::Config config;
    config.profile = media::VP9PROFILE_PROFILE0;
    config.initial_expected_coded_size = coded_size;
    provider_->CreateAcceleratedVideoDecoder(
        config, decoder_.BindNewEndpointAndPassReceiver(),
        client_receiver_.BindNewEndpointAndPassRemote(),
        base::BindOnce(&VideoClient::DecodeAll, base::Unretained(this)));
    // A decoder that goes never answers the flush; the pictures it gave
    // before are still read.
    decoder_.set_disconnect_handler(base::BindOnce(
        [](VideoClient* self) {
          std::fprintf(stderr, "the video decoder went away\n");
          self->failed_ = true;
          self->flushed_ = true;
          self->MaybeDone();
        },
        base::Unretained(this)));
  }

  void DecodeAll(bool created) {
    if (!created) {
      Gone("the GPU service made no video decoder");
      return;
    }
    const auto& packets = *packets_;
    for (size_t i = 0; i < packets.size(); ++i) {
      auto region = base::UnsafeSharedMemoryRegion::Create(packets[i]->data_size());
      if (packets[i]->data_size()) {
        auto mapping = region.Map();
        std::memcpy(mapping.memory(), packets[i]->data(), packets[i]->data_size());
      }
      decoder_->Decode(media::BitstreamBuffer(static_cast<int32_t>(i), std::move(region),
                                              packets[i]->data_size(), 0,
                                              packets[i]->timestamp()));
    }
    // The pictures come before the flush's answer (they share its pipe);
    // their planes may still be on their way.
    decoder_->Flush(base::BindOnce(
        [](VideoClient* self) {
          self->flushed_ = true;
          self->MaybeDone();
        },
        base::Unretained(this)));
  }

  void OnPlane(size_t index, int plane, int32_t buffer_id, std::shared_ptr<int> planes_read,
               const std::optional<std::vector<uint8_t>>& texels) {
    if (!texels) {
      Gone("a picture's texture could not be read");
      return;
    }
    pictures_[index].planes[plane] = *texels;
    if (++*planes_read < 3)
      return;
    decoder_->ReusePictureBuffer(buffer_id);
    --reads_pending_;
    MaybeDone();
  }

  void MaybeDone() {
    if (flushed_ && reads_pending_ == 0)
      done_ = true;
  }

  void Gone(const char* reason) {
    if (done_)
      return;
    std::fprintf(stderr, "%s\n", reason);
    failed_ = true;
    done_ = true;
  }

  const std::vector<scoped_refptr<media::DecoderBuffer>>* const packets_;
  wirra::Remote<gpu::wirram::GpuChannel> channel_;
  wirra::AssociatedRemote<gpu::wirram::CommandBuffer> command_buffer_;
  wirra::AssociatedRemote<media::wirram::GpuAcceleratedVideoDecoderProvider> provider_;
  wirra::AssociatedRemote<media::wirram::GpuAcceleratedVideoDecoder> decoder_;
  wirra::AssociatedReceiver<media::wirram::GpuAcceleratedVideoDecoderClient> client_receiver_{this};
  std::map<int32_t, std::vector<uint32_t>> buffer_textures_;
  uint32_t next_texture_id_ = 1;
  int32_t next_buffer_id_ = 0;
  std::vector<media::DecodedPlanes> pictures_;
  std::vector<int32_t> errors_;
  int reads_pending_ = 0;
  bool flushed_ = false;
  bool failed_ = false;
  bool done_ = false;
};

// A request that reads the drawn frame back and writes it as the next PNG.
std::unique_ptr<zell::CopyOutputRequest> FrameReadback(base::FilePath out_dir,
                                                       std::vector<base::FilePath>* written) {
  return std::make_unique<zell::CopyOutputRequest>(
      zell::CopyOutputRequest::ResultFormat::RGBA,
      zell::CopyOutputRequest::ResultDestination::kSystemMemory,
      base::BindOnce(
          [](base::FilePath out_dir, std::vector<base::FilePath>* written,
             std::unique_ptr<zell::CopyOutputResult> result) {
            if (result->IsEmpty()) {
              std::fprintf(stderr, "a frame's readback came back empty\n");
              return;
            }
            auto access = result->ScopedAccessKvBitmap();
            WriteFramePng(access.bitmap(), out_dir, written);
          },
          std::move(out_dir), written));
}

std::unique_ptr<zell::CompositorRenderPass> MakePass(const gfx::Size& size) {
  auto pass = zell::CompositorRenderPass::Create();
  pass->SetNew(zell::CompositorRenderPassId::FromUnsafeValue(1), gfx::Rect(size), gfx::Rect(size),
               gfx::Transform());
  return pass;
}

zell::SharedQuadState* AddState(zell::CompositorRenderPass* pass,
                                const gfx::Transform& transform,
                                const gfx::Rect& layer_rect,
                                bool opaque) {
  zell::SharedQuadState* state = pass->CreateAndAppendSharedQuadState();
  state->SetAll(transform, layer_rect, layer_rect, gfx::MaskFilterInfo(), std::nullopt, opaque,
                1.0f, KvBlendMode::kSrcOver, 0, false);
  return state;
}

// A frame of `pass`, whose quads draw one lent RGBA resource `id` of
// `size` as `resource_id`: a shared image on the GPU path, else a shared
// bitmap.
CompositorFrame FrameLending(std::unique_ptr<zell::CompositorRenderPass> pass,
                             const gpu::Mailbox& id,
                             const gfx::Size& size,
                             bool gpu,
                             zell::ResourceId resource_id,
                             uint32_t frame_token) {
  zell::TransferableResource resource =
      gpu ? zell::TransferableResource::MakeGpu(
                id, /*texture_target=*/0x0DE1, gpu::SyncToken(), size,
                zell::SharedImageFormat::SinglePlane(zell::RGBA_8888), false)
          : zell::TransferableResource::MakeSoftware(
                id, size, zell::SharedImageFormat::SinglePlane(zell::RGBA_8888));
  resource.id = resource_id;
  return zell::CompositorFrameBuilder()
      .AddRenderPass(std::move(pass))
      .AddTransferableResource(resource)
      .SetFrameToken(frame_token)
      .Build();
}

// The child: green with the lent bitmap drawn as a texture in its corner;
// on the GPU path the bitmap is a shared image.
CompositorFrame ChildFrame(const gpu::Mailbox& bitmap_id, bool gpu, uint32_t frame_token) {
  auto pass = MakePass(kChildSize);
  const gfx::Rect texture_rect(gfx::Point(10, 10), kBitmapSize);
  zell::SharedQuadState* texture_state =
      AddState(pass.get(), gfx::Transform(), texture_rect, true);
  const zell::ResourceId resource_id = zell::ResourceId::FromUnsafeValue(1);
  pass->CreateAndAppendDrawQuad<zell::TextureDrawQuad>()->SetNew(
      texture_state, texture_rect, texture_rect, /*needs_blending=*/false, resource_id,
      /*premultiplied=*/true, gfx::PointF(0, 0), gfx::PointF(1, 1), KvColors::kTransparent,
      {1, 1, 1, 1}, /*flipped=*/false, /*nearest=*/true, /*secure_output=*/false,
      gfx::ProtectedVideoType::kClear);
  zell::SharedQuadState* state = AddState(pass.get(), gfx::Transform(), gfx::Rect(kChildSize), true);
  pass->CreateAndAppendDrawQuad<zell::SolidColorDrawQuad>()->SetNew(
      state, gfx::Rect(kChildSize), gfx::Rect(kChildSize), kChildColor, false);

  return FrameLending(std::move(pass), bitmap_id, kBitmapSize, gpu, resource_id, frame_token);
}

// The video: decoded picture `index`, lent as `picture_id`, drawn 1:1 as a
// texture quad. Each picture has a resource id of its own: an id names one
// resource until the service returns it.
CompositorFrame VideoFrame(size_t index,
                           const gpu::Mailbox& picture_id,
                           bool gpu,
                           uint32_t frame_token) {
  auto pass = MakePass(kVideoSize);
  const gfx::Rect rect(kVideoSize);
  zell::SharedQuadState* state = AddState(pass.get(), gfx::Transform(), rect, true);
  const zell::ResourceId resource_id =
      zell::ResourceId::FromUnsafeValue(static_cast<uint32_t>(index) + 1);
  pass->CreateAndAppendDrawQuad<zell::TextureDrawQuad>()->SetNew(
      state, rect, rect, /*needs_blending=*/false, resource_id, /*premultiplied=*/true,
      gfx::PointF(0, 0), gfx::PointF(1, 1), KvColors::kTransparent, {1, 1, 1, 1},
      /*flipped=*/false, /*nearest=*/true, /*secure_output=*/false,
      gfx::ProtectedVideoType::kClear);
  return FrameLending(std::move(pass), picture_id, kVideoSize, gpu, resource_id, frame_token);
}

// The parent: background, a bar, the child's surface at `child_offset` and
// the video's right of the stage; `copy_request` (may be null) reads the
// drawn frame back. The frame activates only once both embedded surfaces
// have theirs (waiting up to `deadline`), so every frame the display draws
// shows the three clients' frames of one step.
CompositorFrame ParentFrame(const SurfaceId& child,
                            const gfx::Vector2d& child_offset,
                            const SurfaceId& video,
                            uint32_t frame_token,
                            const zell::FrameDeadline& deadline,
                            std::unique_ptr<zell::CopyOutputRequest> copy_request = nullptr) {
  auto pass = MakePass(kDisplaySize);
  if (copy_request)
    pass->copy_requests.push_back(std::move(copy_request));
  const gfx::Rect video_rect(kVideoSize);
  zell::SharedQuadState* video_state =
      AddState(pass.get(), gfx::Transform::MakeTranslation(kVideoOffset.x(), kVideoOffset.y()),
               video_rect, true);
  pass->CreateAndAppendDrawQuad<zell::SurfaceDrawQuad>()->SetNew(
      video_state, video_rect, video_rect, zell::SurfaceRange(video), KvColors::kWhite,
      /*stretch_content=*/false);
  const gfx::Rect child_rect(kChildSize);
  zell::SharedQuadState* child_state = AddState(
      pass.get(), gfx::Transform::MakeTranslation(child_offset.x(), child_offset.y()), child_rect,
      true);
  pass->CreateAndAppendDrawQuad<zell::SurfaceDrawQuad>()->SetNew(
      child_state, child_rect, child_rect, zell::SurfaceRange(child), KvColors::kWhite,
      /*stretch_content=*/false);
  const gfx::Rect bar(0, kBarTop, kDisplaySize.width(), kDisplaySize.height() - kBarTop);
  zell::SharedQuadState* bar_state = AddState(pass.get(), gfx::Transform(), bar, true);
  pass->CreateAndAppendDrawQuad<zell::SolidColorDrawQuad>()->SetNew(bar_state, bar, bar, kBar,
                                                                     false);
  zell::SharedQuadState* state =
      AddState(pass.get(), gfx::Transform(), gfx::Rect(kDisplaySize), true);
  pass->CreateAndAppendDrawQuad<zell::SolidColorDrawQuad>()->SetNew(
      state, gfx::Rect(kDisplaySize), gfx::Rect(kDisplaySize), kBackground, false);
  return zell::CompositorFrameBuilder()
      .AddRenderPass(std::move(pass))
      .SetReferencedSurfaces({zell::SurfaceRange(child), zell::SurfaceRange(video)})
      .SetActivationDependencies({child, video})
      .SetDeadline(deadline)
      .SetFrameToken(frame_token)
      .Build();
}

// `distance` folded into 0 to `max`, as travelled by a point that bounces
// between the two.
int Bounce(int distance, int max) {
  const int position = distance % (2 * max);
  return position <= max ? position : 2 * max - position;
}

// The child moves 30 px right and 10 px down a frame, bouncing off the
// stage's edges and the bar: it is always wholly in view.
gfx::Vector2d ChildOffset(int frame) {
  return gfx::Vector2d(Bounce(20 + 30 * frame, kStageWidth - kChildSize.width()),
                       Bounce(30 + 10 * frame, kBarTop - kChildSize.height()));
}

// Reads a PNG back: its size and the premultiplied ARGB word at a pixel.
bool ReadPng(const base::FilePath& path, gfx::Size* size, std::vector<uint32_t>* pixels) {
  cairo_surface_t* image = cairo_image_surface_create_from_png(path.AsUTF8Unsafe().c_str());
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(image);
    return false;
  }
  cairo_surface_flush(image);
  const int width = cairo_image_surface_get_width(image);
  const int height = cairo_image_surface_get_height(image);
  const int stride = cairo_image_surface_get_stride(image);
  const unsigned char* data = cairo_image_surface_get_data(image);
  *size = gfx::Size(width, height);
  pixels->resize(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    std::memcpy(pixels->data() + static_cast<size_t>(y) * width, data + y * stride,
                static_cast<size_t>(width) * 4);
  cairo_surface_destroy(image);
  return true;
}

// Each of the four channels within 2 levels.
bool WithinTwo(uint32_t a, uint32_t b) {
  for (int shift = 0; shift < 32; shift += 8) {
    if (std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)) > 2)
      return false;
  }
  return true;
}

bool Near(uint32_t argb, KvColor4f expected) {
  auto channel = [](uint32_t word, int shift) { return static_cast<int>((word >> shift) & 0xff); };
  const int r = static_cast<int>(expected.fR * 255 + 0.5f);
  const int g = static_cast<int>(expected.fG * 255 + 0.5f);
  const int b = static_cast<int>(expected.fB * 255 + 0.5f);
  return std::abs(channel(argb, 16) - r) <= 2 && std::abs(channel(argb, 8) - g) <= 2 &&
         std::abs(channel(argb, 0) - b) <= 2 && channel(argb, 24) == 255;
}

// Each frame shows the background, the bar, the child's green and the
// child's bitmap where they were put, and frame n the video's picture n
// (wrapping) pixel for pixel: `video` holds the pictures as 32-bit words
// of the PNG's layout.
bool Verify(const std::vector<base::FilePath>& files,
            const std::vector<std::vector<uint32_t>>& video) {
  if (video.empty()) {
    std::fprintf(stderr, "no video pictures to compare with\n");
    return false;
  }
  bool ok = !files.empty();
  for (size_t i = 0; i < files.size(); ++i) {
    gfx::Size size;
    std::vector<uint32_t> pixels;
    if (!ReadPng(files[i], &size, &pixels) || size != kDisplaySize) {
      std::fprintf(stderr, "%s: not a %s PNG\n", files[i].AsUTF8Unsafe().c_str(),
                   kDisplaySize.ToString().c_str());
      ok = false;
      continue;
    }
    const gfx::Vector2d offset = ChildOffset(static_cast<int>(i));
    struct Probe {
      gfx::Point point;
      KvColor4f color;
      const char* what;
    } probes[] = {
        {gfx::Point(5, 5), kBackground, "parent background"},
        {gfx::Point(300, 220), kBar, "parent bar"},
        {gfx::Point(offset.x() + 100, offset.y() + 70), kChildColor, "child colour"},
        {gfx::Point(offset.x() + 30, offset.y() + 30),
         {kBitmapRGBA[0] / 255.0f, kBitmapRGBA[1] / 255.0f, kBitmapRGBA[2] / 255.0f, 1.0f},
         "child bitmap"},
    };
    for (const Probe& probe : probes) {
      if (!gfx::Rect(size).Contains(probe.point)) {
        std::fprintf(stderr, "%s: %s at %s is outside the image\n", files[i].AsUTF8Unsafe().c_str(),
                     probe.what, probe.point.ToString().c_str());
        ok = false;
        continue;
      }
      const uint32_t argb =
          pixels[static_cast<size_t>(probe.point.y()) * size.width() + probe.point.x()];
      if (!Near(argb, probe.color)) {
        std::fprintf(stderr, "%s: %s at %s is %08x\n", files[i].AsUTF8Unsafe().c_str(), probe.what,
                     probe.point.ToString().c_str(), argb);
        ok = false;
      }
    }
    const std::vector<uint32_t>& picture = video[i % video.size()];
    int apart = 0;
    for (int y = 0; y < kVideoSize.height(); ++y) {
      for (int x = 0; x < kVideoSize.width(); ++x) {
        const uint32_t got =
            pixels[static_cast<size_t>(y + kVideoOffset.y()) * size.width() + x + kVideoOffset.x()];
        const uint32_t want = picture[static_cast<size_t>(y) * kVideoSize.width() + x];
        if (!WithinTwo(got, want))
          ++apart;
      }
    }
    if (apart) {
      std::fprintf(stderr, "%s: %d pixels of video picture %zu differ\n",
                   files[i].AsUTF8Unsafe().c_str(), apart, i % video.size());
      ok = false;
    }
  }
  return ok;
}

// Every frame matches the frame of the same name in `reference_dir`: pixel
// for pixel when `exact` (the software path draws the same on every
// platform), else to within 2 levels per channel.
bool MatchesReference(const std::vector<base::FilePath>& files,
                      const base::FilePath& reference_dir,
                      bool exact) {
  bool ok = !files.empty();
  for (const base::FilePath& file : files) {
    gfx::Size size, reference_size;
    std::vector<uint32_t> pixels, reference;
    const base::FilePath reference_file = reference_dir.Append(file.BaseName());
    if (!ReadPng(file, &size, &pixels) || !ReadPng(reference_file, &reference_size, &reference) ||
        size != reference_size) {
      std::fprintf(stderr, "%s: no reference frame of its size in %s\n",
                   file.AsUTF8Unsafe().c_str(), reference_dir.AsUTF8Unsafe().c_str());
      ok = false;
      continue;
    }
    int apart = 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
      if (exact ? pixels[i] != reference[i] : !WithinTwo(pixels[i], reference[i]))
        ++apart;
    }
    if (apart) {
      std::fprintf(stderr, "%s: %d pixels differ from %s\n", file.AsUTF8Unsafe().c_str(), apart,
                   reference_file.AsUTF8Unsafe().c_str());
      ok = false;
    }
  }
  return ok;
}

// The video of a --video file: its packets, in order, and its coded size.
struct VideoFile {
  std::vector<scoped_refptr<media::DecoderBuffer>> packets;
  gfx::Size coded_size;
};

// The video of the file at `path` (with its packet index beside it), or
// why it cannot be shown as a VP9 video: read before anything starts, so
// that a file that cannot be shown is refused at once.
base::expected<VideoFile, std::string> ReadVideoFile(const std::string& path) {
  const base::expected<media::PacketFile, media::PacketFileError> file =
      media::ReadPacketFile(path);
  if (!file.has_value())
    return base::unexpected(file.error().ToString());
  const std::optional<size_t> video =
      file->index.FirstStreamOf(media::PacketIndex::Type::kVideo);
  if (!video)
    return base::unexpected(path + ".index names no video stream");
  const media::PacketIndex::Stream& stream = file->index.streams[*video];
  if (stream.codec != "vp9")
    return base::unexpected(path + ": the video is " + stream.codec + ", not VP9");
  // The largest the decode accelerator takes.
  constexpr int kMaxSide = 4096;
  if (stream.width_or_rate > kMaxSide || stream.height_or_channels > kMaxSide) {
    return base::unexpected(path + ": a video of " + base::NumberToString(stream.width_or_rate) +
                            "x" + base::NumberToString(stream.height_or_channels) +
                            ", larger than " + base::NumberToString(kMaxSide) + " each way");
  }
  VideoFile out{media::BuffersOf(*file, *video), media::VideoConfigOf(stream).coded_size()};
  if (out.packets.empty())
    return base::unexpected(path + ": no video packets");
  return out;
}

// A picture's I420 planes as opaque 32-bit pixels: in the 2D library's
// native order (blue, green, red, alpha in memory) for software bitmaps, in
// RGBA order for shared images.
std::vector<uint8_t> ToPixels(const media::DecodedPlanes& picture, bool rgba) {
  const gfx::Size& size = picture.size;
  const gfx::Size chroma = media::PlaneSize(1, size);
  std::vector<uint8_t> pixels(static_cast<size_t>(size.GetArea()) * 4);
  auto convert = rgba ? &libyuv::I420ToABGR : &libyuv::I420ToARGB;
  convert(picture.planes[0].data(), size.width(), picture.planes[1].data(), chroma.width(),
          picture.planes[2].data(), chroma.width(), pixels.data(), size.width() * 4, size.width(),
          size.height());
  return pixels;
}

// `picture` scaled to the video's quad (a copy when it has that size).
media::DecodedPlanes ToVideoSize(const media::DecodedPlanes& picture) {
  if (picture.size == kVideoSize)
    return picture;
  media::DecodedPlanes scaled;
  scaled.size = kVideoSize;
  for (int p = 0; p < 3; ++p)
    scaled.planes[p].resize(static_cast<size_t>(media::PlaneSize(p, kVideoSize).GetArea()));
  const gfx::Size from = media::PlaneSize(1, picture.size);
  const gfx::Size to = media::PlaneSize(1, kVideoSize);
  libyuv::I420Scale(picture.planes[0].data(), picture.size.width(), picture.planes[1].data(),
                    from.width(), picture.planes[2].data(), from.width(), picture.size.width(),
                    picture.size.height(), scaled.planes[0].data(), kVideoSize.width(),
                    scaled.planes[1].data(), to.width(), scaled.planes[2].data(), to.width(),
                    kVideoSize.width(), kVideoSize.height(), libyuv::kFilterBox);
  return scaled;
}

// Native-order pixels as the 32-bit words a PNG is read back as.
std::vector<uint32_t> ToWords(const std::vector<uint8_t>& pixels) {
  std::vector<uint32_t> words(pixels.size() / 4);
  std::memcpy(words.data(), pixels.data(), words.size() * 4);
  return words;
}

// What the command line asks for.
struct Options {
  base::FilePath out_dir;
  int frames = 3;
  bool gl_device = false;
  bool gpu = false;
  bool vulkan = false;
  std::string video_path;
};

// Reads the command line into `options`; false, with the exit code in
// `*exit_code`, when the program ends here (help, or a bad option).
bool ParseOptions(const base::CommandLine& command_line, Options* options, int* exit_code) {
  *exit_code = 0;
  if (command_line.HasSwitch("help")) {
    std::printf(
        "zell_demo [--out=<directory>] [--frames=<n>] [--verify] [--gpu]\n"
        "          [--gl-device] [--vulkan-device] [--reference=<directory>]\n"
        "          [--video=<file>] [--help]\n"
        "  --out=<directory>  where the frame_<n>.png files go (default zell_demo_frames)\n"
        "  --frames=<n>       how many frames to draw, 1 to 100 (default 3)\n"
        "  --verify           read the files back and check both clients' pixels\n"
        "  --gpu              composite through the GPU service on the GPU path\n"
        "  --gl-device        on the GPU path, present through a window's GL surface\n"
        "  --vulkan-device    with --gpu: present through the Vulkan output device\n"
        "  --reference=<dir>  compare every frame with the frame of the same name there\n"
        "  --video=<file>     the VP9 file (with its packet index) the video client shows\n"
        "  --help             print this\n");
    return false;
  }
  *exit_code = 2;
  options->out_dir = command_line.GetSwitchValuePath("out");
  if (options->out_dir.empty())
    options->out_dir = base::FilePath(FILE_PATH_LITERAL("zell_demo_frames"));
  if (command_line.HasSwitch("frames") &&
      (!base::StringToInt(command_line.GetSwitchValueASCII("frames"), &options->frames) ||
       options->frames < 1 || options->frames > 100)) {
    std::fprintf(stderr, "--frames takes 1 to 100 (see --help)\n");
    return false;
  }
  if (!base::CreateDirectory(options->out_dir)) {
    std::fprintf(stderr, "cannot create %s\n", options->out_dir.AsUTF8Unsafe().c_str());
    return false;
  }
  options->gl_device = command_line.HasSwitch("gl-device");
  options->gpu = options->gl_device || command_line.HasSwitch("gpu");
  options->vulkan = command_line.HasSwitch("vulkan-device");
  if (options->vulkan && !command_line.HasSwitch("gpu")) {
    std::fprintf(stderr, "--vulkan-device needs --gpu (see --help)\n");
    return false;
  }
  if (options->vulkan && options->gl_device) {
    std::fprintf(stderr, "--vulkan-device and --gl-device exclude each other (see --help)\n");
    return false;
  }
  options->video_path = command_line.GetSwitchValueASCII("video");
  if (options->video_path.empty())
    options->video_path = ZELL_DEMO_VIDEO;
  return true;
}

// The distinct sizes of `pictures`, in the order they first come.
std::vector<gfx::Size> SizesOf(const std::vector<media::DecodedPlanes>& pictures) {
  std::vector<gfx::Size> sizes;
  for (const media::DecodedPlanes& picture : pictures) {
    if (std::find(sizes.begin(), sizes.end(), picture.size) == sizes.end())
      sizes.push_back(picture.size);
  }
  return sizes;
}

// "a", "a and b", "a, b and c".
std::string ListOf(const std::vector<std::string>& items) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i)
    out += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
  return out;
}

// The size of the pictures, or every size with its count when the stream
// changes size: "160x120", "160x120 (8), 320x240 (8) and 96x64 (6)".
std::string DescribeSizes(const std::vector<media::DecodedPlanes>& pictures) {
  const std::vector<gfx::Size> sizes = SizesOf(pictures);
  std::vector<std::string> items;
  for (const gfx::Size& size : sizes) {
    const auto count = std::count_if(pictures.begin(), pictures.end(),
                                     [&](const media::DecodedPlanes& p) { return p.size == size; });
    items.push_back(size.ToString() +
                    (sizes.size() > 1 ? " (" + base::NumberToString(count) + ")" : ""));
  }
  return ListOf(items);
}

// Which pictures are scaled to the video's quad: nothing when none is,
// "; scaled to ..." when all are of one size, and the sizes scaled when
// the stream changes size.
std::string DescribeScaling(const std::vector<media::DecodedPlanes>& pictures) {
  const std::vector<gfx::Size> sizes = SizesOf(pictures);
  std::vector<std::string> scaled;
  for (const gfx::Size& size : sizes) {
    if (size != kVideoSize)
      scaled.push_back(size.ToString());
  }
  const std::string quad = " scaled to the video's " + kVideoSize.ToString() + " quad";
  if (scaled.empty())
    return std::string();
  if (sizes.size() == 1)
    return ";" + quad;
  return "; the pictures of " + ListOf(scaled) + quad;
}

// The video's pictures as the GPU service decoded them and as libvpx does,
// both scaled to the video's quad.
struct VideoPictures {
  std::vector<media::DecodedPlanes> decoded;
  std::vector<media::DecodedPlanes> reference;
  bool decoded_as_libvpx = false;
};

// The video client asks the GPU service for a channel and decodes the
// video over it; libvpx decodes it directly for the check. False, with the
// reason printed, when it cannot be shown.
bool DecodeVideo(const std::string& path,
                 const VideoFile& file,
                 GpuProcess* gpu_process,
                 VideoPictures* video) {
  const std::vector<scoped_refptr<media::DecoderBuffer>>& packets = file.packets;
  wirra::Remote<zell::wirram::GpuService> gpu_service;
  gpu_process->BindService(gpu_service.BindNewPipeAndPassReceiver());
  std::atomic<bool> channel_replied{false};
  wirra::ScopedMessagePipeHandle video_channel;
  gpu_service->EstablishGpuChannel(
      kVideoClientId, 0, /*is_gpu_host=*/false,
      base::BindOnce(
          [](std::atomic<bool>* replied, wirra::ScopedMessagePipeHandle* channel,
             wirra::ScopedMessagePipeHandle handle, const gpu::GPUInfo&,
             const gpu::GpuFeatureInfo&) {
            *channel = std::move(handle);
            *replied = true;
          },
          &channel_replied, &video_channel));
  RunUntil(std::chrono::seconds(30), [&] { return channel_replied.load(); });
  if (!video_channel.is_valid()) {
    std::fprintf(stderr, "the GPU service gave the video client no channel\n");
    return false;
  }
  int decode_error = 0;
  {
    VideoClient client(std::move(video_channel), &packets, file.coded_size);
    if (!RunUntil(std::chrono::seconds(60), [&] { return client.done(); }))
      std::fprintf(stderr, "the video decode did not end\n");
    video->decoded = std::move(client.pictures());
    decode_error = client.done() ? client.error() : -1;
    if (client.error_count() > 1)
      std::fprintf(stderr, "the video decoder reported %zu errors\n", client.error_count());
  }
  media::LibvpxPictures reference = media::LibvpxDecode(packets, /*vp9=*/true);
  video->reference = std::move(reference.pictures);
  if (decode_error || video->decoded.empty()) {
    std::fprintf(stderr, "%s: %zu pictures of %zu packets decoded over the GPU channel, then %s\n",
                 path.c_str(), video->decoded.size(), packets.size(),
                 decode_error == 3   ? "a packet the decoder could not read (error 3)"
                 : decode_error == 4 ? "a picture format it cannot show (error 4)"
                 : decode_error      ? ("error " + base::NumberToString(decode_error)).c_str()
                                     : "nothing");
    return false;
  }
  video->decoded_as_libvpx = video->decoded == video->reference && !reference.error;
  std::printf("video: %zu pictures of %s decoded over the GPU channel, %s libvpx's%s\n",
              video->decoded.size(), DescribeSizes(video->decoded).c_str(),
              video->decoded_as_libvpx ? "identical to" : "NOT identical to",
              DescribeScaling(video->decoded).c_str());
  // Shown in the video's quad at its size.
  for (auto* pictures : {&video->decoded, &video->reference}) {
    for (media::DecodedPlanes& picture : *pictures)
      picture = ToVideoSize(picture);
  }
  return true;
}

// The display compositor's side as a host sets it up: a bitmap registry, a
// provider of output surfaces (software ones write PNG files), the frame
// sink manager behind its interface, and the three clients' sinks: the
// parent's the root sink of a display, the child's and the video's
// embedded by it.
struct Scene {
  Scene(const Options& options,
        GpuProcess* gpu_process,
        scoped_refptr<base::SingleThreadTaskRunner> runner,
        base::TimeTicks start,
        const base::TickClock* clock)
      : provider(options.gpu ? gpu_process : nullptr, /*headless=*/true),
        parent("parent", start, clock),
        child("child", start, clock),
        video("video", start, clock) {
    provider.SetSoftwareDeviceFactory(base::BindRepeating(
        [](scoped_refptr<base::SequencedTaskRunner> runner, base::FilePath dir,
           std::vector<base::FilePath>* files,
           gpu::SurfaceHandle) -> std::unique_ptr<zell::SoftwareOutputDevice> {
          return std::make_unique<PngWritingOutputDevice>(runner, dir, files);
        },
        runner, options.out_dir, &written));
    manager = std::make_unique<zell::FrameSinkManagerImpl>(
        zell::FrameSinkManagerImpl::InitParams(&bitmap_manager, &provider));
    manager->BindAndSetClient(host.BindNewPipeAndPassReceiver(), runner,
                              wirra::PendingRemote<zell::wirram::FrameSinkManagerClient>());
    host->RegisterFrameSinkId(kParentSink, /*report_activation=*/false);
    host->RegisterFrameSinkId(kChildSink, /*report_activation=*/false);
    host->RegisterFrameSinkId(kVideoSink, /*report_activation=*/false);
    host->RegisterFrameSinkHierarchy(kParentSink, kChildSink);
    host->RegisterFrameSinkHierarchy(kParentSink, kVideoSink);

    auto params = zell::wirram::RootCompositorFrameSinkParams::New();
    params->frame_sink_id = kParentSink;
    // With the GL device the display draws to a window of its own; a
    // Vulkan device presents to a window too; the others draw offscreen.
    window = options.gl_device ? gpu::NativeWindow::Create()
             : options.vulkan  ? kDemoWindow
                               : gpu::kNullSurfaceHandle;
    params->widget = window;
    if (options.gl_device)
      std::printf("GL device: the display presents on a window's GL surface\n");
    params->gpu_compositing = options.gpu;
    params->compositor_frame_sink = parent_sink.BindNewEndpointAndPassReceiver();
    params->compositor_frame_sink_client = parent_receiver.BindNewPipeAndPassRemote();
    params->display_private = display_private.BindNewEndpointAndPassReceiver();
    params->display_client = display_client_receiver.BindNewPipeAndPassRemote();
    host->CreateRootCompositorFrameSink(std::move(params));
    host->CreateCompositorFrameSink(kChildSink, std::nullopt,
                                    child_sink.BindNewPipeAndPassReceiver(),
                                    child_receiver.BindNewPipeAndPassRemote());
    host->CreateCompositorFrameSink(kVideoSink, std::nullopt,
                                    video_sink.BindNewPipeAndPassReceiver(),
                                    video_receiver.BindNewPipeAndPassRemote());
  }

  std::vector<base::FilePath> written;
  zell::ServerSharedBitmapManager bitmap_manager;
  zell::OutputSurfaceProviderImpl provider;
  std::unique_ptr<zell::FrameSinkManagerImpl> manager;
  wirra::Remote<zell::wirram::FrameSinkManager> host;
  gpu::SurfaceHandle window = gpu::kNullSurfaceHandle;
  HostDisplayClient display_client;
  wirra::Receiver<zell::wirram::DisplayClient> display_client_receiver{&display_client};
  Client parent;
  wirra::Receiver<zell::wirram::CompositorFrameSinkClient> parent_receiver{&parent};
  wirra::AssociatedRemote<zell::wirram::CompositorFrameSink> parent_sink;
  wirra::AssociatedRemote<zell::wirram::DisplayPrivate> display_private;
  Client child;
  wirra::Receiver<zell::wirram::CompositorFrameSinkClient> child_receiver{&child};
  wirra::Remote<zell::wirram::CompositorFrameSink> child_sink;
  Client video;
  wirra::Receiver<zell::wirram::CompositorFrameSinkClient> video_receiver{&video};
  wirra::Remote<zell::wirram::CompositorFrameSink> video_sink;
};

// The child lends a bitmap for its texture and the video each decoded
// picture: shared bitmaps, or on the GPU path shared images of the GPU
// service. False, with the reason printed, when one cannot be lent.
bool LendResources(Scene& scene,
                   GpuProcess* gpu_process,
                   bool gpu,
                   const std::vector<media::DecodedPlanes>& pictures,
                   gpu::Mailbox* bitmap_id,
                   std::vector<gpu::Mailbox>* picture_ids) {
  std::vector<uint8_t> bitmap_rgba;
  for (int i = 0; i < kBitmapSize.GetArea(); ++i)
    bitmap_rgba.insert(bitmap_rgba.end(), kBitmapRGBA, kBitmapRGBA + 4);
  *bitmap_id = gpu ? gpu_process->LendImage(kChildSink, kBitmapSize, bitmap_rgba.data())
                   : zell::SharedBitmap::GenerateId();
  if (bitmap_id->IsZero()) {
    std::fprintf(stderr, "no shared image\n");
    return false;
  }
  base::MappedReadOnlyRegion shared =
      base::ReadOnlySharedMemoryRegion::Create(kBitmapSize.GetArea() * 4);
  if (!shared.IsValid()) {
    std::fprintf(stderr, "no shared memory\n");
    return false;
  }
  auto* bytes = static_cast<uint8_t*>(shared.mapping.memory());
  for (int i = 0; i < kBitmapSize.GetArea(); ++i)
    std::memcpy(bytes + i * 4, kBitmapPixel, 4);
  if (!gpu)
    scene.child_sink->DidAllocateSharedBitmap(std::move(shared.region), *bitmap_id);

  for (const media::DecodedPlanes& picture : pictures) {
    const std::vector<uint8_t> pixels = ToPixels(picture, /*rgba=*/gpu);
    if (gpu) {
      picture_ids->push_back(gpu_process->LendImage(kVideoSink, kVideoSize, pixels.data()));
      if (picture_ids->back().IsZero()) {
        std::fprintf(stderr, "no shared image for a video picture\n");
        return false;
      }
      continue;
    }
    base::MappedReadOnlyRegion region = base::ReadOnlySharedMemoryRegion::Create(pixels.size());
    if (!region.IsValid()) {
      std::fprintf(stderr, "no shared memory for a video picture\n");
      return false;
    }
    std::memcpy(region.mapping.memory(), pixels.data(), pixels.size());
    picture_ids->push_back(zell::SharedBitmap::GenerateId());
    scene.video_sink->DidAllocateSharedBitmap(std::move(region.region), picture_ids->back());
  }
  return true;
}

// Each frame: the three clients submit, the parent moving the child, and
// the display draws (a PNG file each). False, with the reason printed, when
// a frame is not drawn.
bool DrawFrames(Scene& scene,
                const Options& options,
                const gpu::Mailbox& bitmap_id,
                const std::vector<gpu::Mailbox>& picture_ids,
                base::TimeTicks start,
                const base::TickClock* clock) {
  const bool gpu = options.gpu;
  const base::UnguessableToken parent_token = base::UnguessableToken::Create();
  const base::UnguessableToken video_token = base::UnguessableToken::Create();
  const base::UnguessableToken child_token = base::UnguessableToken::Create();
  uint32_t frame_token = 0;
  std::vector<base::FilePath>& written = scene.written;
  for (int frame = 0; frame < options.frames; ++frame) {
    // A new surface of each embedded client per step: a client's frame
    // damages nothing the display shows until the parent's frame of the
    // same step embeds it, so no draw mixes two steps, however late the
    // display's thread gets to the three submissions.
    const uint32_t step = static_cast<uint32_t>(frame) + 1;
    const SurfaceId video_surface(kVideoSink, LocalSurfaceId(1, step, video_token));
    const SurfaceId child_surface(kChildSink, LocalSurfaceId(1, step, child_token));
    scene.child.Log("submits frame " + base::NumberToString(frame));
    scene.child_sink->SubmitCompositorFrame(child_surface.local_surface_id(),
                                            ChildFrame(bitmap_id, gpu, ++frame_token),
                                            std::nullopt, 0);
    const size_t picture = frame % picture_ids.size();
    scene.video.Log("submits picture " + base::NumberToString(picture));
    scene.video_sink->SubmitCompositorFrame(
        video_surface.local_surface_id(),
        VideoFrame(picture, picture_ids[picture], gpu, ++frame_token), std::nullopt, 0);
    scene.parent.Log("submits frame " + base::NumberToString(frame) + ", child at " +
                     ChildOffset(frame).ToString());
    scene.parent_sink->SubmitCompositorFrame(
        LocalSurfaceId(1, 1, parent_token),
        ParentFrame(child_surface, ChildOffset(frame), video_surface, ++frame_token,
                    zell::FrameDeadline(clock->NowTicks(), kActivationDeadlineInFrames,
                                        kFrameInterval, /*use_default_lower_bound_deadline=*/false),
                    gpu && !options.gl_device ? FrameReadback(options.out_dir, &written)
                                              : nullptr),
        std::nullopt, 0);
    const size_t drawn = written.size();
    if (options.gl_device && !PresentedOnWindow(scene.window, frame + 1, kFrameInterval,
                                                options.out_dir, &written)) {
      std::fprintf(stderr, "frame %d was not presented on the window\n", frame);
      return false;
    }
    // On the GPU paths the readback comes back through the display
    // compositor's thread.
    if (!TickUntil(kFrameInterval, gpu,
                   [&] { return written.size() != drawn; })) {
      std::fprintf(stderr, "frame %d was not drawn\n", frame);
      return false;
    }
    Timeline(start, clock->NowTicks(), "display drew " + written.back().AsUTF8Unsafe());
  }
  // Acknowledgements and presentation feedback of the last frame.
  RunFor(kFrameInterval * 3);
  return true;
}

// --verify and --reference: the exit code. Frames drawn in software must
// equal the reference exactly.
int CheckFrames(const base::CommandLine& command_line,
                const Options& options,
                const std::vector<base::FilePath>& written,
                const VideoPictures& video) {
  if (command_line.HasSwitch("verify")) {
    std::vector<std::vector<uint32_t>> expected_video;
    for (const media::DecodedPlanes& picture : video.reference)
      expected_video.push_back(ToWords(ToPixels(picture, /*rgba=*/false)));
    if (!video.decoded_as_libvpx || !Verify(written, expected_video)) {
      std::fprintf(stderr, "verification failed\n");
      return 1;
    }
    std::printf("verified: size %s, both clients' content at known pixels, every video pixel\n",
                kDisplaySize.ToString().c_str());
  }
  if (command_line.HasSwitch("reference")) {
    const base::FilePath reference = command_line.GetSwitchValuePath("reference");
    if (!MatchesReference(written, reference, /*exact=*/!options.gpu)) {
      std::fprintf(stderr, "frames differ from the reference\n");
      return 1;
    }
    std::printf("every frame matches %s\n", reference.AsUTF8Unsafe().c_str());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  base::CommandLine::Init(argc, argv);
  const base::CommandLine& command_line = *base::CommandLine::ForCurrentProcess();
  Options options;
  if (int exit_code = 0; !ParseOptions(command_line, &options, &exit_code))
    return exit_code;
  const base::expected<VideoFile, std::string> video_file = ReadVideoFile(options.video_path);
  if (!video_file.has_value()) {
    std::fprintf(stderr, "%s\n", video_file.error().c_str());
    return 1;
  }
  base::SingleThreadTaskExecutor executor;
  // The display compositor's work runs on a thread of its own when the GPU
  // service has the compositor GPU thread.
  auto features = std::make_unique<base::FeatureList>();
  features->InitializeFromCommandLine(features::kEnableDrDc.name, std::string());
  base::FeatureList::SetInstance(std::move(features));
  // On the GPU path the GPU process runs beside the display compositor.
  DemoGpuHost gpu_host;
  wirra::Receiver<zell::wirram::GpuHost> gpu_host_receiver(&gpu_host);
  // The GPU process decodes the video on either path.
  auto gpu_process =
      std::make_unique<GpuProcess>(gpu_host_receiver.BindNewPipeAndPassRemote(), options.vulkan);
  if (options.vulkan && !gpu_process->has_vulkan()) {
    std::fprintf(stderr, "no Vulkan device: is Mesa's Vulkan driver installed?\n");
    return 1;
  }
  if (options.vulkan)
    std::printf("GPU path: the display is presented through the Vulkan output device\n");
  if (options.gpu) {
    std::printf("GPU path: %s\n", gpu_process->uses_compositor_gpu_thread()
                                      ? "the display's GPU work runs on the compositor GPU thread"
                                      : "the display's GPU work runs on the GPU main thread");
  }
  VideoPictures video;
  if (!DecodeVideo(options.video_path, video_file.value(), gpu_process.get(), &video))
    return 1;

  const base::TickClock* clock = base::DefaultTickClock::GetInstance();
  const base::TimeTicks start = clock->NowTicks();
  Scene scene(options, gpu_process.get(), executor.task_runner(), start, clock);
  base::RunLoop().RunUntilIdle();
  scene.display_private->Resize(kDisplaySize);
  scene.display_private->SetDisplayVisible(true);

  gpu::Mailbox bitmap_id;
  std::vector<gpu::Mailbox> picture_ids;
  if (!LendResources(scene, gpu_process.get(), options.gpu, video.decoded, &bitmap_id,
                     &picture_ids) ||
      !DrawFrames(scene, options, bitmap_id, picture_ids, start, clock)) {
    return 1;
  }
  std::printf("%zu frames written to %s; presentations: parent %d, child %d, video %d\n",
              scene.written.size(), options.out_dir.AsUTF8Unsafe().c_str(),
              scene.parent.presented(), scene.child.presented(), scene.video.presented());
  return CheckFrames(command_line, options, scene.written, video);
}
