#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_OVERDRAW_REMOVAL_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_OVERDRAW_REMOVAL_H_

#include <stdint.h>

#include <vector>

#include "components/zell/service/service_export.h"
#include "gfx/geometry/rect.h"
#include "zell_common/quads/aggregated_render_pass.h"

namespace zell {

// What overdraw removal takes from the display.
struct OverdrawRemovalParams {
  // From the renderer settings.
  int32_t occluder_complexity_limit = 10;
  int32_t quad_fragment_limit = 4;
  int32_t min_saved_split_area = 128 * 128;
  float device_scale_factor = 1.0f;
  // The overlay processor's DisableSplittingQuads().
  bool disable_splitting_quads = false;
};

// Shrinks or empties, in each pass separately, the visible rects of quads
// that lie under opaque axis-aligned content drawn in front of them, and
// splits a partly covered quad into fragments when that saves enough area.
// Culled quads stay in their lists with an empty visible rect. Passes with
// filters or backdrop filters, or with exactly one quad, are left alone, as
// are quads of 3D sorting contexts. `quad_split_scratch` keeps its storage
// from call to call.
ZELL_SERVICE_EXPORT void RemoveOverdrawQuads(AggregatedRenderPassList* render_passes,
                                             const OverdrawRemovalParams& params,
                                             std::vector<gfx::Rect>* quad_split_scratch);

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_OVERDRAW_REMOVAL_H_
