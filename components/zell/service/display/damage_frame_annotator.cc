/*
 * Turns the root pass's damage into a short list of annotations, then into debug border quads
 * placed ahead of the pass's own quads. AnnotateFrame fills the list, AnnotateRootRenderPass draws
 * from it, and the list is then emptied. Nothing carries over from one frame to the next.
 */
#include "components/zell/service/display/damage_frame_annotator.h"

#include "base/check.h"
#include "components/zell/service/display/aggregated_frame.h"
#include "lamc/base/math_util.h"
#include "zell_common/quads/debug_border_draw_quad.h"

namespace zell {

DamageFrameAnnotator::DamageFrameAnnotator() = default;
DamageFrameAnnotator::~DamageFrameAnnotator() = default;

void DamageFrameAnnotator::AnnotateFrame(AggregatedFrame* frame) {
  CHECK(!frame->render_pass_list.empty());
  AggregatedRenderPass* root = frame->render_pass_list.back().get();
  const gfx::Rect& damage = root->damage_rect;
  // Size goes into the rect and origin into the transform: damage (10, 20, 30x40) becomes (0, 0,
  // 30x40) shifted by (10, 20). The values are copied here because the pass's damage rect is
  // overwritten later.
  annotations_.push_back(DamageAnnotation{
      gfx::Rect(damage.size()),
      gfx::Transform::MakeTranslation(static_cast<float>(damage.x()),
                                      static_cast<float>(damage.y())),
      KvColor4f{1.0f, 0.0f, 0.0f, 0.5f}, 4});
  AnnotateRootRenderPass(root);
  annotations_.clear();
}

void DamageFrameAnnotator::AnnotateRootRenderPass(AggregatedRenderPass* render_pass) {
  const size_t count = annotations_.size();
  QuadList& quads = render_pass->quad_list;
  // Quads at the front of the list draw on top. Inserting all slots in one call keeps this
  // iterator usable throughout the loop.
  auto first =
      quads.InsertBeforeAndInvalidateAllPointers<DebugBorderDrawQuad>(quads.begin(), count);
  for (size_t i = 0; i < count; ++i) {
    const DamageAnnotation& annotation = annotations_[i];
    const gfx::Rect output_rect =
        lamc::MathUtil::MapEnclosingClippedRect(annotation.transform, annotation.rect);
    SharedQuadState* state = render_pass->CreateAndAppendSharedQuadState();
    state->SetAll(annotation.transform, output_rect, output_rect, gfx::MaskFilterInfo(),
                  output_rect, /*contents_opaque=*/false, 1.0f, KvBlendMode::kSrcOver, 0, false);
    auto* quad = static_cast<DebugBorderDrawQuad*>(*(first + static_cast<ptrdiff_t>(i)));
    quad->SetNew(state, annotation.rect, annotation.rect, annotation.color, annotation.width);
  }
  render_pass->damage_rect = render_pass->output_rect;
}

}  // namespace zell
