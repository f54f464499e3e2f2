/*
 * Draws on small raster surfaces and checks the pixels that come out, reading them in place as
 * packed premultiplied values. Some tests compare against colours worked out by hand, with a
 * tolerance of a level or two where blending rounds. Others draw the same thing twice, once by a
 * route that may take a shortcut and once by a general one, and demand equal pixels. The tests
 * share only stateless helpers and make their own surfaces, so they can run in any order. The last
 * groups cover surface creation, pixel transfer, release callbacks and geometry far outside the
 * target.
 */
#include "kelvar/core/kv_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kelvar/core/kv_blend_mode.h"
#include "kelvar/core/kv_color_filter.h"
#include "kelvar/core/kv_image_filter.h"
#include "kelvar/core/kv_mask_filter.h"
#include "kelvar/core/kv_shader.h"
#include "kelvar/core/kv_surface.h"

namespace {

// Premultiplied native pixel at (x, y).
uint32_t Px(KvSurface* s, int x, int y) {
  // A non-fatal check, because the fatal gtest macros need a function that returns void. The
  // coordinates are not checked, so they must lie inside the surface, and its pixels must be 32
  // bits wide.
  KvPixmap pm;
  EXPECT_TRUE(s->peekPixels(&pm));
  return *pm.addr32(x, y);
}

// On these surfaces alpha sits at shift 24, red at 16, green at 8 and blue at 0, so
// Channel(0xFF7F80FF, 8) is 0x80.
int Channel(uint32_t p, int shift) {
  return static_cast<int>((p >> shift) & 0xFF);
}

// Largest per-channel difference of two packed pixels.
int MaxDiff(uint32_t a, uint32_t b) {
  // Comparing channel by channel makes a tolerance mean colour levels: 0xFF7F7FFF and 0xFF8080FF
  // differ by 1 here, though as integers they are far apart.
  int d = 0;
  for (int shift = 0; shift < 32; shift += 8) d = std::max(d, std::abs(Channel(a, shift) - Channel(b, shift)));
  return d;
}

// Eight digits and the terminator fit easily. Tests compare these strings instead of the numbers
// so that a failure prints the two pixels in hex.
std::string Hex(uint32_t p) {
  char buf[16];
  snprintf(buf, sizeof(buf), "%08X", p);
  return buf;
}

// The colours are unpremultiplied and run row by row, so pixel (x, y) is entry y * w + x. The list
// must hold at least w * h of them; the index is not checked.
kv_sp<KvImage> MakeImage(int w, int h, const std::vector<KvColor>& colors) {
  KvBitmap bm;
  bm.allocN32Pixels(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) bm.erase(colors[static_cast<size_t>(y * w + x)], KvIRect::MakeXYWH(x, y, 1, 1));
  }
  bm.setImmutable();
  return KvImage::MakeFromBitmap(bm);
}

TEST(KvCanvasTest, FillsCoverExactlyTheirPixels) {
  auto s = KvSurface::MakeRasterN32Premul(8, 8);
  ASSERT_TRUE(s);
  KvCanvas* c = s->getCanvas();
  c->clear(KV_ColorWHITE);
  KvPaint red;
  red.setColor(KV_ColorRED);
  c->drawRect(KvRect::MakeLTRB(2, 2, 5, 4), red);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      // Right and bottom edges are exclusive: the rect covers columns 2 to 4 and rows 2 and 3, six
      // pixels.
      bool inside = x >= 2 && x < 5 && y >= 2 && y < 4;
      EXPECT_EQ(Px(s.get(), x, y), inside ? 0xFFFF0000u : 0xFFFFFFFFu) << x << "," << y;
    }
  }
  // Half-transparent colour blends over white; an anti-aliased edge at a
  // half pixel gives half coverage.
  KvPaint half;
  half.setColor(KvColorSetARGB(0x80, 0, 0, 0xFF));
  c->drawRect(KvRect::MakeLTRB(0, 6, 8, 7), half);
  // Alpha 0x80 leaves 127/255 of the white, so red and green become 0x7F, while blue gets 128 +
  // 127 = 255.
  EXPECT_LE(MaxDiff(Px(s.get(), 0, 6), 0xFF7F7FFF), 1) << Hex(Px(s.get(), 0, 6));
  KvPaint aa;
  aa.setColor(KV_ColorBLACK);
  aa.setAntiAlias(true);
  // The right edge at 1.5 covers pixel 0 fully, half of pixel 1 and nothing of pixel 2, so black
  // over white gives black, mid grey and untouched white.
  c->drawRect(KvRect::MakeLTRB(0, 7, 1.5f, 8), aa);
  EXPECT_EQ(Px(s.get(), 0, 7), 0xFF000000u);
  EXPECT_LE(MaxDiff(Px(s.get(), 1, 7), 0xFF808080), 1) << Hex(Px(s.get(), 1, 7));
  EXPECT_EQ(Px(s.get(), 2, 7), 0xFFFFFFFFu);
}

// Every blend mode against the float reference, with full coverage, and
// outside the shape nothing changes.
TEST(KvCanvasTest, BlendModesMatchTheirFormulas) {
  // Both colours are translucent, with alphas of 0.6 and 0.8, so terms that depend on either alpha
  // affect the result; with opaque colours several modes would give the same pixel.
  const KvColor src_color = KvColorSetARGB(0x99, 0xCC, 0x66, 0x33);
  const KvColor dst_color = KvColorSetARGB(0xCC, 0x33, 0x99, 0xE6);
  for (int m = 0; m < kKvBlendModeCount; ++m) {
    const KvBlendMode mode = static_cast<KvBlendMode>(m);
    SCOPED_TRACE(KvBlendMode_Name(mode));
    auto s = KvSurface::MakeRasterN32Premul(4, 1);
    s->getCanvas()->clear(dst_color);
    // The destination is read back from the surface instead of computed, so rounding in clear()
    // does not count as a blending error.
    const uint32_t before = Px(s.get(), 0, 0);
    KvPaint paint;
    paint.setColor(src_color);
    paint.setBlendMode(mode);
    s->getCanvas()->drawRect(KvRect::MakeLTRB(0, 0, 2, 1), paint);

    const uint32_t sp = KvPreMultiplyColor(src_color);
    // The reference works on premultiplied floats in the order red, green, blue, alpha, which is
    // why the shifts run 16, 8, 0, 24.
    float sf[4] = {Channel(sp, 16) / 255.0f, Channel(sp, 8) / 255.0f, Channel(sp, 0) / 255.0f,
                   Channel(sp, 24) / 255.0f};
    float df[4] = {Channel(before, 16) / 255.0f, Channel(before, 8) / 255.0f,
                   Channel(before, 0) / 255.0f, Channel(before, 24) / 255.0f};
    float out[4];
    KvBlendModeApply(mode, sf, df, out);
    // The clamp keeps a result in its byte: a sum of 1.4 would otherwise round to 357 and spill
    // into the next channel when packed.
    auto b = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    const uint32_t want = (b(out[3]) << 24) | (b(out[0]) << 16) | (b(out[1]) << 8) | b(out[2]);
    // cairo blends in 8-bit integer arithmetic: 2 levels of rounding.
    EXPECT_LE(MaxDiff(Px(s.get(), 0, 0), want), 2) << Hex(Px(s.get(), 0, 0)) << " want " << Hex(want);
    EXPECT_EQ(Px(s.get(), 3, 0), before) << "outside the rect";
  }
}

