#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_TEST_RENDER_PASS_TEST_UTILS_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_TEST_RENDER_PASS_TEST_UTILS_H_

#include <stdint.h>

#include "gfx/geometry/rect.h"
#include "gfx/geometry/transform.h"
#include "kelvar/core/kv_color.h"
#include "zell_common/quads/aggregated_render_pass.h"
#include "zell_common/quads/shared_quad_state.h"
#include "zell_common/resources/resource_id.h"

// Builders of aggregated frames for renderer tests.
namespace zell {

// Appends a pass with id `id`, `output_rect` and `damage_rect` (the whole
// output when unset); transparent background.
AggregatedRenderPass* AddRenderPass(AggregatedRenderPassList* pass_list,
                                    uint64_t id,
                                    const gfx::Rect& output_rect,
                                    const gfx::Transform& transform_to_root = gfx::Transform());
AggregatedRenderPass* AddRenderPassWithDamage(AggregatedRenderPassList* pass_list,
                                              uint64_t id,
                                              const gfx::Rect& output_rect,
                                              const gfx::Rect& damage_rect);

// A shared quad state covering `rect` with `transform` and `opacity`.
SharedQuadState* AddState(AggregatedRenderPass* pass,
                          const gfx::Rect& rect,
                          const gfx::Transform& transform = gfx::Transform(),
                          float opacity = 1.f);

// Quads on a fresh state of their own rect.
void AddSolidColorQuad(AggregatedRenderPass* pass,
                       const gfx::Rect& rect,
                       KvColor color,
                       const gfx::Transform& transform = gfx::Transform(),
                       float opacity = 1.f);
void AddRenderPassQuad(AggregatedRenderPass* pass,
                       const gfx::Rect& rect,
                       uint64_t drawn_pass_id,
                       const gfx::Transform& transform = gfx::Transform());
void AddTextureQuad(AggregatedRenderPass* pass,
                    const gfx::Rect& rect,
                    ResourceId resource_id,
                    bool premultiplied = true);
void AddTileQuad(AggregatedRenderPass* pass,
                 const gfx::Rect& rect,
                 ResourceId resource_id,
                 const gfx::RectF& tex_coord_rect,
                 bool needs_blending = true);

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_TEST_RENDER_PASS_TEST_UTILS_H_
