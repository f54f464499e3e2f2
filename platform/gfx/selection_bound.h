#ifndef GFX_SELECTION_BOUND_H_
#define GFX_SELECTION_BOUND_H_

#include <string>

#include "gfx/geometry/point_f.h"

namespace gfx {

// One end of a text selection: the edge (top and bottom point of the caret
// line), the part of it that is visible, and which side it bounds.
class SelectionBound {
 public:
  enum Type { LEFT = 0, RIGHT = 1, CENTER = 2, EMPTY = 3, LAST = EMPTY };

  SelectionBound() = default;

  Type type() const { return type_; }
  void set_type(Type type) { type_ = type; }
  const PointF& edge_start() const { return edge_start_; }
  const PointF& edge_end() const { return edge_end_; }
  const PointF& visible_edge_start() const { return visible_edge_start_; }
  const PointF& visible_edge_end() const { return visible_edge_end_; }
  void SetEdge(const PointF& start, const PointF& end) {
    edge_start_ = start;
    edge_end_ = end;
  }
  void SetVisibleEdge(const PointF& start, const PointF& end) {
    visible_edge_start_ = start;
    visible_edge_end_ = end;
  }
  bool visible() const { return visible_; }
  void set_visible(bool visible) { visible_ = visible; }

  // The edge's height (end.y - start.y).
  float GetHeight() const { return edge_end_.y() - edge_start_.y(); }

  std::string ToString() const;

  friend bool operator==(const SelectionBound&, const SelectionBound&) = default;

 private:
  Type type_ = EMPTY;
  PointF edge_start_;
  PointF edge_end_;
  PointF visible_edge_start_;
  PointF visible_edge_end_;
  bool visible_ = false;
};

}  // namespace gfx

#endif  // GFX_SELECTION_BOUND_H_
