#ifndef ZELL_COMMON_QUADS_COMPOSITOR_RENDER_PASS_ID_H_
#define ZELL_COMMON_QUADS_COMPOSITOR_RENDER_PASS_ID_H_

#include <stddef.h>
#include <stdint.h>

#include "base/types/id_type.h"

namespace zell {

// The 64-bit id of a render pass within a client's compositor frame. 0 names
// no pass; a frame's passes have distinct ids, kept from frame to frame for
// the same content.
using CompositorRenderPassId = base::IdTypeU64<class CompositorRenderPassIdTag>;

struct CompositorRenderPassIdHasher {
  size_t operator()(const CompositorRenderPassId& id) const {
    return static_cast<size_t>(id.GetUnsafeValue());
  }
};

}  // namespace zell

#endif  // ZELL_COMMON_QUADS_COMPOSITOR_RENDER_PASS_ID_H_
