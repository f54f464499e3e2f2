#ifndef GFX_GEOMETRY_RECT_CONVERSIONS_H_
#define GFX_GEOMETRY_RECT_CONVERSIONS_H_

#include "gfx/geometry/rect.h"
#include "gfx/geometry/rect_f.h"

namespace gfx {

// Float-to-integer rectangle conversions. Every edge is rounded and then
// saturated to the int range (NaN gives 0), and the result is built with
// Rect::SetByBounds. A zero width or height stays zero.

// Left and top floored, right and bottom ceiled.
Rect ToEnclosingRect(const RectF& rect);
// Left and top ceiled, right and bottom floored; empty when nothing fits.
Rect ToEnclosedRect(const RectF& rect);
// Every edge rounded to the nearest integer (halves away from zero).
Rect ToRoundedRect(const RectF& rect);
// The same rounding as ToRoundedRect, for rectangles whose edges are known
// to be close to integers (see IsNearestRectWithinDistance).
Rect ToNearestRect(const RectF& rect);
// Whether every edge of |rect| lies within |distance| of its rounded value.
bool IsNearestRectWithinDistance(const RectF& rect, float distance);

// As ToEnclosingRect and ToEnclosedRect, but an edge within |error| of an
// integer is snapped to it first, so that float noise does not add a pixel.
Rect ToEnclosingRectIgnoringError(const RectF& rect, float error);
Rect ToEnclosedRectIgnoringError(const RectF& rect, float error);

}  // namespace gfx

#endif  // GFX_GEOMETRY_RECT_CONVERSIONS_H_
