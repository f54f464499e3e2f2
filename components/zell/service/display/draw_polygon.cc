#include "components/zell/service/display/draw_polygon.h"

#include <stddef.h>

#include <utility>

#include "base/check.h"
#include "lamc/base/math_util.h"

namespace zell {

namespace {

gfx::Point3F Interpolate(const gfx::Point3F& from, const gfx::Point3F& to, float t) {
  return from + gfx::ScaleVector3d(to - from, t);
}

}  // namespace

DrawPolygon::DrawPolygon() = default;

DrawPolygon::DrawPolygon(const DrawQuad* original_ref,
                         const gfx::RectF& visible_layer_rect,
                         const gfx::Transform& transform,
                         int draw_order_index)
    : normal_(0.0f, 0.0f, 1.0f), order_index_(draw_order_index), original_ref_(original_ref) {
  gfx::Point3F clipped[6];
  int num_points = 0;
  lamc::MathUtil::MapClippedQuad3d(transform, gfx::QuadF(visible_layer_rect), clipped,
                                   &num_points);
  points_.assign(clipped, clipped + num_points);
  normal_ = transform.MapVector(gfx::Vector3dF(0.0f, 0.0f, 1.0f));
  ConstructNormal();
}

DrawPolygon::DrawPolygon(const DrawQuad* original_ref,
                         const std::vector<gfx::Point3F>& in_points,
                         const gfx::Vector3dF& normal,
                         int draw_order_index)
    : points_(in_points),
      normal_(normal),
      order_index_(draw_order_index),
      original_ref_(original_ref),
      is_split_(true) {}

DrawPolygon::~DrawPolygon() = default;

std::unique_ptr<DrawPolygon> DrawPolygon::CreateCopy() const {
  auto copy = std::make_unique<DrawPolygon>();
  copy->points_ = points_;
  copy->normal_ = normal_;
  copy->order_index_ = order_index_;
  copy->original_ref_ = original_ref_;
  return copy;
}

void DrawPolygon::ConstructNormal() {
  gfx::Vector3dF sum;
  const size_t n = points_.size();
  const size_t h = n / 2;
  for (size_t i = 1; i + h < n; ++i) {
    sum += gfx::CrossProduct(points_[i] - points_[0], points_[i + h] - points_[0]);
  }
  if (n < 3) {
    normal_ = gfx::Vector3dF();
    return;
  }
  float length = sum.Length();
  if (gfx::DotProduct(normal_, sum) < 0.0f)
    length = -length;
  if (length != 0.0f && length != 1.0f)
    sum.Scale(1.0f / length);
  normal_ = sum;
}

float DrawPolygon::SignedPointDistance(const gfx::Point3F& point) const {
  DCHECK(!points_.empty());
  return gfx::DotProduct(point - points_[0], normal_);
}

void DrawPolygon::SplitPolygon(std::unique_ptr<DrawPolygon> polygon,
                               std::unique_ptr<DrawPolygon>* front,
                               std::unique_ptr<DrawPolygon>* back,
                               bool* is_coplanar) const {
  const size_t n = polygon->points_.size();
  std::vector<float> d(n);
  bool any_front = false;
  bool any_back = false;
  for (size_t i = 0; i < n; ++i) {
    float distance = SignedPointDistance(polygon->points_[i]);
    if (distance < -kSplitThreshold) {
      any_back = true;
    } else if (distance > kSplitThreshold) {
      any_front = true;
    } else {
      distance = 0.0f;
    }
    d[i] = distance;
  }

  if (!any_front && !any_back) {
    *is_coplanar = true;
    if (polygon->order_index_ < order_index_)
      *back = std::move(polygon);
    else
      *front = std::move(polygon);
    return;
  }
  *is_coplanar = false;
  if (!any_back) {
    *front = std::move(polygon);
    return;
  }
  if (!any_front) {
    *back = std::move(polygon);
    return;
  }

  auto prev = [n](size_t i) { return (i + n - 1) % n; };
  size_t front_begin = 0;
  while (d[front_begin] <= 0.0f)
    ++front_begin;
  while (d[prev(front_begin)] > 0.0f)
    front_begin = prev(front_begin);
  size_t back_begin = 0;
  while (d[back_begin] >= 0.0f)
    ++back_begin;
  while (d[prev(back_begin)] < 0.0f)
    back_begin = prev(back_begin);

  const std::vector<gfx::Point3F>& p = polygon->points_;
  const size_t pre_front = prev(front_begin);
  const size_t pre_back = prev(back_begin);
  const gfx::Point3F front_intersection = Interpolate(
      p[pre_front], p[front_begin], d[pre_front] / (d[pre_front] - d[front_begin]));
  const gfx::Point3F back_intersection = Interpolate(
      p[pre_back], p[back_begin], d[pre_back] / (d[pre_back] - d[back_begin]));

  std::vector<gfx::Point3F> front_points;
  front_points.push_back(front_intersection);
  for (size_t i = front_begin; i != back_begin; i = (i + 1) % n)
    front_points.push_back(p[i]);
  if (!(back_intersection == front_points.back()))
    front_points.push_back(back_intersection);

  std::vector<gfx::Point3F> back_points;
  back_points.push_back(back_intersection);
  for (size_t i = back_begin; i != front_begin; i = (i + 1) % n)
    back_points.push_back(p[i]);
  if (!(front_intersection == back_points.back()))
    back_points.push_back(front_intersection);

  *front = std::make_unique<DrawPolygon>(polygon->original_ref_, front_points, polygon->normal_,
                                         polygon->order_index_);
  *back = std::make_unique<DrawPolygon>(polygon->original_ref_, back_points, polygon->normal_,
                                        polygon->order_index_);
}

void DrawPolygon::ToQuads2D(std::vector<gfx::QuadF>* quads) const {
  if (points_.size() < 3)
    return;
  auto flat = [this](size_t i) { return gfx::PointF(points_[i].x(), points_[i].y()); };
  const gfx::PointF first = flat(0);
  size_t offset = 1;
  const size_t n = points_.size();
  // Each quad takes the three points after the previous quad's last one; a
  // lone remaining point is repeated.
  while (offset + 1 < n) {
    const gfx::PointF a = flat(offset);
    const gfx::PointF b = flat(offset + 1);
    const gfx::PointF c = offset + 2 < n ? flat(offset + 2) : b;
    quads->push_back(gfx::QuadF(first, a, b, c));
    offset += 2;
  }
}

void DrawPolygon::ApplyTransform(const gfx::Transform& transform) {
  for (gfx::Point3F& point : points_)
    point = transform.MapPoint(point);
}

void DrawPolygon::ApplyTransformToNormal(const gfx::Transform& transform) {
  gfx::Transform inverse_transpose = transform.InverseOrIdentity();
  inverse_transpose.Transpose();
  normal_ = inverse_transpose.MapVector(normal_);
  const float length = normal_.Length();
  if (length != 0.0f && length != 1.0f)
    normal_.Scale(1.0f / length);
}

void DrawPolygon::TransformToScreenSpace(const gfx::Transform& transform) {
  ApplyTransform(transform);
  normal_ = transform.MapVector(normal_);
  ConstructNormal();
}

void DrawPolygon::TransformToLayerSpace(const gfx::Transform& inverse_transform) {
  ApplyTransform(inverse_transform);
  normal_ = gfx::Vector3dF(0.0f, 0.0f, -1.0f);
}

}  // namespace zell
