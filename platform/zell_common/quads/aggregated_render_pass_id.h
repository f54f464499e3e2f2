#ifndef ZELL_COMMON_QUADS_AGGREGATED_RENDER_PASS_ID_H_
#define ZELL_COMMON_QUADS_AGGREGATED_RENDER_PASS_ID_H_

#include <stddef.h>
#include <stdint.h>

#include "base/types/id_type.h"

namespace zell {

// The 64-bit id of a render pass in a frame the display aggregated from its
// surfaces. 0 names no pass; the display's generator
// (AggregatedRenderPassId::Generator) hands out ids from 1.
using AggregatedRenderPassId = base::IdTypeU64<class AggregatedRenderPassIdTag>;

struct AggregatedRenderPassIdHasher {
  size_t operator()(const AggregatedRenderPassId& id) const {
    return static_cast<size_t>(id.GetUnsafeValue());
  }
};

}  // namespace zell

#endif  // ZELL_COMMON_QUADS_AGGREGATED_RENDER_PASS_ID_H_
