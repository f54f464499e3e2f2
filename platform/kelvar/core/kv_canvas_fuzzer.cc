// Drives a raster canvas and a recording canvas with the same stream of
// operations (odd values included: NaN, infinities, huge and singular
// matrices, empty shapes), then replays the recording: it must neither
// crash nor differ from the direct drawing, and no image filter may
// allocate more pixels than the canvas has, whatever its offsets or blur
// radii.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/check.h"
#include "base/check_op.h"
#include "kelvar/core/kv_canvas.h"
#include "kelvar/core/kv_color_filter.h"
#include "kelvar/core/kv_deferred_display_list.h"
#include "kelvar/core/kv_image_filter.h"
#include "kelvar/core/kv_image_filter_internal.h"
#include "kelvar/core/kv_mask_filter.h"
#include "kelvar/core/kv_nway_canvas.h"
#include "kelvar/core/kv_shader.h"
#include "kelvar/core/kv_surface.h"

namespace {

// Side of both surfaces and of the recording. It also sets the image filter limit checked at the
// end: 16 * 16 * 4 = 1024 bytes.
constexpr int kSize = 16;

// Turns the input bytes into drawing arguments. The position only moves forward, and past the end
// byte() returns 0, so an operation that starts near the end still gets all its arguments. The
// data is borrowed and must outlive the reader.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : fData(data), fSize(size) {}
  bool done() const { return fPos >= fSize; }
  uint8_t byte() { return fPos < fSize ? fData[fPos++] : 0; }
  bool flag() { return byte() & 1; }
  // Mostly small coordinates, sometimes special values.
  float coord() {
    // A selector of 0xF8 to 0xFF picks a table entry and uses one byte. Any other selector is the
    // high byte of a signed 16-bit number in steps of 1/1024: bytes 04 00 give 1.0, 80 00 give
    // -32, 7F FF just under 32. Exhausted input gives 0.
    uint8_t sel = byte();
    if (sel >= 0xF8) {
      static const float kSpecial[8] = {NAN, INFINITY, -INFINITY, 1e30f, -1e30f, 0.0f, 1e-30f, 32767.5f};
      return kSpecial[sel - 0xF8];
    }
    int16_t v = static_cast<int16_t>((sel << 8) | byte());
    return static_cast<float>(v) / 1024.0f;
  }
  KvRect rect() {
    // Reading into locals fixes the order of the edges; as arguments of one call they could be
    // read in any order, and the same input would mean different things under different compilers.
    // The edges are not sorted, so inverted and NaN rects come through.
    const float l = coord(), t = coord(), r = coord(), b = coord();
    return KvRect::MakeLTRB(l, t, r, b);
  }
  KvColor color() {
    const uint8_t a = byte(), r = byte(), g = byte(), b = byte();
    return KvColorSetARGB(a, r, g, b);
  }

 private:
  const uint8_t* fData;
  size_t fSize;
  size_t fPos = 0;
};

kv_sp<KvImage> TestImage() {
  KvBitmap bm;
  bm.allocN32Pixels(3, 3);
  for (int i = 0; i < 9; ++i) {
    // Alpha rises from 64 to 224 and red from 0 to 224 while green falls from 255 to 31, so the
    // nine pixels are all translucent and all different, and sampling the wrong one shows.
    bm.erase(KvColorSetARGB(0x40 + i * 20, i * 28, 255 - i * 28, 0x80), KvIRect::MakeXYWH(i % 3, i / 3, 1, 1));
  }
  bm.setImmutable();
  return KvImage::MakeFromBitmap(bm);
}

KvPath ReadPath(Reader& r) {
  KvPath path;
  // Between none and seven verbs. No moveTo is forced first, so a path may be empty or start with
  // a line, a curve or a close.
  const int verbs = r.byte() % 8;
  for (int i = 0; i < verbs; ++i) {
    switch (r.byte() % 5) {
      case 0: {
        const float x = r.coord(), y = r.coord();
        path.moveTo(x, y);
        break;
      }
      case 1: {
        const float x = r.coord(), y = r.coord();
        path.lineTo(x, y);
        break;
      }
      case 2: {
        const float x1 = r.coord(), y1 = r.coord(), x2 = r.coord(), y2 = r.coord();
        path.quadTo(x1, y1, x2, y2);
        break;
      }
      case 3: {
        const float x1 = r.coord(), y1 = r.coord(), x2 = r.coord(), y2 = r.coord();
        const float x3 = r.coord(), y3 = r.coord();
        path.cubicTo(x1, y1, x2, y2, x3, y3);
        break;
      }
      default: path.close(); break;
    }
  }
  path.setFillType(static_cast<KvPathFillType>(r.byte() % 4));
  return path;
}

