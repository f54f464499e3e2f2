#ifndef GPU_OVERLAY_IMAGE_REPRESENTATION_H_
#define GPU_OVERLAY_IMAGE_REPRESENTATION_H_

#include <memory>

#include "base/memory/scoped_refptr.h"
#include "gpu/gl/gl_image.h"
#include "gpu/mailbox.h"
#include "gpu/shared_image_manager.h"

namespace gpu {

// A shared image shown as an overlay layer. Made by
// SharedImageRepresentationFactory::ProduceOverlay for images with scanout
// usage. Reads are scoped like those of KelvarImageRepresentation.
class OverlayImageRepresentation {
 public:
  class ScopedReadAccess {
   public:
    ScopedReadAccess(const ScopedReadAccess&) = delete;
    ScopedReadAccess& operator=(const ScopedReadAccess&) = delete;
    ~ScopedReadAccess();

    // None: no image here is a DirectComposition surface.
    scoped_refptr<gl::DCOMPSurfaceProxy> GetDCOMPSurfaceProxy() const { return nullptr; }
    // The image's pixels as a GL image (sharing the store); none when the
    // image holds no pixels.
    scoped_refptr<gl::GLImage> GetGLImage() const { return gl_image_; }

   private:
    friend class OverlayImageRepresentation;
    explicit ScopedReadAccess(std::shared_ptr<SharedImageBacking> backing);
    const std::shared_ptr<SharedImageBacking> backing_;
    scoped_refptr<gl::GLImage> gl_image_;
  };

  OverlayImageRepresentation(const Mailbox& mailbox, std::shared_ptr<SharedImageBacking> backing);
  OverlayImageRepresentation(const OverlayImageRepresentation&) = delete;
  OverlayImageRepresentation& operator=(const OverlayImageRepresentation&) = delete;
  ~OverlayImageRepresentation();

  // None while the image is written or before its first write ended.
  std::unique_ptr<ScopedReadAccess> BeginScopedReadAccess();

  const Mailbox& mailbox() const { return mailbox_; }

 private:
  const Mailbox mailbox_;
  const std::shared_ptr<SharedImageBacking> backing_;
};

}  // namespace gpu

#endif  // GPU_OVERLAY_IMAGE_REPRESENTATION_H_