// Modes that would touch pixels outside their shape interpolate by
// coverage instead: anti-aliased edges, strokes and the modulate mode.
TEST(KvCanvasTest, PartialCoverageInterpolatesEveryMode) {
  for (KvBlendMode mode : {KvBlendMode::kSrcIn, KvBlendMode::kDstIn, KvBlendMode::kSrcOut,
                           KvBlendMode::kDstATop, KvBlendMode::kModulate, KvBlendMode::kSrc}) {
    SCOPED_TRACE(KvBlendMode_Name(mode));
    auto s = KvSurface::MakeRasterN32Premul(6, 6);
    KvCanvas* c = s->getCanvas();
    c->clear(KvColorSetARGB(0xFF, 0x40, 0x80, 0xC0));
    // The untouched background, the value every uncovered pixel must keep and the other end of the
    // interpolation below.
    const uint32_t d = Px(s.get(), 0, 0);
    KvPaint fill;
    fill.setColor(KvColorSetARGB(0x80, 0xFF, 0, 0));
    fill.setBlendMode(mode);
    fill.setAntiAlias(true);
    c->drawRect(KvRect::MakeLTRB(0, 0, 1.5f, 1), fill);
    // Full pixel 0, half pixel 1, none at 2.
    const uint32_t full = Px(s.get(), 0, 0);
    const uint32_t half = Px(s.get(), 1, 0);
    EXPECT_EQ(Px(s.get(), 2, 0), d);
    for (int shift = 0; shift < 32; shift += 8) {
      // The fully covered pixel serves as the reference, so no blend formula is needed here. For
      // kSrc the red channel is 128 where covered and 64 in the background, so the half-covered
      // pixel should be near 96.
      float expect = (Channel(full, shift) + Channel(d, shift)) / 2.0f;
      EXPECT_NEAR(Channel(half, shift), expect, 2.0) << Hex(half) << " full " << Hex(full);
    }
    KvPaint stroke = fill;
    stroke.setAntiAlias(false);
    stroke.setStyle(KvPaint::kStroke_Style);
    stroke.setStrokeWidth(1);
    // Width 1 around y = 3.5 covers exactly row 3, from x = 0 to 4. Being aliased, it must give
    // the same pixel as the fully covered part of the rect, and leave rows 2 and 4 and column 5
    // alone.
    c->drawLine(0, 3.5f, 4, 3.5f, stroke);
    EXPECT_EQ(Px(s.get(), 1, 3), full);
    EXPECT_EQ(Px(s.get(), 1, 2), d);
    EXPECT_EQ(Px(s.get(), 1, 4), d);
    EXPECT_EQ(Px(s.get(), 5, 3), d);
  }
}

// The modes the engine blends itself take a pixman path where coverage is
// whole pixels. An opaque mask filter changes nothing but forces the
// per-pixel path: both must give the same pixels for every mode, source and
// geometry, edges and clips included.
TEST(KvCanvasTest, WholePixelBlendsMatchThePerPixelPath) {
  constexpr int kW = 20, kH = 14;
  const kv_sp<KvImage> image =
      MakeImage(2, 2,
                {KvColorSetARGB(0xFF, 0xFF, 0x20, 0), KvColorSetARGB(0x90, 0, 0xFF, 0x40),
                 KvColorSetARGB(0x40, 0x10, 0x10, 0xFF), KvColorSetARGB(0xC0, 0xFF, 0xFF, 0xFF)});
  // The functions are plain pointers, so the lambdas cannot capture; what they need comes in as
  // arguments. They may change the matrix or clip without restoring it, because each draw gets a
  // new surface.
  struct Geometry {
    const char* name;
    void (*draw)(KvCanvas*, const KvPaint&, const KvImage*);
  } geometries[] = {
      {"paint", [](KvCanvas* c, const KvPaint& p, const KvImage*) { c->drawPaint(p); }},
      {"whole-pixel rect",
       [](KvCanvas* c, const KvPaint& p, const KvImage*) {
         c->drawRect(KvRect::MakeLTRB(3, 2, 17, 11), p);
       }},
      {"anti-aliased fractional rect",
       [](KvCanvas* c, const KvPaint& p, const KvImage*) {
         KvPaint aa = p;
         aa.setAntiAlias(true);
         c->drawRect(KvRect::MakeLTRB(2.3f, 1.6f, 16.5f, 12.25f), aa);
       }},
      {"aliased fractional rect",
       [](KvCanvas* c, const KvPaint& p, const KvImage*) {
         c->drawRect(KvRect::MakeLTRB(2.7f, 1.4f, 16.5f, 12.6f), p);
       }},
      {"scaled rect",
       [](KvCanvas* c, const KvPaint& p, const KvImage*) {
         // The device rect runs from (2, 2) to (15.5, 9.5): 0.25 * 2 + 1.5 = 2 and 7 * 2 + 1.5 =
         // 15.5. Two edges thus fall on pixel boundaries and two in the middle of a pixel.
         c->translate(1.5f, 0.5f);
         c->scale(2, 1.5f);
         c->drawRect(KvRect::MakeLTRB(0.25f, 1, 7, 6), p);
       }},
      {"rect clip",
       [](KvCanvas* c, const KvPaint& p, const KvImage*) {
         c->clipRect(KvRect::MakeLTRB(4, 3, 15, 10));
         c->drawPaint(p);
       }},
      {"difference clip",
       [](KvCanvas* c, const KvPaint& p, const KvImage*) {
         // Cuts a hole in the middle of the rect, so the covered area is not a single rectangle.
         c->clipRect(KvRect::MakeLTRB(5, 4, 9, 8), KvClipOp::kDifference);
         c->drawRect(KvRect::MakeLTRB(1, 1, 18, 12), p);
       }},
      {"in a clipped layer",
       [](KvCanvas* c, const KvPaint& p, const KvImage*) {
         c->clipRect(KvRect::MakeLTRB(3, 2, 18, 12));
         // The blend inside the layer must use the layer's own translucent pixels as its
         // destination, not those of the surface below; restore() then composites the outcome.
         c->saveLayer(nullptr, nullptr);
         c->clear(KvColorSetARGB(0xA0, 0x30, 0x60, 0x90));
         c->drawRect(KvRect::MakeLTRB(2, 2, 16, 10.5f), p);
         c->restore();
       }},
      {"image",
       [](KvCanvas* c, const KvPaint& p, const KvImage* img) {
         c->drawImageRect(kv_ref_sp(const_cast<KvImage*>(img)), KvRect::MakeLTRB(1, 2, 19, 13),
                          KvSamplingOptions(KvFilterMode::kLinear), &p);
       }},
  };
  const KvPoint pts[2] = {{0, 0}, {kW, kH}};
  const KvColor ramp[2] = {KvColorSetARGB(0x20, 0xFF, 0, 0x80),
                           KvColorSetARGB(0xF0, 0x10, 0xC0, 0xFF)};
  // A null shader means the plain paint colour. The alpha is multiplied into the paint's, so the
  // gradient is also scaled by the paint: 0xB0 / 255 * 0.75 is about 0.52.
  struct Source {
    const char* name;
    kv_sp<KvShader> shader;
    float alpha;
  } sources[] = {
      {"colour", nullptr, 1},
      {"gradient", KvGradientShader::MakeLinear(pts, ramp, nullptr, 2, KvTileMode::kClamp), 0.75f},
      {"image shader",
       KvShaders::Image(image, KvTileMode::kRepeat, KvTileMode::kRepeat, KvSamplingOptions()), 1},
  };
  KvBitmap dst;
  dst.allocN32Pixels(kW, kH);
  // Every pixel gets a different destination colour, and the factors keep the channels within a
  // byte over this size: at x = 19 alpha is 84 and red 247, at y = 13 green is 234 and blue 109.
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      *dst.getAddr32(x, y) =
          KvPreMultiplyColor(KvColorSetARGB(255 - 9 * x, 13 * x, 18 * y, 200 - 7 * y));
    }
  }
  for (KvBlendMode mode : {KvBlendMode::kSrcIn, KvBlendMode::kDstIn, KvBlendMode::kSrcOut,
                           KvBlendMode::kDstATop, KvBlendMode::kModulate}) {
    for (const Source& source : sources) {
      for (const Geometry& g : geometries) {
        SCOPED_TRACE(testing::Message()
                     << KvBlendMode_Name(mode) << ", " << source.name << ", " << g.name);
        // Draws one combination on a new surface that starts from the same destination pixels. The
        // two calls differ only in the mask filter, so a differing pixel points to the choice of
        // path.
        auto draw = [&](bool per_pixel) {
          auto s = KvSurface::MakeRasterN32Premul(kW, kH);
          s->writePixels(dst.pixmap(), 0, 0);
          KvPaint paint;
          paint.setColor(KvColorSetARGB(0xB0, 0xE0, 0x50, 0x20));
          paint.setShader(source.shader);
          // Has to come after setColor, because it scales the alpha that call set.
          paint.setAlphaf(paint.getAlphaf() * source.alpha);
          paint.setBlendMode(mode);
          if (per_pixel)
            paint.setMaskFilter(KvShaderMaskFilter::Make(KvShaders::Color(KV_ColorBLACK)));
          g.draw(s->getCanvas(), paint, image.get());
          return s;
        };
        auto fast = draw(false), slow = draw(true);
        for (int y = 0; y < kH; ++y) {
          for (int x = 0; x < kW; ++x) {
            // A fatal check, so a broken combination reports its first wrong pixel and not
            // hundreds of them.
            ASSERT_EQ(Hex(Px(fast.get(), x, y)), Hex(Px(slow.get(), x, y))) << x << "," << y;
          }
        }
      }
    }
  }
}

