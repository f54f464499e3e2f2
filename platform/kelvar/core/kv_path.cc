/*
 * Builds paths as two lists, verbs and points, and derives bounds, rectangle tests and mappings
 * from them. Each verb uses up a fixed number of points, so code that walks the verbs keeps a
 * running point index beside them. Segment methods first make sure a contour is open, which means
 * every contour starts with a move verb; the tight bounds rely on that for a curve's start point.
 * Shape methods go through the same building calls, so the contour state in fLastMoveIndex and
 * fContourOpen stays in step with the lists.
 */
#include "kelvar/core/kv_path.h"

#include <algorithm>
#include <cmath>

#include "base/check.h"
#include "kelvar/core/kv_matrix.h"
#include "kelvar/core/kv_rrect.h"

namespace {

// Cubic approximation of a quarter ellipse: control points sit at this
// fraction of the radius.
constexpr float kKappa = 0.5522847498f;

// The first point replaces whatever r held, so the rectangle's initial value never becomes part of
// the bounds.
void Extend(KvRect* r, bool* any, KvPoint p) {
  if (!*any) {
    *r = {p.fX, p.fY, p.fX, p.fY};
    *any = true;
    return;
  }
  r->fLeft = std::min(r->fLeft, p.fX);
  r->fTop = std::min(r->fTop, p.fY);
  r->fRight = std::max(r->fRight, p.fX);
  r->fBottom = std::max(r->fBottom, p.fY);
}

// Roots in (0, 1) of a t^2 + b t + c.
int QuadRoots(double a, double b, double c, double roots[2]) {
  int n = 0;
  auto add = [&](double t) {
    // The ends are left out because the caller adds a curve's end points itself.
    if (t > 0 && t < 1) roots[n++] = t;
  };
  // The quadratic formula divides by a, so a value near zero is solved as b t + c = 0 instead. If
  // b is near zero too, there is no single root to report.
  if (std::fabs(a) < 1e-12) {
    if (std::fabs(b) > 1e-12) add(-c / b);
    return n;
  }
  double disc = b * b - 4 * a * c;
  if (disc < 0) return 0;
  double s = std::sqrt(disc);
  // When disc is 0 both calls store the same root, which fits the two slots and does no harm to
  // bounds.
  add((-b + s) / (2 * a));
  add((-b - s) / (2 * a));
  return n;
}

}  // namespace

// close() leaves fLastMoveIndex in place, so a segment after it opens a new contour at the old
// one's start. Move (5, 5), line (6, 5), close, line (5, 9) stores a second move to (5, 5) as
// point 2.
void KvPath::injectMoveToIfNeeded() {
  if (fContourOpen) return;
  KvPoint start = fLastMoveIndex >= 0 ? fPoints[static_cast<size_t>(fLastMoveIndex)] : KvPoint{};
  moveTo(start);
}

KvPath& KvPath::moveTo(float x, float y) {
  // Taken before the push, the count is the index the new point is about to get.
  fLastMoveIndex = countPoints();
  fPoints.push_back({x, y});
  fVerbs.push_back(KvPathVerb::kMove);
  fContourOpen = true;
  return *this;
}

KvPath& KvPath::lineTo(float x, float y) {
  injectMoveToIfNeeded();
  fPoints.push_back({x, y});
  fVerbs.push_back(KvPathVerb::kLine);
  return *this;
}

KvPath& KvPath::quadTo(float x1, float y1, float x2, float y2) {
  injectMoveToIfNeeded();
  fPoints.push_back({x1, y1});
  fPoints.push_back({x2, y2});
  fVerbs.push_back(KvPathVerb::kQuad);
  return *this;
}

KvPath& KvPath::cubicTo(float x1, float y1, float x2, float y2, float x3, float y3) {
  injectMoveToIfNeeded();
  fPoints.push_back({x1, y1});
  fPoints.push_back({x2, y2});
  fPoints.push_back({x3, y3});
  fVerbs.push_back(KvPathVerb::kCubic);
  return *this;
}

