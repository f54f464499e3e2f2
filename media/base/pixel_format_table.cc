/*
 * Answers how a pixel format lays out its planes by looking up a constant table indexed by the
 * format's number. Small constexpr helpers build the rows that follow a common pattern, and
 * PlanesOf checks the range before it reads a row.
 */
#include "media/base/pixel_format_table.h"

namespace media::internal {
namespace {

// Also returned by reference for out-of-range values, which works because it has static storage.
constexpr PixelFormatPlanes kNone = {0, false, {0, 0, 0, 0}, {0, 0}, {0, 0}};
// Chroma samples span 2x2 pixels. A fourth plane gets the same element size: k420(4, 2) gives {2,
// 2, 2, 2} and k420(3, 2) gives {2, 2, 2, 0}. The conditional has type int, so without the cast
// the braces would reject it as narrowing.
constexpr PixelFormatPlanes k420(uint8_t planes, uint8_t bpe) {
  return {
      planes, true, {bpe, bpe, bpe, static_cast<uint8_t>(planes == 4 ? bpe : 0)}, {2, 2}, {2, 2}};
}
// Chroma is halved in width only: an 8x4 frame has 4x4 samples in planes 1 and 2.
constexpr PixelFormatPlanes k422(uint8_t planes, uint8_t bpe) {
  return {
      planes, true, {bpe, bpe, bpe, static_cast<uint8_t>(planes == 4 ? bpe : 0)}, {2, 2}, {1, 1}};
}
constexpr PixelFormatPlanes k444(uint8_t planes, uint8_t bpe) {
  return {
      planes, true, {bpe, bpe, bpe, static_cast<uint8_t>(planes == 4 ? bpe : 0)}, {1, 1}, {1, 1}};
}
// There is no plane 1 or 2, so their sample sizes are 0 and must not be used as divisors. MJPEG
// passes a bpe of 0, as compressed data has no fixed element size.
constexpr PixelFormatPlanes kPacked(bool even, uint8_t bpe) {
  return {1, even, {bpe, 0, 0, 0}, {0, 0}, {0, 0}};
}

// Position is the key, so a row must stay at the index its comment gives. An interleaved chroma
// plane counts a pair as one element, hence {1, 2} for NV12. In NV12A, plane 1 is sampled 2x2 and
// plane 2 is full size.
constexpr PixelFormatPlanes kTable[PIXEL_FORMAT_MAX + 1] = {
    /* 0 UNKNOWN */ kNone,
    /* 1 I420 */ k420(3, 1),
    /* 2 YV12 */ k420(3, 1),
    /* 3 I422 */ k422(3, 1),
    /* 4 I420A */ k420(4, 1),
    /* 5 I444 */ k444(3, 1),
    /* 6 NV12 */ {2, true, {1, 2, 0, 0}, {2, 2}, {2, 2}},
    /* 7 NV21 */ {2, true, {1, 2, 0, 0}, {2, 2}, {2, 2}},
    /* 8 UYVY */ kPacked(true, 2),
    /* 9 YUY2 */ kPacked(true, 2),
    /* 10 ARGB */ kPacked(false, 4),
    /* 11 XRGB */ kPacked(false, 4),
    /* 12 RGB24 */ kPacked(false, 3),
    /* 13 */ kNone,
    /* 14 MJPEG */ kPacked(true, 0),
    /* 15 */ kNone,
    /* 16 YUV420P9 */ k420(3, 2),
    /* 17 YUV420P10 */ k420(3, 2),
    /* 18 YUV422P9 */ k422(3, 2),
    /* 19 YUV422P10 */ k422(3, 2),
    /* 20 YUV444P9 */ k444(3, 2),
    /* 21 YUV444P10 */ k444(3, 2),
    /* 22 YUV420P12 */ k420(3, 2),
    /* 23 YUV422P12 */ k422(3, 2),
    /* 24 YUV444P12 */ k444(3, 2),
    /* 25 */ kNone,
    /* 26 Y16: planes 1 and 2 report 1x1 */ {1, false, {2, 0, 0, 0}, {1, 1}, {1, 1}},
    /* 27 ABGR */ kPacked(false, 4),
    /* 28 XBGR */ kPacked(false, 4),
    /* 29 P016LE */ {2, true, {2, 4, 0, 0}, {2, 2}, {2, 2}},
    /* 30 XR30 */ kPacked(false, 4),
    /* 31 XB30 */ kPacked(false, 4),
    /* 32 BGRA */ kPacked(false, 4),
    /* 33 RGBAF16 */ kPacked(false, 8),
    /* 34 I422A */ k422(4, 1),
    /* 35 I444A */ k444(4, 1),
    /* 36 YUV420AP10 */ k420(4, 2),
    /* 37 YUV422AP10 */ k422(4, 2),
    /* 38 YUV444AP10 */ k444(4, 2),
    /* 39 NV12A */ {3, true, {1, 2, 1, 0}, {2, 1}, {2, 1}},
};

}  // namespace

const PixelFormatPlanes& PlanesOf(VideoPixelFormat format) {
  const auto value = static_cast<int32_t>(format);
  // The value is signed, so negative formats are caught here too instead of indexing before the
  // table.
  if (value < 0 || value > PIXEL_FORMAT_MAX)
    return kNone;
  return kTable[value];
}

}  // namespace media::internal