// Solid rectangles on whole pixels fill straight through pixman; the same
// rectangle as a path takes the general path. The two must agree exactly.
TEST(KvCanvasTest, SolidRectFillsMatchTheGeneralPath) {
  constexpr int kW = 20, kH = 14;
  // The setup prepares matrix and clip, and the rect is then drawn in those coordinates. Some
  // cases move whole pixels to whole pixels by an unusual route: rotated by 90 degrees, (x, y)
  // goes to (-y, x), so the rect 2, -15, 9, -3 lands on columns 3 to 14 and rows 2 to 8.
  struct Geometry {
    const char* name;
    void (*setup)(KvCanvas*);
    KvRect rect;
  } geometries[] = {
      {"whole pixels", [](KvCanvas*) {}, KvRect::MakeLTRB(3, 2, 17, 11)},
      {"fractional edges", [](KvCanvas*) {}, KvRect::MakeLTRB(2.5f, 1.25f, 16.75f, 11)},
      {"beyond the surface", [](KvCanvas*) {}, KvRect::MakeLTRB(-30, -5, 12, 40)},
      {"empty", [](KvCanvas*) {}, KvRect::MakeLTRB(4, 4, 4, 9)},
      {"translated", [](KvCanvas* c) { c->translate(2, 3); }, KvRect::MakeLTRB(1, 0, 9, 7)},
      {"half-pixel translation", [](KvCanvas* c) { c->translate(0.5f, 0); },
       KvRect::MakeLTRB(1, 0, 9, 7)},
      {"scaled", [](KvCanvas* c) { c->scale(2, 1.5f); }, KvRect::MakeLTRB(1, 2, 7, 6)},
      {"mirrored", [](KvCanvas* c) {
         // Maps x to 20 - x, so the rect from 2 to 11 covers 9 to 18 and its left edge ends up on
         // the right.
         c->translate(kW, 0);
         c->scale(-1, 1);
       },
       KvRect::MakeLTRB(2, 1, 11, 9)},
      {"rotated", [](KvCanvas* c) { c->rotate(90); }, KvRect::MakeLTRB(2, -15, 9, -3)},
      {"whole-pixel clip", [](KvCanvas* c) { c->clipRect(KvRect::MakeLTRB(5, 3, 14, 13)); },
       KvRect::MakeLTRB(1, 1, 18, 12)},
      {"fractional clip", [](KvCanvas* c) { c->clipRect(KvRect::MakeLTRB(5.5f, 3, 14, 12.5f), true); },
       KvRect::MakeLTRB(1, 1, 18, 12)},
      {"rounded clip", [](KvCanvas* c) {
         c->clipRRect(KvRRect::MakeRectXY(KvRect::MakeLTRB(2, 2, 18, 12), 4, 4), true);
       },
       KvRect::MakeLTRB(1, 1, 18, 12)},
      {"clip restored", [](KvCanvas* c) {
         // The clip is gone again before the fill, which must therefore cover the full rect; a
         // shortcut working from a stale clip would fall short.
         c->save();
         c->clipRect(KvRect::MakeLTRB(5, 3, 14, 13));
         c->restore();
       },
       KvRect::MakeLTRB(1, 1, 18, 12)},
      {"in a layer", [](KvCanvas* c) {
         // This layer stays open on purpose; the draw helper closes it after the fill.
         c->saveLayer(nullptr, nullptr);
         c->clear(KvColorSetARGB(0xA0, 0x30, 0x60, 0x90));
       },
       KvRect::MakeLTRB(2, 2, 16, 10)},
  };
  KvBitmap dst;
  dst.allocN32Pixels(kW, kH);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      *dst.getAddr32(x, y) =
          KvPreMultiplyColor(KvColorSetARGB(255 - 9 * x, 13 * x, 18 * y, 200 - 7 * y));
    }
  }
  // An opaque colour, a translucent one, one with alpha 3, where premultiplying leaves at most
  // three levels above zero per channel, and a fully transparent one. The last must still change
  // pixels in modes such as kSrc and kClear.
  const KvColor colours[] = {KvColorSetARGB(0xFF, 0xE0, 0x50, 0x20),
                             KvColorSetARGB(0xB0, 0xE0, 0x50, 0x20),
                             KvColorSetARGB(0x03, 0x80, 0xFF, 0x7F), KvColorSetARGB(0, 0, 0, 0)};
  for (KvBlendMode mode :
       {KvBlendMode::kClear, KvBlendMode::kSrc, KvBlendMode::kDst, KvBlendMode::kSrcOver,
        KvBlendMode::kDstOver, KvBlendMode::kSrcIn, KvBlendMode::kDstIn, KvBlendMode::kSrcOut,
        KvBlendMode::kDstOut, KvBlendMode::kSrcATop, KvBlendMode::kDstATop, KvBlendMode::kXor,
        KvBlendMode::kPlus, KvBlendMode::kModulate, KvBlendMode::kScreen, KvBlendMode::kOverlay,
        KvBlendMode::kMultiply}) {
    for (KvColor colour : colours) {
      for (const Geometry& g : geometries) {
        for (bool filtered : {false, true}) {
          SCOPED_TRACE(testing::Message() << KvBlendMode_Name(mode) << ", " << Hex(colour) << ", "
                                          << g.name << (filtered ? ", colour filter" : ""));
          auto draw = [&](bool as_path) {
            auto s = KvSurface::MakeRasterN32Premul(kW, kH);
            s->writePixels(dst.pixmap(), 0, 0);
            KvCanvas* c = s->getCanvas();
            KvPaint paint;
            paint.setColor(colour);
            paint.setBlendMode(mode);
            if (filtered) {
              // The filter lays a half-transparent blue over the paint colour, so even the
              // transparent colour becomes a visible source. A fill that decides anything from the
              // unfiltered colour would show up here.
              paint.setColorFilter(
                  KvColorFilters::Blend(KvColorSetARGB(0x80, 0, 0x40, 0xFF), KvBlendMode::kSrcOver));
            }
            // Before the fill, since the matrix, clip or layer has to be in place when the rect is
            // drawn.
            g.setup(c);
            if (as_path) {
              KvPath path;
              path.addRect(g.rect);
              c->drawPath(path, paint);
            } else {
              c->drawRect(g.rect, paint);
            }
            // Composites the layer of the last geometry before the pixels are read. Where the
            // setup left nothing saved, it has nothing to undo.
            c->restoreToCount(1);
            return s;
          };
          auto fast = draw(false), general = draw(true);
          for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
              ASSERT_EQ(Hex(Px(fast.get(), x, y)), Hex(Px(general.get(), x, y))) << x << "," << y;
            }
          }
        }
      }
    }
  }
}

