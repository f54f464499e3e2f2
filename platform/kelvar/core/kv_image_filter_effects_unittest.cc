/*
 * Checks blur, drop shadow, magnifier and alpha threshold filters pixel by pixel against slow
 * reference computations written in the tests. The checks build on one another: the table of box
 * sizes is pinned first, the fast box passes are compared with ReferenceBoxes, whole blurs are
 * compared with the same reference run over rows and then columns, and drop shadows are compared
 * with a tinted blur. Later tests compare a filter with itself, clipped against unclipped or on a
 * reused against a fresh thread. Filter results come back as a bitmap plus a device origin, and At
 * turns device coordinates into bitmap ones for these comparisons.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kelvar/core/kv_canvas.h"
#include "kelvar/core/kv_color_filter.h"
#include "kelvar/core/kv_image_filter.h"
#include "kelvar/core/kv_image_filter_internal.h"
#include "kelvar/core/kv_surface.h"

namespace {

// The default fill is transparent, so a test can write just the pixels it cares about and rely on
// 0 elsewhere. The fill is a KvColor handed to eraseColor, whereas pixels written through
// getAddr32 are raw stored values, for which Pm is used.
KvBitmap MakeBitmap(int w, int h, KvColor fill = KV_ColorTRANSPARENT) {
  KvBitmap b;
  b.allocPixels(KvImageInfo::MakeN32Premul(w, h));
  b.eraseColor(fill);
  return b;
}

// Packs the four channels as given, without multiplying by alpha, so the arguments are the stored
// premultiplied values: half-transparent red is written Pm(128, 128, 0, 0), not Pm(128, 255, 0,
// 0).
uint32_t Pm(unsigned a, unsigned r, unsigned g, unsigned b) { return KvColorSetARGB(a, r, g, b); }

// Pixel of a filter result at device (x, y); transparent outside it.
uint32_t At(const KvBitmap& bm, KvIPoint origin, int x, int y) {
  // The origin is the device position of the bitmap's pixel (0, 0). With origin (4, 14), device
  // (10, 20) reads bitmap pixel (6, 6).
  const int bx = x - origin.fX, by = y - origin.fY;
  return bm.bounds().contains(bx, by) ? *bm.getAddr32(bx, by) : 0;
}

// Straightforward box passes: each output is the rounded mean of its
// window, samples outside the line being 0.
std::vector<uint32_t> ReferenceBoxes(std::vector<uint32_t> line, const KvBlurBoxes& boxes) {
  // Each pass takes the rounded 8-bit output of the pass before, so results depend on the number
  // and order of boxes, and a comparison must be exact rather than within a tolerance. Output has
  // the length of the input: whatever spreads past the ends is lost, so callers that need the
  // spread must pad the line first. With count 0 the line comes back unchanged.
  for (int k = 0; k < boxes.count; ++k) {
    // A separate output keeps the window reading samples of the previous pass; writing into line
    // would feed averages of this pass into later windows.
    std::vector<uint32_t> out(line.size());
    const int n = static_cast<int>(line.size());
    for (int i = 0; i < n; ++i) {
      uint32_t px = 0;
      for (int c = 0; c < 4; ++c) {
        unsigned sum = 0;
        // The window for output i covers i + first up to, but not including, i + first + size.
        // With first -2 and size 4, output 10 averages samples 8, 9, 10 and 11.
        for (int j = i + boxes.box[k].first; j < i + boxes.box[k].first + boxes.box[k].size; ++j) {
          // Skipped samples still count in the divisor, which is the full box size. That is what
          // makes them 0 instead of shrinking the window near the ends.
          if (j >= 0 && j < n) sum += (line[j] >> (8 * c)) & 0xFF;
        }
        // Adding half the size before dividing rounds to nearest: a single 255 in a box of 4 gives
        // (255 + 2) / 4 = 64. The mean can't exceed 255, so a channel does not spill into its
        // neighbour.
        px |= ((sum + boxes.box[k].size / 2) / boxes.box[k].size) << (8 * c);
      }
      out[i] = px;
    }
    line = out;
  }
  return line;
}

// Pins how sigma becomes box sizes and offsets. The expected d agrees with floor(sigma * 3 *
// sqrt(2 pi) / 4 + 0.5): sigma 2 gives 3.76 + 0.5, hence 4, and sigma 0.5 gives 0.94 + 0.5, hence
// 1 and no blur.
TEST(KvImageFilterEffectsTest, BlurBoxesFollowTheSigmaRule) {
  struct Case {
    float sigma;
    // An even box can't be centred on a sample, so for d = 4 the first covers -2 to 1 and the
    // second -1 to 2, their half-sample shifts cancelling, and the third has the odd size 5. For
    // odd d the first and third boxes have size d and the first two start at the same offset.
    int count, size0, first0, first1, size2;
  } cases[] = {
      {0, 0, 0, 0, 0, 0},     {0.5f, 0, 0, 0, 0, 0},  // d <= 1: no blur
      {2, 3, 4, -2, -1, 5},                           // d = 4 (even)
      {3, 3, 6, -3, -2, 7},   {1.6f, 3, 3, -1, -1, 3}, // d = 3 (odd)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sigma);
    KvBlurBoxes b = KvBlurBoxes::ForSigma(c.sigma);
    ASSERT_EQ(b.count, c.count);
    // With no boxes the remaining columns of the table are fillers, and the box entries say
    // nothing worth checking.
    if (!c.count) continue;
    EXPECT_EQ(b.box[0].size, c.size0);
    EXPECT_EQ(b.box[0].first, c.first0);
    EXPECT_EQ(b.box[1].first, c.first1);
    EXPECT_EQ(b.box[2].size, c.size2);
  }
}

// Runs both forms of apply against ReferenceBoxes: the whole-line form, and the form that computes
// a range of outputs while treating input outside another range as 0. The second is tested for
// each part on a fresh copy of the line, since apply works in place.
TEST(KvImageFilterEffectsTest, BlurBoxesMatchReferenceOnPaddedAndBusyLines) {
  // Lines as the blur builds them (a source between long runs of padding)
  // and busy ones, for box sizes up to those of the largest device sigma.
  uint32_t seed = 12345;
  // A fixed seed makes a failure repeatable. The unsigned product wraps by definition, and the
  // shift drops the low bits, which have short periods in such a generator. It also leaves the top
  // byte of the pixel 0.
  auto random = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  auto padded = [&](int pad, int n, bool constant_padding) {
    const uint32_t edge = constant_padding ? Pm(200, 150, 100, 50) : 0;
    std::vector<uint32_t> line(pad, edge);
    // White at every third position puts full-scale values beside random ones, so running sums
    // rise and fall sharply, and the top byte, 0 in the random pixels, varies too.
    for (int i = 0; i < n; ++i) line.push_back(i % 3 ? random() : 0xFFFFFFFFu);
    line.insert(line.end(), pad, edge);
    return line;
  };
  std::vector<std::vector<uint32_t>> lines = {{}, {0x80FF4020u}, padded(2, 3, false),
                                              padded(768, 16, false), padded(768, 16, true),
                                              padded(30, 5, true)};
  std::vector<uint32_t> busy(700);
  for (uint32_t& px : busy) px = random();
  lines.push_back(busy);
  // These windows are not centred. The first reads i + 1 to i + 3, leaving out the sample itself,
  // and the second i - 6 to i, looking only back. They catch code that assumes a window contains
  // or straddles its output.
  KvBlurBoxes offset_boxes;
  offset_boxes.count = 2;
  offset_boxes.box[0] = {3, 1};
  offset_boxes.box[1] = {7, -6};
  std::vector<KvBlurBoxes> all = {offset_boxes};
  // Sigma 0.5 yields no boxes, so here apply must leave the line as it was, just like the
  // reference.
  for (float sigma : {0.5f, 0.8f, 1.6f, 2.0f, 3.0f, 7.5f, 33.0f, 256.0f})
    all.push_back(KvBlurBoxes::ForSigma(sigma));
  for (const KvBlurBoxes& boxes : all) {
    for (const std::vector<uint32_t>& line : lines) {
      SCOPED_TRACE(testing::Message() << "box " << boxes.box[0].size << ", line " << line.size());
      std::vector<uint32_t> fast = line;
      boxes.apply(fast);
      const std::vector<uint32_t> reference = ReferenceBoxes(line, boxes);
      ASSERT_EQ(fast, reference);
      // Parts of the output, with the samples outside a window as 0: the
      // whole line, ends, a middle and a single sample, windows cutting
      // the padding or the line, empty and beyond the line.
      const int64_t n = static_cast<int64_t>(line.size());
      struct Part {
        // begin and end bound the outputs wanted; nonzero_begin and nonzero_end bound the inputs
        // that count. Both are half-open and may lie beyond the line: for a line of one sample, n
        // / 3 to n / 3 + 5 is 0 to 5.
        int64_t begin, end, nonzero_begin, nonzero_end;
      } parts[] = {{0, n, 0, n},          {0, n / 3, 0, n},         {n / 2, n, 0, n},
                   {n / 3, n / 3 + 5, 0, n}, {n / 2, n / 2 + 1, 0, n}, {0, n, n / 4, n - n / 4},
                   {n / 3, n / 2, n / 2, n},  {0, n, n / 2, n / 2},    {-9, n + 9, -9, n + 9},
                   {n / 2, n / 2, 0, n}};
      for (const Part& part : parts) {
        SCOPED_TRACE(testing::Message() << "outputs " << part.begin << ".." << part.end
                                        << ", nonzero " << part.nonzero_begin << ".."
                                        << part.nonzero_end);
        std::vector<uint32_t> windowed(line.size(), 0u);
        // Builds the input that apply must act as if it had seen. The bounds are clamped because a
        // part may start at -9 or end at n + 9.
        for (int64_t i = std::max<int64_t>(0, part.nonzero_begin);
             i < std::min(n, part.nonzero_end); ++i) {
          windowed[i] = line[i];
        }
        const std::vector<uint32_t> expected = ReferenceBoxes(windowed, boxes);
        // The unmasked line goes in, with its old values still present outside the nonzero range.
        // If apply read them instead of taking 0, the result would differ from the reference.
        std::vector<uint32_t> got = line, scratch;
        boxes.apply(got, scratch, part.begin, part.end, part.nonzero_begin, part.nonzero_end);
        // Only the requested outputs are compared, as nothing is expected of the samples of got
        // outside begin to end.
        for (int64_t i = std::max<int64_t>(0, part.begin); i < std::min(n, part.end); ++i)
          ASSERT_EQ(got[i], expected[i]) << "at " << i;
      }
    }
  }
}

// Checks a two-dimensional blur twice: exactly, against box passes on a padded grid, and loosely,
// against the Gaussian formula. The first proves the passes are run as described, the second that
// those passes are a fair blur at all.
TEST(KvImageFilterEffectsTest, BlurMatchesReferenceBoxesAndApproximatesGaussian) {
  // A 5x3 opaque block with distinct colours per column in a 9x7 bitmap.
  KvBitmap src = MakeBitmap(9, 7);
  for (int y = 2; y < 5; ++y)
    for (int x = 2; x < 7; ++x) *src.getAddr32(x, y) = Pm(255, 40 * x, 255 - 30 * y, 7 * x * y);
  const float sigma = 2;
  const KvBlurBoxes boxes = KvBlurBoxes::ForSigma(sigma);
  // Boxes of 4, 4 and 5 widen a single sample by 3 + 3 + 4 = 10 in all, and a margin of 6 on each
  // side gives 12, so the output can hold the whole spread.
  const int reach = 6;  // ceil(3 sigma)
  kv_sp<KvImageFilter> blur = KvImageFilters::Blur(sigma, sigma, nullptr);
  ASSERT_TRUE(blur);
  KvBitmap out;
  KvIPoint origin;
  // The source sits at device (10, 20) rather than at zero so that a mix-up of device and bitmap
  // coordinates shows. The output then starts at (4, 14) and measures 21 by 19.
  ASSERT_TRUE(blur->filterImage(src, {10, 20}, KvMatrix(), &out, &origin));
  EXPECT_EQ(origin, (KvIPoint{10 - reach, 20 - reach}));
  ASSERT_EQ(out.width(), 9 + 2 * reach);
  ASSERT_EQ(out.height(), 7 + 2 * reach);
  // The bounds predicted without filtering must equal those of the real output, since a caller may
  // size things from the prediction.
  EXPECT_EQ(blur->filterBounds(KvIRect::MakeXYWH(10, 20, 9, 7), KvMatrix(),
                               KvImageFilter::kForward_MapDirection),
            KvIRect::MakeXYWH(10 - reach, 20 - reach, 9 + 2 * reach, 7 + 2 * reach));

  // Reference: rows, then columns, on the padded grid.
  const int w = out.width(), h = out.height();
  // Rows above and below the source are left 0 without running the reference on them, because a
  // box blur of zeros is zero. Rows must come before columns: each pass rounds, so the opposite
  // order can give slightly different bytes.
  std::vector<std::vector<uint32_t>> grid(h, std::vector<uint32_t>(w, 0));
  for (int y = 0; y < 7; ++y) {
    std::vector<uint32_t> row(w, 0);
    for (int x = 0; x < 9; ++x) row[x + reach] = *src.getAddr32(x, y);
    grid[y + reach] = ReferenceBoxes(row, boxes);
  }
  for (int x = 0; x < w; ++x) {
    std::vector<uint32_t> col(h);
    for (int y = 0; y < h; ++y) col[y] = grid[y][x];
    col = ReferenceBoxes(col, boxes);
    for (int y = 0; y < h; ++y) ASSERT_EQ(*out.getAddr32(x, y), col[y]) << x << "," << y;
  }

  // Alpha of a single opaque pixel stays close to a true Gaussian.
  KvBitmap dot = MakeBitmap(1, 1, KV_ColorWHITE);
  kv_sp<KvImageFilter> wide = KvImageFilters::Blur(4, 4, nullptr);
  ASSERT_TRUE(wide->filterImage(dot, {0, 0}, KvMatrix(), &out, &origin));
  double total = 0;
  for (int y = 0; y < out.height(); ++y) {
    for (int x = 0; x < out.width(); ++x) {
      const double dx = x + origin.fX, dy = y + origin.fY;
      // Here 32 is 2 sigma squared and 16 is sigma squared for sigma 4. The peak is 255 / (2 *
      // 3.14159265 * 16), about 2.5, so the per-pixel tolerance of 1.0 mostly absorbs rounding to
      // whole alpha values.
      const double g = 255 * std::exp(-(dx * dx + dy * dy) / 32) / (2 * 3.14159265 * 16);
      EXPECT_NEAR(KvColorGetA(*out.getAddr32(x, y)), g, 1.0) << dx << "," << dy;
      total += KvColorGetA(*out.getAddr32(x, y));
    }
  }
  // The total has a wide tolerance because many pixels of the tail are below 1 before rounding,
  // and each rounds to a whole number, so the errors add up.
  EXPECT_NEAR(total, 255, 40);
}

// Aims at inputs where equal neighbouring rows or columns could be computed once and reused. The
// exact comparison with a reference that does no such reuse shows whether a run is cut off too
// early or too late, also when a clip starts in the middle of it.
TEST(KvImageFilterEffectsTest, BlurOfRepeatedRowsAndColumnsMatchesReferenceBoxes) {
  // Runs of equal rows and columns (flat content) between distinct ones,
  // each tile mode, the whole output and a clip cutting into it.
  // Runs wider than the blur, so that blurred columns repeat too.
  const int w = 24, h = 16;
  KvBitmap src = MakeBitmap(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Columns 0 to 7 share one value of cx and 8 to 15 another, then 16 to 23 differ one by one.
      // Rows do likewise with runs of 6 up to row 11, followed by four distinct ones.
      const int cx = x < 16 ? x / 8 : x, cy = y < 12 ? y / 6 : y;
      *src.getAddr32(x, y) = Pm(255 - 9 * cx, 9 * cx, 15 * cy, cx * cy);
    }
  }
  const float sx = 1, sy = 1.6f;
  const int rx = 3, ry = 5;  // ceil(3 sigma)
  for (KvTileMode mode :
       {KvTileMode::kDecal, KvTileMode::kClamp, KvTileMode::kRepeat, KvTileMode::kMirror}) {
    SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(mode));
    const bool decal = mode == KvTileMode::kDecal;
    // Reference on the padded grid: decal pads with 0, the others tile.
    auto sample = [&](int x, int y) -> uint32_t {
      if (decal) return x >= 0 && x < w && y >= 0 && y < h ? *src.getAddr32(x, y) : 0;
      auto tile = [mode](int i, int n) {
        if (mode == KvTileMode::kClamp) return std::clamp(i, 0, n - 1);
        // Adding the double period before the second remainder makes negative indices work, as %
        // keeps the sign in C++. For i = -1 and n = 24, m is 47: repeat gives 47 % 24 = 23, the
        // far edge, and mirror gives 48 - 1 - 47 = 0, so the edge pixel is doubled.
        const int m = ((i % (2 * n)) + 2 * n) % (2 * n);
        if (mode == KvTileMode::kRepeat) return m % n;
        return m < n ? m : 2 * n - 1 - m;
      };
      return *src.getAddr32(tile(x, w), tile(y, h));
    };
    // The margin is twice the reach because a decal output already extends one reach past the
    // source and its outermost pixels read one reach further. With less, the zeros ReferenceBoxes
    // assumes beyond the line would leak into the tiled modes or cut the windows short.
    const int gw = w + 4 * rx, gh = h + 4 * ry;  // grid (x, y) is (x - 2 rx, y - 2 ry)
    std::vector<std::vector<uint32_t>> rows(gh);
    for (int y = 0; y < gh; ++y) {
      std::vector<uint32_t> line(gw);
      for (int x = 0; x < gw; ++x) line[x] = sample(x - 2 * rx, y - 2 * ry);
      rows[y] = ReferenceBoxes(line, KvBlurBoxes::ForSigma(sx));
    }
    // Indexed by column first, expected[x][y], the reverse of rows[y][x].
    std::vector<std::vector<uint32_t>> expected(gw);
    for (int x = 0; x < gw; ++x) {
      std::vector<uint32_t> line(gh);
      for (int y = 0; y < gh; ++y) line[y] = rows[y][x];
      expected[x] = ReferenceBoxes(line, KvBlurBoxes::ForSigma(sy));
    }
    kv_sp<KvImageFilter> blur = KvImageFilters::Blur(sx, sy, mode, nullptr);
    const KvIRect clip = KvIRect::MakeLTRB(-2, 3, 19, 14);
    for (const KvIRect* c : {static_cast<const KvIRect*>(nullptr), &clip}) {
      KvBitmap out;
      KvIPoint origin;
      ASSERT_TRUE(blur->filterImage(src, {0, 0}, KvMatrix(), &out, &origin, c));
      // Decal lets the blur spread over transparent surroundings, so the output grows by the
      // reach. The tiled modes keep the source's bounds. The clip then cuts either one: it leaves
      // (-2, 3) to (19, 14) for decal but (0, 3) to (19, 14) for the others.
      KvIRect bounds = decal ? KvIRect::MakeLTRB(-rx, -ry, w + rx, h + ry) : src.bounds();
      if (c) {
        ASSERT_TRUE(bounds.intersect(*c));
      }
      ASSERT_EQ(out.bounds().makeOffset(origin.fX, origin.fY), bounds);
      for (int y = bounds.fTop; y < bounds.fBottom; ++y) {
        for (int x = bounds.fLeft; x < bounds.fRight; ++x)
          ASSERT_EQ(At(out, origin, x, y), expected[x + 2 * rx][y + 2 * ry]) << x << "," << y;
      }
    }
  }
}

TEST(KvImageFilterEffectsTest, TiledBlurMatchesReferenceBoxesOnTiledLines) {
  // Reaches (6 and 9) longer than the source, so that the tiles wrap: more
  // than one mirror period each way for the one-pixel-wide source.
  const float sx = 2, sy = 3;
  // For the source one pixel wide the mirror period is 2, so a reach of 6 runs through three
  // periods on each side, which a single reflection or wrap would not cover.
  const int rx = 6, ry = 9;
  auto tile = [](int i, int n, KvTileMode mode) {
    if (mode == KvTileMode::kClamp) return std::clamp(i, 0, n - 1);
    const int m = ((i % (2 * n)) + 2 * n) % (2 * n);
    if (mode == KvTileMode::kRepeat) return m % n;
    return m < n ? m : 2 * n - 1 - m;
  };
  for (const auto& [w, h] : {std::pair{5, 4}, std::pair{1, 3}}) {
    KvBitmap src = MakeBitmap(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) *src.getAddr32(x, y) = Pm(255 - 9 * x, 50 * x, 60 * y, 10 * x * y);
    for (KvTileMode mode : {KvTileMode::kClamp, KvTileMode::kRepeat, KvTileMode::kMirror}) {
      SCOPED_TRACE(testing::Message() << w << "x" << h << " mode " << static_cast<int>(mode));
      KvBitmap out;
      KvIPoint origin;
      ASSERT_TRUE(KvImageFilters::Blur(sx, sy, mode, nullptr)
                      ->filterImage(src, {0, 0}, KvMatrix(), &out, &origin));
      ASSERT_EQ(out.bounds(), src.bounds());
      std::vector<std::vector<uint32_t>> rows(h);
      for (int y = 0; y < h; ++y) {
        std::vector<uint32_t> line;
        // One reach of margin is enough here, unlike a decal output, because just the pixels
        // inside the source are compared. Index x + rx of the line is source column x.
        for (int i = -rx; i < w + rx; ++i) line.push_back(*src.getAddr32(tile(i, w, mode), y));
        rows[y] = ReferenceBoxes(line, KvBlurBoxes::ForSigma(sx));
      }
      for (int x = 0; x < w; ++x) {
        std::vector<uint32_t> line;
        // Tiling the rows after they are blurred gives the same as blurring tiled rows, since a
        // repeated row has the same blurred result. It saves running the reference on copies.
        for (int i = -ry; i < h + ry; ++i) line.push_back(rows[tile(i, h, mode)][x + rx]);
        line = ReferenceBoxes(line, KvBlurBoxes::ForSigma(sy));
        for (int y = 0; y < h; ++y) ASSERT_EQ(*out.getAddr32(x, y), line[y + ry]) << x << "," << y;
      }
    }
  }
}

TEST(KvImageFilterEffectsTest, BlurTileModesKeepBoundsAndScaleWithMatrix) {
  // A uniform colour stays uniform under clamp, repeat and mirror.
  KvBitmap src = MakeBitmap(6, 4, KvColorSetARGB(255, 10, 200, 30));
  for (KvTileMode mode : {KvTileMode::kClamp, KvTileMode::kRepeat, KvTileMode::kMirror}) {
    KvBitmap out;
    KvIPoint origin;
    ASSERT_TRUE(KvImageFilters::Blur(3, 3, mode, nullptr)->filterImage(src, {1, 1}, KvMatrix(),
                                                                       &out, &origin));
    EXPECT_EQ(origin, (KvIPoint{1, 1}));
    ASSERT_EQ(out.bounds(), src.bounds());
    // Exact equality is right for a flat colour: the mean of equal values v is (size * v + size /
    // 2) / size, which integer division brings back to v in each pass.
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 6; ++x) EXPECT_EQ(out.getColor(x, y), src.getColor(x, y));
  }
  // Repeat wraps: a left red column and right blue column mix at both edges.
  KvBitmap stripes = MakeBitmap(4, 1, KV_ColorBLUE);
  *stripes.getAddr32(0, 0) = Pm(255, 255, 0, 0);
  KvBitmap out;
  KvIPoint origin;
  ASSERT_TRUE(KvImageFilters::Blur(1, 0, KvTileMode::kRepeat, nullptr)
                  ->filterImage(stripes, {0, 0}, KvMatrix(), &out, &origin));
  // Red sits in column 0, three columns away inside the bitmap but next door to column 3 across
  // the wrap, so it has to arrive that way.
  EXPECT_GT(KvColorGetR(out.getColor(3, 0)), 0u);
  // Clamped output keeps its bounds but reads within the reach.
  kv_sp<KvImageFilter> clamp = KvImageFilters::Blur(1, 2, KvTileMode::kClamp, nullptr);
  EXPECT_EQ(clamp->filterBounds(KvIRect::MakeWH(10, 10), KvMatrix(), KvImageFilter::kForward_MapDirection),
            KvIRect::MakeWH(10, 10));
  // The forward direction asks where output lands for a given input, the reverse which input an
  // output needs. Clamp adds nothing to the first, yet the second grows by ceil(3 sigma), 3 across
  // and 6 down.
  EXPECT_EQ(clamp->filterBounds(KvIRect::MakeWH(10, 10), KvMatrix(), KvImageFilter::kReverse_MapDirection),
            KvIRect::MakeLTRB(-3, -6, 13, 16));
  // A 2x scale doubles the device reach.
  KvMatrix scale;
  scale.setScale(2, 2);
  EXPECT_EQ(KvImageFilters::Blur(1, 1, nullptr)->filterBounds(
                KvIRect::MakeWH(10, 10), scale, KvImageFilter::kForward_MapDirection),
            KvIRect::MakeLTRB(-6, -6, 16, 16));
  // Refused arguments.
  EXPECT_FALSE(KvImageFilters::Blur(-1, 1, nullptr));
  // NAN compares false with every number, so a check for sigma < 0 alone would let it pass.
  // Creation must give a null filter instead.
  EXPECT_FALSE(KvImageFilters::Blur(NAN, 1, nullptr));
  EXPECT_FALSE(KvImageFilters::DropShadow(INFINITY, 0, 1, 1, {0, 0, 0, 1}, nullptr));
}

TEST(KvImageFilterEffectsTest, DropShadowTintsMovesAndComposites) {
  // Sigma 0: the shadow is the source's alpha in the shadow colour.
  KvBitmap src = MakeBitmap(2, 2);
  *src.getAddr32(0, 0) = Pm(255, 0, 255, 0);
  *src.getAddr32(1, 0) = Pm(128, 0, 0, 128);
  const KvColor4f red_half = {1, 0, 0, 0.5f};
  KvBitmap out;
  KvIPoint origin;
  ASSERT_TRUE(KvImageFilters::DropShadow(1, 1, 0, 0, red_half, nullptr)
                  ->filterImage(src, {0, 0}, KvMatrix(), &out, &origin));
  EXPECT_EQ(origin, (KvIPoint{0, 0}));
  // The output is the union of the 2x2 source at (0, 0) and its 2x2 shadow at (1, 1), hence 3x3.
  ASSERT_EQ(out.width(), 3);
  ASSERT_EQ(out.height(), 3);
  EXPECT_EQ(*out.getAddr32(0, 0), Pm(255, 0, 255, 0));  // source
  // Shadow of (0,0) under the translucent source at (1,0): no overlap at (1,1).
  EXPECT_EQ(*out.getAddr32(1, 1), Pm(128, 128, 0, 0));
  // The source alpha of 128 is scaled by the shadow's 128: 128 * 128 / 255 rounds to 64, for alpha
  // and for premultiplied red alike.
  EXPECT_EQ(*out.getAddr32(2, 1), Pm(KvMulDiv255Round(128, 128), KvMulDiv255Round(128, 128), 0, 0));
  EXPECT_EQ(*out.getAddr32(2, 0), 0u);
  // Source (1,0) is drawn over nothing there; (1,1) keeps only the shadow.
  EXPECT_EQ(*out.getAddr32(1, 0), Pm(128, 0, 0, 128));

  // Shadow only: the same shadow pixels, without the source.
  ASSERT_TRUE(KvImageFilters::DropShadowOnly(1, 1, 0, 0, red_half, nullptr)
                  ->filterImage(src, {0, 0}, KvMatrix(), &out, &origin));
  // Without the source in the union the output starts at the shadow's own corner, so bitmap pixel
  // (0, 0) is now device (1, 1).
  EXPECT_EQ(origin, (KvIPoint{1, 1}));
  EXPECT_EQ(*out.getAddr32(0, 0), Pm(128, 128, 0, 0));
  // Sigma 1 reaches 3, so the left edge is 0 + 4 - 3 = 1, the top 0 - 2 - 3 = -5, the right 10 + 4
  // + 3 = 17 and the bottom 10 - 2 + 3 = 11.
  EXPECT_EQ(KvImageFilters::DropShadowOnly(4, -2, 1, 1, red_half, nullptr)
                ->filterBounds(KvIRect::MakeWH(10, 10), KvMatrix(),
                               KvImageFilter::kForward_MapDirection),
            KvIRect::MakeLTRB(1, -5, 17, 11));
}

TEST(KvImageFilterEffectsTest, DropShadowIsTheTintedBlurUnderTheSource) {
  // Opaque, translucent and empty source pixels; the source inside its
  // shadow (small offsets), sticking out of it, and the shadow alone.
  const int w = 12, h = 9;
  KvBitmap src = MakeBitmap(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const unsigned a = (x + 2 * y) % 3 == 0 ? 0 : (x * y) % 4 == 0 ? 255 : 40 + 17 * x;
      *src.getAddr32(x, y) = Pm(a, a * x / 12, a * y / 9, a / 2);
    }
  }
  const KvColor4f color = {0.2f, 0.6f, 1, 0.7f};
  // The shadow colour is premultiplied in float and rounded to bytes once. Rounding colour and
  // alpha apart and multiplying afterwards could be off by one, which the exact comparison below
  // would report. Blue is 1, so its premultiplied value is just the alpha.
  const unsigned pa = KvUnitToByte(0.7f), pr = KvUnitToByte(0.2f * 0.7f),
                 pg = KvUnitToByte(0.6f * 0.7f), pb = KvUnitToByte(0.7f);
  const float sigma = 1.5f;
  KvBitmap blurred;
  KvIPoint blurred_origin;
  ASSERT_TRUE(KvImageFilters::Blur(sigma, sigma, nullptr)
                  ->filterImage(src, {0, 0}, KvMatrix(), &blurred, &blurred_origin));
  struct Case {
    int dx, dy;
    bool only;
  } cases[] = {{1, 2, false}, {-3, 0, false}, {20, -15, false}, {1, 2, true}, {20, -15, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << (c.only ? " only" : ""));
    // Called through a function pointer, a factory loses its default arguments, so the call below
    // has to pass the crop as an explicit nullptr.
    auto make = c.only ? KvImageFilters::DropShadowOnly : KvImageFilters::DropShadow;
    KvBitmap out;
    KvIPoint origin;
    ASSERT_TRUE(make(c.dx, c.dy, sigma, sigma, color, nullptr, nullptr)
                    ->filterImage(src, {0, 0}, KvMatrix(), &out, &origin));
    KvIRect expected_bounds = blurred.bounds().makeOffset(blurred_origin.fX + c.dx,
                                                          blurred_origin.fY + c.dy);
    if (!c.only) {
      // For the offset (20, -15) shadow and source don't touch: the shadow covers (15, -20) to
      // (37, -1). The union then contains area belonging to neither, where the output must be 0.
      expected_bounds = KvIRect::MakeLTRB(
          std::min(expected_bounds.fLeft, 0), std::min(expected_bounds.fTop, 0),
          std::max(expected_bounds.fRight, w), std::max(expected_bounds.fBottom, h));
    }
    ASSERT_EQ(out.bounds().makeOffset(origin.fX, origin.fY), expected_bounds);
    for (int y = expected_bounds.fTop; y < expected_bounds.fBottom; ++y) {
      for (int x = expected_bounds.fLeft; x < expected_bounds.fRight; ++x) {
        // The shadow at (x, y) comes from the blur at the position before the move, so the offset
        // is subtracted. At returns 0 outside the blur, and the tint of alpha 0 is 0.
        const unsigned a = KvColorGetA(At(blurred, blurred_origin, x - c.dx, y - c.dy));
        uint32_t want = Pm(KvMulDiv255Round(pa, a), KvMulDiv255Round(pr, a),
                           KvMulDiv255Round(pg, a), KvMulDiv255Round(pb, a));
        if (!c.only && src.bounds().contains(x, y)) want = KvPremulSrcOver(*src.getAddr32(x, y), want);
        ASSERT_EQ(At(out, origin, x, y), want) << x << "," << y;
      }
    }
  }
}

TEST(KvImageFilterEffectsTest, BlurResultsDoNotDependOnEarlierBlurs) {
  // A thread's blurs share scratch storage: each result, run after larger
  // and smaller blurs of other modes and clips, equals the same blur run
  // first on a fresh thread.
  KvBitmap big = MakeBitmap(300, 200), small = MakeBitmap(7, 5);
  for (KvBitmap* b : {&big, &small}) {
    for (int y = 0; y < b->height(); ++y)
      for (int x = 0; x < b->width(); ++x)
        *b->getAddr32(x, y) = Pm(255 - (x + y) % 200, (x * 7) % 50, (y * 5) % 50, (x * y) % 50);
  }
  const KvIRect big_clip = KvIRect::MakeLTRB(-40, 10, 260, 150);
  const KvIRect small_clip = KvIRect::MakeLTRB(-3, 1, 6, 20);
  struct Case {
    const KvBitmap* src;
    float sx, sy;
    KvTileMode mode;
    const KvIRect* clip;
  } cases[] = {
      {&big, 12, 9, KvTileMode::kDecal, nullptr},
      {&small, 2, 3, KvTileMode::kDecal, nullptr},
      {&big, 5, 30, KvTileMode::kMirror, &big_clip},
      {&small, 4, 1, KvTileMode::kRepeat, &small_clip},
      {&small, 1, 2, KvTileMode::kClamp, nullptr},
      {&big, 40, 2, KvTileMode::kDecal, &big_clip},
      {&small, 3, 3, KvTileMode::kDecal, &small_clip},
  };
  auto run = [](const Case& c, KvBitmap* out, KvIPoint* origin) {
    return KvImageFilters::Blur(c.sx, c.sy, c.mode, nullptr)
        ->filterImage(*c.src, {0, 0}, KvMatrix(), out, origin, c.clip);
  };
  // The second pass makes the first case run after the last, so the large unclipped blur also
  // follows a small clipped one.
  for (int pass = 0; pass < 2; ++pass) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "pass " << pass << " sigma " << c.sx << "," << c.sy);
      KvBitmap fresh, reused;
      KvIPoint fresh_origin, reused_origin;
      bool fresh_made = false;
      // The result is carried out in a flag because ASSERT macros return from the function they
      // stand in, which here would be the lambda. Joining at once finishes the thread's writes
      // before the bitmap and origin are read.
      std::thread([&] { fresh_made = run(c, &fresh, &fresh_origin); }).join();
      ASSERT_TRUE(fresh_made);
      ASSERT_TRUE(run(c, &reused, &reused_origin));
      ASSERT_EQ(reused_origin, fresh_origin);
      ASSERT_EQ(reused.dimensions(), fresh.dimensions());
      for (int y = 0; y < fresh.height(); ++y) {
        // Rows are compared one at a time, as a bitmap's row stride need not equal its width.
        ASSERT_TRUE(std::equal(fresh.getAddr32(0, y), fresh.getAddr32(0, y) + fresh.width(),
                               reused.getAddr32(0, y)))
            << "row " << y;
      }
    }
  }
}

TEST(KvImageFilterEffectsTest, MagnifierZoomsAroundTheLensCentre) {
  // Pixel value encodes its coordinates.
  KvBitmap src = MakeBitmap(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) *src.getAddr32(x, y) = Pm(255, x * 10, y * 10, 0);
  KvBitmap out;
  KvIPoint origin;
  ASSERT_TRUE(KvImageFilters::Magnifier(KvRect::MakeWH(8, 8), 2, 0, nullptr)
                  ->filterImage(src, {0, 0}, KvMatrix(), &out, &origin));
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      // Samples are taken from pixel centres, hence the 0.5, at half the distance from the lens
      // centre 4. Column 0 reads floor(4 - 1.75) = 2 and column 7 reads floor(4 + 1.75) = 5, so
      // source columns 2 to 5 fill the lens, each twice.
      const int sx = static_cast<int>(std::floor(4 + (x + 0.5f - 4) / 2));
      const int sy = static_cast<int>(std::floor(4 + (y + 0.5f - 4) / 2));
      ASSERT_EQ(*out.getAddr32(x, y), *src.getAddr32(sx, sy)) << x << "," << y;
    }
  }
  // An inset equal to the half size blends to identity at the edge: the
  // border pixels move at most half a pixel, so they stay themselves.
  ASSERT_TRUE(KvImageFilters::Magnifier(KvRect::MakeWH(8, 8), 4, 4, nullptr)
                  ->filterImage(src, {0, 0}, KvMatrix(), &out, &origin));
  EXPECT_EQ(*out.getAddr32(0, 3), *src.getAddr32(0, 3));
  EXPECT_EQ(*out.getAddr32(7, 7), *src.getAddr32(7, 7));
  // Pixels outside the lens pass unchanged.
  ASSERT_TRUE(KvImageFilters::Magnifier(KvRect::MakeXYWH(0, 0, 4, 4), 2, 0, nullptr)
                  ->filterImage(src, {0, 0}, KvMatrix(), &out, &origin));
  EXPECT_EQ(*out.getAddr32(5, 6), *src.getAddr32(5, 6));
  // The lens centre is now 2, so output 0 samples floor(2 + (0.5 - 2) / 2) = floor(1.25) = 1 on
  // both axes.
  EXPECT_EQ(*out.getAddr32(0, 0), *src.getAddr32(1, 1));
  // Output in a lens corner needs input up to the lens centre and beyond.
  EXPECT_EQ(KvImageFilters::Magnifier(KvRect::MakeWH(8, 8), 2, 0, nullptr)
                ->filterBounds(KvIRect::MakeWH(2, 2), KvMatrix(), KvImageFilter::kReverse_MapDirection),
            KvIRect::MakeWH(8, 8));
  EXPECT_FALSE(KvImageFilters::Magnifier(KvRect::MakeEmpty(), 2, 0, nullptr));
  EXPECT_FALSE(KvImageFilters::Magnifier(KvRect::MakeWH(4, 4), 0.5f, 0, nullptr));
}

TEST(KvImageFilterEffectsTest, AlphaThresholdRaisesInsideAndLowersOutside) {
  KvBitmap src = MakeBitmap(4, 1);
  *src.getAddr32(0, 0) = Pm(51, 51, 0, 0);    // inside, below the inner minimum
  *src.getAddr32(1, 0) = Pm(204, 0, 102, 0);  // inside, above it: unchanged
  *src.getAddr32(2, 0) = Pm(255, 0, 0, 255);  // outside, above the outer maximum
  *src.getAddr32(3, 0) = 0;                   // outside, transparent
  KvBitmap out;
  KvIPoint origin;
  ASSERT_TRUE(KvImageFilters::AlphaThreshold({KvIRect::MakeWH(2, 1)}, 0.6f, 0.2f, nullptr)
                  ->filterImage(src, {0, 0}, KvMatrix(), &out, &origin));
  // The minimum 0.6 is alpha 153. Raising 51 to 153 triples the pixel, and the premultiplied red
  // must be tripled with it or the colour would darken.
  EXPECT_EQ(*out.getAddr32(0, 0), Pm(153, 153, 0, 0));
  EXPECT_EQ(*out.getAddr32(1, 0), Pm(204, 0, 102, 0));
  // The maximum 0.2 is alpha 51, so 255 is divided by 5, and blue along with it.
  EXPECT_EQ(*out.getAddr32(2, 0), Pm(51, 0, 0, 51));
  EXPECT_EQ(*out.getAddr32(3, 0), 0u);
}

TEST(KvImageFilterEffectsTest, CanvasAppliesBlurToADraw) {
  // Drawn with a blur paint, a rect spreads by the blur's reach; the filter
  // runs in device space under the canvas matrix.
  kv_sp<KvSurface> surface = KvSurface::MakeRasterN32Premul(40, 40);
  KvCanvas* canvas = surface->getCanvas();
  canvas->clear(KV_ColorTRANSPARENT);
  KvPaint paint;
  paint.setColor(KV_ColorBLACK);
  paint.setImageFilter(KvImageFilters::Blur(1, 1, nullptr));
  canvas->translate(10, 10);
  canvas->drawRect(KvRect::MakeWH(10, 10), paint);
  KvBitmap bm = MakeBitmap(40, 40);
  ASSERT_TRUE(surface->readPixels(bm.pixmap(), 0, 0));
  // The rect covers device (10, 10) to (20, 20) and sigma 1 reaches 3. Pixel (15, 15) is far
  // enough inside to stay opaque, (9, 15) lies one pixel outside the edge within the spread, and
  // (5, 15) is beyond its limit at 7.
  EXPECT_EQ(KvColorGetA(bm.getColor(15, 15)), 255u);
  EXPECT_GT(KvColorGetA(bm.getColor(9, 15)), 0u);
  EXPECT_LT(KvColorGetA(bm.getColor(9, 15)), 255u);
  EXPECT_EQ(KvColorGetA(bm.getColor(5, 15)), 0u);
}

// Asked for the output inside a clip, every node gives exactly the pixels
// of its whole output there, and allocates for no more than the clip and
// its source.
TEST(KvImageFilterEffectsTest, ClippedOutputEqualsTheWholeOutputInsideTheClip) {
  // Row 0 and column 8 stay transparent, so the source has empty edges inside its own bounds.
  KvBitmap src = MakeBitmap(9, 7);
  for (int y = 1; y < 7; ++y)
    for (int x = 0; x < 8; ++x) *src.getAddr32(x, y) = Pm(40 + 25 * x, 20 * x, 30 * y, 80 + x * y);
  const KvIPoint origin = {10, 20};  // src covers (10, 20) - (19, 27)
  KvMatrix scale;
  scale.setScale(2, 1.5f);
  const KvRect crop = KvRect::MakeLTRB(8, 18, 17, 24);
  const KvRect lens = KvRect::MakeLTRB(11, 21, 17, 26);
  struct Case {
    const char* name;
    kv_sp<KvImageFilter> filter;
    // Given in device coordinates, like the origin, and not scaled by ctm. Cases that leave out
    // ctm get the default KvMatrix.
    KvIRect clip;
    KvMatrix ctm;
  } cases[] = {
      {"blur decal, across the grown edge", KvImageFilters::Blur(3, 2, nullptr),
       KvIRect::MakeLTRB(3, 15, 12, 23)},
      {"blur decal, outside the source", KvImageFilters::Blur(3, 2, nullptr),
       KvIRect::MakeLTRB(20, 28, 26, 31)},
      {"blur clamp", KvImageFilters::Blur(2, 3, KvTileMode::kClamp, nullptr),
       KvIRect::MakeLTRB(12, 22, 15, 40)},
      {"blur repeat", KvImageFilters::Blur(4, 1, KvTileMode::kRepeat, nullptr),
       KvIRect::MakeLTRB(17, 19, 30, 23)},
      {"blur mirror, scaled", KvImageFilters::Blur(1, 2, KvTileMode::kMirror, nullptr),
       KvIRect::MakeLTRB(0, 24, 14, 26), scale},
      {"blur cropped", KvImageFilters::Blur(2, 2, nullptr, &crop),
       KvIRect::MakeLTRB(5, 21, 12, 30)},
      {"drop shadow, shadow and source",
       KvImageFilters::DropShadow(15, -3, 2, 1, {0, 0.5f, 1, 0.75f}, nullptr),
       KvIRect::MakeLTRB(16, 18, 28, 24)},
      {"drop shadow, shadow only in the clip",
       KvImageFilters::DropShadow(30, 20, 1, 1, {1, 0, 0, 1}, nullptr),
       KvIRect::MakeLTRB(38, 38, 60, 60)},
      {"drop shadow only, scaled",
       KvImageFilters::DropShadowOnly(-6, 4, 2, 2, {0, 1, 0, 0.5f}, nullptr),
       KvIRect::MakeLTRB(-5, 22, 20, 30), scale},
      {"offset", KvImageFilters::Offset(5, 6, nullptr), KvIRect::MakeLTRB(12, 25, 40, 29)},
      {"colour filter painting the crop",
       KvImageFilters::ColorFilter(
           KvColorFilters::Blend(KvColorSetARGB(0x80, 0xFF, 0, 0), KvBlendMode::kSrcOver), nullptr,
           &crop),
       KvIRect::MakeLTRB(0, 15, 12, 22)},
      {"magnifier", KvImageFilters::Magnifier(lens, 2, 1, nullptr),
       KvIRect::MakeLTRB(14, 23, 30, 30)},
      {"alpha threshold",
       KvImageFilters::AlphaThreshold({KvIRect::MakeLTRB(12, 20, 15, 30)}, 0.9f, 0.3f, nullptr),
       KvIRect::MakeLTRB(13, 21, 18, 25)},
      {"blur of an offset",
       KvImageFilters::Compose(KvImageFilters::Blur(2, 2, nullptr),
                               KvImageFilters::Offset(6, -4, nullptr)),
       KvIRect::MakeLTRB(22, 12, 30, 19)},
      {"shadow of a magnifier",
       KvImageFilters::Compose(KvImageFilters::DropShadow(3, 3, 1, 1, {0, 0, 0, 1}, nullptr),
                               KvImageFilters::Magnifier(lens, 3, 0, nullptr)),
       KvIRect::MakeLTRB(15, 24, 22, 30)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.filter);
    KvBitmap whole, clipped;
    KvIPoint whole_origin, clipped_origin;
    ASSERT_TRUE(c.filter->filterImage(src, origin, c.ctm, &whole, &whole_origin));
    KvIRect expected_bounds = whole.bounds().makeOffset(whole_origin.fX, whole_origin.fY);
    // Guards the table itself: with no overlap there would be no output to compare.
    ASSERT_TRUE(expected_bounds.intersect(c.clip)) << "the case must overlap the output";

    // The reset has to come between the two runs, otherwise the unclipped run's larger allocation
    // would be measured.
    KvResetImageFilterLargestAllocationForTesting();
    ASSERT_TRUE(c.filter->filterImage(src, origin, c.ctm, &clipped, &clipped_origin, &c.clip));
    // The limit takes the larger of clip and source on each axis, at 4 bytes a pixel. In the first
    // case the clip is 9x8 and the source 9x7, which allows 9 * 8 * 4 = 288 bytes.
    const int64_t w = std::max(c.clip.width64(), int64_t{src.width()});
    const int64_t h = std::max(c.clip.height64(), int64_t{src.height()});
    EXPECT_LE(KvImageFilterLargestAllocationForTesting(), static_cast<size_t>(w * h * 4));
    EXPECT_EQ(clipped.bounds().makeOffset(clipped_origin.fX, clipped_origin.fY), expected_bounds);
    // Walks the whole clip, not just the expected bounds. At reads 0 outside a bitmap, so parts of
    // the clip that the output doesn't cover are compared as transparent.
    for (int y = c.clip.fTop; y < c.clip.fBottom; ++y) {
      for (int x = c.clip.fLeft; x < c.clip.fRight; ++x) {
        ASSERT_EQ(At(clipped, clipped_origin, x, y), At(whole, whole_origin, x, y))
            << x << "," << y;
      }
    }
  }
  // A clip the output does not reach gives nothing.
  const KvIRect far = KvIRect::MakeLTRB(100, 100, 110, 110);
  KvBitmap out;
  KvIPoint out_origin;
  // With a reach of 6 the output ends at (25, 33), well short of the clip, and filterImage reports
  // the empty result by returning false.
  EXPECT_FALSE(KvImageFilters::Blur(2, 2, nullptr)
                   ->filterImage(src, origin, KvMatrix(), &out, &out_origin, &far));
}

// On a 16x16 canvas, filters that would reach far past it (a drop shadow
// moved by 16000 pixels, a blur reaching 768) allocate no more than the
// canvas, and the clip shows the right pixels.
TEST(KvImageFilterEffectsTest, DeviceOffsetsSaturateWithTheirSign) {
  // The limit is 2^30, not the largest int32: 1.5e9 would fit in an int32 but is still cut down.
  // An ordinary canvas coordinate can be added to it without overflow. Halves round away from
  // zero, so 2.5 becomes 3 and -2.5 becomes -3, and the non-finite pair gives 0 where a finite
  // 3e38 saturates.
  constexpr int32_t kFar = 1 << 30;
  const struct {
    float dx, dy;
    KvIPoint want;
  } cases[] = {
      {2.5f, -2.5f, {3, -3}},
      {5e29f, -5e29f, {kFar, -kFar}},
      {3e38f, -3e38f, {kFar, -kFar}},
      {1.5e9f, -1.5e9f, {kFar, -kFar}},
      {NAN, INFINITY, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    EXPECT_EQ(KvFilterDeviceOffset(c.dx, c.dy, KvMatrix()), c.want);
  }
  // Mapped by the matrix before rounding.
  EXPECT_EQ(KvFilterDeviceOffset(1e20f, 1, KvMatrix::Scale(1e10f, 2)), (KvIPoint{kFar, 2}));
}

// An area at the low end of the range (a client's offsets moved it there)
// is copied like any other.
TEST(KvImageFilterEffectsTest, CopyAreaAtTheLowEndOfTheRange) {
  // Negating INT32_MIN overflows, so code that moves an area by minus its corner breaks here,
  // although the distance from area to source is a mere 2.
  constexpr int32_t kMin = INT32_MIN;
  KvBitmap src = MakeBitmap(4, 4, Pm(0xFF, 0, 0, 0xFF));
  *src.getAddr32(0, 0) = Pm(0xFF, 0xFF, 0, 0);
  const struct {
    KvIPoint origin;  // of the source
    KvIRect area;
  } cases[] = {
      {{kMin + 2, 1}, KvIRect::MakeXYWH(kMin, 0, 8, 8)},
      {{1, kMin + 2}, KvIRect::MakeXYWH(0, kMin, 8, 8)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.origin.fX << "," << c.origin.fY);
    KvBitmap out;
    ASSERT_TRUE(KvFilterCopyArea(src, c.origin, c.area, &out));
    ASSERT_EQ(out.width(), 8);
    const KvIPoint at = c.area.topLeft();
    // The source's corner is at (2, 1) within the copied area in the first case and (1, 2) in the
    // second. Its lone red pixel shows that the copy isn't shifted, and the check at + 3 that it
    // isn't cut short.
    EXPECT_EQ(At(out, at, c.origin.fX, c.origin.fY), Pm(0xFF, 0xFF, 0, 0));
    EXPECT_EQ(At(out, at, c.origin.fX + 3, c.origin.fY + 3), Pm(0xFF, 0, 0, 0xFF));
    EXPECT_EQ(At(out, at, c.area.fLeft, c.area.fTop), 0u);
  }
}

TEST(KvImageFilterEffectsTest, FarReachingFiltersAllocateOnlyWhatTheClipNeeds) {
  constexpr int kSize = 16;
  const KvIRect clip = KvIRect::MakeLTRB(2, 3, 14, 11);
  const KvColor4f blue_half = {0, 0, 1, 0.5f};
  // States what the clip should show: the layer's own content because the shadow lands elsewhere,
  // nothing, or the matching part of the unclipped result.
  enum Expect { kPlainDraw, kNothing, kWholeOutput };
  struct Case {
    const char* name;
    kv_sp<KvImageFilter> filter;
    Expect expect;  // inside the clip
  } cases[] = {
      {"drop shadow moved by 16000",
       KvImageFilters::DropShadow(16000, 16000, 2, 2, blue_half, nullptr), kPlainDraw},
      {"drop shadow moved by -16000",
       KvImageFilters::DropShadow(-16000, 5, 2, 2, blue_half, nullptr), kPlainDraw},
      {"drop shadow only moved by 16000",
       KvImageFilters::DropShadowOnly(0, 16000, 2, 2, blue_half, nullptr), kNothing},
      {"blur reaching 768", KvImageFilters::Blur(256, 256, nullptr), kWholeOutput},
      {"blur reaching 768 across", KvImageFilters::Blur(256, 0.5f, nullptr), kWholeOutput},
      {"blur reaching 768, clamped", KvImageFilters::Blur(256, 256, KvTileMode::kClamp, nullptr),
       kWholeOutput},
      {"drop shadow moved by 5e29",
       KvImageFilters::DropShadow(5e29f, -5e29f, 2, 2, blue_half, nullptr), kPlainDraw},
      // Every pixel is in the lens and samples 2.5e29 away from itself.
      {"magnifier centred at 5e29",
       KvImageFilters::Magnifier(KvRect::MakeLTRB(0, 0, 1e30f, 1e30f), 2, 0, nullptr), kNothing},
  };
  // Rows of distinct colours.
  auto draw_rows = [](KvCanvas* canvas) {
    // The rects cover columns 1 to 12, so column 13, inside the clip, is transparent and shows any
    // colour that strays sideways.
    for (int y = 0; y < kSize; ++y) {
      KvPaint paint;
      paint.setColor(KvColorSetARGB(0xFF, 15 * y, 255 - 15 * y, 0x40));
      canvas->drawRect(KvRect::MakeLTRB(1, y, 13, y + 1), paint);
    }
  };
  KvBitmap rows = MakeBitmap(kSize, kSize);
  // The surface draws straight into the pixels of rows and is a temporary that lasts to the end of
  // this statement, long enough for the drawing to finish.
  draw_rows(
      KvSurface::MakeRasterDirect(rows.info(), rows.getPixels(), rows.rowBytes())->getCanvas());

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.filter);
    auto surface = KvSurface::MakeRasterN32Premul(kSize, kSize);
    KvCanvas* canvas = surface->getCanvas();
    // The clip must be set before saveLayer, since the filter runs at restore and is to be limited
    // by it.
    canvas->clipRect(KvRect::Make(clip));
    KvPaint layer_paint;
    layer_paint.setImageFilter(c.filter);
    KvResetImageFilterLargestAllocationForTesting();
    canvas->saveLayer(nullptr, &layer_paint);
    draw_rows(canvas);
    canvas->restore();
    // The limit is 16 * 16 * 4 = 1024 bytes. The unclipped decal blur with reach 768 on both axes
    // would be 1552 pixels square, over 9 million bytes.
    EXPECT_LE(KvImageFilterLargestAllocationForTesting(), size_t{kSize} * kSize * 4);

    // The whole output of the layer's content (no clip) is the reference.
    KvBitmap whole;
    KvIPoint whole_origin;
    // Just these cases run unclipped. A shadow moved by 16000 on both axes would span about 16000
    // x 16000 pixels, around a gigabyte.
    if (c.expect == kWholeOutput) {
      ASSERT_TRUE(c.filter->filterImage(rows, {0, 0}, KvMatrix(), &whole, &whole_origin));
    }
    KvBitmap got = MakeBitmap(kSize, kSize);
    ASSERT_TRUE(surface->readPixels(got.pixmap(), 0, 0));
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        // Outside the clip 0 is expected for each filter, so a result painted past the clip fails
        // too.
        uint32_t want = 0;
        if (clip.contains(x, y)) {
          want = c.expect == kPlainDraw     ? *rows.getAddr32(x, y)
                 : c.expect == kWholeOutput ? At(whole, whole_origin, x, y)
                                            : 0;
        }
        ASSERT_EQ(*got.getAddr32(x, y), want) << x << "," << y;
      }
    }
  }
}

}  // namespace
