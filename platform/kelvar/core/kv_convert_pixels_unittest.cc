/*
 * Checks pixel conversion and the pixmap that reads through it, mostly on tiny images with known
 * bytes. Most conversion cases go through ConvertOne, which wraps a single pixel in image infos
 * and returns the destination bytes. A table covers formats and alpha handling, an exhaustive
 * sweep covers 8-bit premultiplication, and separate tests cover colour spaces and refusals. The
 * pixmap tests then check clipping, shared storage and fatal bounds checks.
 */
#include "kelvar/core/kv_convert_pixels.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "kelvar/core/kv_color.h"
#include "kelvar/core/kv_pixmap.h"

namespace {

// Converts a single pixel and returns its bytes. Destination arguments come before source ones,
// including the colour spaces, so a trailing pair of linear, srgb means from sRGB to linear. Both
// strides equal one pixel, the smallest that KvConvertPixels accepts.
std::vector<uint8_t> ConvertOne(KvColorType dct, KvAlphaType dat, KvColorType sct,
                                KvAlphaType sat, std::vector<uint8_t> src,
                                kv_sp<KvColorSpace> dcs = nullptr,
                                kv_sp<KvColorSpace> scs = nullptr) {
  KvImageInfo dinfo = KvImageInfo::Make(1, 1, dct, dat, std::move(dcs));
  KvImageInfo sinfo = KvImageInfo::Make(1, 1, sct, sat, std::move(scs));
  // The 0xEE fill makes a byte that the conversion fails to write stand out in the comparison.
  std::vector<uint8_t> dst(static_cast<size_t>(dinfo.bytesPerPixel()), 0xEE);
  EXPECT_EQ(src.size(), static_cast<size_t>(sinfo.bytesPerPixel()));
  EXPECT_TRUE(KvConvertPixels(dinfo, dst.data(), dst.size(), sinfo, src.data(), src.size()));
  return dst;
}

// Builds an F16 pixel in memory order r, g, b, a, matching the byte offsets 0, 2, 4 and 6 the
// converter reads.
std::vector<uint8_t> Halfs(float r, float g, float b, float a) {
  std::vector<uint8_t> out(8);
  uint16_t h[4] = {KvFloatToHalf(r), KvFloatToHalf(g), KvFloatToHalf(b), KvFloatToHalf(a)};
  std::memcpy(out.data(), h, 8);
  return out;
}

// Lays the value out low byte first, which matches the converter's native-order access on a
// little-endian host.
std::vector<uint8_t> U16(uint16_t v) {
  return {static_cast<uint8_t>(v & 0xFF), static_cast<uint8_t>(v >> 8)};
}

constexpr KvAlphaType kPremul = kPremul_KvAlphaType;
constexpr KvAlphaType kUnpremul = kUnpremul_KvAlphaType;
constexpr KvAlphaType kOpaque = kOpaque_KvAlphaType;

// Cases between two 8888 formats exercise the integer route and the rest the float route, so both
// must agree on rounding and on alpha rules. Expected bytes follow from the arithmetic: 200 at
// alpha 51 premultiplies to 200 * 51 / 255 = 40, and a 4-bit 8 expands to 8 / 15 * 255 = 136.
TEST(KvConvertPixelsTest, KnownValues) {
  struct Case {
    const char* name;
    KvColorType dct;
    KvAlphaType dat;
    KvColorType sct;
    KvAlphaType sat;
    std::vector<uint8_t> src;
    std::vector<uint8_t> expected;
  } cases[] = {
      {"RGBA to BGRA swaps red and blue", kBGRA_8888_KvColorType, kPremul, kRGBA_8888_KvColorType,
       kPremul, {10, 20, 30, 255}, {30, 20, 10, 255}},
      {"premultiply rounds to nearest", kRGBA_8888_KvColorType, kPremul, kRGBA_8888_KvColorType,
       kUnpremul, {255, 128, 1, 128}, {128, 64, 1, 128}},
      {"premultiply and swizzle together", kBGRA_8888_KvColorType, kPremul,
       kRGBA_8888_KvColorType, kUnpremul, {200, 100, 50, 51}, {10, 20, 40, 51}},
      {"unpremultiply", kRGBA_8888_KvColorType, kUnpremul, kBGRA_8888_KvColorType, kPremul,
       {10, 20, 40, 51}, {200, 100, 50, 51}},
      {"unpremultiply clamps colour above alpha", kRGBA_8888_KvColorType, kUnpremul,
       kRGBA_8888_KvColorType, kPremul, {200, 0, 0, 100}, {255, 0, 0, 100}},
      {"unpremultiply of zero alpha is zero", kRGBA_8888_KvColorType, kUnpremul,
       kRGBA_8888_KvColorType, kPremul, {7, 8, 9, 0}, {0, 0, 0, 0}},
      {"opaque source ignores its alpha byte", kRGBA_8888_KvColorType, kUnpremul,
       kRGBA_8888_KvColorType, kOpaque, {10, 20, 30, 40}, {10, 20, 30, 255}},
      {"opaque destination gets the colour over black", kBGRA_8888_KvColorType, kOpaque,
       kRGBA_8888_KvColorType, kUnpremul, {255, 255, 255, 128}, {128, 128, 128, 255}},
      {"888x stores full alpha", kRGB_888x_KvColorType, kOpaque, kBGRA_8888_KvColorType, kPremul,
       {1, 2, 3, 255}, {3, 2, 1, 255}},
      {"half float to 8888", kRGBA_8888_KvColorType, kPremul, kRGBA_F16_KvColorType, kPremul,
       Halfs(0.5f, 0.25f, 1.0f, 1.0f), {128, 64, 255, 255}},
      {"half float out of range clamps", kBGRA_8888_KvColorType, kPremul, kRGBA_F16_KvColorType,
       kPremul, Halfs(2.0f, -1.0f, 0.0f, 1.0f), {0, 0, 255, 255}},
      {"half float premul to 8888 unpremul", kRGBA_8888_KvColorType, kUnpremul,
       kRGBA_F16_KvColorType, kPremul, Halfs(0.25f, 0.125f, 0.0f, 0.5f), {128, 64, 0, 128}},
      {"8888 to half float", kRGBA_F16_KvColorType, kPremul, kRGBA_8888_KvColorType, kPremul,
       {255, 0, 51, 255}, Halfs(1.0f, 0.0f, 0.2f, 1.0f)},
      {"565 expands", kRGBA_8888_KvColorType, kPremul, kRGB_565_KvColorType, kOpaque,
       U16(0xF800 | 0x0020 | 0x001F), {255, 4, 255, 255}},
      {"to 565", kRGB_565_KvColorType, kOpaque, kRGBA_8888_KvColorType, kPremul,
       {255, 128, 0, 255}, U16(0xF800 | (32 << 5))},
      {"4444 to 8888", kRGBA_8888_KvColorType, kPremul, kARGB_4444_KvColorType, kPremul,
       U16(0xF80F), {255, 136, 0, 255}},
      {"gray takes luma", kGray_8_KvColorType, kOpaque, kRGBA_8888_KvColorType, kOpaque,
       {0, 255, 0, 255}, {182}},
      {"gray expands to all channels", kBGRA_8888_KvColorType, kPremul, kGray_8_KvColorType,
       kOpaque, {77}, {77, 77, 77, 255}},
      {"alpha only keeps alpha", kAlpha_8_KvColorType, kPremul, kBGRA_8888_KvColorType, kPremul,
       {1, 2, 3, 99}, {99}},
      {"alpha to colour is black", kRGBA_8888_KvColorType, kUnpremul, kAlpha_8_KvColorType,
       kPremul, {99}, {0, 0, 0, 99}},
      {"1010102 to 8888", kRGBA_8888_KvColorType, kPremul, kRGBA_1010102_KvColorType, kPremul,
       {0xFF, 0x03, 0x00, 0xC0}, {255, 0, 0, 255}},
      {"R8G8 keeps two channels", kR8G8_unorm_KvColorType, kOpaque, kRGBA_8888_KvColorType,
       kPremul, {9, 8, 7, 255}, {9, 8}},
      {"A16 unorm scales", kA16_unorm_KvColorType, kPremul, kAlpha_8_KvColorType, kPremul, {255},
       U16(65535)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ConvertOne(c.dct, c.dat, c.sct, c.sat, c.src), c.expected);
  }
}

TEST(KvConvertPixelsTest, PremulUnpremulExactForEveryByte) {
  // The integer path must equal the exact rounded quotients.
  std::vector<uint8_t> src, premul(256 * 256 * 4), back(256 * 256 * 4);
  // Lays out the colour and alpha pairs as a 256 by 256 image, with alpha choosing the row and red
  // the column. The other two channels stay 0.
  for (int a = 0; a < 256; ++a) {
    for (int c = 0; c < 256; ++c) src.insert(src.end(), {uint8_t(c), 0, 0, uint8_t(a)});
  }
  KvImageInfo unpremul = KvImageInfo::Make(256, 256, kRGBA_8888_KvColorType, kUnpremul);
  // Switching to BGRA as well makes the same pass cover the channel swap; 1024 is 256 pixels of 4
  // bytes.
  KvImageInfo pm = unpremul.makeColorType(kBGRA_8888_KvColorType).makeAlphaType(kPremul);
  ASSERT_TRUE(KvConvertPixels(pm, premul.data(), 1024, unpremul, src.data(), 1024));
  ASSERT_TRUE(KvConvertPixels(unpremul, back.data(), 1024, pm, premul.data(), 1024));
  for (int a = 0; a < 256; ++a) {
    for (int c = 0; c < 256; ++c) {
      size_t i = static_cast<size_t>(a * 256 + c) * 4;
      // Adding half the divisor before dividing rounds to nearest in integers. For c = 200 and a =
      // 51 this is (20400 + 255) / 510 = 40.
      int expected = (c * a * 2 + 255) / 510;  // round(c * a / 255)
      // Red is the third byte in BGRA, hence the offset of 2; back is RGBA again and has it at
      // offset 0.
      ASSERT_EQ(premul[i + 2], expected) << c << " " << a;
      int p = premul[i + 2];
      // The same rounding for p * 255 / a: with p = 40 and a = 51 it is (20400 + 51) / 102 = 200.
      // Zero alpha is handled apart because it would divide by zero.
      int unp = a == 0 ? 0 : std::min(255, (p * 510 + a) / (2 * a));
      ASSERT_EQ(back[i], unp) << c << " " << a;
      // At lower alpha several colours can share one premultiplied value, so an exact return to c
      // is demanded just at full alpha.
      if (a == 255) {
        ASSERT_EQ(back[i], c);
      }
    }
  }
}

// Endpoints 0 and 255 must stay fixed under the transfer curve, while middle values move. The
// pixels that are opaque isolate the curve; the half-transparent one shows that alpha is divided
// out first and multiplied back afterwards.
TEST(KvConvertPixelsTest, ConvertsBetweenColorSpaces) {
  kv_sp<KvColorSpace> srgb = KvColorSpace::MakeSRGB();
  kv_sp<KvColorSpace> linear = KvColorSpace::MakeSRGBLinear();
  // sRGB 0.5 (128) is linear 0.2158 (55); mid grey survives the round trip.
  EXPECT_EQ(ConvertOne(kRGBA_8888_KvColorType, kPremul, kRGBA_8888_KvColorType, kPremul,
                       {128, 255, 0, 255}, linear, srgb),
            (std::vector<uint8_t>{55, 255, 0, 255}));
  EXPECT_EQ(ConvertOne(kRGBA_8888_KvColorType, kPremul, kRGBA_8888_KvColorType, kPremul,
                       {55, 255, 0, 255}, srgb, linear),
            (std::vector<uint8_t>{128, 255, 0, 255}));
  // Premultiplied input is unpremultiplied before the curve: 50% alpha.
  EXPECT_EQ(ConvertOne(kRGBA_8888_KvColorType, kPremul, kRGBA_8888_KvColorType, kPremul,
                       {64, 0, 0, 128}, linear, srgb),
            (std::vector<uint8_t>{27, 0, 0, 128}));
  // One side without a colour space means no conversion.
  EXPECT_EQ(ConvertOne(kRGBA_8888_KvColorType, kPremul, kRGBA_8888_KvColorType, kPremul,
                       {128, 0, 0, 255}, nullptr, srgb),
            (std::vector<uint8_t>{128, 0, 0, 255}));
  // sRGB red into P3 stays within gamut, no longer pure.
  kv_sp<KvColorSpace> p3 = KvColorSpace::MakeRGB(KvNamedTransferFn::kSRGB, KvNamedGamut::kDisplayP3);
  std::vector<uint8_t> red = ConvertOne(kRGBA_8888_KvColorType, kPremul, kRGBA_8888_KvColorType,
                                        kPremul, {255, 0, 0, 255}, p3, srgb);
  // Red gains some green and blue because the two spaces have different primaries. The tolerance
  // of 1 allows for rounding in the matrix and curves.
  EXPECT_NEAR(red[0], 234, 1);
  EXPECT_NEAR(red[1], 51, 1);
  EXPECT_NEAR(red[2], 35, 1);
}

// Each call breaks one condition and leaves the others valid, so a refusal can be traced to a
// single check.
TEST(KvConvertPixelsTest, RefusesWhatItCannotConvert) {
  uint32_t src = 0, dst = 0;
  KvImageInfo ok = KvImageInfo::MakeN32Premul(1, 1);
  EXPECT_FALSE(KvConvertPixels(KvImageInfo::MakeUnknown(1, 1), &dst, 4, ok, &src, 4));
  EXPECT_FALSE(KvConvertPixels(ok, &dst, 4, KvImageInfo::MakeUnknown(1, 1), &src, 4));
  EXPECT_FALSE(KvConvertPixels(ok.makeAlphaType(kUnknown_KvAlphaType), &dst, 4, ok, &src, 4));
  // A stride of 3 is one byte short of a four-byte pixel.
  EXPECT_FALSE(KvConvertPixels(ok, &dst, 3, ok, &src, 4));
  EXPECT_FALSE(KvConvertPixels(ok, nullptr, 4, ok, &src, 4));
  EXPECT_EQ(dst, 0u);
}

TEST(KvPixmapTest, ReadPixelsClipsAndGetColorUnpremultiplies) {
  // 3x2 BGRA premul with padded rows.
  std::vector<uint32_t> pixels(4 * 2, 0);
  // The stride of 16 bytes holds four pixels while the image is three wide, so code that takes
  // width for stride would read the wrong pixel in the second row.
  KvPixmap pm(KvImageInfo::MakeN32Premul(3, 2), pixels.data(), 16);
  for (int y = 0; y < 2; ++y) {
    // Red holds x and green holds y, so a pixel tells where it came from. At alpha 255 the
    // premultiplied and plain values are the same.
    for (int x = 0; x < 3; ++x) *pm.writable_addr32(x, y) = KvColorSetARGB(255, x, y, 7);
  }
  *pm.writable_addr32(2, 1) = KvPreMultiplyColor(KvColorSetARGB(51, 200, 100, 50));
  // Premultiplying 200, 100 and 50 by 51 / 255 gives exactly 40, 20 and 10, so the original colour
  // comes back without loss.
  EXPECT_EQ(pm.getColor(2, 1), KvColorSetARGB(51, 200, 100, 50));
  KvColor4f c = pm.getColor4f(1, 0);
  EXPECT_FLOAT_EQ(c.fR, 1 / 255.0f);
  EXPECT_FLOAT_EQ(c.fB, 7 / 255.0f);
  EXPECT_FLOAT_EQ(pm.getAlphaf(2, 1), 0.2f);

  // A 2x2 read at (2, 1) overlaps one pixel, written at the top-left.
  uint32_t out[4] = {1, 1, 1, 1};
  ASSERT_TRUE(pm.readPixels(KvImageInfo::MakeN32Premul(2, 2), out, 8, 2, 1));
  EXPECT_EQ(out[0], *pm.addr32(2, 1));
  EXPECT_EQ(out[1], 1u);
  // Negative origin: the overlap lands at the bottom-right of the output.
  ASSERT_TRUE(pm.readPixels(KvImageInfo::MakeN32Premul(2, 2), out, 8, -1, -1));
  // With the read starting at (-1, -1), output pixel (1, 1) lines up with source pixel (0, 0), and
  // that is index 3 of a two-wide output.
  EXPECT_EQ(out[3], *pm.addr32(0, 0));
  // Column 3 is one past the last column, so there is no overlap and the read reports failure. The
  // next call fails on its stride: two pixels need 8 bytes.
  EXPECT_FALSE(pm.readPixels(KvImageInfo::MakeN32Premul(2, 2), out, 8, 3, 0));
  EXPECT_FALSE(pm.readPixels(KvImageInfo::MakeN32Premul(2, 2), out, 4, 0, 0));

  KvPixmap sub;
  // The request is clipped to the 3 by 2 image, which leaves columns 1 and 2 of row 1.
  ASSERT_TRUE(pm.extractSubset(&sub, KvIRect::MakeLTRB(1, 1, 10, 10)));
  EXPECT_EQ(sub.dimensions(), KvISize::Make(2, 1));
  // Equal addresses show that a subset points into the same pixels instead of copying them, so the
  // storage must outlive both pixmaps.
  EXPECT_EQ(sub.addr32(0, 0), pm.addr32(1, 1));
  EXPECT_FALSE(pm.extractSubset(&sub, KvIRect::MakeLTRB(3, 0, 5, 5)));
}

// Valid coordinates run from 0 to size - 1, so x = 1 is already outside a one-pixel image. Going
// outside ends the process rather than returning null.
TEST(KvPixmapDeathTest, AddressOutsideIsFatal) {
  uint32_t pixel = 0;
  KvPixmap pm(KvImageInfo::MakeN32Premul(1, 1), &pixel, 4);
  EXPECT_DEATH(pm.addr(1, 0), "outside the pixmap");
  EXPECT_DEATH(pm.addr(0, -1), "outside the pixmap");
}

}  // namespace