// src-in and dst-in fills on whole pixels blend in place, several pixels
// at a time; over every destination alpha, rows of every length and start,
// they must give the general path's pixels exactly.
TEST(KvCanvasTest, SolidInModesMatchTheGeneralPathForEveryAlpha) {
  // Wider than 256, so one row runs through every alpha and a few more pixels.
  constexpr int kW = 261, kH = 9;
  KvBitmap dst;
  dst.allocN32Pixels(kW, kH);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      // The alpha steps by one per pixel and starts 37 further on in each row, so a given column
      // meets different alphas. At (10, 2) it is 84, red is 84, green 84 * 6 / 10 = 50 and blue 84
      // * 2 / 4 = 42. The fractions never exceed one, which keeps the pixel validly premultiplied.
      const unsigned a = (x + 37 * y) & 0xFF;
      // Premultiplied channels up to the alpha, the alpha itself included.
      const unsigned r = a, g = a * ((x * 7 + y) % 11) / 10, b = a * ((x * 3 + y) % 5) / 4;
      *dst.getAddr32(x, y) = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  // Source alphas at both ends and around the middle: 255, 254, 128, 127, 1 and 0. Rounding slips
  // and shortcuts for opaque or transparent sources would show at these values.
  const KvColor colours[] = {
      KvColorSetARGB(0xFF, 0xE0, 0x50, 0x20), KvColorSetARGB(0xFE, 1, 0xFF, 0x80),
      KvColorSetARGB(0x80, 0xE0, 0x50, 0x20), KvColorSetARGB(0x7F, 0xFF, 0xFF, 0xFF),
      KvColorSetARGB(0x01, 0xFF, 0x10, 0x90), KvColorSetARGB(0, 0x20, 0x30, 0x40)};
  // The rows are 261, 3, 7 and 257 pixels long and start at columns 0, 1, 3 and 2, so odd lengths,
  // very short rows and unaligned starts all occur. Pixels around the smaller rects must stay as
  // they were.
  const KvRect rects[] = {KvRect::MakeLTRB(0, 0, kW, kH), KvRect::MakeLTRB(1, 1, 4, 8),
                          KvRect::MakeLTRB(3, 0, 10, 9), KvRect::MakeLTRB(2, 2, 259, 7)};
  for (KvBlendMode mode : {KvBlendMode::kSrcIn, KvBlendMode::kDstIn}) {
    for (KvColor colour : colours) {
      for (const KvRect& rect : rects) {
        SCOPED_TRACE(testing::Message()
                     << KvBlendMode_Name(mode) << ", " << Hex(colour) << ", " << rect.fLeft << ","
                     << rect.fTop << " " << rect.width() << "x" << rect.height());
        // Both variants start from the same pixels and differ only in whether the rect arrives as
        // a rect or as a path.
        auto draw = [&](bool as_path) {
          auto s = KvSurface::MakeRasterN32Premul(kW, kH);
          s->writePixels(dst.pixmap(), 0, 0);
          KvPaint paint;
          paint.setColor(colour);
          paint.setBlendMode(mode);
          if (as_path) {
            KvPath path;
            path.addRect(rect);
            s->getCanvas()->drawPath(path, paint);
          } else {
            s->getCanvas()->drawRect(rect, paint);
          }
          return s;
        };
        auto fast = draw(false), general = draw(true);
        for (int y = 0; y < kH; ++y) {
          for (int x = 0; x < kW; ++x) {
            ASSERT_EQ(Hex(Px(fast.get(), x, y)), Hex(Px(general.get(), x, y))) << x << "," << y;
          }
        }
      }
    }
  }
}

TEST(KvCanvasTest, ClipsLimitDrawingAndRestore) {
  auto s = KvSurface::MakeRasterN32Premul(10, 10);
  KvCanvas* c = s->getCanvas();
  EXPECT_EQ(c->getSaveCount(), 1);
  // The returned count is the one to go back to: restoring to it later undoes this save and the
  // nested one together.
  const int saved = c->save();
  c->clipRect(KvRect::MakeLTRB(2, 2, 8, 8));
  c->clipRect(KvRect::MakeLTRB(4, 4, 6, 6), KvClipOp::kDifference);
  // The hole does not shrink the bounds, which still span the outer rect, but the clip no longer
  // counts as a rectangle.
  EXPECT_EQ(c->getDeviceClipBounds(), KvIRect::MakeLTRB(2, 2, 8, 8));
  EXPECT_FALSE(c->isClipRect());
  c->drawColor(KV_ColorRED);
  c->save();
  // Intersected with the outer clip this leaves the single pixel (2, 2), so only that one turns
  // blue.
  c->clipRect(KvRect::MakeLTRB(0, 0, 3, 3));
  c->drawColor(KV_ColorBLUE);
  c->restoreToCount(saved);
  EXPECT_EQ(c->getSaveCount(), 1);
  EXPECT_EQ(c->getDeviceClipBounds(), KvIRect::MakeWH(10, 10));
  // A new surface starts out transparent, so 0 means that nothing has drawn here.
  EXPECT_EQ(Px(s.get(), 1, 1), 0u);
  EXPECT_EQ(Px(s.get(), 2, 2), 0xFF0000FFu);
  EXPECT_EQ(Px(s.get(), 3, 3), 0xFFFF0000u);
  EXPECT_EQ(Px(s.get(), 4, 4), 0u);  // the difference hole
  EXPECT_EQ(Px(s.get(), 7, 7), 0xFFFF0000u);
  EXPECT_EQ(Px(s.get(), 8, 8), 0u);

  // After restore the whole surface draws again.
  KvPaint green;
  green.setColor(KV_ColorGREEN);
  // Lies outside the clip used above, so it appears only if restoring really removed it.
  c->drawRect(KvRect::MakeLTRB(9, 0, 10, 1), green);
  EXPECT_EQ(Px(s.get(), 9, 0), 0xFF00FF00u);
}

TEST(KvCanvasTest, RoundedAndPathClips) {
  auto s = KvSurface::MakeRasterN32Premul(20, 20);
  KvCanvas* c = s->getCanvas();
  c->save();
  // The corner arc has its centre at (8, 8). The whole of pixel (0, 0) lies more than 8 away from
  // it, since even its nearest corner is 9.9 away. The centre of pixel (1, 3) is about 7.9 away,
  // so the arc crosses that pixel and anti-aliasing gives it partial alpha.
  c->clipRRect(KvRRect::MakeRectXY(KvRect::MakeWH(20, 20), 8, 8), true);
  c->drawColor(KV_ColorBLACK);
  c->restore();
  EXPECT_EQ(Px(s.get(), 0, 0) >> 24, 0u);       // outside the corner
  EXPECT_EQ(Px(s.get(), 10, 10), 0xFF000000u);  // middle
  EXPECT_EQ(Px(s.get(), 10, 0), 0xFF000000u);   // straight edge
  const uint32_t a = Px(s.get(), 1, 3) >> 24;   // on the curve
  EXPECT_GT(a, 0u);
  EXPECT_LT(a, 255u);

  // A triangle, aliased: pixel centres decide.
  auto t = KvSurface::MakeRasterN32Premul(10, 10);
  KvPath tri;
  tri.moveTo(0, 0).lineTo(10, 0).lineTo(0, 10).close();
  // Without the anti-aliasing argument a pixel is either in or out, which is why exact colours can
  // be expected along the diagonal.
  t->getCanvas()->clipPath(tri);
  t->getCanvas()->drawColor(KV_ColorBLUE);
  EXPECT_EQ(Px(t.get(), 0, 0), 0xFF0000FFu);
  EXPECT_EQ(Px(t.get(), 4, 4), 0xFF0000FFu);  // centre (4.5, 4.5): x + y < 10
  // Centre (5.5, 5.5) sums to 11, beyond the diagonal at 10.
  EXPECT_EQ(Px(t.get(), 5, 5), 0u);
  EXPECT_EQ(Px(t.get(), 9, 9), 0u);
}

TEST(KvCanvasTest, ShaderClipScalesCoverage) {
  auto s = KvSurface::MakeRasterN32Premul(4, 1);
  KvCanvas* c = s->getCanvas();
  // Only the alpha of the clip shader counts. Its colour is black, yet white drawn through it
  // stays white, at half strength in all four premultiplied channels.
  c->clipShader(KvShaders::Color(KvColorSetARGB(0x80, 0, 0, 0)));
  c->drawColor(KV_ColorWHITE);
  EXPECT_LE(MaxDiff(Px(s.get(), 0, 0), 0x80808080), 1) << Hex(Px(s.get(), 0, 0));
}

TEST(KvCanvasTest, TransformsMapGeometry) {
  auto s = KvSurface::MakeRasterN32Premul(16, 16);
  KvCanvas* c = s->getCanvas();
  KvPaint red;
  red.setColor(KV_ColorRED);
  c->save();
  c->translate(4, 2);
  c->scale(2, 3);
  // Later calls apply closer to the geometry: a point is scaled first and translated afterwards,
  // so (1, 1) goes to (2, 3) and then to (6, 5).
  EXPECT_EQ(c->getTotalMatrix(), KvMatrix::Concat(KvMatrix::Translate(4, 2), KvMatrix::Scale(2, 3)));
  c->drawRect(KvRect::MakeLTRB(0, 0, 1, 1), red);  // device (4, 2) .. (6, 5)
  c->restore();
  EXPECT_EQ(Px(s.get(), 4, 2), 0xFFFF0000u);
  EXPECT_EQ(Px(s.get(), 5, 4), 0xFFFF0000u);
  EXPECT_EQ(Px(s.get(), 6, 4), 0u);
  EXPECT_EQ(Px(s.get(), 5, 5), 0u);

  // A 4x4 matrix and a rotation by 90 degrees about (12, 12).
  KvPaint blue;
  blue.setColor(KV_ColorBLUE);
  c->concat(KvM44::Translate(12, 12));
  // The rotation takes (x, y) to (-y, x) and the earlier translation then adds 12, so corner (3,
  // 1) goes to (-1, 3) and ends at (11, 15).
  c->rotate(90);
  c->drawRect(KvRect::MakeLTRB(0, 0, 3, 1), blue);  // device x 11..12, y 12..15
  c->resetMatrix();
  EXPECT_EQ(Px(s.get(), 11, 12), 0xFF0000FFu);
  EXPECT_EQ(Px(s.get(), 11, 14), 0xFF0000FFu);
  EXPECT_EQ(Px(s.get(), 12, 12), 0u);
  EXPECT_EQ(Px(s.get(), 11, 15), 0u);

  // A singular matrix draws nothing and breaks nothing after it.
  c->setMatrix(KvMatrix::Scale(0, 1));
  c->drawPaint(red);
  c->resetMatrix();
  EXPECT_EQ(Px(s.get(), 0, 0), 0u);
  // The matrix was reset first, so this fill shows that the canvas still works after the singular
  // one.
  c->drawRect(KvRect::MakeWH(1, 1), red);
  EXPECT_EQ(Px(s.get(), 0, 0), 0xFFFF0000u);
}

