#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_TEST_FAKE_GL_SURFACE_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_TEST_FAKE_GL_SURFACE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "gpu/gl/gl_objects.h"

namespace zell {

// A GL surface with scripted answers that logs what it is asked; without a
// window it stands for an offscreen (surfaceless) surface. Swaps complete
// with `swap_result`; asynchronous ones wait for RunPendingSwaps.
class FakeGLSurface : public gl::GLSurface {
 public:
  struct Answers {
    bool resize_succeeds = true;
    bool post_sub_buffer = false;
    bool async_swap = false;
    bool dc_layers = false;
    bool swap_timestamps = false;
    int buffer_count = 2;
    gpu::SurfaceOrigin origin = gpu::SurfaceOrigin::kBottomLeft;
    gl::GLSurfaceFormat format;
    // The framebuffer object that draws into the surface.
    unsigned int framebuffer = 0;
    gfx::SwapResult swap_result = gfx::SwapResult::ACK;
  };

  explicit FakeGLSurface(gpu::SurfaceHandle window = gpu::kNullSurfaceHandle);

  Answers& answers() { return answers_; }
  // "Resize WxH", "SwapBuffers", "PostSubBuffer x,y WxH", "Backbuffer 1/0",
  // "FrameRate r", ...
  const std::vector<std::string>& calls() const { return calls_; }
  // The frame data of each swap asked for, and of each SetFrameData, in order.
  const std::vector<int64_t>& swap_data() const { return swap_data_; }
  const std::vector<int64_t>& frame_data() const { return frame_data_; }
  // Completes the asynchronous swaps asked for so far, in order.
  void RunPendingSwaps();

  // gl::GLSurface:
  gl::GLDisplay* GetGLDisplay() const override { return nullptr; }
  void* GetHandle() const override { return nullptr; }
  gfx::Size GetSize() const override { return size_; }
  bool IsOffscreen() const override { return window_ == gpu::kNullSurfaceHandle; }
  const gl::GLSurfaceFormat& GetFormat() const override { return answers_.format; }
  gpu::SurfaceHandle GetSurfaceHandle() const override { return window_; }
  bool Resize(const gfx::Size& size) override;
  bool IsSurfaceless() const override { return IsOffscreen(); }
  gpu::SurfaceOrigin GetOrigin() const override { return answers_.origin; }
  int GetBufferCount() const override { return answers_.buffer_count; }
  bool SupportsAsyncSwap() override { return answers_.async_swap; }
  bool SupportsPostSubBuffer() override { return answers_.post_sub_buffer; }
  bool SupportsDCLayers() const override { return answers_.dc_layers; }
  bool SupportsSwapTimestamps() const override { return answers_.swap_timestamps; }
  void SetEnableSwapTimestamps() override;
  gfx::SwapResult SwapBuffers(PresentationCallback callback, gl::FrameData data) override;
  gfx::SwapResult PostSubBuffer(int x,
                                int y,
                                int width,
                                int height,
                                PresentationCallback callback,
                                gl::FrameData data) override;
  void SwapBuffersAsync(SwapCompletionCallback completion,
                        PresentationCallback callback,
                        gl::FrameData data) override;
  bool SetBackbufferAllocation(bool allocated) override;
  unsigned GetBackingFramebufferObject() override { return answers_.framebuffer; }
  void SetFrameRate(float frame_rate) override;
  void OnMakeCurrent(gl::GLContext* context) override;
  void SetFrameData(gl::FrameData data) override { frame_data_.push_back(data.seq); }

 private:
  ~FakeGLSurface() override;
  gfx::SwapResult Swapped(const std::string& call,
                          PresentationCallback callback,
                          gl::FrameData data);

  const gpu::SurfaceHandle window_;
  Answers answers_;
  gfx::Size size_;
  std::vector<std::string> calls_;
  std::vector<int64_t> swap_data_;
  std::vector<int64_t> frame_data_;
  std::vector<SwapCompletionCallback> pending_swaps_;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_TEST_FAKE_GL_SURFACE_H_
