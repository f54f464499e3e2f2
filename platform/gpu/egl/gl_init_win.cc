// The GL layer on Windows, on WGL: GL ES 3 contexts (WGL's ES2 profile,
// which wine forwards to the host's GLX) on pbuffers of one pixel format.
// A hidden window lends its device context to find the format and the WGL
// extension functions, and is destroyed once the display has its 1x1
// pbuffer, so no thread has to keep it alive. Surfaceless surfaces make that
// pbuffer current and draw into framebuffer objects; a surface of a size is
// a pbuffer of its own.
#include <windows.h>

#include <memory>
#include <string>
#include <utility>

// The WGL extensions' header takes its GL types from the GL header.
#include "gpu/egl/gl_api.h"
#include <GL/wglext.h>

#include "base/logging.h"
#include "gpu/egl/gl_context_base.h"
#include "gpu/egl/gl_fence.h"
#include "gpu/egl/gl_init.h"
#include "gpu/egl/gl_init_platform.h"
#include "gpu/gl/win/native_window_system_win.h"

namespace gl::init {
namespace {

struct WglFunctions {
  PFNWGLGETEXTENSIONSSTRINGARBPROC get_extensions_string = nullptr;
  PFNWGLCHOOSEPIXELFORMATARBPROC choose_pixel_format = nullptr;
  PFNWGLCREATECONTEXTATTRIBSARBPROC create_context_attribs = nullptr;
  PFNWGLCREATEPBUFFERARBPROC create_pbuffer = nullptr;
  PFNWGLGETPBUFFERDCARBPROC get_pbuffer_dc = nullptr;
  PFNWGLRELEASEPBUFFERDCARBPROC release_pbuffer_dc = nullptr;
  PFNWGLDESTROYPBUFFERARBPROC destroy_pbuffer = nullptr;
};

// What a pbuffer handle of the layer points to.
struct WglPbuffer {
  HPBUFFERARB pbuffer = nullptr;
  HDC dc = nullptr;
};

class WglDisplay : public GLDisplay {
 public:
  WglDisplay(const WglFunctions& wgl, int pixel_format, std::string extensions)
      : wgl_(wgl), pixel_format_(pixel_format), extensions_(std::move(extensions)) {}

  // The device context that surfaceless surfaces draw on.
  void* GetHandle() const override { return default_ ? default_->dc : nullptr; }

  const WglFunctions& wgl() const { return wgl_; }
  const std::string& extensions() const { return extensions_; }

  // A pbuffer of the display's pixel format, made through `dc` (one of the
  // format's); null on failure.
  WglPbuffer* CreatePbuffer(HDC dc, const gfx::Size& size) const {
    const int attributes[] = {0};
    HPBUFFERARB pbuffer =
        wgl_.create_pbuffer(dc, pixel_format_, size.width(), size.height(), attributes);
    if (!pbuffer)
      return nullptr;
    HDC pbuffer_dc = wgl_.get_pbuffer_dc(pbuffer);
    if (!pbuffer_dc) {
      wgl_.destroy_pbuffer(pbuffer);
      return nullptr;
    }
    return new WglPbuffer{pbuffer, pbuffer_dc};
  }
  void DestroyPbuffer(WglPbuffer* pbuffer) const {
    if (!pbuffer)
      return;
    if (wglGetCurrentDC() == pbuffer->dc)
      wglMakeCurrent(nullptr, nullptr);
    wgl_.release_pbuffer_dc(pbuffer->pbuffer, pbuffer->dc);
    wgl_.destroy_pbuffer(pbuffer->pbuffer);
    delete pbuffer;
  }

  void set_default_pbuffer(WglPbuffer* pbuffer) { default_ = pbuffer; }
  HDC default_dc() const { return default_->dc; }

