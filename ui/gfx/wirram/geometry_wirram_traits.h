/*
 * Moves points, sizes, rectangles, insets and vectors between the graphics library and the wire.
 * Each record has getters that supply its fields for writing and a Read that sets the native
 * value. Only the size and rectangle readers can return false, and they do so before touching the
 * output. No state is kept, and other traits, such as those for delegated ink, build on these for
 * their nested fields.
 */
#ifndef UI_GFX_WIRRAM_GEOMETRY_WIRRAM_TRAITS_H_
#define UI_GFX_WIRRAM_GEOMETRY_WIRRAM_TRAITS_H_

#include <stdint.h>

#include "gfx/geometry/insets.h"
#include "gfx/geometry/insets_f.h"
#include "gfx/geometry/point.h"
#include "gfx/geometry/point3_f.h"
#include "gfx/geometry/point_f.h"
#include "gfx/geometry/rect.h"
#include "gfx/geometry/rect_f.h"
#include "gfx/geometry/size.h"
#include "gfx/geometry/size_f.h"
#include "gfx/geometry/vector2d.h"
#include "gfx/geometry/vector2d_f.h"
#include "gfx/geometry/vector3d_f.h"
#include "ui/gfx/wirram/geometry.wirram-shared.h"
#include "wirra/public/cpp/bindings/traits.h"

// Geometry records as the graphics library's value types. Sizes and
// rectangles with a negative extent are refused; float extents of 2^-20 or
// less (NaN and -0 included) read as 0 and integer rectangles are clamped
// so that their right and bottom edges stay within int32 (both as the value
// types' setters do). Everything else is copied unchanged.

