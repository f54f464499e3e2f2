// The GL layer on Linux: GL ES contexts on Mesa's surfaceless EGL platform,
// pbuffers of the EGL configuration a surface format asks for.
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>
#include <memory>
#include <utility>

#include "base/logging.h"
#include "gpu/egl/gl_api.h"
#include "gpu/egl/gl_context_base.h"
#include "gpu/egl/gl_fence.h"
#include "gpu/egl/gl_init.h"
#include "gpu/egl/gl_init_platform.h"

namespace gl::init {
namespace {

// Wraps the one initialised EGLDisplay. It has no destructor that terminates EGL, because contexts
// and pbuffers keep using the handle for as long as the process runs.
class EglDisplay : public GLDisplay {
 public:
  explicit EglDisplay(EGLDisplay display) : display_(display) {}
  void* GetHandle() const override { return display_; }

 private:
  const EGLDisplay display_;
};

// Sizes passed to eglChooseConfig are minimums, not exact values: a format with depth_bits 16 may
// get a configuration with 24. Only the first match in EGL's own sort order is taken.
EGLConfig ChooseConfig(EGLDisplay display, const GLSurfaceFormat& format) {
  const EGLint attributes[] = {EGL_SURFACE_TYPE,    EGL_PBUFFER_BIT,
                               EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                               EGL_RED_SIZE,        format.red_bits,
                               EGL_GREEN_SIZE,      format.green_bits,
                               EGL_BLUE_SIZE,       format.blue_bits,
                               EGL_ALPHA_SIZE,      format.alpha_bits,
                               EGL_DEPTH_SIZE,      format.depth_bits,
                               EGL_STENCIL_SIZE,    format.stencil_bits,
                               EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // The call can succeed and still match nothing, so the count is tested as well; config would
  // then still be null.
  if (!eglChooseConfig(display, attributes, &config, 1, &count) || count < 1)
    return nullptr;
  return config;
}

class EglContext : public GLContextBase {
 public:
  // The context handle is owned from here on and destroyed with the object; the display is only
  // borrowed and must outlive it.
  EglContext(scoped_refptr<GLShareGroup> share_group, GLDisplay* display, EGLContext context)
      : GLContextBase(std::move(share_group)), display_(display), context_(context) {}

  bool MakeCurrent(GLSurface* surface) override {
    // A null surface and a surfaceless one, whose handle is null, both end up as EGL_NO_SURFACE.
    // The context is then current without a framebuffer 0 to draw into, so callers need
    // framebuffer objects.
    EGLSurface draw = surface ? surface->GetHandle() : EGL_NO_SURFACE;
    return eglMakeCurrent(display_->GetHandle(), draw, draw, context_) == EGL_TRUE;
  }
  void ReleaseCurrent(GLSurface* surface) override {
    // Without this test, releasing a context that is not current would unbind whichever other
    // context the thread is using.
    if (eglGetCurrentContext() == context_)
      eglMakeCurrent(display_->GetHandle(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  }
  bool IsCurrent(GLSurface* surface) const override {
    if (eglGetCurrentContext() != context_)
      return false;
    EGLSurface draw = surface ? surface->GetHandle() : EGL_NO_SURFACE;
    // A null surface asks only whether the context is current, whatever it draws into. A
    // surfaceless one matches only while no pbuffer is bound.
    return !surface || eglGetCurrentSurface(EGL_DRAW) == draw;
  }
  void* GetHandle() const override { return context_; }

 protected:
  bool IsCurrentOnThisThread() const override { return eglGetCurrentContext() == context_; }

 private:
  ~EglContext() override {
    // EGL puts off destroying a context that is still current, so it is unbound from this thread
    // first. The deletion then takes effect at once unless another thread has it current.
    if (eglGetCurrentContext() == context_)
      eglMakeCurrent(display_->GetHandle(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_->GetHandle(), context_);
  }

  GLDisplay* const display_;
  const EGLContext context_;
};

}  // namespace

namespace platform {

GLDisplay* MakeDisplay() {
  // With EGL_NO_DISPLAY the query returns client extensions, which can be read before any display
  // exists. It answers null where EGL does not support such a query.
  const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!client || !std::strstr(client, "EGL_MESA_platform_surfaceless")) {
    LOG(ERROR) << "EGL has no surfaceless platform";
    return nullptr;
  }
  auto get_display = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!get_display)
    return nullptr;
  EGLDisplay display = get_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  EGLint major = 0;
  EGLint minor = 0;
  if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
    LOG(ERROR) << "eglInitialize failed: 0x" << std::hex << eglGetError();
    return nullptr;
  }
  return new EglDisplay(display);
}

void* CreatePbuffer(GLDisplay* display, const gfx::Size& size, const GLSurfaceFormat& format) {
  EGLConfig config = ChooseConfig(display->GetHandle(), format);
  if (!config)
    return EGL_NO_SURFACE;
  const EGLint attributes[] = {EGL_WIDTH, size.width(), EGL_HEIGHT, size.height(), EGL_NONE};
  return eglCreatePbufferSurface(display->GetHandle(), config, attributes);
}

void DestroyPbuffer(GLDisplay* display, void* pbuffer) {
  eglDestroySurface(display->GetHandle(), pbuffer);
}

scoped_refptr<GLContext> CreateContext(scoped_refptr<GLShareGroup> share_group,
                                       GLDisplay* display,
                                       void* share,
                                       const GLContextAttribs& attribs) {
  // The bound API is per-thread state and decides what kind of context eglCreateContext makes, so
  // it is set on each call rather than once at start-up.
  if (!eglBindAPI(EGL_OPENGL_ES_API))
    return nullptr;
  const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, attribs.client_major_es_version,
                               EGL_CONTEXT_MINOR_VERSION, attribs.client_minor_es_version,
                               EGL_NONE};
  // No configuration is tied to the context, so it can be used with pbuffers that ChooseConfig
  // picked for different formats, and with no surface at all.
  EGLContext context = eglCreateContext(display->GetHandle(), EGL_NO_CONFIG_KHR,
                                        share ? share : EGL_NO_CONTEXT, attributes);
  if (context == EGL_NO_CONTEXT)
    return nullptr;
  return base::MakeRefCounted<EglContext>(std::move(share_group), display, context);
}

}  // namespace platform

bool IsCurrentPbuffer(void* pbuffer) {
  // eglGetCurrentSurface returns EGL_NO_SURFACE when nothing is bound, so without the first test a
  // null pbuffer would count as current.
  return pbuffer != EGL_NO_SURFACE && eglGetCurrentSurface(EGL_DRAW) == pbuffer;
}

bool MoveCurrentContextTo(GLDisplay* display, void* pbuffer) {
  EGLContext context = eglGetCurrentContext();
  // The same context is bound again with a new draw and read surface, so its GL objects and state
  // carry over.
  return display && context != EGL_NO_CONTEXT &&
         eglMakeCurrent(display->GetHandle(), pbuffer, pbuffer, context);
}

bool HasCurrentContext() {
  return eglGetCurrentContext() != EGL_NO_CONTEXT;
}

GLWindowSystemStrings GetGLWindowSystemStrings(GLDisplay* display) {
  GLWindowSystemStrings strings;
  if (!display)
    return strings;
  auto text = [display](EGLint name) {
    const char* value = eglQueryString(display->GetHandle(), name);
    // Building a std::string from a null pointer is undefined, so a failed query becomes an empty
    // string.
    return value ? std::string(value) : std::string();
  };
  strings.vendor = text(EGL_VENDOR);
  strings.version = text(EGL_VERSION);
  strings.extensions = text(EGL_EXTENSIONS);
  return strings;
}

}  // namespace gl::init