// The bits of extras choose the optional effects, and a later bit replaces an earlier one of the
// same kind: the gradient (2) wins over the image shader (1), the blend filter (8) over the matrix
// (4). The replaced effect has still used up its bytes.
KvPaint ReadPaint(Reader& r, const kv_sp<KvImage>& image) {
  KvPaint paint;
  paint.setColor(r.color());
  paint.setBlendMode(static_cast<KvBlendMode>(r.byte() % kKvBlendModeCount));
  paint.setAntiAlias(r.flag());
  paint.setStyle(static_cast<KvPaint::Style>(r.byte() % 3));
  // Only the sign is removed; NaN, infinity and 1e30 still reach the stroker as widths.
  paint.setStrokeWidth(std::fabs(r.coord()));
  paint.setStrokeJoin(static_cast<KvPaint::Join>(r.byte() % 3));
  paint.setStrokeCap(static_cast<KvPaint::Cap>(r.byte() % 3));
  const uint8_t extras = r.byte();
  if (extras & 1) {
    const auto tile_x = static_cast<KvTileMode>(r.byte() % 4);
    const auto tile_y = static_cast<KvTileMode>(r.byte() % 4);
    const auto filter = static_cast<KvFilterMode>(r.byte() % 2);
    paint.setShader(KvShaders::Image(image, tile_x, tile_y, KvSamplingOptions(filter)));
  }
  if (extras & 2) {
    // Elements of a braced list are evaluated left to right, so reading inside it is well ordered,
    // unlike reading inside call arguments.
    const KvPoint pts[2] = {{r.coord(), r.coord()}, {r.coord(), r.coord()}};
    const KvColor colors[2] = {r.color(), r.color()};
    paint.setShader(KvGradientShader::MakeLinear(pts, colors, nullptr, 2, static_cast<KvTileMode>(r.byte() % 4)));
  }
  if (extras & 4) {
    float m[20];
    for (float& v : m) v = r.coord();
    paint.setColorFilter(KvColorFilters::Matrix(m));
  }
  if (extras & 8) {
    const KvColor color = r.color();
    paint.setColorFilter(
        KvColorFilters::Blend(color, static_cast<KvBlendMode>(r.byte() % kKvBlendModeCount)));
  }
  if (extras & 16) paint.setMaskFilter(KvShaderMaskFilter::Make(KvShaders::Color(r.color())));
  if (extras & 32) {
    const float dx = r.coord(), dy = r.coord();
    paint.setImageFilter(KvImageFilters::Offset(dx, dy, nullptr));
  }
  // Adds one of four heavier filters. The sigma helper folds a coordinate into 0 to below 8, so
  // 20.5 becomes 4.5; an infinite or NaN coordinate gives NaN.
  if (extras & 64) {
    // Small local sigmas; the canvas matrix may still scale them up.
    auto sigma = [&r] { return std::fmod(std::fabs(r.coord()), 8.0f); };
    kv_sp<KvImageFilter> f;
    switch (r.byte() % 4) {
      case 0: {
        const float sx = sigma(), sy = sigma();
        f = KvImageFilters::Blur(sx, sy, static_cast<KvTileMode>(r.byte() % 4), nullptr);
        break;
      }
      case 1: {
        const float dx = r.coord(), dy = r.coord(), sx = sigma(), sy = sigma();
        const KvColor4f color = KvColor4f::FromColor(r.color());
        f = r.flag() ? KvImageFilters::DropShadowOnly(dx, dy, sx, sy, color, nullptr)
                     : KvImageFilters::DropShadow(dx, dy, sx, sy, color, nullptr);
        break;
      }
      case 2: {
        const KvRect lens = r.rect();
        const float zoom = r.coord(), inset = r.coord();
        f = KvImageFilters::Magnifier(lens, zoom, inset, nullptr);
        break;
      }
      default: {
        const KvIRect region = r.rect().roundOut();
        const float inner = r.byte() / 255.0f, outer = r.byte() / 255.0f;
        f = KvImageFilters::AlphaThreshold({region}, inner, outer, nullptr);
        break;
      }
    }
    // The filter already on the paint, the offset when bit 32 was set and null otherwise, becomes
    // the second half of the composition instead of being replaced.
    paint.setImageFilter(KvImageFilters::Compose(std::move(f), paint.refImageFilter()));
  }
  return paint;
}