KvPath& KvPath::close() {
  // A repeated close(), or one on an empty path, adds no verb.
  if (fContourOpen && !fVerbs.empty() && fVerbs.back() != KvPathVerb::kClose) {
    fVerbs.push_back(KvPathVerb::kClose);
  }
  fContourOpen = false;
  return *this;
}

KvPath& KvPath::addRect(const KvRect& r, KvPathDirection dir) {
  moveTo(r.fLeft, r.fTop);
  if (dir == KvPathDirection::kCW) {
    lineTo(r.fRight, r.fTop);
    lineTo(r.fRight, r.fBottom);
    lineTo(r.fLeft, r.fBottom);
  } else {
    lineTo(r.fLeft, r.fBottom);
    lineTo(r.fRight, r.fBottom);
    lineTo(r.fRight, r.fTop);
  }
  return close();
}

KvPath& KvPath::addOval(const KvRect& r, KvPathDirection dir) {
  return addRRect(KvRRect::MakeOval(r), dir);
}

KvPath& KvPath::addRRect(const KvRRect& rr, KvPathDirection dir) {
  if (rr.isEmpty()) return *this;
  if (rr.isRect()) return addRect(rr.rect(), dir);
  const KvRect& r = rr.rect();
  // Clockwise outline from the top edge; corners as cubic quarter ellipses.
  struct Corner {
    KvPoint start, c1, c2, end;
  };
  const KvVector ul = rr.radii(KvRRect::kUpperLeft_Corner), ur = rr.radii(KvRRect::kUpperRight_Corner),
                 lr = rr.radii(KvRRect::kLowerRight_Corner), ll = rr.radii(KvRRect::kLowerLeft_Corner);
  const float k = kKappa;
  // Corners run clockwise from the upper right, each from the point where its arc leaves one edge
  // to where it meets the next. For a 10 by 10 rectangle at the origin with radii of 4, the first
  // goes from (6, 0) to (10, 4), with control points near (8.21, 0) and (10, 1.79).
  Corner c[4] = {
      {{r.fRight - ur.fX, r.fTop}, {r.fRight - ur.fX + ur.fX * k, r.fTop},
       {r.fRight, r.fTop + ur.fY - ur.fY * k}, {r.fRight, r.fTop + ur.fY}},
      {{r.fRight, r.fBottom - lr.fY}, {r.fRight, r.fBottom - lr.fY + lr.fY * k},
       {r.fRight - lr.fX + lr.fX * k, r.fBottom}, {r.fRight - lr.fX, r.fBottom}},
      {{r.fLeft + ll.fX, r.fBottom}, {r.fLeft + ll.fX - ll.fX * k, r.fBottom},
       {r.fLeft, r.fBottom - ll.fY + ll.fY * k}, {r.fLeft, r.fBottom - ll.fY}},
      {{r.fLeft, r.fTop + ul.fY}, {r.fLeft, r.fTop + ul.fY - ul.fY * k},
       {r.fLeft + ul.fX - ul.fX * k, r.fTop}, {r.fLeft + ul.fX, r.fTop}},
  };
  if (dir == KvPathDirection::kCW) {
    moveTo(c[3].end);
    for (const Corner& q : c) {
      lineTo(q.start);
      // A corner with both radii zero starts and ends at the same point, which the line has
      // already reached.
      if (!(q.start == q.end)) cubicTo(q.c1.fX, q.c1.fY, q.c2.fX, q.c2.fY, q.end.fX, q.end.fY);
    }
  } else {
    moveTo(c[3].end);
    // Walking backwards, each corner is drawn from end to start, so its control points swap too.
    // (i + 3) % 4 is the preceding corner: i = 0 gives 3, and the last line returns to the
    // starting point.
    for (int i = 3; i >= 0; --i) {
      const Corner& q = c[i];
      if (!(q.start == q.end)) cubicTo(q.c2.fX, q.c2.fY, q.c1.fX, q.c1.fY, q.start.fX, q.start.fY);
      const Corner& prev = c[(i + 3) % 4];
      lineTo(prev.end);
    }
  }
  return close();
}

