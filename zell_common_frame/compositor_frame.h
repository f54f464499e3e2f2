#ifndef ZELL_COMMON_FRAME_COMPOSITOR_FRAME_H_
#define ZELL_COMMON_FRAME_COMPOSITOR_FRAME_H_

#include <vector>

#include "gfx/geometry/size.h"
#include "zell_common/quads/compositor_render_pass.h"
#include "zell_common/resources/transferable_resource.h"
#include "zell_common_frame/compositor_frame_metadata.h"

namespace zell {

// What a client submits for one frame of one surface: the metadata, the
// resources the frame lends, and the render passes in draw order, the root
// pass last. Move-only: passes own their quads.
class CompositorFrame {
 public:
  CompositorFrame();
  CompositorFrame(CompositorFrame&& other);
  CompositorFrame& operator=(CompositorFrame&& other);
  CompositorFrame(const CompositorFrame&) = delete;
  CompositorFrame& operator=(const CompositorFrame&) = delete;
  ~CompositorFrame();

  float device_scale_factor() const { return metadata.device_scale_factor; }
  // The size of the root pass's output; empty without passes.
  gfx::Size size_in_pixels() const;
  // Some pass holds a copy output request.
  bool HasCopyOutputRequests() const;

  CompositorFrameMetadata metadata;
  std::vector<TransferableResource> resource_list;
  CompositorRenderPassList render_pass_list;
};

}  // namespace zell

#endif  // ZELL_COMMON_FRAME_COMPOSITOR_FRAME_H_
