#ifndef ZELL_COMMON_QUADS_QUAD_LIST_H_
#define ZELL_COMMON_QUADS_QUAD_LIST_H_

#include <stddef.h>

#include "zell_common/quads/draw_quad.h"
#include "zell_common/quads/list_container.h"
#include "zell_common/quads/shared_quad_state.h"

namespace zell {

// The size and alignment of the largest quad class: the bound of every quad
// list, which holds each quad in the size of its own class.
size_t LargestDrawQuadSize();
size_t LargestDrawQuadAlignment();

// The quads of a render pass, front to back: the first quad is drawn over
// the others.
class QuadList : public ListContainer<DrawQuad> {
 public:
  QuadList();
  explicit QuadList(size_t default_size_to_reserve);

  // Inserts |count| copies of the quad at |at| (of its class, with its shared
  // quad state) before it. Returns an iterator to the first copy; the quad
  // itself follows the copies. Invalidates all iterators.
  Iterator InsertCopyBeforeDrawQuad(Iterator at, size_t count);

  // Appends a copy of |quad| of its class, pointing at |shared_quad_state|.
  DrawQuad* AppendCopyOf(const DrawQuad& quad, const SharedQuadState* shared_quad_state);
  // Appends a copy of each quad of [first, last) of |source| (as
  // AppendCopyOf, in order), all pointing at |shared_quad_state|.
  void AppendCopiesOf(const QuadList& source,
                      size_t first,
                      size_t last,
                      const SharedQuadState* shared_quad_state);
};

// The shared quad states of a render pass, in the order of the quads that
// first use them.
class SharedQuadStateList : public ListContainer<SharedQuadState> {
 public:
  SharedQuadStateList();
  explicit SharedQuadStateList(size_t default_size_to_reserve);
};

}  // namespace zell

#endif  // ZELL_COMMON_QUADS_QUAD_LIST_H_
