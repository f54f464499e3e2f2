#ifndef GPU_GL_GL_IMAGE_H_
#define GPU_GL_GL_IMAGE_H_

#include "base/memory/ref_counted.h"
#include "gfx/color_space.h"
#include "gfx/geometry/size.h"
#include "kelvar/core/kv_bitmap.h"

namespace gl {

// An image the GL layer can show as a layer: here the pixels of a shared
// image (the store is shared, not copied), with the colour space to show
// them in.
class GLImage : public base::RefCountedThreadSafe<GLImage> {
 public:
  explicit GLImage(KvBitmap pixels) : pixels_(std::move(pixels)) {}
  GLImage(const GLImage&) = delete;
  GLImage& operator=(const GLImage&) = delete;

  gfx::Size GetSize() const { return gfx::Size(pixels_.width(), pixels_.height()); }
  const KvBitmap& pixels() const { return pixels_; }
  void SetColorSpace(const gfx::ColorSpace& color_space) { color_space_ = color_space; }
  const gfx::ColorSpace& color_space() const { return color_space_; }

 private:
  friend class base::RefCountedThreadSafe<GLImage>;
  ~GLImage() = default;

  const KvBitmap pixels_;
  gfx::ColorSpace color_space_;
};

// A DirectComposition surface a video decoder draws into; opaque here
// (no image of this stand-in is one).
class DCOMPSurfaceProxy : public base::RefCountedThreadSafe<DCOMPSurfaceProxy> {
 protected:
  friend class base::RefCountedThreadSafe<DCOMPSurfaceProxy>;
  virtual ~DCOMPSurfaceProxy() = default;
};

}  // namespace gl

#endif  // GPU_GL_GL_IMAGE_H_
