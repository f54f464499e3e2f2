#include "gpu/egl/image_transport_surface.h"

#if !defined(_WIN32)
#include <EGL/egl.h>
#endif

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "base/functional/callback_helpers.h"
#include "base/test/task_environment.h"
#include "gpu/egl/direct_gles2_interface.h"
#include "gpu/egl/gl_api.h"
#include "gpu/egl/gl_fence.h"
#include "gpu/egl/gl_init.h"
#include "gpu/egl/native_window.h"
#include "gtest/gtest.h"
#include "kelvar/core/kv_canvas.h"
#include "kelvar/core/kv_paint.h"
#include "kelvar/core/kv_surface.h"
#include "kelvar/gpu/gl/zkx_gl_interface.h"
#include "kelvar/gpu/zkx_backend_semaphore.h"
#include "kelvar/gpu/zkx_backend_surface.h"
#include "kelvar/gpu/zkx_direct_context.h"

namespace gpu {
namespace {

// A window's GL surface (Mesa's, through EGL on Linux and WGL under wine),
// with a context current on it and the 2D library's context over that
// context's GL.
class WindowSurfaceTest : public testing::Test {
 protected:
  void SetUp() override {
    display_ = gl::init::InitializeGLOneOff();
    ASSERT_TRUE(display_) << "no GL display";
    handle_ = NativeWindow::Create();
    window_ = NativeWindow::FromHandle(handle_);
    surface_ = ImageTransportSurface::CreateNativeGLSurface(display_, nullptr, handle_,
                                                            gl::GLSurfaceFormat());
    ASSERT_TRUE(surface_);
    ASSERT_TRUE(surface_->Resize(gfx::Size(8, 6), 1.f, gfx::ColorSpace(), true));
    share_group_ = base::MakeRefCounted<gl::GLShareGroup>();
    context_ = gl::init::CreateGLContext(share_group_.get(), surface_.get(), gl::GLContextAttribs());
    ASSERT_TRUE(context_);
    ASSERT_TRUE(context_->MakeCurrent(surface_.get()));
    zkx_ = ZkxDirectContext::MakeGL(context_->CreateZkxGLInterface(), ZkxContextOptions());
    ASSERT_TRUE(zkx_);
  }

  void TearDown() override {
    framebuffer_ = nullptr;
    zkx_ = nullptr;
    if (context_)
      context_->ReleaseCurrent(surface_.get());
    context_ = nullptr;
    surface_ = nullptr;
    NativeWindow::Destroy(handle_);
  }

  // Framebuffer 0 of the surface as a drawing surface.
  KvSurface* Framebuffer() {
    if (!framebuffer_) {
      ZkxBackendRenderTarget target(8, 6, 1, 0, ZkxGLFramebufferInfo{0, kZkxGL_RGBA8});
      framebuffer_ = KvSurface::MakeFromBackendRenderTarget(
          zkx_.get(), target, kBottomLeft_ZkxSurfaceOrigin, kRGBA_8888_KvColorType, nullptr,
          nullptr);
    }
    return framebuffer_.get();
  }

  void Fill(const KvRect& rect, KvColor color) {
    KvPaint paint;
    paint.setColor(color);
    paint.setBlendMode(KvBlendMode::kSrc);
    Framebuffer()->getCanvas()->drawRect(rect, paint);
    Framebuffer()->flush(ZkxFlushInfo());
  }

  uint32_t WindowPixel(int x, int y) {
    gfx::Size size;
    window_->ReadPixels(&size);
    EXPECT_EQ(size, gfx::Size(8, 6));
    return window_->GetPixel(x, y);
  }

  base::test::TaskEnvironment task_environment_;
  gl::GLDisplay* display_ = nullptr;
  SurfaceHandle handle_ = kNullSurfaceHandle;
  scoped_refptr<NativeWindow> window_;
  scoped_refptr<gl::GLSurface> surface_;
  scoped_refptr<gl::GLShareGroup> share_group_;
  scoped_refptr<gl::GLContext> context_;
  kv_sp<ZkxDirectContext> zkx_;
  kv_sp<KvSurface> framebuffer_;
};

TEST_F(WindowSurfaceTest, PresentsWhatTheFramebufferSurfaceDrew) {
  EXPECT_FALSE(surface_->IsOffscreen());
  EXPECT_FALSE(surface_->IsSurfaceless());
  EXPECT_TRUE(surface_->SupportsPostSubBuffer());
  ASSERT_TRUE(Framebuffer());
  // Top half red, bottom half blue: the window shows it the right way up.
  Fill(KvRect::MakeWH(8, 3), KV_ColorRED);
  Fill(KvRect::MakeXYWH(0, 3, 8, 3), KV_ColorBLUE);
  EXPECT_EQ(surface_->SwapBuffers(base::DoNothing(), gl::FrameData()), gfx::SwapResult::ACK);
  EXPECT_EQ(window_->presentation_count(), 1);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(WindowPixel(x, y), y < 3 ? 0xFF0000FFu : 0x0000FFFFu) << x << "," << y;
  }

