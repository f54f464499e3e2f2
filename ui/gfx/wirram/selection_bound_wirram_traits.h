#ifndef UI_GFX_WIRRAM_SELECTION_BOUND_WIRRAM_TRAITS_H_
#define UI_GFX_WIRRAM_SELECTION_BOUND_WIRRAM_TRAITS_H_

#include "gfx/geometry/point_f.h"
#include "gfx/selection_bound.h"
#include "ui/gfx/wirram/geometry_wirram_traits.h"
#include "ui/gfx/wirram/selection_bound.wirram-shared.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

// Never refused: LEFT, RIGHT and CENTER keep their type, every other value
// is EMPTY.
template <>
struct StructTraits<gfx::wirram::SelectionBoundDataView, gfx::SelectionBound> {
  static gfx::wirram::SelectionBoundType type(const gfx::SelectionBound& b) {
    return static_cast<gfx::wirram::SelectionBoundType>(b.type());
  }
  static const gfx::PointF& edge_start(const gfx::SelectionBound& b) { return b.edge_start(); }
  static const gfx::PointF& edge_end(const gfx::SelectionBound& b) { return b.edge_end(); }
  static const gfx::PointF& visible_edge_start(const gfx::SelectionBound& b) {
    return b.visible_edge_start();
  }
  static const gfx::PointF& visible_edge_end(const gfx::SelectionBound& b) {
    return b.visible_edge_end();
  }
  static bool visible(const gfx::SelectionBound& b) { return b.visible(); }
  static bool Read(gfx::wirram::SelectionBoundDataView data, gfx::SelectionBound* out) {
    gfx::PointF start, end, visible_start, visible_end;
    if (!data.ReadEdgeStart(&start) || !data.ReadEdgeEnd(&end) ||
        !data.ReadVisibleEdgeStart(&visible_start) || !data.ReadVisibleEdgeEnd(&visible_end)) {
      return false;
    }
    out->SetEdge(start, end);
    out->SetVisibleEdge(visible_start, visible_end);
    switch (data.type()) {
      case gfx::wirram::SelectionBoundType::LEFT:
        out->set_type(gfx::SelectionBound::LEFT);
        break;
      case gfx::wirram::SelectionBoundType::RIGHT:
        out->set_type(gfx::SelectionBound::RIGHT);
        break;
      case gfx::wirram::SelectionBoundType::CENTER:
        out->set_type(gfx::SelectionBound::CENTER);
        break;
      default:
        out->set_type(gfx::SelectionBound::EMPTY);
        break;
    }
    out->set_visible(data.visible());
    return true;
  }
};

}  // namespace wirra

#endif  // UI_GFX_WIRRAM_SELECTION_BOUND_WIRRAM_TRAITS_H_