namespace wirra {

template <>
struct StructTraits<gfx::wirram::PointDataView, gfx::Point> {
  static int32_t x(const gfx::Point& p) { return p.x(); }
  static int32_t y(const gfx::Point& p) { return p.y(); }
  // Any pair of int32 values is a valid point, so this cannot fail.
  static bool Read(gfx::wirram::PointDataView data, gfx::Point* out) {
    out->SetPoint(data.x(), data.y());
    return true;
  }
};

template <>
struct StructTraits<gfx::wirram::PointFDataView, gfx::PointF> {
  static float x(const gfx::PointF& p) { return p.x(); }
  static float y(const gfx::PointF& p) { return p.y(); }
  static bool Read(gfx::wirram::PointFDataView data, gfx::PointF* out) {
    *out = gfx::PointF(data.x(), data.y());
    return true;
  }
};

template <>
struct StructTraits<gfx::wirram::Point3FDataView, gfx::Point3F> {
  static float x(const gfx::Point3F& p) { return p.x(); }
  static float y(const gfx::Point3F& p) { return p.y(); }
  static float z(const gfx::Point3F& p) { return p.z(); }
  static bool Read(gfx::wirram::Point3FDataView data, gfx::Point3F* out) {
    *out = gfx::Point3F(data.x(), data.y(), data.z());
    return true;
  }
};

template <>
struct StructTraits<gfx::wirram::SizeDataView, gfx::Size> {
  static int32_t width(const gfx::Size& s) { return s.width(); }
  static int32_t height(const gfx::Size& s) { return s.height(); }
  static bool Read(gfx::wirram::SizeDataView data, gfx::Size* out) {
    // The check comes before the setter, so a refused size leaves *out alone. Zero passes: 0 by 5
    // is a valid, empty size.
    if (data.width() < 0 || data.height() < 0)
      return false;
    out->SetSize(data.width(), data.height());
    return true;
  }
};

template <>
struct StructTraits<gfx::wirram::SizeFDataView, gfx::SizeF> {
  static float width(const gfx::SizeF& s) { return s.width(); }
  static float height(const gfx::SizeF& s) { return s.height(); }
  static bool Read(gfx::wirram::SizeFDataView data, gfx::SizeF* out) {
    // NaN and -0 do not compare as below 0, so they pass here and SetSize makes them 0. For a tiny
    // extent the sign decides: 0.0000005 is under 2^-20 and reads as 0, while -0.0000005 is
    // refused.
    if (data.width() < 0 || data.height() < 0)
      return false;
    out->SetSize(data.width(), data.height());
    return true;
  }
};

template <>
struct StructTraits<gfx::wirram::RectDataView, gfx::Rect> {
  static int32_t x(const gfx::Rect& r) { return r.x(); }
  static int32_t y(const gfx::Rect& r) { return r.y(); }
  static int32_t width(const gfx::Rect& r) { return r.width(); }
  static int32_t height(const gfx::Rect& r) { return r.height(); }
  static bool Read(gfx::wirram::RectDataView data, gfx::Rect* out) {
    // Only the extents are tested; x and y may be negative.
    if (data.width() < 0 || data.height() < 0)
      return false;
    // With x 2147483600 and width 100 the right edge would be 2147483700, past the int32 limit of
    // 2147483647, so the rectangle is clamped and differs from the one on the wire.
    out->SetRect(data.x(), data.y(), data.width(), data.height());
    return true;
  }
};

template <>
struct StructTraits<gfx::wirram::RectFDataView, gfx::RectF> {
  static float x(const gfx::RectF& r) { return r.x(); }
  static float y(const gfx::RectF& r) { return r.y(); }
  static float width(const gfx::RectF& r) { return r.width(); }
  static float height(const gfx::RectF& r) { return r.height(); }
  static bool Read(gfx::wirram::RectFDataView data, gfx::RectF* out) {
    // As with SizeF, NaN extents pass the test and become 0 in SetRect. The position is not
    // tested, so a NaN x or y is passed on.
    if (data.width() < 0 || data.height() < 0)
      return false;
    out->SetRect(data.x(), data.y(), data.width(), data.height());
    return true;
  }
};

template <>
struct StructTraits<gfx::wirram::InsetsDataView, gfx::Insets> {
  static int32_t top(const gfx::Insets& i) { return i.top(); }
  static int32_t left(const gfx::Insets& i) { return i.left(); }
  static int32_t bottom(const gfx::Insets& i) { return i.bottom(); }
  static int32_t right(const gfx::Insets& i) { return i.right(); }
  // TLBR takes top, left, bottom, right. All four have one type, so a swapped pair would still
  // compile and move the insets to other sides. Negative insets are accepted.
  static bool Read(gfx::wirram::InsetsDataView data, gfx::Insets* out) {
    *out = gfx::Insets::TLBR(data.top(), data.left(), data.bottom(), data.right());
    return true;
  }
};

template <>
struct StructTraits<gfx::wirram::InsetsFDataView, gfx::InsetsF> {
  static float top(const gfx::InsetsF& i) { return i.top(); }
  static float left(const gfx::InsetsF& i) { return i.left(); }
  static float bottom(const gfx::InsetsF& i) { return i.bottom(); }
  static float right(const gfx::InsetsF& i) { return i.right(); }
  // The same argument order as for the integer insets; nothing is refused, NaN included.
  static bool Read(gfx::wirram::InsetsFDataView data, gfx::InsetsF* out) {
    *out = gfx::InsetsF::TLBR(data.top(), data.left(), data.bottom(), data.right());
    return true;
  }
};

// Offsets are signed, so unlike in sizes negative components are ordinary and nothing is refused.
template <>
struct StructTraits<gfx::wirram::Vector2dDataView, gfx::Vector2d> {
  static int32_t x(const gfx::Vector2d& v) { return v.x(); }
  static int32_t y(const gfx::Vector2d& v) { return v.y(); }
  static bool Read(gfx::wirram::Vector2dDataView data, gfx::Vector2d* out) {
    *out = gfx::Vector2d(data.x(), data.y());
    return true;
  }
};

template <>
struct StructTraits<gfx::wirram::Vector2dFDataView, gfx::Vector2dF> {
  static float x(const gfx::Vector2dF& v) { return v.x(); }
  static float y(const gfx::Vector2dF& v) { return v.y(); }
  // Copied with no check, so infinities and NaN go through; code that needs finite offsets has to
  // test for them.
  static bool Read(gfx::wirram::Vector2dFDataView data, gfx::Vector2dF* out) {
    *out = gfx::Vector2dF(data.x(), data.y());
    return true;
  }
};

template <>
struct StructTraits<gfx::wirram::Vector3dFDataView, gfx::Vector3dF> {
  static float x(const gfx::Vector3dF& v) { return v.x(); }
  static float y(const gfx::Vector3dF& v) { return v.y(); }
  static float z(const gfx::Vector3dF& v) { return v.z(); }
  static bool Read(gfx::wirram::Vector3dFDataView data, gfx::Vector3dF* out) {
    *out = gfx::Vector3dF(data.x(), data.y(), data.z());
    return true;
  }
};

}  // namespace wirra

#endif  // UI_GFX_WIRRAM_GEOMETRY_WIRRAM_TRAITS_H_