TEST(KvCanvasTest, ImageSamplingNearestAndLinear) {
  // 2x2 image scaled 2x: nearest repeats each pixel in a 2x2 block.
  auto img = MakeImage(2, 2, {KV_ColorRED, KV_ColorGREEN, KV_ColorBLUE, KV_ColorWHITE});
  auto s = KvSurface::MakeRasterN32Premul(4, 4);
  s->getCanvas()->drawImageRect(img, KvRect::MakeWH(4, 4), KvSamplingOptions(KvFilterMode::kNearest));
  // Indexed by source pixel: the destination pixel (3, 1) halves to (1, 0) and takes entry 1,
  // green.
  const uint32_t expect[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(Px(s.get(), x, y), expect[(y / 2) * 2 + x / 2]) << x << "," << y;
  }

  // Black|white scaled to 4 wide with linear sampling: pixel centres hit
  // source positions -0.25, 0.25, 0.75, 1.25 (edges clamp).
  auto bw = MakeImage(2, 1, {KV_ColorBLACK, KV_ColorWHITE});
  auto l = KvSurface::MakeRasterN32Premul(4, 1);
  l->getCanvas()->drawImageRect(bw, KvRect::MakeWH(4, 1), KvSamplingOptions(KvFilterMode::kLinear));
  // A destination centre maps to (x + 0.5) / 2 - 0.5 in source pixels. For x = 1 that is 0.25, so
  // a quarter of white, 64; for x = 2 it is 0.75, giving 191. The outer two clamp to pure black
  // and white.
  const int gray[4] = {0, 64, 191, 255};
  for (int x = 0; x < 4; ++x) EXPECT_NEAR(Channel(Px(l.get(), x, 0), 0), gray[x], 1) << x;

  // drawImage at an offset, with paint alpha.
  auto o = KvSurface::MakeRasterN32Premul(4, 4);
  KvPaint alpha;
  alpha.setAlphaf(0.5f);
  o->getCanvas()->drawImage(img, 1, 1, KvSamplingOptions(), &alpha);
  EXPECT_EQ(Px(o.get(), 0, 0), 0u);
  EXPECT_LE(MaxDiff(Px(o.get(), 1, 1), 0x80800000), 1);
  // The image starts at (1, 1), so this is its lower right pixel: white at half alpha,
  // premultiplied.
  EXPECT_LE(MaxDiff(Px(o.get(), 2, 2), 0x80808080), 1);
}

TEST(KvCanvasTest, StrictConstraintKeepsSamplesInsideTheSource) {
  auto img = MakeImage(2, 1, {KV_ColorRED, KV_ColorBLUE});
  const KvSamplingOptions linear(KvFilterMode::kLinear);
  auto strict = KvSurface::MakeRasterN32Premul(4, 1);
  // Only the red pixel is in the source rect, stretched over four. Destination pixel 3 samples at
  // 3.5 / 4 - 0.5 = 0.375, between red and blue, so without the strict constraint more than a
  // third of blue mixes in. With it, the sample stays in the rect and the pixel is pure red.
  strict->getCanvas()->drawImageRect(img, KvRect::MakeWH(1, 1), KvRect::MakeWH(4, 1), linear, nullptr,
                                     KvCanvas::kStrict_SrcRectConstraint);
  auto fast = KvSurface::MakeRasterN32Premul(4, 1);
  fast->getCanvas()->drawImageRect(img, KvRect::MakeWH(1, 1), KvRect::MakeWH(4, 1), linear, nullptr,
                                   KvCanvas::kFast_SrcRectConstraint);
  EXPECT_EQ(Px(strict.get(), 3, 0), 0xFFFF0000u);
  EXPECT_GT(Channel(Px(fast.get(), 3, 0), 0), 0);  // blue bled in from outside

  // A source rectangle partly outside the image shrinks the destination.
  auto part = KvSurface::MakeRasterN32Premul(4, 1);
  // The source spans columns 1 to 3 but the image ends at 2. Only the left half of the source
  // exists, so only the left half of the destination, two pixels, is drawn.
  part->getCanvas()->drawImageRect(img, KvRect::MakeLTRB(1, 0, 3, 1), KvRect::MakeWH(4, 1),
                                   KvSamplingOptions(), nullptr, KvCanvas::kStrict_SrcRectConstraint);
  EXPECT_EQ(Px(part.get(), 0, 0), 0xFF0000FFu);
  EXPECT_EQ(Px(part.get(), 1, 0), 0xFF0000FFu);
  EXPECT_EQ(Px(part.get(), 2, 0), 0u);
}

TEST(KvCanvasTest, ShadersTileAndInterpolate) {
  auto img = MakeImage(2, 1, {KV_ColorRED, KV_ColorBLUE});
  auto s = KvSurface::MakeRasterN32Premul(6, 2);
  KvPaint paint;
  // Moves the pattern one pixel to the right: x = 0 then reads image column -1, which repeats to
  // column 1, blue. Even pixels are therefore blue and odd ones red, the reverse of the unshifted
  // pattern.
  KvMatrix shift = KvMatrix::Translate(1, 0);
  paint.setShader(KvShaders::Image(img, KvTileMode::kRepeat, KvTileMode::kRepeat, KvSamplingOptions(), &shift));
  s->getCanvas()->drawRect(KvRect::MakeWH(6, 1), paint);
  paint.setShader(KvShaders::Image(img, KvTileMode::kClamp, KvTileMode::kClamp, KvSamplingOptions()));
  s->getCanvas()->drawRect(KvRect::MakeLTRB(0, 1, 6, 2), paint);
  for (int x = 0; x < 6; ++x) {
    EXPECT_EQ(Px(s.get(), x, 0), x % 2 ? 0xFFFF0000u : 0xFF0000FFu) << x;
    // Clamping leaves red in the first column only; beyond the image its last column, blue, goes
    // on.
    EXPECT_EQ(Px(s.get(), x, 1), x == 0 ? 0xFFFF0000u : 0xFF0000FFu) << x;
  }

  auto g = KvSurface::MakeRasterN32Premul(256, 1);
  const KvPoint pts[2] = {{0, 0}, {256, 0}};
  const KvColor colors[2] = {KV_ColorBLACK, KV_ColorWHITE};
  KvPaint grad;
  grad.setShader(KvGradientShader::MakeLinear(pts, colors, nullptr, 2, KvTileMode::kClamp));
  g->getCanvas()->drawPaint(grad);
  // One grey level per pixel: the centre of pixel x lies at (x + 0.5) / 256 of the ramp, and times
  // 255 this stays within one level of x.
  for (int x = 0; x < 256; x += 17) EXPECT_NEAR(Channel(Px(g.get(), x, 0), 8), x, 1) << x;
  // A gradient without colours is refused with null instead of drawing something arbitrary.
  EXPECT_FALSE(KvGradientShader::MakeLinear(pts, colors, nullptr, 0, KvTileMode::kClamp));
}