KvPath& KvPath::addPoly(const KvPoint pts[], int count, bool close_contour) {
  if (count <= 0) return *this;
  moveTo(pts[0]);
  for (int i = 1; i < count; ++i) lineTo(pts[i]);
  if (close_contour) close();
  return *this;
}

// Replaying the verbs through the building methods keeps the contour state right, so an unclosed
// last contour can be continued. The fill type of path is not taken over.
KvPath& KvPath::addPath(const KvPath& path, float dx, float dy) {
  size_t pi = 0;
  for (KvPathVerb v : path.fVerbs) {
    auto pt = [&](size_t i) { return path.fPoints[i] + KvPoint{dx, dy}; };
    switch (v) {
      case KvPathVerb::kMove:
        moveTo(pt(pi));
        pi += 1;
        break;
      case KvPathVerb::kLine:
        lineTo(pt(pi));
        pi += 1;
        break;
      case KvPathVerb::kQuad:
        quadTo(pt(pi).fX, pt(pi).fY, pt(pi + 1).fX, pt(pi + 1).fY);
        pi += 2;
        break;
      case KvPathVerb::kCubic:
        cubicTo(pt(pi).fX, pt(pi).fY, pt(pi + 1).fX, pt(pi + 1).fY, pt(pi + 2).fX, pt(pi + 2).fY);
        pi += 3;
        break;
      case KvPathVerb::kClose:
        close();
        break;
    }
  }
  return *this;
}

KvPath& KvPath::rewind() {
  fPoints.clear();
  fVerbs.clear();
  fLastMoveIndex = -1;
  fContourOpen = false;
  return *this;
}

KvPath& KvPath::reset() {
  *this = KvPath();
  return *this;
}

KvPoint KvPath::getPoint(int index) const {
  CHECK(index >= 0 && index < countPoints());
  return fPoints[static_cast<size_t>(index)];
}

// After close() this is still the last stored point, not the contour's start, because kClose adds
// no point.
bool KvPath::getLastPt(KvPoint* last) const {
  if (fPoints.empty()) return false;
  if (last) *last = fPoints.back();
  return true;
}

KvRect KvPath::getBounds() const {
  KvRect r;
  bool any = false;
  for (const KvPoint& p : fPoints) Extend(&r, &any, p);
  return r;
}

