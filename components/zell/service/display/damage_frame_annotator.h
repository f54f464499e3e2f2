#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_DAMAGE_FRAME_ANNOTATOR_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_DAMAGE_FRAME_ANNOTATOR_H_

#include <stdint.h>

#include <vector>

#include "components/zell/service/display/surface_aggregator.h"
#include "components/zell/service/service_export.h"
#include "gfx/geometry/rect.h"
#include "gfx/geometry/transform.h"
#include "kelvar/core/kv_color.h"

namespace zell {

class AggregatedFrame;
class AggregatedRenderPass;

// Outlines each aggregated frame's root damage with a translucent red
// border, drawn above everything, and damages the whole root pass so that
// the previous outline is painted over.
class ZELL_SERVICE_EXPORT DamageFrameAnnotator : public SurfaceAggregator::FrameAnnotator {
 public:
  DamageFrameAnnotator();
  DamageFrameAnnotator(const DamageFrameAnnotator&) = delete;
  DamageFrameAnnotator& operator=(const DamageFrameAnnotator&) = delete;
  ~DamageFrameAnnotator() override;

  // The frame has at least one render pass.
  void AnnotateFrame(AggregatedFrame* frame) override;

 private:
  struct DamageAnnotation {
    gfx::Rect rect;
    gfx::Transform transform;
    KvColor4f color;
    int32_t width;
  };

  void AnnotateRootRenderPass(AggregatedRenderPass* render_pass);

  std::vector<DamageAnnotation> annotations_;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_DAMAGE_FRAME_ANNOTATOR_H_
