#ifndef COMPONENTS_ZELL_SERVICE_SURFACES_CLIENT_FRAME_BUDGET_H_
#define COMPONENTS_ZELL_SERVICE_SURFACES_CLIENT_FRAME_BUDGET_H_

#include <stddef.h>

namespace zell {

// What the frames of the service's clients can make it hold. Frames come
// from untrusted renderers and cost the service memory far beyond their own
// size; each limit says what becomes of a frame past it. The defaults leave
// the frames of well-behaved clients untouched. The frame sink manager takes
// one budget in its init parameters and hands each part to its holder.
struct ClientFrameBudget {
  // Bytes of render pass backings a display's software renderer keeps, over
  // all passes of the drawn frame (the root pass draws into the output
  // device and is not counted). A pass whose backing would go past it gets
  // none and draws nothing, like a pass whose backing cannot be allocated;
  // the passes that hold a backing stay drawn. Each side is also limited by
  // the aggregator (16384).
  size_t max_render_pass_backing_bytes = size_t{256} << 20;

  // Surfaces of one frame sink that a temporary reference keeps alive while
  // they wait for an embedder's reference (10 to 20 s otherwise). Past it
  // the oldest loses its temporary reference: once it is replaced and no
  // embedder references it, the next collection destroys it.
  size_t max_surfaces_awaiting_reference = 32;

  // Saved view transitions one frame sink keeps cached for an animate
  // directive. A further save drops its oldest; all go when the sink goes.
  size_t max_saved_transitions = 2;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_SURFACES_CLIENT_FRAME_BUDGET_H_