// Decodes and runs at most 64 operations, which bounds the time one input can take. Saves and
// restores are not balanced: a restore may come with nothing saved, and layers may still be open
// on return, so the caller has to unwind them.
void Run(Reader& r, KvCanvas* c, const kv_sp<KvImage>& image) {
  int ops = 0;
  while (!r.done() && ops++ < 64) {
    switch (r.byte() % 16) {
      case 0: c->save(); break;
      case 1: {
        KvPaint p = ReadPaint(r, image);
        // Read even when use_bounds turns out false, so the flag does not shift the bytes that
        // follow. The record takes raw pointers to the bounds, paint and backdrop, which therefore
        // live until the end of this case.
        KvRect bounds = r.rect();
        bool use_bounds = r.flag();
        kv_sp<KvImageFilter> backdrop;
        if (r.flag()) {
          backdrop = KvImageFilters::ColorFilter(KvColorFilters::Blend(r.color(), KvBlendMode::kMultiply), nullptr);
        }
        c->saveLayer(KvCanvas::SaveLayerRec(use_bounds ? &bounds : nullptr, &p, backdrop.get(), 0));
        break;
      }
      case 2: c->restore(); break;
      case 3: {
        const float dx = r.coord(), dy = r.coord();
        c->translate(dx, dy);
        break;
      }
      case 4: {
        const float sx = r.coord(), sy = r.coord();
        c->scale(sx, sy);
        break;
      }
      // Up to about 2048 degrees either way, so several full turns, besides the special values.
      case 5: c->rotate(r.coord() * 64); break;
      case 6: {
        float m[9];
        // All nine entries come from the input, so perspective and singular matrices occur, and
        // setMatrix replaces what earlier operations built up.
        for (float& v : m) v = r.coord();
        KvMatrix matrix;
        matrix.set9(m);
        c->setMatrix(matrix);
        break;
      }
      case 7: {
        const KvRect rect = r.rect();
        const auto op = static_cast<KvClipOp>(r.byte() % 2);
        c->clipRect(rect, op, r.flag());
        break;
      }
      case 8: {
        KvRect rect = r.rect();
        const float rx = r.coord(), ry = r.coord();
        const auto op = static_cast<KvClipOp>(r.byte() % 2);
        c->clipRRect(KvRRect::MakeRectXY(rect, rx, ry), op, r.flag());
        break;
      }
      case 9: {
        KvPath path = ReadPath(r);
        const auto op = static_cast<KvClipOp>(r.byte() % 2);
        c->clipPath(path, op, r.flag());
        break;
      }
      case 10: {
        const KvColor color = r.color();
        c->clipShader(KvShaders::Color(color), static_cast<KvClipOp>(r.byte() % 2));
        break;
      }
      case 11: c->drawPaint(ReadPaint(r, image)); break;
      case 12: {
        // The geometry is read before the paint in a statement of its own, which keeps the byte
        // order fixed.
        KvRect rect = r.rect();
        c->drawRect(rect, ReadPaint(r, image));
        break;
      }
      case 13: {
        KvPath path = ReadPath(r);
        c->drawPath(path, ReadPaint(r, image));
        break;
      }
      case 14: {
        KvRect src = r.rect(), dst = r.rect();
        KvPaint p = ReadPaint(r, image);
        const auto filter = static_cast<KvFilterMode>(r.byte() % 2);
        c->drawImageRect(image, src, dst, KvSamplingOptions(filter), &p,
                         static_cast<KvCanvas::SrcRectConstraint>(r.byte() % 2));
        break;
      }
      default: {
        KvPoint quad[4];
        // The corners are arbitrary, so the quad may cross itself. They are read even if use_clip
        // drops them.
        for (KvPoint& q : quad) q = {r.coord(), r.coord()};
        KvRect rect = r.rect();
        bool use_clip = r.flag();
        const auto aa = static_cast<KvCanvas::QuadAAFlags>(r.byte() % 16);
        const KvColor color = r.color();
        c->experimental_DrawEdgeAAQuad(rect, use_clip ? quad : nullptr, aa,
                                       KvColor4f::FromColor(color),
                                       static_cast<KvBlendMode>(r.byte() % kKvBlendModeCount));
        break;
      }
    }
  }
}

}  // namespace

// Called many times in one process. The n-way canvas passes each operation to the direct surface
// and to the recorder, so both see the same stream.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const kv_sp<KvImage> image = TestImage();
  // The largest allocation is kept across inputs, so it is cleared before anything draws; the
  // final check then covers both the direct drawing and the replay.
  KvResetImageFilterLargestAllocationForTesting();
  auto direct = KvSurface::MakeRasterN32Premul(kSize, kSize);
  KvDeferredDisplayListRecorder recorder(
      KvSurfaceCharacterization(KvImageInfo::MakeN32Premul(kSize, kSize), KvSurfaceProps()));
  KvNWayCanvas both(kSize, kSize);
  both.addCanvas(direct->getCanvas());
  both.addCanvas(recorder.getCanvas());
  Reader reader(data, size);
  Run(reader, &both, image);
  both.removeAll();
  // Closes layers the input left open, so that their content reaches the surface before its pixels
  // are compared.
  direct->getCanvas()->restoreToCount(1);

  auto replayed = KvSurface::MakeRasterN32Premul(kSize, kSize);
  CHECK(replayed->draw(recorder.detach()));
  KvPixmap a, b;
  CHECK(direct->peekPixels(&a) && replayed->peekPixels(&b));
  for (int y = 0; y < kSize; ++y) {
    // Compares only the 64 bytes of pixels in a row, so any padding between rows does not matter.
    CHECK(memcmp(a.addr(0, y), b.addr(0, y), kSize * 4) == 0) << "replay differs in row " << y;
  }
  CHECK_LE(KvImageFilterLargestAllocationForTesting(), size_t{kSize} * kSize * 4)
      << "an image filter allocated past the canvas";
  return 0;
}