KvRect KvPath::computeTightBounds() const {
  KvRect r;
  bool any = false;
  size_t pi = 0;
  KvPoint last;
  for (KvPathVerb v : fVerbs) {
    switch (v) {
      case KvPathVerb::kMove:
      case KvPathVerb::kLine:
        last = fPoints[pi++];
        Extend(&r, &any, last);
        break;
      case KvPathVerb::kQuad: {
        const KvPoint p0 = last, p1 = fPoints[pi], p2 = fPoints[pi + 1];
        // The start point was added by the verb before, so only turning points inside the curve
        // remain to be found, one axis at a time.
        Extend(&r, &any, p2);
        for (int axis = 0; axis < 2; ++axis) {
          auto c = [&](KvPoint p) { return axis == 0 ? p.fX : p.fY; };
          double den = c(p0) - 2 * c(p1) + c(p2);
          if (std::fabs(den) < 1e-12) continue;
          // This is where the derivative on the axis is zero. For (0, 0), (10, 10), (20, 0) the y
          // axis has den = -20 and t = 0.5, where y is 5; the x axis has den = 0 and is skipped.
          double t = (c(p0) - c(p1)) / den;
          if (t > 0 && t < 1) {
            double u = 1 - t;
            Extend(&r, &any,
                   {static_cast<float>(u * u * p0.fX + 2 * u * t * p1.fX + t * t * p2.fX),
                    static_cast<float>(u * u * p0.fY + 2 * u * t * p1.fY + t * t * p2.fY)});
          }
        }
        last = p2;
        pi += 2;
        break;
      }
      case KvPathVerb::kCubic: {
        const KvPoint p0 = last, p1 = fPoints[pi], p2 = fPoints[pi + 1], p3 = fPoints[pi + 2];
        Extend(&r, &any, p3);
        for (int axis = 0; axis < 2; ++axis) {
          auto c = [&](KvPoint p) { return static_cast<double>(axis == 0 ? p.fX : p.fY); };
          // Derivative / 3: a t^2 + b t + c.
          double a = -c(p0) + 3 * c(p1) - 3 * c(p2) + c(p3);
          double b = 2 * (c(p0) - 2 * c(p1) + c(p2));
          double cc = c(p1) - c(p0);
          double roots[2];
          // For y values 0, 30, 30, 0 this gets a = 0, b = -60 and cc = 30, so the linear case
          // gives t = 0.5 and y = 22.5.
          int n = QuadRoots(a, b, cc, roots);
          for (int i = 0; i < n; ++i) {
            double t = roots[i], u = 1 - t;
            double w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
            Extend(&r, &any,
                   {static_cast<float>(w0 * p0.fX + w1 * p1.fX + w2 * p2.fX + w3 * p3.fX),
                    static_cast<float>(w0 * p0.fY + w1 * p1.fY + w2 * p2.fY + w3 * p3.fY)});
          }
        }
        last = p3;
        pi += 3;
        break;
      }
      // last needs no reset, since the next contour brings its own move.
      case KvPathVerb::kClose:
        break;
    }
  }
  return r;
}

bool KvPath::isFinite() const {
  for (const KvPoint& p : fPoints) {
    if (!std::isfinite(p.fX) || !std::isfinite(p.fY)) return false;
  }
  return true;
}

bool KvPath::isRect(KvRect* rect) const {
  // move + 3 or 4 lines (+ close), axis-aligned, forming a rectangle.
  if (fVerbs.empty() || fVerbs[0] != KvPathVerb::kMove) return false;
  std::vector<KvPoint> pts;
  size_t i = 0;
  for (KvPathVerb v : fVerbs) {
    if (v == KvPathVerb::kMove) {
      if (i != 0) return false;
      pts.push_back(fPoints[i++]);
    } else if (v == KvPathVerb::kLine) {
      pts.push_back(fPoints[i++]);
    } else if (v != KvPathVerb::kClose) {
      return false;
    }
  }
  // A contour may return to its start with a fourth line; that repeated corner is dropped.
  if (pts.size() == 5 && pts[4] == pts[0]) pts.pop_back();
  if (pts.size() != 4) return false;
  for (size_t k = 0; k < 4; ++k) {
    KvPoint a = pts[k], b = pts[(k + 1) % 4];
    if (a.fX != b.fX && a.fY != b.fY) return false;
  }
  KvRect r = getBounds();
  if (r.isEmpty()) return false;
  for (const KvPoint& p : pts) {
    if ((p.fX != r.fLeft && p.fX != r.fRight) || (p.fY != r.fTop && p.fY != r.fBottom)) return false;
  }
  if (rect) *rect = r;
  return true;
}

void KvPath::offset(float dx, float dy) {
  for (KvPoint& p : fPoints) p.offset(dx, dy);
}

void KvPath::transform(const KvMatrix& m, KvPath* dst) const {
  // When dst is this path, the copy is skipped and the points are mapped in place. Otherwise the
  // copy also brings over the verbs and fill type.
  if (dst != this) *dst = *this;
  m.mapPoints(dst->fPoints.data(), dst->fPoints.data(), dst->countPoints());
}
