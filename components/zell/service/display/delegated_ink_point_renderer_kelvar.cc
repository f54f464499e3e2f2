/*
 * Turns the selected trail into one stroked path per frame. FinalizePathForDraw gathers the
 * points, builds path_ and records its bounds; GetDamageRect then reports the area to repaint, and
 * DrawDelegatedInkTrail strokes the path and drops the metadata. Finalizing has to run once per
 * frame, before the other two, because each run shifts the current bounds into the previous ones.
 */
#include "components/zell/service/display/delegated_ink_point_renderer_kelvar.h"

#include "base/metrics/histogram_functions.h"
#include "base/trace_event/trace_event.h"
#include "components/zell/service/display/renderer_utils.h"
#include "gfx/geometry/rect_conversions.h"
#include "kelvar/core/kv_canvas.h"
#include "kelvar/core/kv_paint.h"

namespace zell {

DelegatedInkPointRendererKelvar::DelegatedInkPointRendererKelvar() = default;

DelegatedInkPointRendererKelvar::~DelegatedInkPointRendererKelvar() = default;

std::vector<KvPoint> DelegatedInkPointRendererKelvar::GetPointsToDraw() {
  std::vector<gfx::DelegatedInkPoint> points = FilterPoints();
  // Recorded before prediction so that only received points count: metadata at 0 ms and a newest
  // point at 16 ms give 16 ms. An empty list records zero without reading metadata_, which may
  // then be null.
  base::UmaHistogramCustomTimes(
      "Renderer.DelegatedInkTrail.LatencyImprovement.Kelvar.WithoutPrediction",
      points.empty() ? base::TimeDelta() : points.back().timestamp() - metadata_->timestamp(),
      base::Milliseconds(1), base::Seconds(10), 50);
  PredictPoints(&points);
  std::vector<KvPoint> result;
  result.reserve(points.size());
  for (const gfx::DelegatedInkPoint& point : points)
    result.push_back(KvPoint::Make(point.point().x(), point.point().y()));
  return result;
}

void DelegatedInkPointRendererKelvar::FinalizePathForDraw() {
  path_.rewind();
  if (!metadata_) {
    // Shifting the old bounds makes the next GetDamageRect cover the vanished trail once more; a
    // second empty frame then reports nothing.
    previous_trail_bounds_ = current_trail_bounds_;
    current_trail_bounds_ = gfx::RectF();
    ResetPrediction();
    return;
  }
  const std::vector<KvPoint> points = GetPointsToDraw();
  TRACE_EVENT_INSTANT1("delegated_ink_trails",
                       "Filtered and predicted points for delegated ink trail",
                       TRACE_EVENT_SCOPE_THREAD, "points", points.size());
  if (points.size() < 2) {
    previous_trail_bounds_ = current_trail_bounds_;
    current_trail_bounds_ = gfx::RectF();
    return;
  }
  path_.moveTo(points[0]);
  // With three or four points the middle ones only steer the curve, which runs from the first to
  // the last; longer trails are joined by straight segments.
  switch (points.size()) {
    case 2:
      path_.lineTo(points[1]);
      break;
    case 3:
      path_.quadTo(points[1].fX, points[1].fY, points[2].fX, points[2].fY);
      break;
    case 4:
      path_.cubicTo(points[1].fX, points[1].fY, points[2].fX, points[2].fY, points[3].fX,
                    points[3].fY);
      break;
    default:
      for (size_t i = 1; i < points.size(); ++i)
        path_.lineTo(points[i]);
      break;
  }
  gfx::RectF damage = KvRectToRectF(path_.computeTightBounds());
  // A negative inset grows the bounds by half the stroke width: (10, 20) to (20, 25) with diameter
  // 4 becomes (8, 18) to (22, 27).
  damage.Inset(static_cast<float>(metadata_->diameter() * -0.5));
  damage.Intersect(metadata_->presentation_area());
  TRACE_EVENT_INSTANT1("delegated_ink_trails", "DelegatedInkPointRendererKelvar::FinalizePathForDraw",
                       TRACE_EVENT_SCOPE_THREAD, "damage_rect", damage.ToString());
  previous_trail_bounds_ = current_trail_bounds_;
  current_trail_bounds_ = damage;
}

gfx::Rect DelegatedInkPointRendererKelvar::GetDamageRect() {
  if (previous_trail_bounds_.IsEmpty() && current_trail_bounds_.IsEmpty())
    return gfx::Rect();
  gfx::RectF united = current_trail_bounds_;
  united.Union(previous_trail_bounds_);
  // Rounding outward keeps partly covered edge pixels in the damage.
  return gfx::ToEnclosingRect(united);
}

int DelegatedInkPointRendererKelvar::GetPathPointCountForTest() const {
  return path_.countPoints();
}

void DelegatedInkPointRendererKelvar::DrawDelegatedInkTrail(KvCanvas* canvas) {
  TRACE_EVENT1("zell", "DelegatedInkPointRendererKelvar::DrawDelegatedInkTrail", "points",
               path_.countPoints());
  if (!metadata_)
    return;
  if (canvas && !path_.isEmpty()) {
    canvas->save();
    canvas->clipRect(RectFToKvRect(metadata_->presentation_area()), KvClipOp::kIntersect, false);
    KvPaint paint;
    paint.setAntiAlias(true);
    paint.setBlendMode(KvBlendMode::kSrcOver);
    paint.setColor(metadata_->color());
    paint.setStrokeCap(KvPaint::kRound_Cap);
    paint.setStrokeJoin(KvPaint::kRound_Join);
    paint.setStyle(KvPaint::kStroke_Style);
    paint.setStrokeWidth(static_cast<float>(metadata_->diameter()));
    canvas->drawPath(path_, paint);
    canvas->restore();
    path_.rewind();
  }
  // Dropped even if nothing was stroked, so a later frame without new metadata takes the empty
  // branch of FinalizePathForDraw.
  metadata_.reset();
}

}  // namespace zell
