#ifndef KELVAR_CORE_KV_PATH_H_
#define KELVAR_CORE_KV_PATH_H_

#include <cstdint>
#include <vector>

#include "kelvar/core/kv_point.h"
#include "kelvar/core/kv_rect.h"

class KvMatrix;
class KvRRect;

enum class KvPathFillType : int {
  kWinding = 0,
  kEvenOdd = 1,
  kInverseWinding = 2,
  kInverseEvenOdd = 3,
};

enum class KvPathDirection : int {
  kCW = 0,
  kCCW = 1,
};

enum class KvPathVerb : uint8_t {
  kMove = 0,   // one point
  kLine = 1,   // one point
  kQuad = 2,   // two points
  kCubic = 4,  // three points
  kClose = 5,  // no point
};

// A sequence of contours made of lines and quadratic and cubic Bezier
// curves, with a fill rule. Copies are independent values.
class KvPath {
 public:
  KvPath() = default;

  KvPathFillType getFillType() const { return fFillType; }
  void setFillType(KvPathFillType ft) { fFillType = ft; }
  bool isInverseFillType() const { return static_cast<int>(fFillType) >= 2; }

  KvPath& moveTo(float x, float y);
  KvPath& moveTo(KvPoint p) { return moveTo(p.fX, p.fY); }
  // Segments start at the last point; without a contour they start at the
  // last move point (or the origin).
  KvPath& lineTo(float x, float y);
  KvPath& lineTo(KvPoint p) { return lineTo(p.fX, p.fY); }
  KvPath& quadTo(float x1, float y1, float x2, float y2);
  KvPath& cubicTo(float x1, float y1, float x2, float y2, float x3, float y3);
  KvPath& close();

  // Closed contours. Rectangles start at the top-left corner.
  KvPath& addRect(const KvRect& r, KvPathDirection dir = KvPathDirection::kCW);
  KvPath& addOval(const KvRect& r, KvPathDirection dir = KvPathDirection::kCW);
  KvPath& addRRect(const KvRRect& rr, KvPathDirection dir = KvPathDirection::kCW);
  KvPath& addPoly(const KvPoint pts[], int count, bool close);
  // Appends path's contours, offset by (dx, dy).
  KvPath& addPath(const KvPath& path, float dx = 0, float dy = 0);

  // Empties the path: rewind keeps the storage and the fill type, reset
  // releases the storage and restores the winding fill.
  KvPath& rewind();
  KvPath& reset();

  bool isEmpty() const { return fVerbs.empty(); }
  int countPoints() const { return static_cast<int>(fPoints.size()); }
  int countVerbs() const { return static_cast<int>(fVerbs.size()); }
  // Point index must be in range.
  KvPoint getPoint(int index) const;
  bool getLastPt(KvPoint* last) const;
  const std::vector<KvPoint>& points() const { return fPoints; }
  const std::vector<KvPathVerb>& verbs() const { return fVerbs; }

  // Bounds of all points (control points included); empty for no points.
  KvRect getBounds() const;
  // Bounds of the curves themselves.
  KvRect computeTightBounds() const;
  bool isFinite() const;
  // True for a single closed axis-aligned rectangle contour.
  bool isRect(KvRect* rect) const;

  void offset(float dx, float dy);
  // Maps every point (perspective divides each point; curves stay curves).
  void transform(const KvMatrix& m, KvPath* dst) const;
  void transform(const KvMatrix& m) { transform(m, this); }
  KvPath makeTransform(const KvMatrix& m) const {
    KvPath p;
    transform(m, &p);
    return p;
  }

  bool operator==(const KvPath& o) const {
    return fFillType == o.fFillType && fVerbs == o.fVerbs && fPoints == o.fPoints;
  }

 private:
  void injectMoveToIfNeeded();

  std::vector<KvPoint> fPoints;
  std::vector<KvPathVerb> fVerbs;
  KvPathFillType fFillType = KvPathFillType::kWinding;
  int fLastMoveIndex = -1;  // point index of the open contour's move, -1 when none
  bool fContourOpen = false;
};

#endif  // KELVAR_CORE_KV_PATH_H_