namespace gl {

void* GetGLProcAddress(const char* name) {
  return reinterpret_cast<void*>(eglGetProcAddress(name));
}

namespace {

constexpr char kNativeFenceSync[] = "EGL_ANDROID_native_fence_sync";

// Searches the space-separated list for a whole name. Looking for "EGL_KHR_image" in
// "EGL_KHR_image_base EGL_KHR_image", the hit at 0 fails because at[13] is '_'; the search resumes
// at 1, and the hit at 19 follows a space and ends the string, so it counts.
bool DisplayHasExtension(EGLDisplay display, const char* extension) {
  if (display == EGL_NO_DISPLAY)
    return false;
  const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
  if (!extensions)
    return false;
  const size_t length = std::strlen(extension);
  for (const char* at = std::strstr(extensions, extension); at;
       at = std::strstr(at + 1, extension)) {
    // Whole names only.
    const bool starts = at == extensions || at[-1] == ' ';
    if (starts && (at[length] == ' ' || at[length] == '\0'))
      return true;
  }
  return false;
}

}  // namespace

// static
bool GLFence::IsGpuFenceSupported() {
  return DisplayHasExtension(eglGetCurrentDisplay(), kNativeFenceSync);
}

// static
std::unique_ptr<GLFence> GLFence::CreateForGpuFence() {
  // Without a current context this is EGL_NO_DISPLAY, which the extension check turns into a null
  // result before any GL call is made.
  const EGLDisplay display = eglGetCurrentDisplay();
  if (!DisplayHasExtension(display, kNativeFenceSync))
    return nullptr;
  auto create = reinterpret_cast<PFNEGLCREATESYNCKHRPROC>(eglGetProcAddress("eglCreateSyncKHR"));
  auto destroy =
      reinterpret_cast<PFNEGLDESTROYSYNCKHRPROC>(eglGetProcAddress("eglDestroySyncKHR"));
  auto dup_fd = reinterpret_cast<PFNEGLDUPNATIVEFENCEFDANDROIDPROC>(
      eglGetProcAddress("eglDupNativeFenceFDANDROID"));
  if (!create || !destroy || !dup_fd)
    return nullptr;
  // Passing no descriptor asks the driver for a new fence in the current command stream instead of
  // importing an existing one.
  const EGLint attributes[] = {EGL_SYNC_NATIVE_FENCE_FD_ANDROID, EGL_NO_NATIVE_FENCE_FD_ANDROID,
                               EGL_NONE};
  EGLSyncKHR sync = create(display, EGL_SYNC_NATIVE_FENCE_ANDROID, attributes);
  if (sync == EGL_NO_SYNC_KHR)
    return nullptr;
  // The fence's file descriptor exists once its commands reach the driver.
  glFlush();
  const int fd = dup_fd(display, sync);
  // The duplicated descriptor stands on its own, so the sync object can go now. Destroying it
  // before fd is tested frees it on the failure path too.
  destroy(display, sync);
  if (fd == EGL_NO_NATIVE_FENCE_FD_ANDROID)
    return nullptr;
  // ScopedFD takes ownership of the descriptor and closes it unless it is passed on. The
  // constructor is private, which rules out std::make_unique.
  return std::unique_ptr<GLFence>(new GLFence(gfx::GpuFenceHandle(base::ScopedFD(fd))));
}

}  // namespace gl