  // A sub-buffer presents only its rectangle (GL's lower left corner: the
  // window's bottom rows); the rest of the window keeps the last frame.
  Fill(KvRect::MakeWH(8, 6), KV_ColorGREEN);
  EXPECT_EQ(surface_->PostSubBuffer(2, 0, 4, 2, base::DoNothing(), gl::FrameData()),
            gfx::SwapResult::ACK);
  EXPECT_EQ(window_->last_presented_rect(), gfx::Rect(2, 4, 4, 2));
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool damaged = x >= 2 && x < 6 && y >= 4;
      const uint32_t old = y < 3 ? 0xFF0000FFu : 0x0000FFFFu;
      EXPECT_EQ(WindowPixel(x, y), damaged ? 0x00FF00FFu : old) << x << "," << y;
    }
  }
}

// Fences that leave the process exist only where the display exports
// them; Mesa's software driver has in-process fences only, so none is made,
// and WGL has none.
TEST_F(WindowSurfaceTest, GpuFencesOnlyWhereTheDisplayExportsThem) {
#if defined(_WIN32)
  const bool exports = false;
#else
  const char* extensions = eglQueryString(eglGetCurrentDisplay(), EGL_EXTENSIONS);
  ASSERT_TRUE(extensions);
  const std::string names = std::string(" ") + extensions + " ";
  const bool exports = names.find(" EGL_ANDROID_native_fence_sync ") != std::string::npos;
#endif
  EXPECT_EQ(gl::GLFence::IsGpuFenceSupported(), exports);
  std::unique_ptr<gl::GLFence> fence = gl::GLFence::CreateForGpuFence();
  EXPECT_EQ(fence != nullptr, exports);
  if (fence) {
    EXPECT_FALSE(fence->GetGpuFenceHandle().is_null());
  }
}

TEST_F(WindowSurfaceTest, ResizeKeepsTheContextCurrentAndRefusesEmptySizes) {
  EXPECT_FALSE(surface_->Resize(gfx::Size()));
  ASSERT_TRUE(surface_->Resize(gfx::Size(5, 4)));
  EXPECT_EQ(surface_->GetSize(), gfx::Size(5, 4));
  EXPECT_TRUE(context_->IsCurrent(surface_.get()));
  EXPECT_EQ(surface_->SwapBuffers(base::DoNothing(), gl::FrameData()), gfx::SwapResult::ACK);
  gfx::Size size;
  window_->ReadPixels(&size);
  EXPECT_EQ(size, gfx::Size(5, 4));
}

TEST_F(WindowSurfaceTest, PresentingFailsWhenAnotherSurfaceIsCurrent) {
  scoped_refptr<gl::GLSurface> other = gl::init::CreateOffscreenGLSurface(display_, gfx::Size(2, 2));
  ASSERT_TRUE(other);
  ASSERT_TRUE(context_->MakeCurrent(other.get()));
  EXPECT_EQ(surface_->SwapBuffers(base::DoNothing(), gl::FrameData()), gfx::SwapResult::FAILED);
  EXPECT_EQ(window_->presentation_count(), 0);
}