TEST(KvCanvasTest, ColorFiltersAndMaskFilters) {
  auto s = KvSurface::MakeRasterN32Premul(4, 1);
  KvCanvas* c = s->getCanvas();
  // Swap red and blue.
  const float swap[20] = {0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0};
  KvPaint paint;
  paint.setColor(KvColorSetARGB(0xFF, 0xFF, 0x40, 0x00));
  // The matrix has four rows of five, one row per output channel: weights for red, green, blue and
  // alpha, then an offset. The first row takes its value from blue and the third from red, so FF
  // 40 00 becomes 00 40 FF.
  paint.setColorFilter(KvColorFilters::Matrix(swap));
  c->drawRect(KvRect::MakeWH(1, 1), paint);
  EXPECT_EQ(Px(s.get(), 0, 0), 0xFF0040FFu);
  // Also through a shader (filtered per pixel) and composed with a blend.
  auto img = MakeImage(1, 1, {KvColorSetARGB(0xFF, 0xFF, 0x40, 0x00)});
  paint.setShader(KvShaders::Image(img, KvTileMode::kClamp, KvTileMode::kClamp, KvSamplingOptions()));
  c->drawRect(KvRect::MakeLTRB(1, 0, 2, 1), paint);
  EXPECT_EQ(Px(s.get(), 1, 0), 0xFF0040FFu);
  KvPaint composed;
  composed.setColor(KV_ColorWHITE);
  // The second filter runs first: white modulated by red gives red, which the swap turns into
  // blue. In the other order the swap would leave white unchanged and the result would be red, so
  // this pins down the order.
  composed.setColorFilter(KvColorFilters::Compose(KvColorFilters::Matrix(swap),
                                                  KvColorFilters::Blend(KV_ColorRED, KvBlendMode::kModulate)));
  c->drawRect(KvRect::MakeLTRB(2, 0, 3, 1), composed);
  EXPECT_EQ(Px(s.get(), 2, 0), 0xFF0000FFu);
  EXPECT_FALSE(KvColorFilters::Matrix(nullptr));

  // Shader mask: coverage times the shader's alpha.
  auto m = KvSurface::MakeRasterN32Premul(2, 1);
  KvPaint masked;
  masked.setColor(KV_ColorWHITE);
  // The mask's alpha of 0x40 acts as coverage and its black colour is ignored, so opaque white
  // comes out as 0x40 in every channel.
  masked.setMaskFilter(KvShaderMaskFilter::Make(KvShaders::Color(KvColorSetARGB(0x40, 0, 0, 0))));
  m->getCanvas()->drawRect(KvRect::MakeWH(1, 1), masked);
  EXPECT_LE(MaxDiff(Px(m.get(), 0, 0), 0x40404040), 1) << Hex(Px(m.get(), 0, 0));
  EXPECT_EQ(Px(m.get(), 1, 0), 0u);
}

TEST(KvCanvasTest, LayersCompositeWithAlphaModeAndFilters) {
  auto s = KvSurface::MakeRasterN32Premul(8, 2);
  KvCanvas* c = s->getCanvas();
  c->clear(KV_ColorWHITE);
  KvPaint red;
  red.setColor(KV_ColorRED);
  // Two overlapping opaque rects in a half-transparent layer: the overlap
  // is not darker (the layer is composited once).
  c->saveLayerAlphaf(nullptr, 0.5f);
  c->drawRect(KvRect::MakeLTRB(0, 0, 2, 1), red);
  c->drawRect(KvRect::MakeLTRB(1, 0, 3, 1), red);
  c->restore();
  EXPECT_LE(MaxDiff(Px(s.get(), 0, 0), 0xFFFF8080), 1) << Hex(Px(s.get(), 0, 0));
  // Drawn one after the other at half alpha without a layer, the two rects would bring green and
  // blue in the overlap down to about 0x40.
  EXPECT_EQ(Px(s.get(), 1, 0), Px(s.get(), 0, 0));
  EXPECT_EQ(Px(s.get(), 3, 0), 0xFFFFFFFFu);

  // An offset image filter moves the layer, also pulling in content from
  // outside the clip.
  c->save();
  c->clipRect(KvRect::MakeLTRB(4, 0, 8, 1));
  KvPaint moved;
  moved.setImageFilter(KvImageFilters::Offset(3, 0, nullptr));
  // To fill columns 4 to 7 after a shift of 3, the layer has to hold what is drawn at 1 to 4. A
  // layer limited to the clip itself would lose the rect at column 2.
  c->saveLayer(nullptr, &moved);
  c->drawRect(KvRect::MakeLTRB(2, 0, 3, 1), red);  // outside the clip, lands at 5
  // The first restore filters and composites the layer, still under the clip; the second removes
  // the clip.
  c->restore();
  c->restore();
  EXPECT_EQ(Px(s.get(), 5, 0), 0xFFFF0000u);
  EXPECT_EQ(Px(s.get(), 2, 0), Px(s.get(), 0, 0));  // the original spot keeps the earlier draw
  EXPECT_EQ(Px(s.get(), 6, 0), 0xFFFFFFFFu);

  // A paint's image filter applies to that draw alone; a colour-filter
  // image filter recolours it.
  KvPaint filtered;
  filtered.setColor(KV_ColorRED);
  const float to_green[20] = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
  // The matrix feeds red into green and keeps alpha, and the offset moves the result down a row.
  // The rect is drawn only in its filtered form, so its own place at (7, 0) stays white.
  filtered.setImageFilter(KvImageFilters::Compose(
      KvImageFilters::ColorFilter(KvColorFilters::Matrix(to_green), nullptr),
      KvImageFilters::Offset(0, 1, nullptr)));
  c->drawRect(KvRect::MakeLTRB(7, 0, 8, 1), filtered);
  EXPECT_EQ(Px(s.get(), 7, 0), 0xFFFFFFFFu);
  EXPECT_EQ(Px(s.get(), 7, 1), 0xFF00FF00u);

  // A backdrop filter starts the layer with the filtered content beneath.
  const float invert[20] = {-1, 0, 0, 0, 1, 0, -1, 0, 0, 1, 0, 0, -1, 0, 1, 0, 0, 0, 1, 0};
  auto backdrop = KvImageFilters::ColorFilter(KvColorFilters::Matrix(invert), nullptr);
  KvRect bounds = KvRect::MakeLTRB(0, 1, 2, 2);
  // The layer is left empty, so what it composites is just the inverted copy of the white below,
  // black, and only within the bounds. The record takes raw pointers, so backdrop and bounds must
  // outlive the call.
  c->saveLayer(KvCanvas::SaveLayerRec(&bounds, nullptr, backdrop.get(), 0));
  c->restore();
  EXPECT_EQ(Px(s.get(), 0, 1), 0xFF000000u);
  EXPECT_EQ(Px(s.get(), 2, 1), 0xFFFFFFFFu);
}

TEST(KvCanvasTest, ImageFilterBoundsMapBothWays) {
  // The offsets add up to (6, -1), and the scale of 2 makes that (12, -2) in device pixels.
  // Forward mapping moves the rect by this much, and reverse mapping moves it back.
  auto f = KvImageFilters::Offset(5, -2, KvImageFilters::Offset(1, 1, nullptr));
  const KvMatrix scale2 = KvMatrix::Scale(2, 2);
  EXPECT_EQ(f->filterBounds(KvIRect::MakeWH(10, 10), scale2, KvImageFilter::kForward_MapDirection),
            KvIRect::MakeLTRB(12, -2, 22, 8));
  EXPECT_EQ(f->filterBounds(KvIRect::MakeLTRB(12, -2, 22, 8), scale2,
                            KvImageFilter::kReverse_MapDirection),
            KvIRect::MakeWH(10, 10));
  // This one takes no matrix, so the offset stays (6, -1).
  EXPECT_EQ(f->computeFastBounds(KvRect::MakeWH(4, 4)), KvRect::MakeLTRB(6, -1, 10, 3));
  KvRect crop = KvRect::MakeWH(3, 3);
  // The offset moves the 2x2 input to columns 5 and 6, entirely outside the 3x3 crop, so nothing
  // remains.
  auto cropped = KvImageFilters::Offset(5, 0, nullptr, &crop);
  EXPECT_TRUE(cropped->filterBounds(KvIRect::MakeWH(2, 2), KvMatrix(),
                                    KvImageFilter::kForward_MapDirection).isEmpty());

  KvColorFilter* cf = nullptr;
  auto only = KvImageFilters::ColorFilter(KvColorFilters::Blend(KV_ColorRED, KvBlendMode::kSrc), nullptr);
  // On success the caller receives a reference of its own and has to release it, hence the unref
  // below. Passing null merely asks the question, as the last check does.
  ASSERT_TRUE(only->asAColorFilter(&cf));
  ASSERT_TRUE(cf);
  EXPECT_EQ(cf->filterColor(KV_ColorBLUE), KV_ColorRED);
  cf->unref();
  EXPECT_FALSE(f->asAColorFilter(nullptr));
}