 private:
  const WglFunctions wgl_;
  const int pixel_format_;
  const std::string extensions_;
  WglPbuffer* default_ = nullptr;
};

HDC DrawDc(GLDisplay* display, GLSurface* surface) {
  void* handle = surface ? surface->GetHandle() : nullptr;
  return handle ? static_cast<WglPbuffer*>(handle)->dc
                : static_cast<WglDisplay*>(display)->default_dc();
}

// A GL ES context of `major`.`minor` on `dc`, sharing with `share`; null
// when WGL has none.
HGLRC CreateWglContext(const WglFunctions& wgl, HDC dc, HGLRC share, int major, int minor) {
  const int attributes[] = {WGL_CONTEXT_MAJOR_VERSION_ARB,
                            major,
                            WGL_CONTEXT_MINOR_VERSION_ARB,
                            minor,
                            WGL_CONTEXT_PROFILE_MASK_ARB,
                            WGL_CONTEXT_ES2_PROFILE_BIT_EXT,
                            0};
  return wgl.create_context_attribs(dc, share, attributes);
}

// The hidden window, its device context and a GL 1 context current on it,
// while the display is found; all gone at the end of the scope.
class ScopedBootstrapWindow {
 public:
  ScopedBootstrapWindow() {
    window_ = gl::CreateNativeWindow(0, WS_POPUP, RECT{0, 0, 1, 1}, nullptr);
    if (!window_)
      return;
    dc_ = GetDC(window_);
    if (!dc_)
      return;
    PIXELFORMATDESCRIPTOR descriptor = {};
    descriptor.nSize = sizeof(descriptor);
    descriptor.nVersion = 1;
    descriptor.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    descriptor.iPixelType = PFD_TYPE_RGBA;
    descriptor.cColorBits = 32;
    descriptor.cAlphaBits = 8;
    const int format = ChoosePixelFormat(dc_, &descriptor);
    if (!format || !SetPixelFormat(dc_, format, &descriptor))
      return;
    context_ = wglCreateContext(dc_);
    if (context_ && !wglMakeCurrent(dc_, context_)) {
      wglDeleteContext(context_);
      context_ = nullptr;
    }
  }
  ~ScopedBootstrapWindow() {
    if (context_) {
      wglMakeCurrent(nullptr, nullptr);
      wglDeleteContext(context_);
    }
    if (dc_)
      ReleaseDC(window_, dc_);
    if (window_)
      DestroyWindow(window_);
  }

  // Why there is no GL on it; null when there is.
  const char* failure() const {
    if (!window_)
      return "no window for GL (no window station or display)";
    if (!context_)
      return "no GL pixel format or context on a window";
    return nullptr;
  }
  HDC dc() const { return dc_; }

 private:
  HWND window_ = nullptr;
  HDC dc_ = nullptr;
  HGLRC context_ = nullptr;
};

template <typename F>
bool LoadWgl(F* entry, const char* name) {
  *entry = reinterpret_cast<F>(reinterpret_cast<void*>(wglGetProcAddress(name)));
  return *entry != nullptr;
}

class WglContext : public GLContextBase {
 public:
  WglContext(scoped_refptr<GLShareGroup> share_group, WglDisplay* display, HGLRC context)
      : GLContextBase(std::move(share_group)), display_(display), context_(context) {}

  bool MakeCurrent(GLSurface* surface) override {
    return wglMakeCurrent(DrawDc(display_, surface), context_) == TRUE;
  }
  void ReleaseCurrent(GLSurface* surface) override {
    if (wglGetCurrentContext() == context_)
      wglMakeCurrent(nullptr, nullptr);
  }
  bool IsCurrent(GLSurface* surface) const override {
    if (wglGetCurrentContext() != context_)
      return false;
    return !surface || wglGetCurrentDC() == DrawDc(display_, surface);
  }
  void* GetHandle() const override { return context_; }

 protected:
  bool IsCurrentOnThisThread() const override { return wglGetCurrentContext() == context_; }

 private:
  ~WglContext() override {
    if (wglGetCurrentContext() == context_)
      wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(context_);
  }

