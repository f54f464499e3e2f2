/*
 * Checks that output curve tables change no byte of a conversion. The first test runs op programs
 * directly, once with the per-pixel curves alone and once with a table op in front of them, on
 * inputs chosen from the table's own entries. The second goes through ConvertPixels and compares
 * one long call with the same pixels converted in short pieces. Both repeat this for the processor
 * levels the machine supports.
 */
#include <bit>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "colormgmt/kvcms/kvcms.h"
#include "colormgmt/kvcms/test_profile_builder.h"

namespace kvcms {
namespace {

// A one-entry intent list: ParseProfile looks for A2B0 and B2A0 and, finding neither in these
// profiles, leaves the curves and matrix to be used.
constexpr int kPerceptual[] = {0};

using Runner = void (*)(const ConvOp*, const void* const*, const void*, void*, int, int, int);

// Wider runners are added just when the processor is detected to support them, since running one
// elsewhere would hit illegal instructions. The portable one is always in the list.
std::vector<Runner> Runners() {
  std::vector<Runner> r = {RunProgram4};
  if (DetectProcessorLevel() >= 1) {
    r.push_back(RunProgram8);
  }
  if (DetectProcessorLevel() >= 2) {
    r.push_back(RunProgram16);
  }
  return r;
}

// Forces a level for the current scope. The destructor passes -1, which hands the choice back to
// detection even when an assertion leaves the scope early.
class ScopedLevel {
 public:
  explicit ScopedLevel(int level) { SetProcessorLevelForTesting(level); }
  ~ScopedLevel() { SetProcessorLevelForTesting(-1); }
};

// The inverse of an encoding curve, as destinations carry it.
TransferParams Inverse(const TransferParams& p) {
  TransferParams q;
  EXPECT_TRUE(InvertTransfer(p, &q));
  return q;
}

// The last curve jumps at its d of 0.01: the linear piece reaches 2 * 0.01 + 0.001 = 0.021, while
// the power piece starts at sqrt(0.059) - 0.02 = 0.223. In bytes that is 5 to 57, so its bucket
// has no single step of one and exercises the entries that leave the rest of the bucket to the
// curve.
std::vector<TransferParams> Curves() {
  return {*SrgbInverseTransfer(),
          Inverse({2.19921875f, 1, 0, 0, 0, 0, 0}),  // Adobe RGB's 563/256
          Inverse({1.8f, 1, 0, 0, 0, 0, 0}),
          // BT.709's camera curve, inverted.
          Inverse({1 / 0.45f, 1 / 1.099f, 0.099f / 1.099f, 1 / 4.5f, 0.081f, 0, 0}),
          // Offsets on both pieces.
          {0.5f, 0.9f, 0.05f, 2.0f, 0.01f, -0.02f, 0.001f}};
}

// Inputs where a table decides: every float within 96 of each bucket's
// decision points and edges, plus random ones, NaN, infinities, zeros.
std::vector<float> Probes(const OutputCurveTable& t) {
  std::vector<float> x;
  // Works on bit patterns, where neighbouring integers are neighbouring floats. The filter drops
  // patterns below zero, which occur around bucket 0, and those from 0x7F800000 on, which are
  // infinity and NaN.
  auto around = [&x](int64_t bits, int64_t reach) {
    for (int64_t b = bits - reach; b <= bits + reach; ++b) {
      if (b >= 0 && b < 0x7F800000) {
        x.push_back(std::bit_cast<float>(static_cast<uint32_t>(b)));
      }
    }
  };
  for (int k = 0; k < OutputCurveTable::kBuckets; ++k) {
    // Unpacks an entry: the low 16 bits are the last input before the upper byte takes over, as an
    // offset in the bucket, and the top 8 bits code the width of the undecided stretch ending
    // there. A code of 0x35 means 5 << 3 = 40 inputs.
    const uint32_t e = t.entries[k], last = e & 0xFFFF, code = e >> 24;
    const int64_t first = static_cast<int64_t>(k) << 16;
    const int64_t width = static_cast<int64_t>((code & 15) << (code >> 4));
    // 0xFFFF means that the bucket has no switch to a second byte, so there is no upper decision
    // point to probe.
    if (last != 0xFFFF) {
      around(first + last, 96);
    }
    if (width != 0) {
      // The last input before the undecided stretch, where the lower byte is still taken from the
      // table.
      around(first + last - width, 96);
    }
    // Buckets without a switch are many and alike, so their edges are sampled, one in 64.
    if (k % 64 == 0 || last != 0xFFFF) {
      around(first, 4);
    }
  }
  std::mt19937 rng(7);
  // Odd draws reach below 0 and above 1, where the clamp decides; even ones stay in the unit
  // range. The fixed seed keeps failures repeatable.
  std::uniform_real_distribution<float> wide(-2.0f, 20.0f), unit(0.0f, 1.0f);
  for (int i = 0; i < 200000; ++i) {
    x.push_back(i % 2 ? wide(rng) : unit(rng));
  }
  for (float v : {0.0f, -0.0f, 1.0f, 16.0f, std::numeric_limits<float>::infinity(),
                  -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(),
                  -std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::denorm_min(),
                  std::numeric_limits<float>::max()}) {
    x.push_back(v);
  }
  return x;
}

// A curve on each channel, clamped and written in 8 bits, per pixel and
// from tables: the same bytes at every input, near every step and in the
// undecided stretches alike, at each width.
TEST(KvcmsOutputCurveTableTest, TablesGiveTheCurvesBytes) {
  for (const TransferParams& p : Curves()) {
    // Make returns null for a curve that Takes refuses, so this reports an unsuitable test curve
    // before the table is used.
    ASSERT_TRUE(OutputCurveTable::Takes(p));
    const std::unique_ptr<OutputCurveTable> made = OutputCurveTable::Make(p);
    ASSERT_NE(made, nullptr);
    const OutputCurveTable* table = made.get();
    const std::vector<float> x = Probes(*table);
    // Red, green and blue take neighbouring probes; alpha runs over 0..1.
    const int n = static_cast<int>(x.size() / 3);
    std::vector<float> src(static_cast<size_t>(n) * 4);
    for (int i = 0; i < n; ++i) {
      for (int c = 0; c < 3; ++c) {
        src[4 * i + c] = x[3 * i + c];
      }
      src[4 * i + 3] = static_cast<float>(i % 256) / 255.0f;
    }
    OutputTables tables = {{table, table, table}, false, false, ConvOp::kWrite8888};
    const ConvOp plain[] = {ConvOp::kReadFloat4, ConvOp::kSrgbLikeR, ConvOp::kSrgbLikeG,
                            ConvOp::kSrgbLikeB, ConvOp::kClampUnit, ConvOp::kWrite8888};
    // The same program with the table op placed before the curve ops, which stay in the list to
    // compute what the table leaves undecided.
    const ConvOp tabled[] = {ConvOp::kReadFloat4, ConvOp::kCurveTables, ConvOp::kSrgbLikeR,
                             ConvOp::kSrgbLikeG,  ConvOp::kSrgbLikeB,   ConvOp::kClampUnit,
                             ConvOp::kWrite8888};
    // Three arguments serve six ops: the read, clamp and write ops have none, so the list holds
    // the curves' parameters in op order. The tabled list puts the tables first.
    const void* plain_args[] = {&p, &p, &p};
    const void* tabled_args[] = {&tables, &p, &p, &p};
    for (Runner run : Runners()) {
      std::vector<uint8_t> want(static_cast<size_t>(n) * 4), got(want.size());
      // The last two arguments are bytes per pixel: 16 for four floats in, 4 for the bytes out.
      run(plain, plain_args, src.data(), want.data(), n, 16, 4);
      run(tabled, tabled_args, src.data(), got.data(), n, 16, 4);
      for (int i = 0; i < n * 4; ++i) {
        // Source and result both have four channels per pixel, so one index names the byte and the
        // float it came from.
        ASSERT_EQ(got[i], want[i]) << "curve g " << p.g << " input "
                                   << src[i] << " (pattern 0x" << std::hex
                                   << std::bit_cast<uint32_t>(src[i]) << ")";
      }
    }
  }
}

// Whole conversions of 8-bit pixels: long runs take their last curves from
// tables (matrix profiles in a loop of their own), runs under 1024 pixels
// compute them. Every 8-bit colour of a matrix pair, and samples of grid,
// gray, swapped, opaque and 3-byte ones, give the same bytes either way.
TEST(KvcmsOutputCurveTableTest, LongConversionsMatchShortOnes) {
  Mat3 p3, wide;
  PrimariesToPcsMatrix(0.680f, 0.320f, 0.265f, 0.690f, 0.150f, 0.060f, 0.3127f, 0.3290f, &p3);
  PrimariesToPcsMatrix(0.64f, 0.33f, 0.21f, 0.71f, 0.15f, 0.06f, 0.3127f, 0.3290f, &wide);
  const test::Bytes gamma = test::Para(0, {2.19921875});
  const test::Bytes p3_bytes =
      test::ProfileBuilder().MatrixTrc(p3, test::SrgbPara(), test::SrgbPara(), test::SrgbPara()).Build();
  const test::Bytes wide_bytes = test::ProfileBuilder().MatrixTrc(wide, gamma, gamma, gamma).Build();
  const test::Bytes gray_bytes = test::ProfileBuilder(Signature('G', 'R', 'A', 'Y'))
                                     .Tag(Signature('k', 'T', 'R', 'C'), test::Para(0, {2.2}))
                                     .Build();
  ParsedProfile to_p3, from_wide, to_gray;
  ASSERT_TRUE(ParseProfile(p3_bytes.data(), p3_bytes.size(), kPerceptual, 1, &to_p3));
  ASSERT_TRUE(ParseProfile(wide_bytes.data(), wide_bytes.size(), kPerceptual, 1, &from_wide));
  ASSERT_TRUE(ParseProfile(gray_bytes.data(), gray_bytes.size(), kPerceptual, 1, &to_gray));

  // 2^24 colours of 4 bytes each.
  std::vector<uint8_t> every(size_t{1} << 26);
  for (uint32_t i = 0; i < (1u << 24); ++i) {
    // The low three bytes count through the colours, and the multiplication scatters alpha over
    // the top byte: i = 1 gives 0x9E000001.
    const uint32_t px = i | ((i * 2654435761u) & 0xFF000000u);
    std::memcpy(&every[4 * i], &px, 4);
  }
  std::vector<uint8_t> sample(size_t{1} << 20);
  std::mt19937 rng(3);
  for (auto& b : sample) {
    b = static_cast<uint8_t>(rng());
  }
  const struct Case {
    const char* name;
    const std::vector<uint8_t>* src;
    PixelLayout src_layout;
    const ParsedProfile* from;
    PixelLayout dst_layout;
    AlphaMode dst_alpha;
    const ParsedProfile* to;
  } cases[] = {
      {"every colour, wide gamut to sRGB", &every, PixelLayout::kRgba8888, &from_wide,
       PixelLayout::kRgba8888, AlphaMode::kUnpremultiplied, nullptr},
      {"sRGB to P3, swapped", &sample, PixelLayout::kRgba8888, nullptr, PixelLayout::kBgra8888,
       AlphaMode::kUnpremultiplied, &to_p3},
      {"wide to sRGB, opaque", &sample, PixelLayout::kRgba8888, &from_wide,
       PixelLayout::kRgba8888, AlphaMode::kOpaque, nullptr},
      {"wide to sRGB, 3 bytes", &sample, PixelLayout::kRgb888, &from_wide, PixelLayout::kRgb888,
       AlphaMode::kUnpremultiplied, nullptr},
      {"wide to gray", &sample, PixelLayout::kRgba8888, &from_wide, PixelLayout::kG8,
       AlphaMode::kUnpremultiplied, &to_gray},
  };
  // DetectProcessorLevel ignores the level set for testing, so the bound of the loop holds while
  // ScopedLevel is active.
  for (int level = 0; level <= DetectProcessorLevel(); ++level) {
    ScopedLevel scoped(level);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << ", level " << level);
      const size_t in_bpp = BytesPerPixel(c.src_layout), out_bpp = BytesPerPixel(c.dst_layout);
      // Counted at 4 bytes per pixel for all cases. The 3-byte layout therefore reads just the
      // first three quarters of its source.
      const size_t n = c.src->size() / 4;
      std::vector<uint8_t> whole(n * out_bpp), pieces(n * out_bpp);
      ASSERT_TRUE(ConvertPixels(c.src->data(), c.src_layout, AlphaMode::kUnpremultiplied, c.from,
                                whole.data(), c.dst_layout, c.dst_alpha, c.to, n));
      // 1000 pixels stay below the 1024 from which tables are used. The last piece of the sample
      // has 262144 - 262000 = 144.
      for (size_t at = 0; at < n; at += 1000) {
        const size_t k = std::min<size_t>(1000, n - at);
        ASSERT_TRUE(ConvertPixels(c.src->data() + at * in_bpp, c.src_layout,
                                  AlphaMode::kUnpremultiplied, c.from, pieces.data() + at * out_bpp,
                                  c.dst_layout, c.dst_alpha, c.to, k));
      }
      for (size_t i = 0; i < whole.size(); ++i) {
        ASSERT_EQ(whole[i], pieces[i]) << "byte " << i;
      }
    }
  }
}

}  // namespace
}  // namespace kvcms