TEST(KvCanvasTest, StrokesAndHairlines) {
  auto s = KvSurface::MakeRasterN32Premul(12, 12);
  KvPaint stroke;
  stroke.setColor(KV_ColorBLACK);
  stroke.setStyle(KvPaint::kStroke_Style);
  stroke.setStrokeWidth(2);
  stroke.setStrokeJoin(KvPaint::kMiter_Join);
  // The stroke reaches one pixel to either side of the edge, so it fills 1 to 3 and 7 to 9. Pixel
  // 8 is inside the band, while 5 in the hollow and 9 beyond it stay clear.
  s->getCanvas()->drawRect(KvRect::MakeLTRB(2, 2, 8, 8), stroke);  // ring from 1 to 9
  EXPECT_EQ(Px(s.get(), 1, 1), 0xFF000000u);  // mitred corner
  EXPECT_EQ(Px(s.get(), 8, 5), 0xFF000000u);
  EXPECT_EQ(Px(s.get(), 5, 5), 0u);
  EXPECT_EQ(Px(s.get(), 9, 5), 0u);

  // A hairline stays one device pixel wide under scaling.
  KvPaint hair = stroke;
  hair.setStrokeWidth(0);
  s->getCanvas()->scale(4, 4);
  // 2.625 * 4 = 10.5, the middle of row 10, so a line one pixel wide covers that row alone; one
  // widened by the scale would reach rows 9 and 11.
  s->getCanvas()->drawLine(0, 2.625f, 3, 2.625f, hair);  // device y 10.5
  EXPECT_EQ(Px(s.get(), 5, 10), 0xFF000000u);
  EXPECT_EQ(Px(s.get(), 5, 9), 0u);
  EXPECT_EQ(Px(s.get(), 5, 11), 0u);
}

// Round joins and caps of strokes far wider than the target, up to the
// widths whose pen once took billions of vertices, still cover it.
TEST(KvCanvasTest, RoundStrokesOfAnyWidthCoverTheTarget) {
  for (float width : {1e2f, 1e7f, 1e10f, 1e13f, 1e15f, 1e16f}) {
    for (bool scaled : {false, true}) {
      SCOPED_TRACE(testing::Message() << width << " " << scaled);
      auto s = KvSurface::MakeRasterN32Premul(16, 16);
      KvCanvas* c = s->getCanvas();
      KvPaint paint;
      paint.setColor(KV_ColorBLACK);
      paint.setStyle(KvPaint::kStroke_Style);
      paint.setStrokeCap(KvPaint::kRound_Cap);
      paint.setStrokeJoin(KvPaint::kRound_Join);
      paint.setAntiAlias(true);
      // The device width is the same in both variants: either the stroke itself is huge, or it has
      // width 1 under a huge scale.
      paint.setStrokeWidth(scaled ? 1 : width);
      if (scaled) c->scale(width, width);
      // Undoes the scale, so the path visits the same device points, (4, 8), (12, 8) and (12, 4),
      // in both variants.
      const float unit = scaled ? 1 / width : 1;
      KvPath path;
      path.moveTo(4 * unit, 8 * unit);
      path.lineTo(12 * unit, 8 * unit);
      path.lineTo(12 * unit, 4 * unit);
      c->drawPath(path, paint);
      // Samples at 0, 5, 10 and 15 include all four corners. Even the narrowest stroke reaches 50
      // pixels from its line, far enough to cover them.
      for (int y = 0; y < 16; y += 5) {
        for (int x = 0; x < 16; x += 5) EXPECT_EQ(Px(s.get(), x, y), 0xFF000000u) << x << "," << y;
      }
    }
  }
}

TEST(KvCanvasTest, EdgeAAImageSetMatchesSeparateDraws) {
  auto img = MakeImage(2, 2, {KV_ColorRED, KV_ColorGREEN, KV_ColorBLUE, KV_ColorWHITE});
  const KvMatrix matrices[1] = {KvMatrix::Translate(4, 0)};
  const KvPoint clips[4] = {{0, 0}, {2, 0}, {2, 1}, {0, 1}};
  // A matrix index of -1 means none, 0 the first of the matrices. The final flag says that the
  // entry uses the next four clip points, so the second image is moved by 4, drawn at half alpha
  // and cut to its upper row.
  KvCanvas::ImageSetEntry set[2] = {
      {img, KvRect::MakeWH(2, 2), KvRect::MakeWH(2, 2), -1, 1.0f, KvCanvas::kNone_QuadAAFlags, false},
      {img, KvRect::MakeWH(2, 2), KvRect::MakeWH(2, 2), 0, 0.5f, KvCanvas::kNone_QuadAAFlags, true},
  };
  auto a = KvSurface::MakeRasterN32Premul(8, 2);
  a->getCanvas()->experimental_DrawEdgeAAImageSet(set, 2, clips, matrices, KvSamplingOptions(), nullptr,
                                                  KvCanvas::kStrict_SrcRectConstraint);
  auto b = KvSurface::MakeRasterN32Premul(8, 2);
  KvCanvas* c = b->getCanvas();
  // The same picture built from ordinary calls; the translation, clip and alpha stand for the
  // second entry's matrix, clip points and opacity.
  c->drawImage(img, 0, 0);
  c->save();
  c->translate(4, 0);
  c->clipRect(KvRect::MakeWH(2, 1));
  KvPaint half;
  half.setAlphaf(0.5f);
  c->drawImage(img, 0, 0, KvSamplingOptions(), &half);
  c->restore();
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 8; ++x) EXPECT_EQ(Px(a.get(), x, y), Px(b.get(), x, y)) << x << "," << y;
  }
  // The lower row of the clipped entry. Checked on its own because equality alone would also hold
  // if both surfaces had ignored the clip.
  EXPECT_EQ(Px(a.get(), 4, 1), 0u);

  auto q = KvSurface::MakeRasterN32Premul(4, 1);
  // Null in place of the four clip points means the whole rect is filled.
  q->getCanvas()->experimental_DrawEdgeAAQuad(KvRect::MakeWH(2, 1), nullptr, KvCanvas::kNone_QuadAAFlags,
                                              KvColors::kBlue, KvBlendMode::kSrc);
  EXPECT_EQ(Px(q.get(), 1, 0), 0xFF0000FFu);
  EXPECT_EQ(Px(q.get(), 2, 0), 0u);
}

TEST(KvSurfaceTest, OtherColorTypesDrawThroughConversion) {
  auto s = KvSurface::MakeRaster(KvImageInfo::Make(2, 1, kRGBA_8888_KvColorType, kPremul_KvAlphaType));
  ASSERT_TRUE(s);
  KvPaint red;
  red.setColor(KV_ColorRED);
  s->getCanvas()->drawRect(KvRect::MakeWH(1, 1), red);
  KvPixmap pm;
  ASSERT_TRUE(s->peekPixels(&pm));
  // The pointer is taken once and read again after later draws, so the checks below also rely on
  // the drawing being converted into these same bytes. Index 4 and up is the second pixel.
  const uint8_t* bytes = static_cast<const uint8_t*>(pm.addr(0, 0));
  EXPECT_EQ(bytes[0], 0xFF);  // R first
  EXPECT_EQ(bytes[2], 0x00);
  EXPECT_EQ(bytes[3], 0xFF);
  EXPECT_EQ(bytes[4 + 3], 0x00);

  // Written pixels land in the target; the canvas keeps its clip.
  s->getCanvas()->save();
  s->getCanvas()->clipRect(KvRect::MakeWH(1, 1));
  const uint32_t blue = 0xFF0000FF;  // native 0xAARRGGBB
  // Goes to pixel 1, which the clip excludes: writing pixels ignores the clip, while the green
  // fill after it reaches pixel 0 only.
  ASSERT_TRUE(s->getCanvas()->writePixels(KvImageInfo::MakeN32Premul(1, 1), &blue, 4, 1, 0));
  EXPECT_EQ(bytes[4 + 2], 0xFF);
  s->getCanvas()->drawColor(KV_ColorGREEN);
  EXPECT_EQ(bytes[1], 0xFF);
  EXPECT_EQ(bytes[4 + 1], 0x00);
  s->getCanvas()->restore();

  // Drawing into caller memory; reading back unpremultiplied.
  uint32_t mem[4] = {};
  // Rows are 8 bytes, two pixels of 4, so mem[3] is the pixel at (1, 1). Drawing has to show up in
  // the array itself, with no copy back by the caller.
  auto direct = KvSurface::MakeRasterDirect(KvImageInfo::MakeN32Premul(2, 2), mem, 8);
  ASSERT_TRUE(direct);
  direct->getCanvas()->drawColor(KvColorSetARGB(0x80, 0xFF, 0, 0));
  EXPECT_LE(MaxDiff(mem[3], 0x80800000), 1);
  uint32_t unpremul = 0;
  ASSERT_TRUE(direct->readPixels(KvImageInfo::MakeN32(1, 1, kUnpremul_KvAlphaType), &unpremul, 4, 1, 1));
  // Stored red is 0x80 at alpha 0x80; dividing by the alpha restores full red.
  EXPECT_LE(MaxDiff(unpremul, 0x80FF0000), 1);

  // An unknown pixel format and a zero width both give null, so callers have to test the result.
  EXPECT_FALSE(KvSurface::MakeRaster(KvImageInfo::MakeUnknown(4, 4)));
  EXPECT_FALSE(KvSurface::MakeRasterN32Premul(0, 4));

  // A snapshot keeps its pixels when the surface draws on.
  auto snap = direct->makeImageSnapshot();
  // Overwrites the surface memory with blue. A snapshot that still shared this memory would now
  // read blue instead of half-transparent red.
  direct->getCanvas()->clear(KV_ColorBLUE);
  uint32_t p = 0;
  ASSERT_TRUE(snap->readPixels(KvImageInfo::MakeN32Premul(1, 1), &p, 4, 0, 0));
  EXPECT_LE(MaxDiff(p, 0x80800000), 1);
}