// The context is GL ES 3 on every platform, and the GLES2 interface calls
// it directly: a framebuffer object cleared through the interface reads
// back its colour, and the layer's GL names reach the same context.
TEST(DirectGLES2InterfaceTest, DrawsIntoTheCurrentGLES3Context) {
  gl::GLDisplay* display = gl::init::InitializeGLOneOff();
  ASSERT_TRUE(display);
  scoped_refptr<gl::GLSurface> surface = gl::init::CreateOffscreenGLSurface(display, gfx::Size());
  ASSERT_TRUE(surface);
  EXPECT_TRUE(surface->IsSurfaceless());
  scoped_refptr<gl::GLContext> context =
      gl::init::CreateGLContext(nullptr, surface.get(), gl::GLContextAttribs());
  ASSERT_TRUE(context);
  EXPECT_FALSE(gl::init::HasCurrentContext());
  EXPECT_EQ(context->GetGLVersion(), "") << "not current";
  ASSERT_TRUE(context->MakeCurrent(surface.get()));
  EXPECT_TRUE(context->IsCurrent(surface.get()));
  EXPECT_TRUE(gl::init::HasCurrentContext());
  EXPECT_EQ(context->GetGLVersion().rfind("OpenGL ES 3.", 0), 0u) << context->GetGLVersion();
  EXPECT_TRUE(context->CreateZkxGLInterface());

  gles2::DirectGLES2Interface gl;
  GLuint texture = 0;
  GLuint framebuffer = 0;
  gl.GenTextures(1, &texture);
  gl.BindTexture(GL_TEXTURE_2D, texture);
  gl.TexStorage2DEXT(GL_TEXTURE_2D, 1, GL_RGBA8, 4, 4);
  gl.GenFramebuffers(1, &framebuffer);
  gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  ASSERT_EQ(gl.CheckFramebufferStatus(GL_FRAMEBUFFER), GLenum{GL_FRAMEBUFFER_COMPLETE});
  gl.ClearColor(0.f, 1.f, 0.f, 1.f);
  gl.Clear(GL_COLOR_BUFFER_BIT);
  uint8_t pixel[4] = {};
  glReadPixels(3, 3, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  EXPECT_EQ(std::vector<uint8_t>(pixel, pixel + 4), (std::vector<uint8_t>{0, 255, 0, 255}));
  EXPECT_EQ(gl.GetError(), GLenum{GL_NO_ERROR});
  gl.DeleteFramebuffers(1, &framebuffer);
  gl.DeleteTextures(1, &texture);
  context->ReleaseCurrent(surface.get());
  EXPECT_FALSE(context->IsCurrent(surface.get()));
}

// Where the process has no window system to draw with (wine without an X
// display), there is no display and nothing is made on a null one; the
// service then draws on the CPU. Run so by the test of that name.
TEST(GLDisplayTest, WithoutAWindowSystemThereIsNoDisplay) {
  if (!std::getenv("NV_GL_EXPECT_NO_DISPLAY"))
    GTEST_SKIP() << "needs a process without a window system";
  EXPECT_FALSE(gl::init::InitializeGLOneOff());
  EXPECT_FALSE(gl::init::InitializeGLOneOff()) << "the answer is kept";
  EXPECT_FALSE(gl::init::GetDefaultDisplay());
  EXPECT_FALSE(gl::init::CreateOffscreenGLSurface(nullptr, gfx::Size()));
  EXPECT_FALSE(gl::init::CreatePbuffer(nullptr, gfx::Size(1, 1), gl::GLSurfaceFormat()));
  EXPECT_FALSE(gl::init::CreateGLContext(nullptr, nullptr, gl::GLContextAttribs()));
  EXPECT_FALSE(gl::init::HasCurrentContext());
}

// The process has one display however many threads ask for it at once; no
// pbuffer is made of an empty size; a share group's first context is the
// one its later contexts share with, so an object of the first is one of
// the second's.
TEST(GLInitTest, OneDisplayAndContextsThatShare) {
  std::vector<gl::GLDisplay*> displays(4);
  std::vector<std::thread> threads;
  for (gl::GLDisplay*& display : displays)
    threads.emplace_back([&display] { display = gl::init::InitializeGLOneOff(); });
  for (std::thread& thread : threads)
    thread.join();
  gl::GLDisplay* display = displays[0];
  ASSERT_TRUE(display) << "no GL display";
  for (gl::GLDisplay* other : displays)
    EXPECT_EQ(other, display);
  EXPECT_EQ(gl::init::GetDefaultDisplay(), display);
  EXPECT_FALSE(gl::init::CreatePbuffer(display, gfx::Size(0, 4), gl::GLSurfaceFormat()));
  gl::init::DestroyPbuffer(display, nullptr);

  scoped_refptr<gl::GLSurface> surface = gl::init::CreateOffscreenGLSurface(display, gfx::Size());
  ASSERT_TRUE(surface);
  auto group = base::MakeRefCounted<gl::GLShareGroup>();
  scoped_refptr<gl::GLContext> first =
      gl::init::CreateGLContext(group.get(), surface.get(), gl::GLContextAttribs());
  ASSERT_TRUE(first);
  EXPECT_EQ(group->shared_context(), first.get());
  scoped_refptr<gl::GLContext> second =
      gl::init::CreateGLContext(group.get(), surface.get(), gl::GLContextAttribs());
  ASSERT_TRUE(second);
  EXPECT_EQ(group->shared_context(), first.get());

  ASSERT_TRUE(first->MakeCurrent(surface.get()));
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glFinish();
  ASSERT_TRUE(second->MakeCurrent(surface.get()));
  EXPECT_TRUE(glIsTexture(texture)) << "the second context does not share the first's objects";
  glDeleteTextures(1, &texture);
  second->ReleaseCurrent(surface.get());
}

TEST(NativeWindowTest, HandlesNameWindowsUntilDestroyed) {
  gl::GLDisplay* display = gl::init::InitializeGLOneOff();
  ASSERT_TRUE(display);
  const SurfaceHandle handle = NativeWindow::Create();
  EXPECT_NE(handle, kNullSurfaceHandle);
  EXPECT_NE(NativeWindow::Create(), handle);
  EXPECT_TRUE(NativeWindow::FromHandle(handle));
  NativeWindow::Destroy(handle);
  EXPECT_FALSE(NativeWindow::FromHandle(handle));
  EXPECT_FALSE(ImageTransportSurface::CreateNativeGLSurface(display, nullptr, handle,
                                                            gl::GLSurfaceFormat()))
      << "a handle that names no window has no surface";
  EXPECT_FALSE(ImageTransportSurface::CreateNativeGLSurface(display, nullptr, kNullSurfaceHandle,
                                                            gl::GLSurfaceFormat()));
}

}  // namespace
}  // namespace gpu
