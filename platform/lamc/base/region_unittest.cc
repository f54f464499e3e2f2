/*
 * Checks Region mainly against PixelSet, a bitset over a small grid whose operations are plain
 * per-pixel logic. RandomRect and RandomRegion feed the same rectangles to both, and ExpectMatches
 * then compares membership, the rectangle list, its count and the bounds. The random engines have
 * constant seeds, so a failing round comes back when the same build runs again. Further tests use
 * hand-picked rectangles for equality, empty input, ownership, the text form and the edges of the
 * domain.
 */
#include "lamc/base/region.h"

#include <algorithm>
#include <bitset>
#include <climits>
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace lamc {
namespace {

// A brute-force pixel set on a small grid, the model the region must match.
constexpr int kLo = -3;
// Exclusive, like the right edge of a rect: the grid covers -3 to 20, or 24 pixels a side, and so
// takes in negative coordinates too.
constexpr int kHi = 21;
constexpr int kSpan = kHi - kLo;

class PixelSet {
 public:
  // Row by row, shifted so that (-3, -3) is bit 0; (0, 0) is bit 3 * 24 + 3 = 75 and (20, 20) is
  // bit 575, the last one. The index is not checked, so callers must stay inside the grid.
  static int Index(int x, int y) { return (y - kLo) * kSpan + (x - kLo); }

  // The op gets the pixel's old state and whether the rect covers it. Pixels outside the rect are
  // visited as well, because Intersect has to clear them.
  template <typename Op>
  void Apply(const gfx::Rect& r, Op op) {
    for (int y = kLo; y < kHi; ++y)
      for (int x = kLo; x < kHi; ++x)
        bits_[Index(x, y)] = op(bits_[Index(x, y)], r.Contains(x, y));
  }
  void Union(const gfx::Rect& r) { Apply(r, [](bool a, bool b) { return a || b; }); }
  void Subtract(const gfx::Rect& r) { Apply(r, [](bool a, bool b) { return a && !b; }); }
  void Intersect(const gfx::Rect& r) { Apply(r, [](bool a, bool b) { return a && b; }); }
  void Union(const PixelSet& o) { bits_ |= o.bits_; }
  void Subtract(const PixelSet& o) { bits_ &= ~o.bits_; }
  void Intersect(const PixelSet& o) { bits_ &= o.bits_; }

  bool Has(int x, int y) const { return bits_[Index(x, y)]; }
  bool Empty() const { return bits_.none(); }
  // True for an empty argument, unlike Region::Contains, so tests that compare the two add their
  // own emptiness term.
  bool ContainsAll(const PixelSet& o) const { return (o.bits_ & ~bits_).none(); }
  bool Meets(const PixelSet& o) const { return (o.bits_ & bits_).any(); }
  static PixelSet Of(const gfx::Rect& r) {
    PixelSet s;
    s.Union(r);
    return s;
  }

  gfx::Rect Bounds() const {
    // The limits start inverted so that the first pixel found sets all four. A lone pixel at (2,
    // 5) gives x0 = 2 and x1 = 3, hence width 1.
    int x0 = kHi, y0 = kHi, x1 = kLo, y1 = kLo;
    for (int y = kLo; y < kHi; ++y) {
      for (int x = kLo; x < kHi; ++x) {
        if (!Has(x, y))
          continue;
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x + 1);
        y1 = std::max(y1, y + 1);
      }
    }
    // With no pixel found the limits are still inverted and would give a negative size.
    return Empty() ? gfx::Rect() : gfx::Rect(x0, y0, x1 - x0, y1 - y0);
  }

 private:
  std::bitset<kSpan * kSpan> bits_;
};

gfx::Rect RandomRect(std::mt19937& rng) {
  std::uniform_int_distribution<int> pos(kLo, kHi - 1);
  // Length 0 is drawn too, so empty rects take part in every random test.
  std::uniform_int_distribution<int> len(0, 9);
  // Kept inside the grid so that the model sees every pixel.
  const int x = pos(rng);
  const int y = pos(rng);
  // x = 18 with a drawn width of 9 becomes 3 wide and ends at kHi.
  return gfx::Rect(x, y, std::min(len(rng), kHi - x), std::min(len(rng), kHi - y));
}

// Membership, the rect list (disjoint, banded order, covering exactly the
// set), complexity and bounds all agree with the model.
void ExpectMatches(const Region& region, const PixelSet& model) {
  // A failing ASSERT leaves only this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
  // stop the test as well.
  for (int y = kLo; y < kHi; ++y)
    for (int x = kLo; x < kHi; ++x)
      ASSERT_EQ(region.Contains(gfx::Point(x, y)), model.Has(x, y)) << x << "," << y << " in " << region;

  PixelSet covered;
  int count = 0;
  gfx::Rect previous;
  for (gfx::Rect r : region) {
    ASSERT_FALSE(r.IsEmpty());
    // Must come before the rect is added to covered, or each rect would overlap itself.
    ASSERT_FALSE(covered.Meets(PixelSet::Of(r))) << "overlapping rects in " << region;
    if (count > 0) {
      // Bands run top to bottom; rects in one band run left to right.
      ASSERT_TRUE(r.y() > previous.y() || (r.y() == previous.y() && r.x() >= previous.right()))
          << region;
      // Bands may not overlap in part: after a rect with top 0 and bottom 5, the next top may be 0
      // or at least 5, but not 3.
      ASSERT_TRUE(r.y() >= previous.bottom() || r.y() == previous.y()) << region;
    }
    covered.Union(r);
    previous = r;
    ++count;
  }
  // Containment both ways means that the two sets are equal.
  EXPECT_TRUE(covered.ContainsAll(model) && model.ContainsAll(covered)) << region;
  EXPECT_EQ(region.GetRegionComplexity(), count);
  EXPECT_EQ(region.IsEmpty(), model.Empty());
  EXPECT_EQ(region.bounds(), model.Bounds());
}

struct Built {
  Region region;
  PixelSet model;
};

Built RandomRegion(std::mt19937& rng, int rects) {
  Built b;
  for (int i = 0; i < rects; ++i) {
    const gfx::Rect r = RandomRect(rng);
    // About one step in four subtracts, which cuts holes and may leave the result empty.
    if (rng() % 4 == 0) {
      b.region.Subtract(r);
      b.model.Subtract(r);
    } else {
      b.region.Union(r);
      b.model.Union(r);
    }
  }
  return b;
}

TEST(RegionTest, RectOperationsMatchPixelModel) {
  std::mt19937 rng(1234);
  for (int round = 0; round < 300; ++round) {
    Region region;
    PixelSet model;
    for (int step = 0; step < 8; ++step) {
      const gfx::Rect r = RandomRect(rng);
      switch (rng() % 3) {
        case 0:
          region.Union(r);
          model.Union(r);
          break;
        case 1:
          region.Subtract(r);
          model.Subtract(r);
          break;
        default:
          // The second draw lets only about one step in nine intersect; the others that land here
          // check the unchanged region again.
          if (rng() % 3 == 0) {  // Keep most regions from emptying.
            region.Intersect(r);
            model.Intersect(r);
          }
          break;
      }
      // Checking after every step stops the test at the first operation that goes wrong.
      ASSERT_NO_FATAL_FAILURE(ExpectMatches(region, model));
    }
  }
}

TEST(RegionTest, RegionOperationsAndQueriesMatchPixelModel) {
  std::mt19937 rng(99);
  for (int round = 0; round < 300; ++round) {
    // One to five steps each.
    const Built a = RandomRegion(rng, 1 + rng() % 5);
    const Built b = RandomRegion(rng, 1 + rng() % 5);

    // The model counts an empty set as contained and Region does not, hence the extra term.
    EXPECT_EQ(a.region.Contains(b.region), !b.model.Empty() && a.model.ContainsAll(b.model))
        << a.region << " / " << b.region;
    // No such term is needed here, since an empty set meets nothing in either form.
    EXPECT_EQ(a.region.Intersects(b.region), a.model.Meets(b.model)) << a.region << " / " << b.region;

    const gfx::Rect r = RandomRect(rng);
    const PixelSet rp = PixelSet::Of(r);
    EXPECT_EQ(a.region.Contains(r), !r.IsEmpty() && a.model.ContainsAll(rp)) << a.region << " / " << r.ToString();
    EXPECT_EQ(a.region.Intersects(r), a.model.Meets(rp)) << a.region << " / " << r.ToString();

    // Each operation works on its own copy, as the operands are const and serve all three.
    Region u = a.region;
    u.Union(b.region);
    PixelSet mu = a.model;
    mu.Union(b.model);
    ASSERT_NO_FATAL_FAILURE(ExpectMatches(u, mu));

    Region s = a.region;
    s.Subtract(b.region);
    PixelSet ms = a.model;
    ms.Subtract(b.model);
    ASSERT_NO_FATAL_FAILURE(ExpectMatches(s, ms));

    Region i = a.region;
    i.Intersect(b.region);
    PixelSet mi = a.model;
    mi.Intersect(b.model);
    ASSERT_NO_FATAL_FAILURE(ExpectMatches(i, mi));
  }
}

// Equal pixel sets compare equal however they were built.
TEST(RegionTest, EqualityIsBySetNotByHistory) {
  Region a;
  // Two stacked halves must merge into one rect, which the complexity check below confirms.
  a.Union(gfx::Rect(0, 0, 10, 5));
  a.Union(gfx::Rect(0, 5, 10, 5));
  Region b(gfx::Rect(0, 0, 10, 10));
  Region c(gfx::Rect(0, 0, 12, 10));
  // Takes off columns 10 and 11, which leaves the same 10x10 square as b.
  c.Subtract(gfx::Rect(10, 0, 2, 10));
  EXPECT_EQ(a, b);
  EXPECT_EQ(b, c);
  EXPECT_EQ(a.GetRegionComplexity(), 1);
  // A hole of a single pixel has to be enough to make the regions differ.
  c.Subtract(gfx::Rect(3, 3, 1, 1));
  EXPECT_FALSE(b == c);
  // Zero width makes ToBox fail, so the rect constructor takes the same plain init as the default
  // one.
  EXPECT_EQ(Region(), Region(gfx::Rect(5, 5, 0, 7)));
}

TEST(RegionTest, EmptyRectsAndRegionsAreNeverContained) {
  const Region region(gfx::Rect(0, 0, 10, 10));
  // The rect sits well inside the region, so only its emptiness can make the answer false.
  EXPECT_FALSE(region.Contains(gfx::Rect(5, 5, 0, 0)));
  EXPECT_FALSE(region.Contains(Region()));
  EXPECT_FALSE(region.Intersects(gfx::Rect(5, 5, 0, 3)));
  EXPECT_FALSE(Region().Intersects(Region()));
  EXPECT_FALSE(Region().Contains(gfx::Point(0, 0)));
  EXPECT_EQ(Region().bounds(), gfx::Rect());
  EXPECT_EQ(Region().ToString(), "empty");
  EXPECT_EQ(Region().begin(), Region().end());
}

TEST(RegionTest, ClearCopyMoveAndSwap) {
  Region a(gfx::Rect(0, 0, 4, 4));
  a.Union(gfx::Rect(10, 0, 4, 4));
  Region copy = a;
  EXPECT_EQ(copy, a);
  copy.Subtract(gfx::Rect(0, 0, 4, 4));
  EXPECT_EQ(a.GetRegionComplexity(), 2);  // The copy owns its own rects.

  Region moved = std::move(a);
  EXPECT_EQ(moved.GetRegionComplexity(), 2);
  EXPECT_TRUE(a.IsEmpty());  // NOLINT: moved-from regions are empty.
  // A moved-from region must still accept new rects, which relies on the move constructor
  // initialising before it swaps.
  a.Union(gfx::Rect(1, 1, 1, 1));
  EXPECT_TRUE(a.Contains(gfx::Point(1, 1)));

  Region& self = moved;
  // Self-assignment through the reference must keep both rects.
  moved = self;
  EXPECT_EQ(moved.GetRegionComplexity(), 2);

  a.Swap(moved);
  EXPECT_EQ(a.GetRegionComplexity(), 2);
  // The pixel added to a after the move is now on this side of the swap.
  EXPECT_EQ(moved, Region(gfx::Rect(1, 1, 1, 1)));

  moved = gfx::Rect(2, 3, 4, 5);
  EXPECT_EQ(moved.bounds(), gfx::Rect(2, 3, 4, 5));
  a.Clear();
  EXPECT_TRUE(a.IsEmpty());
  EXPECT_EQ(a.GetRegionComplexity(), 0);
}

TEST(RegionTest, ToStringListsRectsInOrder) {
  Region region(gfx::Rect(0, 0, 2, 2));
  region.Union(gfx::Rect(5, 0, 1, 2));
  region.Union(gfx::Rect(0, 4, 3, 1));
  // The gaps keep the rects apart: columns 2 to 4 split the top band, and rows 2 and 3 part it
  // from the lower one.
  EXPECT_EQ(region.ToString(), "0,0 2x2 | 5,0 1x2 | 0,4 3x1");
}

// Rects at the int limits are cut to the coordinate domain, so no
// arithmetic overflows and the bounds stay a valid rect.
TEST(RegionTest, CoordinatesAtIntLimitsAreClampedToDomain) {
  constexpr int kMin = Region::kMinCoordinate;
  constexpr int kMax = Region::kMaxCoordinate;
  const gfx::Rect left_half(INT_MIN, INT_MIN, INT_MAX, INT_MAX);  // right, bottom = -1
  const gfx::Rect right_half(0, 0, INT_MAX, INT_MAX);              // right, bottom = INT_MAX

  Region region(left_half);
  region.Union(right_half);
  // After the cut one square ends at -1 and the other starts at 0, so they do not touch and stay
  // two rects.
  EXPECT_EQ(region.GetRegionComplexity(), 2);
  // kMax - kMin is exactly INT_MAX, the largest width a rect can hold.
  EXPECT_EQ(region.bounds(), gfx::Rect(kMin, kMin, kMax - kMin, kMax - kMin));
  EXPECT_EQ(region.bounds().right(), kMax);

  // Queries cut their rect the same way, so a region contains what was put
  // in it even when that reaches past the domain.
  EXPECT_TRUE(region.Contains(right_half));
  EXPECT_TRUE(region.Contains(left_half));
  // Lies past kMax on both axes, so nothing of it is left to intersect.
  EXPECT_FALSE(region.Intersects(gfx::Rect(INT_MAX - 10, INT_MAX - 10, 10, 10)));
  EXPECT_FALSE(region.Contains(gfx::Point(INT_MAX - 1, INT_MAX - 1)));
  EXPECT_FALSE(region.Contains(gfx::Point(INT_MIN, INT_MIN)));
  // The domain is half-open: kMin belongs to it and kMax does not, so the last of these points
  // fails on x alone.
  EXPECT_TRUE(region.Contains(gfx::Point(kMin, kMin)));
  EXPECT_TRUE(region.Contains(gfx::Point(kMax - 1, kMax - 1)));
  EXPECT_FALSE(region.Contains(gfx::Point(kMax, kMax - 1)));

  // Rects wholly outside the domain add nothing and remove nothing.
  Region outside(gfx::Rect(INT_MAX - 5, 0, 5, 5));
  EXPECT_TRUE(outside.IsEmpty());
  region.Subtract(gfx::Rect(INT_MAX - 5, 0, 5, 5));
  EXPECT_EQ(region.GetRegionComplexity(), 2);

  // Everything: the full-range rect, then subtracting it empties the region.
  Region all(gfx::Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX));
  // This square starts at -1, just where the first one ends; they touch at a corner, and their
  // bounds span the whole domain.
  all.Union(gfx::Rect(-1, -1, INT_MAX, INT_MAX));
  EXPECT_EQ(all.bounds().width(), kMax - kMin);
  for (const gfx::Rect& r : all)
    EXPECT_GE(r.width(), 0);
  all.Subtract(gfx::Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX));
  all.Subtract(gfx::Rect(-1, -1, INT_MAX, INT_MAX));
  EXPECT_TRUE(all.IsEmpty());
  // The rect is cut away entirely, which takes the path where Intersect clears the region.
  region.Intersect(gfx::Rect(INT_MAX - 1, INT_MAX - 1, 1, 1));
  EXPECT_TRUE(region.IsEmpty());
}

}  // namespace
}  // namespace lamc
