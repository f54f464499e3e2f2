// What the layer does alike on every platform: offscreen surfaces over the
// platform's pbuffers, and the context base's answers.
#include <utility>

#include "gpu/egl/gl_api.h"
#include "gpu/egl/gl_context_base.h"
#include "gpu/egl/gl_init.h"
#include "kelvar/gpu/gl/zkx_gl_interface.h"

namespace gl {
namespace {

// Surfaceless at size 0, else a pbuffer of the platform's.
class OffscreenSurface : public GLSurface {
 public:
  OffscreenSurface(GLDisplay* display,
                   void* pbuffer,
                   const gfx::Size& size,
                   const GLSurfaceFormat& format)
      : display_(display), pbuffer_(pbuffer), size_(size), format_(format) {}

  GLDisplay* GetGLDisplay() const override { return display_; }
  void* GetHandle() const override { return pbuffer_; }
  gfx::Size GetSize() const override { return size_; }
  bool IsOffscreen() const override { return true; }
  const GLSurfaceFormat& GetFormat() const override { return format_; }
  gpu::SurfaceHandle GetSurfaceHandle() const override { return gpu::kNullSurfaceHandle; }
  // Surfaceless surfaces take any size; a pbuffer keeps its own.
  bool Resize(const gfx::Size& size) override {
    // A pbuffer's size is fixed when it is made, so a 4x4 one answers true to 4x4 and false to
    // 5x4, and size_ stays as it was.
    if (pbuffer_)
      return size == size_;
    size_ = size;
    return true;
  }

 private:
  // Runs when the last reference goes. It also passes on the null pbuffer of a surfaceless
  // surface, so DestroyPbuffer has to accept null.
  ~OffscreenSurface() override { init::DestroyPbuffer(display_, pbuffer_); }

  // Not owned, and used again in the destructor, so the display must outlive the surface.
  GLDisplay* const display_;
  void* const pbuffer_;
  gfx::Size size_;
  const GLSurfaceFormat format_;
};

}  // namespace

std::string GLContextBase::GetGLVendor() const {
  return String(GL_VENDOR);
}

std::string GLContextBase::GetGLRenderer() const {
  return String(GL_RENDERER);
}

std::string GLContextBase::GetGLVersion() const {
  return String(GL_VERSION);
}

std::string GLContextBase::GetGLExtensions() const {
  return String(GL_EXTENSIONS);
}

kv_sp<ZkxGLInterface> GLContextBase::CreateZkxGLInterface() const {
  // Null unless this context is current on the calling thread, so callers make it current first.
  return IsCurrentOnThisThread() ? MakeZkxGLInterface() : nullptr;
}

std::string GLContextBase::String(unsigned name) const {
  // GL answers for whichever context is current on the thread. Without this check the strings
  // could come from another context; the four getters above return an empty string instead.
  return IsCurrentOnThisThread() ? GetGLString(name) : std::string();
}

namespace init {

scoped_refptr<GLSurface> CreateOffscreenGLSurface(GLDisplay* display, const gfx::Size& size) {
  return CreateOffscreenGLSurfaceWithFormat(display, size, GLSurfaceFormat());
}

scoped_refptr<GLSurface> CreateOffscreenGLSurfaceWithFormat(GLDisplay* display,
                                                            const gfx::Size& size,
                                                            const GLSurfaceFormat& format) {
  // Zero passes this check: 0x4 is empty and skips the pbuffer, while 4x4 must get one.
  if (!display || size.width() < 0 || size.height() < 0)
    return nullptr;
  void* pbuffer = nullptr;
  if (!size.IsEmpty()) {
    pbuffer = CreatePbuffer(display, size, format);
    // Falling through here with a null pbuffer would yield a surfaceless object that claims a
    // non-empty size.
    if (!pbuffer)
      return nullptr;
  }
  return base::MakeRefCounted<OffscreenSurface>(display, pbuffer, size, format);
}

}  // namespace init
}  // namespace gl