  WglDisplay* const display_;
  const HGLRC context_;
};

}  // namespace

namespace platform {

GLDisplay* MakeDisplay() {
  ScopedBootstrapWindow window;
  if (const char* failure = window.failure()) {
    LOG(ERROR) << "No WGL display: " << failure;
    return nullptr;
  }
  WglFunctions wgl;
  if (!LoadWgl(&wgl.get_extensions_string, "wglGetExtensionsStringARB") ||
      !LoadWgl(&wgl.choose_pixel_format, "wglChoosePixelFormatARB") ||
      !LoadWgl(&wgl.create_context_attribs, "wglCreateContextAttribsARB") ||
      !LoadWgl(&wgl.create_pbuffer, "wglCreatePbufferARB") ||
      !LoadWgl(&wgl.get_pbuffer_dc, "wglGetPbufferDCARB") ||
      !LoadWgl(&wgl.release_pbuffer_dc, "wglReleasePbufferDCARB") ||
      !LoadWgl(&wgl.destroy_pbuffer, "wglDestroyPbufferARB")) {
    LOG(ERROR) << "No WGL display: WGL lacks pixel formats, pbuffers or context attributes";
    return nullptr;
  }
  const char* extensions = wgl.get_extensions_string(window.dc());
  // Double-buffered: under wine, making another drawable current after a
  // single-buffered pbuffer with alpha ends the process with an X error.
  const int format_attributes[] = {WGL_DRAW_TO_PBUFFER_ARB,
                                   1,
                                   WGL_SUPPORT_OPENGL_ARB,
                                   1,
                                   WGL_DOUBLE_BUFFER_ARB,
                                   1,
                                   WGL_PIXEL_TYPE_ARB,
                                   WGL_TYPE_RGBA_ARB,
                                   WGL_COLOR_BITS_ARB,
                                   32,
                                   WGL_RED_BITS_ARB,
                                   8,
                                   WGL_GREEN_BITS_ARB,
                                   8,
                                   WGL_BLUE_BITS_ARB,
                                   8,
                                   WGL_ALPHA_BITS_ARB,
                                   8,
                                   0};
  int format = 0;
  UINT count = 0;
  if (!wgl.choose_pixel_format(window.dc(), format_attributes, nullptr, 1, &format, &count) ||
      count < 1) {
    LOG(ERROR) << "No WGL display: no RGBA pbuffer pixel format";
    return nullptr;
  }
  auto display = std::make_unique<WglDisplay>(wgl, format, extensions ? extensions : "");
  WglPbuffer* pbuffer = display->CreatePbuffer(window.dc(), gfx::Size(1, 1));
  if (!pbuffer) {
    LOG(ERROR) << "No WGL display: no pbuffer";
    return nullptr;
  }
  display->set_default_pbuffer(pbuffer);
  // A GL ES 3 context, current once to fill the process's GL table.
  HGLRC context = CreateWglContext(wgl, pbuffer->dc, nullptr, 3, 0);
  const bool current = context && wglMakeCurrent(pbuffer->dc, context);
  std::string missing;
  const bool loaded = current && LoadGLApi(&missing);
  wglMakeCurrent(nullptr, nullptr);
  if (context)
    wglDeleteContext(context);
  if (!loaded) {
    if (!current)
      LOG(ERROR) << "No WGL display: no GL ES 3 context";
    else
      LOG(ERROR) << "No WGL display: the GL ES 3 context has no " << missing;
    display->DestroyPbuffer(pbuffer);
    return nullptr;
  }
  return display.release();
}

void* CreatePbuffer(GLDisplay* display, const gfx::Size& size, const GLSurfaceFormat& format) {
  auto* wgl_display = static_cast<WglDisplay*>(display);
  return wgl_display->CreatePbuffer(wgl_display->default_dc(), size);
}

void DestroyPbuffer(GLDisplay* display, void* pbuffer) {
  static_cast<WglDisplay*>(display)->DestroyPbuffer(static_cast<WglPbuffer*>(pbuffer));
}

scoped_refptr<GLContext> CreateContext(scoped_refptr<GLShareGroup> share_group,
                                       GLDisplay* display,
                                       void* share,
                                       const GLContextAttribs& attribs) {
  auto* wgl_display = static_cast<WglDisplay*>(display);
  HGLRC context =
      CreateWglContext(wgl_display->wgl(), wgl_display->default_dc(), static_cast<HGLRC>(share),
                       attribs.client_major_es_version, attribs.client_minor_es_version);
  if (!context)
    return nullptr;
  return base::MakeRefCounted<WglContext>(std::move(share_group), wgl_display, context);
}

}  // namespace platform

bool IsCurrentPbuffer(void* pbuffer) {
  return pbuffer && wglGetCurrentContext() &&
         wglGetCurrentDC() == static_cast<WglPbuffer*>(pbuffer)->dc;
}

bool MoveCurrentContextTo(GLDisplay* display, void* pbuffer) {
  HGLRC context = wglGetCurrentContext();
  return display && pbuffer && context &&
         wglMakeCurrent(static_cast<WglPbuffer*>(pbuffer)->dc, context);
}

bool HasCurrentContext() {
  return wglGetCurrentContext() != nullptr;
}

GLWindowSystemStrings GetGLWindowSystemStrings(GLDisplay* display) {
  GLWindowSystemStrings strings;
  if (display)
    strings.extensions = static_cast<WglDisplay*>(display)->extensions();
  return strings;
}

}  // namespace gl::init

namespace gl {

// WGL has no fences that leave the process: the GPU work is complete once
// flushed, as with Mesa's software drivers on Linux.
// static
bool GLFence::IsGpuFenceSupported() {
  return false;
}

// static
std::unique_ptr<GLFence> GLFence::CreateForGpuFence() {
  return nullptr;
}

}  // namespace gl