// The release callback receives this as its context, so a test can tell a missing call from a
// repeated one.
struct ReleaseCount {
  int calls = 0;
};
void CountRelease(void*, void* context) {
  ++static_cast<ReleaseCount*>(context)->calls;
}

TEST(KvSurfaceTest, DirectReleaseRunsExactlyOnce) {
  ReleaseCount made, refused;
  uint32_t mem[4];
  {
    // The surface lives in a scope of its own, so that it is destroyed, and the memory released,
    // at the closing brace. Drawing before that must not trigger the callback.
    auto s = KvSurface::MakeRasterDirectReleaseProc(KvImageInfo::MakeN32Premul(2, 2), mem, 8,
                                                    CountRelease, &made);
    ASSERT_TRUE(s);
    s->getCanvas()->clear(KV_ColorRED);
    EXPECT_EQ(made.calls, 0);
  }
  EXPECT_EQ(made.calls, 1);
  // Row bytes shorter than a row: no surface, release at once.
  EXPECT_FALSE(KvSurface::MakeRasterDirectReleaseProc(KvImageInfo::MakeN32Premul(2, 2), mem, 4,
                                                      CountRelease, &refused));
  // Four bytes cannot hold a row of two pixels, which needs 8. The callback runs although creation
  // failed, so a caller hands the memory over in either case and must not release it again.
  EXPECT_EQ(refused.calls, 1);
}

}  // namespace

// Rect and path clips whose corners map far beyond the rasterizer's
// fixed-point range (one edge at -1e30 under a skewing matrix; they used to
// crash or hang it) clip the target as the same shape cut off well outside
// it does, for both clip operations.
TEST(KvCanvasTest, FarReachingClipsCoverTheTargetAsNearOnes) {
  KvMatrix m;
  // Maps (x, y) to (x + y / 2 + 2, x / 4 + y + 3). With a top of -1e4 the corner at x = 0.5 lands
  // near (-4997, -9997), and with -1e30 about 5e29 pixels to the left. The sides run along the
  // same lines either way, so the part over the target is the same.
  m.setAll(1, 0.5f, 2, 0.25f, 1, 3, 0, 0, 1);
  auto draw = [&m](float top, KvClipOp op, bool aa, bool as_path) {
    auto s = KvSurface::MakeRasterN32Premul(16, 16);
    KvCanvas* c = s->getCanvas();
    c->clear(KV_ColorWHITE);
    c->setMatrix(m);
    if (as_path) {
      KvPath path;
      path.moveTo(0.5f, top);
      path.lineTo(9.25f, top);
      path.lineTo(9.25f, 6.5f);
      path.lineTo(0.5f, 6.5f);
      path.close();
      c->clipPath(path, op, aa);
    } else {
      c->clipRect(KvRect::MakeLTRB(0.5f, top, 9.25f, 6.5f), op, aa);
    }
    // The clip stays as it was mapped; only the drawing after it is in plain device coordinates.
    c->resetMatrix();
    KvPaint paint;
    paint.setColor(KvColorSetARGB(0xC0, 0x20, 0x40, 0xFF));
    // The same translucent paint fills the layer and composites it, so the clip is tested on a
    // layer as well as on a fill. Clipped-out pixels must keep the white of the background.
    c->saveLayer(KvCanvas::SaveLayerRec(nullptr, &paint, nullptr, 0));
    c->drawPaint(paint);
    c->restore();
    std::vector<uint32_t> px;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) px.push_back(Px(s.get(), x, y));
    return px;
  };
  for (KvClipOp op : {KvClipOp::kIntersect, KvClipOp::kDifference}) {
    for (bool aa : {false, true}) {
      for (bool as_path : {false, true}) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(op) << " " << aa << " " << as_path);
        const std::vector<uint32_t> near = draw(-1e4f, op, aa, as_path);
        // Together these two checks require some white pixels but not 256 of them, the whole
        // target. Otherwise a clip that hides everything or nothing in both runs would pass the
        // comparison.
        EXPECT_NE(std::count(near.begin(), near.end(), 0xFFFFFFFFu), 0);
        EXPECT_NE(std::count(near.begin(), near.end(), 0xFFFFFFFFu), 256);
        EXPECT_EQ(draw(-1e30f, op, aa, as_path), near);
      }
    }
  }
}

// Fills whose corners map far beyond the rasterizer's fixed-point range
// cover the target as the same shape cut off well outside it does: opaque
// and translucent colours, a mode blended through coverage, a shader.
TEST(KvCanvasTest, FarReachingFillsCoverTheTargetAsNearOnes) {
  KvMatrix m;
  m.setAll(1, 0.5f, 2, 0.25f, 1, 3, 0, 0, 1);
  // The clip test's skewing matrix and shape, now filled directly. The top is the only geometry
  // that varies between the two renderings compared.
  auto draw = [&m](float top, unsigned alpha, KvBlendMode mode, bool aa, bool shader) {
    auto s = KvSurface::MakeRasterN32Premul(16, 16);
    KvCanvas* c = s->getCanvas();
    c->clear(KvColorSetARGB(0xFF, 0x80, 0xC0, 0x40));
    c->setMatrix(m);
    KvPaint paint;
    paint.setColor(KvColorSetARGB(alpha, 0x20, 0x40, 0xFF));
    paint.setBlendMode(mode);
    paint.setAntiAlias(aa);
    if (shader) {
      const KvPoint points[2] = {{0, 0}, {9, 6}};
      const KvColor4f colors[2] = {{1, 0, 0, 1}, {0, 0, 1, 0.5f}};
      // The gradient replaces the paint colour. Its two ends lie near the visible part, so its
      // colours there do not depend on how far the top reaches.
      paint.setShader(KvGradientShader::MakeLinear(points, colors, nullptr, 2, KvTileMode::kClamp));
    }
    c->drawRect(KvRect::MakeLTRB(0.5f, top, 9.25f, 6.5f), paint);
    std::vector<uint32_t> px;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) px.push_back(Px(s.get(), x, y));
    return px;
  };
  for (unsigned alpha : {0xFFu, 0x80u}) {
    for (KvBlendMode mode : {KvBlendMode::kSrcOver, KvBlendMode::kMultiply}) {
      for (bool aa : {false, true}) {
        for (bool shader : {false, true}) {
          SCOPED_TRACE(testing::Message() << alpha << " " << static_cast<int>(mode) << " " << aa
                                          << " " << shader);
          const std::vector<uint32_t> near = draw(-1e4f, alpha, mode, aa, shader);
          // The last pixel, (15, 15), maps back to a y of about 10.4, below the rect's bottom edge
          // at 6.5, so it holds the untouched background. If all 256 pixels equalled it, nothing
          // would have been drawn.
          const uint32_t background = near.back();
          EXPECT_NE(std::count(near.begin(), near.end(), background), 256);
          EXPECT_EQ(draw(-1e30f, alpha, mode, aa, shader), near);
        }
      }
    }
  }
}
