#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_DRAW_POLYGON_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_DRAW_POLYGON_H_

#include <stdint.h>

#include <memory>
#include <vector>

#include "components/zell/service/service_export.h"
#include "gfx/geometry/point3_f.h"
#include "gfx/geometry/quad_f.h"
#include "gfx/geometry/rect_f.h"
#include "gfx/geometry/transform.h"
#include "gfx/geometry/vector3d_f.h"

namespace zell {

class DrawQuad;

// A convex planar polygon in a render pass's target space, made from a quad
// of a 3D sorting context. Pieces produced by SplitPolygon() carry the split
// flag and the source quad of the polygon they came from.
class ZELL_SERVICE_EXPORT DrawPolygon {
 public:
  // Points on either side of a plane within this distance lie on it.
  static constexpr float kSplitThreshold = 0.05f;

  DrawPolygon();
  // The visible rect's corners mapped through `transform`, clipped against
  // the eye plane (up to six points).
  DrawPolygon(const DrawQuad* original_ref,
              const gfx::RectF& visible_layer_rect,
              const gfx::Transform& transform,
              int draw_order_index);
  // A piece of a split: points and normal as given, split flag set.
  DrawPolygon(const DrawQuad* original_ref,
              const std::vector<gfx::Point3F>& in_points,
              const gfx::Vector3dF& normal,
              int draw_order_index);
  DrawPolygon(const DrawPolygon&) = delete;
  DrawPolygon& operator=(const DrawPolygon&) = delete;
  ~DrawPolygon();

  // Classifies `polygon` against this polygon's plane and, when it straddles
  // the plane, splits it. `polygon` is always consumed; whole polygons go to
  // `front` or `back`, coplanar ones by order index.
  void SplitPolygon(std::unique_ptr<DrawPolygon> polygon,
                    std::unique_ptr<DrawPolygon>* front,
                    std::unique_ptr<DrawPolygon>* back,
                    bool* is_coplanar) const;
  float SignedPointDistance(const gfx::Point3F& point) const;
  // Quads fanned from the first point, x and y only.
  void ToQuads2D(std::vector<gfx::QuadF>* quads) const;
  void TransformToScreenSpace(const gfx::Transform& transform);
  void TransformToLayerSpace(const gfx::Transform& inverse_transform);
  std::unique_ptr<DrawPolygon> CreateCopy() const;

  const std::vector<gfx::Point3F>& points() const { return points_; }
  const gfx::Vector3dF& normal() const { return normal_; }
  const DrawQuad* original_ref() const { return original_ref_; }
  int order_index() const { return order_index_; }
  bool is_split() const { return is_split_; }

  void RecomputeNormalForTesting() { ConstructNormal(); }

 private:
  void ConstructNormal();
  void ApplyTransform(const gfx::Transform& transform);
  void ApplyTransformToNormal(const gfx::Transform& transform);

  std::vector<gfx::Point3F> points_;
  gfx::Vector3dF normal_;
  int order_index_ = 0;
  const DrawQuad* original_ref_ = nullptr;
  bool is_split_ = false;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_DRAW_POLYGON_H_
