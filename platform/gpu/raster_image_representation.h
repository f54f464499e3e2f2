#ifndef GPU_RASTER_IMAGE_REPRESENTATION_H_
#define GPU_RASTER_IMAGE_REPRESENTATION_H_

#include <memory>
#include <optional>

#include "gpu/mailbox.h"
#include "gpu/shared_image_manager.h"
#include "kelvar/core/kv_color.h"

namespace lamc {
class PaintOpBuffer;
}

namespace gpu {

// A raster client's view of one shared image whose contents are recorded
// paint operations (raw draw): a write records them, a read hands them to
// whoever plays them back. Accesses are scoped and follow the image's
// access rules (any number of reads, or one write); they may outlive the
// representation, and are thread-safe to open and end.
class RasterImageRepresentation {
 public:
  class ScopedWriteAccess {
   public:
    ScopedWriteAccess(const ScopedWriteAccess&) = delete;
    ScopedWriteAccess& operator=(const ScopedWriteAccess&) = delete;
    ~ScopedWriteAccess();
    // Replaces the image's operations, and the colour the image is
    // cleared to before them.
    void SetPaintOps(std::shared_ptr<const lamc::PaintOpBuffer> paint_ops,
                     std::optional<KvColor4f> clear_color);

   private:
    friend class RasterImageRepresentation;
    explicit ScopedWriteAccess(std::shared_ptr<SharedImageBacking> backing);
    const std::shared_ptr<SharedImageBacking> backing_;
  };

  class ScopedReadAccess {
   public:
    ScopedReadAccess(const ScopedReadAccess&) = delete;
    ScopedReadAccess& operator=(const ScopedReadAccess&) = delete;
    ~ScopedReadAccess();
    // The operations recorded when the access began (kept alive by it),
    // and their clear colour.
    const lamc::PaintOpBuffer* paint_op_buffer() const { return paint_ops_.get(); }
    const std::optional<KvColor4f>& clear_color() const { return clear_color_; }

   private:
    friend class RasterImageRepresentation;
    explicit ScopedReadAccess(std::shared_ptr<SharedImageBacking> backing);
    const std::shared_ptr<SharedImageBacking> backing_;
    const std::shared_ptr<const lamc::PaintOpBuffer> paint_ops_;
    const std::optional<KvColor4f> clear_color_;
  };

  RasterImageRepresentation(const Mailbox& mailbox, std::shared_ptr<SharedImageBacking> backing);
  RasterImageRepresentation(const RasterImageRepresentation&) = delete;
  RasterImageRepresentation& operator=(const RasterImageRepresentation&) = delete;
  ~RasterImageRepresentation();

  // None while another access is open.
  std::unique_ptr<ScopedWriteAccess> BeginScopedWriteAccess();
  // None while the image is written, or before operations were recorded.
  std::unique_ptr<ScopedReadAccess> BeginScopedReadAccess();

  const Mailbox& mailbox() const { return mailbox_; }
  const SharedImageInfo& info() const { return backing_->info(); }
  // The client that made the image; none for the GPU process's own.
  const std::optional<uint32_t>& client_id() const { return backing_->client_id(); }

 private:
  const Mailbox mailbox_;
  const std::shared_ptr<SharedImageBacking> backing_;
};

}  // namespace gpu

#endif  // GPU_RASTER_IMAGE_REPRESENTATION_H_
