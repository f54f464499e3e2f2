/*
 * Tests pixel conversion between colour profiles at three depths: the op list that BuildProgram
 * produces, the 4, 8 and 16 lane runners that execute such lists, and whole conversions through
 * ConvertPixels. The fixtures are profiles assembled in memory, parsed once by TestProfiles and
 * shared, so a test that wants to alter one works on a memcpy of it. Runner tests pass
 * hand-written op lists straight to RunProgram4, RunProgram8 and RunProgram16. Conversion tests
 * instead force a processor level with ScopedLevel and compare the output bytes. Runners and
 * levels above what DetectProcessorLevel reports are left out, so coverage depends on the machine.
 */
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "colormgmt/kvcms/kvcms.h"
#include "colormgmt/kvcms/test_profile_builder.h"

namespace kvcms {
namespace {

using test::Bytes;
using test::ProfileBuilder;

// Intent list passed to ParseProfile with a count of 1. Intent 0 matches the A2B0 and B2A0 tags
// that the fixtures carry.
constexpr int kPerceptual[] = {0};

// Forces a processor level for one scope.
class ScopedLevel {
 public:
  // The destructor sets -1 instead of restoring the level that was active before. Scopes therefore
  // must not be nested: when an inner one ends, the outer one's level is gone too.
  explicit ScopedLevel(int level) { SetProcessorLevelForTesting(level); }
  ~ScopedLevel() { SetProcessorLevelForTesting(-1); }
};

// Level 0 is always present and comes first. LevelsAgreeBitForBit relies on that order, because it
// takes its reference output from level 0.
std::vector<int> AvailableLevels() {
  std::vector<int> levels;
  for (int l = 0; l <= DetectProcessorLevel(); ++l) {
    levels.push_back(l);
  }
  return levels;
}

using Runner = void (*)(const ConvOp*, const void* const*, const void*, void*, int, int, int);

// Pairs each runner with its lane count, which tests use for choosing pixel counts and for results
// that differ by width. The last two arguments of a runner are the bytes per pixel of source and
// destination, after the pixel count.
std::vector<std::pair<int, Runner>> AvailableRunners() {
  std::vector<std::pair<int, Runner>> r = {{4, RunProgram4}};
  if (DetectProcessorLevel() >= 1) {
    r.push_back({8, RunProgram8});
  }
  if (DetectProcessorLevel() >= 2) {
    r.push_back({16, RunProgram16});
  }
  return r;
}

// Copies just the op_count ops in use, so that EXPECT_EQ compares length and order and ignores the
// unused rest of the array.
std::vector<ConvOp> Ops(const ConvProgram& p) {
  return std::vector<ConvOp>(p.ops, p.ops + p.op_count);
}

// Each buffer lives exactly as long as the profile parsed from it, so a parsed profile may point
// into its buffer without dangling.
struct Profiles {
  Bytes p3_bytes, table_bytes, lut_bytes, gray_bytes, lab_bytes, cmyk_bytes;
  ParsedProfile p3, table, lut, gray, lab, cmyk;
};

// "mft1" with ramp tables and a grid of `points` per input whose entries
// follow `entry`.
Bytes Mft1(uint8_t in, uint8_t out, uint8_t points, uint8_t (*entry)(size_t)) {
  Bytes b;
  test::PutU32(b, Signature('m', 'f', 't', '1'));
  test::PutU32(b, 0);
  b.push_back(in);
  b.push_back(out);
  b.push_back(points);
  b.push_back(0);
  // Twelve bytes are written so far. Growing to 48 leaves the 36 bytes of the 3x3 matrix field at
  // zero and puts the input tables where the format expects them.
  b.resize(48, 0);
  for (int c = 0; c < in; ++c) {
    for (int i = 0; i < 256; ++i) {
      b.push_back(static_cast<uint8_t>(i));
    }
  }
  // The grid has points to the power of in nodes. With 4 inputs and 5 points that is 625 nodes,
  // and 3 outputs make 1875 entries. The callback gets this flat entry index, not a node number,
  // so neighbouring outputs of one node differ.
  size_t nodes = 1;
  for (int c = 0; c < in; ++c) {
    nodes *= points;
  }
  for (size_t i = 0; i < nodes * out; ++i) {
    b.push_back(entry(i));
  }
  for (int c = 0; c < out; ++c) {
    for (int i = 0; i < 256; ++i) {
      // The output ramp falls from 255 at i = 0 to 128 at i = 255, so it inverts the grid value
      // and halves its range. A runner that skipped the output tables would give visibly different
      // bytes.
      b.push_back(static_cast<uint8_t>(255 - i / 2));
    }
  }
  return b;
}

// Display P3-like matrix/TRC, 1024-entry table curves, an "mAB "/"mBA "
// pair with a 9-point grid, a gray profile and a Lab-PCS table profile.
const Profiles& TestProfiles() {
  // Built on the first call and never freed, so references and addresses stay valid for the whole
  // run. LongRunsMatchShortRuns compares such addresses to name the destination in its message.
  static const Profiles* profiles = [] {
    auto* p = new Profiles;
    Mat3 p3;
    PrimariesToPcsMatrix(0.680f, 0.320f, 0.265f, 0.690f, 0.150f, 0.060f, 0.3127f, 0.3290f, &p3);
    p->p3_bytes = ProfileBuilder().MatrixTrc(p3, test::SrgbPara(), test::SrgbPara(), test::SrgbPara()).Build();
    p->table_bytes = ProfileBuilder()
                         .MatrixTrc(SrgbProfile()->to_pcs, test::GammaTable(1024, 2.2),
                                    test::GammaTable(1024, 2.2), test::GammaTable(1024, 2.2))
                         .Build();
    // The grids permute the channels; the A curves are sRGB and its inverse.
    test::ModernLut a2b;
    a2b.b_curves = {test::Curv({}), test::Curv({}), test::Curv({})};
    a2b.m_curves = a2b.b_curves;
    // Nine matrix values followed by three offsets. An input of (1, 1, 1) gives (0.4821, 0.5,
    // 0.41245), half the D50 white, because the encoded XYZ connection space puts 1.0 at about the
    // middle of its range.
    a2b.matrix = {0.9642 / 2, 0, 0, 0, 1.0 / 2, 0, 0, 0, 0.8249 / 2, 0, 0, 0};
    a2b.a_curves = {test::SrgbPara(), test::SrgbPara(), test::SrgbPara()};
    a2b.points = {9, 9, 9};
    // Rotates the channels, so that a mix-up of input or output order cannot cancel out. (0.2,
    // 0.4, 0.6) becomes (0.4, 0.6, 0.2), and the rotation in the b2a grid below turns that back
    // into (0.2, 0.4, 0.6). Both must change together or the round trip breaks.
    a2b.grid = test::Grid16(9, [](double r, double g, double b, double* o) {
      o[0] = g;
      o[1] = b;
      o[2] = r;
    });
    test::ModernLut b2a = a2b;
    b2a.from_pcs = true;
    // Reciprocals of the a2b diagonal, which scale encoded XYZ back to the 0 to 1 range of the
    // grid.
    b2a.matrix = {2 / 0.9642, 0, 0, 0, 2.0, 0, 0, 0, 2 / 0.8249, 0, 0, 0};
    const test::Bytes inverse_srgb =
        test::Para(4, {1 / 2.4, std::pow(1.055, 2.4), 0, 12.92, 0.0031308, -0.055, 0});
    b2a.a_curves = {inverse_srgb, inverse_srgb, inverse_srgb};
    b2a.grid = test::Grid16(9, [](double x, double y, double z, double* o) {
      o[0] = z;
      o[1] = x;
      o[2] = y;
    });
    p->lut_bytes = ProfileBuilder()
                       .Tag(Signature('A', '2', 'B', '0'), a2b.Build())
                       .Tag(Signature('B', '2', 'A', '0'), b2a.Build())
                       .Build();
    p->gray_bytes = ProfileBuilder(Signature('G', 'R', 'A', 'Y'))
                        .Tag(Signature('k', 'T', 'R', 'C'), test::Para(0, {2.2}))
                        .Build();
    // Starts from a2b and not b2a, so it keeps the direction towards the connection space and the
    // sRGB A curves. Without M curves and matrix, the grid output reaches the B curves directly.
    test::ModernLut lab = a2b;
    lab.m_curves.clear();
    lab.matrix.clear();
    // Equal inputs land on 0.5 in the second and third output, the neutral middle. Dividing the
    // differences by 4 keeps both within 0.25 to 0.75: (1, 0, 0) gives (1/3, 0.75, 0.5).
    lab.grid = test::Grid16(9, [](double r, double g, double b, double* o) {
      o[0] = (r + g + b) / 3;
      o[1] = 0.5 + (r - g) / 4;
      o[2] = 0.5 + (g - b) / 4;
    });
    p->lab_bytes = ProfileBuilder(Signature('R', 'G', 'B', ' '), Signature('L', 'a', 'b', ' '))
                       .Tag(Signature('A', '2', 'B', '0'), lab.Build())
                       .Build();
    // 8-bit grids: CMYK with 4 outputs from the PCS and 4 inputs to it.
    p->cmyk_bytes =
        ProfileBuilder(Signature('C', 'M', 'Y', 'K'))
            .Tag(Signature('A', '2', 'B', '0'),
                 Mft1(4, 3, 5, [](size_t i) { return static_cast<uint8_t>(i * 7 % 251); }))
            .Tag(Signature('B', '2', 'A', '0'),
                 Mft1(3, 4, 6, [](size_t i) { return static_cast<uint8_t>(i * 13 % 253); }))
            .Build();
    // EXPECT is needed here because ASSERT macros return without a value and cannot be used in a
    // lambda that returns a pointer. A parse failure is thus reported in whichever test calls
    // TestProfiles first.
    EXPECT_TRUE(ParseProfile(p->cmyk_bytes.data(), p->cmyk_bytes.size(), kPerceptual, 1, &p->cmyk));
    EXPECT_TRUE(ParseProfile(p->p3_bytes.data(), p->p3_bytes.size(), kPerceptual, 1, &p->p3));
    EXPECT_TRUE(ParseProfile(p->table_bytes.data(), p->table_bytes.size(), kPerceptual, 1, &p->table));
    EXPECT_TRUE(ParseProfile(p->lut_bytes.data(), p->lut_bytes.size(), kPerceptual, 1, &p->lut));
    EXPECT_TRUE(ParseProfile(p->gray_bytes.data(), p->gray_bytes.size(), kPerceptual, 1, &p->gray));
    EXPECT_TRUE(ParseProfile(p->lab_bytes.data(), p->lab_bytes.size(), kPerceptual, 1, &p->lab));
    return p;
  }();
  return *profiles;
}

TEST(KvcmsProgramTest, SameProfileSkipsAllColourSteps) {
  ConvProgram program;
  ProgramStorage storage;
  ASSERT_TRUE(BuildProgram(PixelLayout::kRgba8888, AlphaMode::kUnpremultiplied, nullptr,
                           PixelLayout::kBgra8888, AlphaMode::kUnpremultiplied, nullptr, false,
                           nullptr, &program, &storage));
  // With the same null profile on both sides there is neither a curve nor a matrix op. Clamping
  // and the red/blue swap remain, because they depend on the layouts and not on colour.
  EXPECT_EQ(Ops(program), (std::vector<ConvOp>{ConvOp::kRead8888, ConvOp::kClampUnit,
                                                ConvOp::kSwapRedBlue, ConvOp::kWrite8888}));

  // Matrix/TRC to matrix/TRC: curves, one folded matrix, inverse curves.
  ASSERT_TRUE(BuildProgram(PixelLayout::kRgba8888, AlphaMode::kPremultiplied, SrgbProfile(),
                           PixelLayout::kRgba8888, AlphaMode::kOpaque, &TestProfiles().p3,
                           false, nullptr, &program, &storage));
  // Unpremultiplying has to come before the curves, which are not linear: 0.25 stored with alpha
  // 0.5 stands for 0.5, and the curve must see 0.5. kSetOpaque follows from the opaque destination
  // mode and replaces any premultiply step.
  EXPECT_EQ(Ops(program),
            (std::vector<ConvOp>{ConvOp::kRead8888, ConvOp::kUnpremultiply, ConvOp::kSrgbLikeR,
                                 ConvOp::kSrgbLikeG, ConvOp::kSrgbLikeB, ConvOp::kMatrix3,
                                 ConvOp::kSrgbLikeR, ConvOp::kSrgbLikeG, ConvOp::kSrgbLikeB,
                                 ConvOp::kClampUnit, ConvOp::kSetOpaque, ConvOp::kWrite8888}));
}

TEST(KvcmsProgramTest, HalfUnitReadsClampAndCurvesChooseTheirOps) {
  ConvProgram program;
  ProgramStorage storage;
  ASSERT_TRUE(BuildProgram(PixelLayout::kRgbHalfUnit, AlphaMode::kUnpremultiplied, nullptr,
                           PixelLayout::kRgbHalf, AlphaMode::kUnpremultiplied, nullptr, false,
                           nullptr, &program, &storage));
  EXPECT_EQ(Ops(program), (std::vector<ConvOp>{ConvOp::kReadHalf3, ConvOp::kClampUnit,
                                                ConvOp::kWriteHalf3}));
  ASSERT_TRUE(BuildProgram(PixelLayout::kBgrHalfUnit, AlphaMode::kUnpremultiplied, nullptr,
                           PixelLayout::kRgbHalf, AlphaMode::kUnpremultiplied, nullptr, false,
                           nullptr, &program, &storage));
  EXPECT_EQ(Ops(program), (std::vector<ConvOp>{ConvOp::kReadHalf3, ConvOp::kSwapRedBlue,
                                                ConvOp::kWriteHalf3}));

  ToneCurve c = {};
  ConvOp op;
  const void* arg;
  // A false result covers two cases: parameters for which no op exists, like this g of -2.5, and
  // the identity below, which needs no op at all.
  c.params = {-2.5f, 1, 0, 0, 0, 0, 0};
  EXPECT_FALSE(ChooseCurveOp(c, 0, &op, &arg));
  c.params = *IdentityTransfer();
  EXPECT_FALSE(ChooseCurveOp(c, 0, &op, &arg));
  MakeHlgLikeTransfer(&c.params, 12, 2, 2, 0.178f, 0.284f, 0.559f);
  // The channel index picks the variant of the op, 2 for blue and 3 for alpha. For a parametric
  // curve the argument is the address of its params, so the curve must outlive the program.
  ASSERT_TRUE(ChooseCurveOp(c, 2, &op, &arg));
  EXPECT_EQ(op, ConvOp::kHlgLikeB);
  EXPECT_EQ(arg, &c.params);
  // The params still hold the HLG-like curve, but a non-zero entry_count takes precedence. The
  // argument then is the whole curve and not just its params.
  c.entry_count = 2;
  ASSERT_TRUE(ChooseCurveOp(c, 3, &op, &arg));
  EXPECT_EQ(op, ConvOp::kTableA);
  EXPECT_EQ(arg, &c);
}

TEST(KvcmsProgramTest, LongestProgramFits) {
  // Table-curve source, a Lab-PCS table chain, an indexed BGRA source and
  // an sRGB-encoded BGRA destination with a table destination chain.
  const Profiles& p = TestProfiles();
  uint32_t palette[256] = {};
  ConvProgram program;
  ProgramStorage storage;
  ASSERT_TRUE(BuildProgram(PixelLayout::kBgra8888Indexed8, AlphaMode::kPremultiplied, &p.lab,
                           PixelLayout::kBgra8888Srgb, AlphaMode::kPremultiplied, &p.lut, true,
                           palette, &program, &storage));
  EXPECT_LE(program.op_count, ConvProgram::kCapacity);
  // Guards the test itself: if this combination ever produced a short program, the capacity check
  // above would pass without proving much.
  EXPECT_GT(program.op_count, 20);
}

TEST(KvcmsProgramTest, Refusals) {
  uint8_t src[64] = {}, dst[64] = {};
  uint32_t palette[256] = {};
  const Profiles& p = TestProfiles();
  EXPECT_FALSE(ConvertPixels(src, PixelLayout::kRgba8888Indexed8, AlphaMode::kOpaque, nullptr,
                             dst, PixelLayout::kRgba8888, AlphaMode::kOpaque, nullptr, 4));
  // The same conversion as above succeeds once a palette is supplied. An indexed layout as the
  // destination stays refused even with one.
  EXPECT_TRUE(ConvertPixelsWithPalette(src, PixelLayout::kRgba8888Indexed8, AlphaMode::kOpaque,
                                       nullptr, dst, PixelLayout::kRgba8888, AlphaMode::kOpaque,
                                       nullptr, 4, palette));
  EXPECT_FALSE(ConvertPixelsWithPalette(src, PixelLayout::kRgba8888, AlphaMode::kOpaque, nullptr,
                                        dst, PixelLayout::kRgba8888Indexed8, AlphaMode::kOpaque,
                                        nullptr, 4, palette));
  // 2^30 pixels fit in an int, but at 16 bytes each they span 2^34 bytes. The refusal must come
  // before any pixel is touched, since the buffers hold just 64 bytes.
  EXPECT_FALSE(ConvertPixels(src, PixelLayout::kRgbaFloat, AlphaMode::kOpaque, nullptr, dst,
                             PixelLayout::kRgbaFloat, AlphaMode::kOpaque, nullptr, size_t{1} << 30));
  // Here the byte count does not even fit in size_t: multiplying by 4 wraps around, so the limit
  // has to be checked without relying on that product.
  EXPECT_FALSE(ConvertPixels(src, PixelLayout::kRgba8888, AlphaMode::kOpaque, nullptr, dst,
                             PixelLayout::kRgba8888, AlphaMode::kOpaque, nullptr, SIZE_MAX / 2));
  // Converting in place is refused when the pixel sizes differ, here 4 bytes to 3. The next call
  // keeps 4 bytes on both sides and is accepted.
  EXPECT_FALSE(ConvertPixels(src, PixelLayout::kRgba8888, AlphaMode::kOpaque, nullptr, src,
                             PixelLayout::kRgb888, AlphaMode::kOpaque, nullptr, 4));
  EXPECT_TRUE(ConvertPixels(src, PixelLayout::kRgba8888, AlphaMode::kOpaque, nullptr, src,
                            PixelLayout::kBgra8888, AlphaMode::kOpaque, nullptr, 4));
  EXPECT_FALSE(ConvertPixels(src, static_cast<PixelLayout>(38), AlphaMode::kOpaque, nullptr, dst,
                             PixelLayout::kRgba8888, AlphaMode::kOpaque, nullptr, 4));
  EXPECT_FALSE(ConvertPixels(src, PixelLayout::kRgba8888, AlphaMode::kOpaque, nullptr, dst,
                             static_cast<PixelLayout>(38), AlphaMode::kOpaque, nullptr, 4));
  // Table curves cannot be inverted until the profile is prepared.
  EXPECT_FALSE(ConvertPixels(src, PixelLayout::kRgba8888, AlphaMode::kOpaque, nullptr, dst,
                             PixelLayout::kRgba8888, AlphaMode::kOpaque, &p.table, 4));
  ParsedProfile prepared;
  // PrepareAsDestination rewrites its argument, and the fixture is const and shared, so it gets a
  // copy.
  std::memcpy(&prepared, &p.table, sizeof(prepared));
  ASSERT_TRUE(PrepareAsDestination(&prepared));
  EXPECT_TRUE(ConvertPixels(src, PixelLayout::kRgba8888, AlphaMode::kOpaque, nullptr, dst,
                            PixelLayout::kRgba8888, AlphaMode::kOpaque, &prepared, 4));
  // Curves without a matrix cannot be converted from.
  ParsedProfile no_matrix;
  std::memcpy(&no_matrix, SrgbProfile(), sizeof(no_matrix));
  no_matrix.has_to_pcs = false;
  EXPECT_FALSE(ConvertPixels(src, PixelLayout::kRgba8888, AlphaMode::kOpaque, &no_matrix, dst,
                             PixelLayout::kRgba8888, AlphaMode::kOpaque, nullptr, 4));
}

// Runs `ops` over float RGBA pixels with every available runner.
std::vector<float> RunFloat(Runner run, const std::vector<ConvOp>& ops,
                            const std::vector<const void*>& args, const std::vector<float>& in) {
  // The fill value -7 occurs in no expected result, so a pixel that a runner fails to write shows
  // up. The input must hold whole pixels of 4 floats, which are 16 bytes on both sides.
  std::vector<float> out(in.size(), -7.0f);
  run(ops.data(), args.data(), in.data(), out.data(), static_cast<int>(in.size() / 4), 16, 16);
  return out;
}

TEST(KvcmsExecutorTest, LaneOperations) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const auto& [width, run] : AvailableRunners()) {
    SCOPED_TRACE(width);
    const std::vector<float> in = {nan, -0.5f, 1.5f, 0.25f, 0.5f, 0.5f, 0.5f, 0.0f};
    // Clamping must turn NaN into 0, not pass it on. Two pixels are fewer than even the narrowest
    // runner has lanes, so this also exercises the partial path.
    EXPECT_EQ(RunFloat(run, {ConvOp::kReadFloat4, ConvOp::kClampUnit, ConvOp::kWriteFloat4}, {}, in),
              (std::vector<float>{0, 0, 1, 0.25f, 0.5f, 0.5f, 0.5f, 0}));
    // Alpha 0 unpremultiplies to black; operations past the last one
    // (kCurveTables) are skipped without taking an argument.
    const Mat3 swap_rg = {{{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}};
    // The single argument must reach kMatrix3; an unknown op that consumed one would leave the
    // matrix without its own. First pixel: (0.2, 0.4, 0.6) divided by alpha 0.5 is (0.4, 0.8,
    // 1.2), and swapping red and green gives (0.8, 0.4, 1.2). Nothing clamps, so 1.2 survives.
    EXPECT_EQ(RunFloat(run, {ConvOp::kReadFloat4, static_cast<ConvOp>(64), ConvOp::kUnpremultiply,
                             static_cast<ConvOp>(200), ConvOp::kMatrix3, ConvOp::kWriteFloat4},
                       {&swap_rg}, {0.2f, 0.4f, 0.6f, 0.5f, 0.5f, 0.5f, 0.5f, 0.0f}),
              (std::vector<float>{0.8f, 0.4f, 1.2f, 0.5f, 0, 0, 0, 0}));
  }
}

TEST(KvcmsExecutorTest, EightBitWriteRoundsHalfUp) {
  const float half[4] = {0.5f, 0.5f, 0.5f, 1.0f};
  for (int level : AvailableLevels()) {
    ScopedLevel scoped(level);
    uint8_t out[4] = {};
    ASSERT_TRUE(ConvertPixels(half, PixelLayout::kRgbaFloat, AlphaMode::kUnpremultiplied, nullptr,
                              out, PixelLayout::kRgba8888, AlphaMode::kUnpremultiplied, nullptr, 1));
    // 0.5 * 255 is 127.5, which has to become 128 where plain truncation would give 127.
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), (std::vector<uint8_t>{128, 128, 128, 255}))
        << level;
  }
}

TEST(KvcmsExecutorTest, TailsTouchOnlyTheirPixels) {
  const std::vector<ConvOp> ops = {ConvOp::kRead8888, ConvOp::kInvertAll, ConvOp::kWrite8888};
  for (const auto& [width, run] : AvailableRunners()) {
    // Covers no pixels, a partial group, exactly one full group, and full groups followed by a
    // tail.
    for (int count : {0, 1, 5, width - 1, width, width + 5, 3 * width + 1}) {
      SCOPED_TRACE(testing::Message() << width << " lanes, " << count << " pixels");
      // The 64 spare bytes equal one full group of the widest runner, 16 pixels of 4 bytes, so a
      // tail written as a whole group hits the guard instead of running off the buffer. Inverting
      // 0x10 gives 0xEF, distinct from the 0xEE fill.
      std::vector<uint8_t> src(4 * count + 64, 0x10), dst(4 * count + 64, 0xEE);
      run(ops.data(), nullptr, src.data(), dst.data(), count, 4, 4);
      for (size_t i = 0; i < dst.size(); ++i) {
        ASSERT_EQ(dst[i], i < 4u * count ? 0xEF : 0xEE) << i;
      }
    }
  }
}

TEST(KvcmsExecutorTest, HalfInfinityDependsOnWidth) {
  const uint16_t in[4] = {0x7C00, 0x3C00, 0x0001, 0xC000};
  for (const auto& [width, run] : AvailableRunners()) {
    float out[4];
    const ConvOp ops[] = {ConvOp::kReadHalf4, ConvOp::kWriteFloat4};
    run(ops, nullptr, in, out, 1, 8, 16);
    // The 4-lane runner treats the top exponent like any other, so 0x7C00 reads as 2^(31 - 15) =
    // 65536. The wider ones give infinity. Likewise 0x0001, the smallest subnormal at 2^-24, reads
    // as 0 with 4 lanes and keeps its value otherwise.
    EXPECT_EQ(out[0], width == 4 ? 65536.0f : std::numeric_limits<float>::infinity()) << width;
    EXPECT_EQ(out[1], 1.0f);
    EXPECT_EQ(out[2], width == 4 ? 0.0f : 5.9604645e-08f) << width;
    EXPECT_EQ(out[3], -2.0f);
    uint16_t back[4];
    const float big[4] = {1.0f, 70000.0f, -0.5f, 1e-9f};
    const ConvOp write[] = {ConvOp::kReadFloat4, ConvOp::kWriteHalf4};
    run(write, nullptr, big, back, 1, 16, 8);
    EXPECT_EQ(back[0], 0x3C00);
    // 70000 is above the largest finite half, 65504, and becomes infinity at every width.
    EXPECT_EQ(back[1], 0x7C00);
    EXPECT_EQ(back[2], 0xB800);
    EXPECT_EQ(back[3], width == 4 ? 0 : 0x0000);
  }
}

TEST(KvcmsExecutorTest, GridIsExactAtCornersAndAveragesAtTheCentre) {
  // 2 points per input, 3 outputs: node (i, j, k) holds 8-bit entries.
  uint8_t grid[8 * 3];
  for (int n = 0; n < 8; ++n) {
    grid[3 * n] = static_cast<uint8_t>(n * 30);
    grid[3 * n + 1] = static_cast<uint8_t>(255 - n * 30);
    grid[3 * n + 2] = static_cast<uint8_t>(n % 2 ? 255 : 0);
  }
  // Zero initialisation matters: just the counts, grid size and 8-bit grid are set, and all
  // remaining members stay zero or null.
  PcsToDeviceLut lut = {};
  lut.in_count = 3;
  lut.out_count = 3;
  lut.grid_points[0] = lut.grid_points[1] = lut.grid_points[2] = 2;
  lut.grid8 = grid;
  // Four pixels with alpha 1: three grid corners and, as the third pixel, the centre of the cell.
  const std::vector<float> in = {0, 0, 0, 1, 1, 0, 1, 1, 0.5f, 0.5f, 0.5f, 1, 0, 1, 1, 1};
  for (const auto& [width, run] : AvailableRunners()) {
    const std::vector<float> out =
        RunFloat(run, {ConvOp::kReadFloat4, ConvOp::kClutFromPcs, ConvOp::kWriteFloat4}, {&lut}, in);
    SCOPED_TRACE(width);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(out[1], 1.0f);
    // (1, 0, 1) is node 4 * 1 + 2 * 0 + 1 = 5: the first input varies slowest.
    EXPECT_EQ(out[4], 150 * 0.003921569f);
    EXPECT_EQ(out[6], 1.0f);
    // The centre is the mean of all eight nodes, (0 + 30 + ... + 210) / 8 = 105. The mean of the
    // two opposite corners, (0 + 210) / 2, is the same, so this does not depend on which
    // interpolation scheme is used.
    EXPECT_NEAR(out[8], 105 / 255.0f, 1e-6);
    EXPECT_NEAR(out[9], 150 / 255.0f, 1e-6);
    EXPECT_NEAR(out[10], 0.5f, 1e-6);
    EXPECT_EQ(out[12], 90 * 0.003921569f);  // node 3
  }
}

// Every level converts every non-half layout to the same bytes.
TEST(KvcmsExecutorTest, LevelsAgreeBitForBit) {
  const Profiles& p = TestProfiles();
  // Table curves have no inverse until they are prepared, so the destination side of the table
  // pair needs its own prepared copy.
  ParsedProfile table_dst;
  std::memcpy(&table_dst, &p.table, sizeof(table_dst));
  ASSERT_TRUE(PrepareAsDestination(&table_dst));
  const struct {
    const ParsedProfile* src;
    const ParsedProfile* dst;
  } pairs[] = {{nullptr, &p.p3}, {&p.p3, nullptr}, {&p.table, &table_dst}, {nullptr, &p.lut},
               {&p.lut, nullptr}, {&p.lab, &p.lut}, {nullptr, &p.gray}, {&p.gray, nullptr},
               {&p.cmyk, &p.cmyk}, {nullptr, &p.cmyk}, {&p.cmyk, &p.lut}};
  // 203 leaves a remainder for every lane count: 3 for 4 and 8 lanes, 11 for 16. Each conversion
  // therefore runs a tail as well as full groups.
  constexpr int kPixels = 203;
  // The fixed seed makes the data the same on every run, so a mismatch can be reproduced.
  std::mt19937 rng(5);
  std::vector<uint8_t> src(kPixels * 16);
  for (auto& b : src) {
    b = static_cast<uint8_t>(rng());
  }
  // Float sources get finite values in [-0.25, 1.25].
  std::vector<float> fsrc(kPixels * 4);
  for (auto& f : fsrc) {
    f = static_cast<float>(rng() % 1500) / 1000.0f - 0.25f;
  }
  const int layouts[] = {0, 3, 4, 6, 9, 10, 13, 14, 17, 18, 21, 22, 25, 34, 37};
  uint32_t palette[256];
  for (auto& e : palette) {
    e = static_cast<uint32_t>(rng());
  }
  for (const auto& pair : pairs) {
    for (int sl : layouts) {
      for (int dl : layouts) {
        // Layout 4 takes part as a source but not as a destination.
        if (dl == 4) {
          continue;
        }
        // Layouts from 34 up read the float buffer. Random bytes taken as floats could be NaN or
        // huge.
        const void* in = sl >= 34 ? static_cast<const void*>(fsrc.data()) : src.data();
        std::vector<uint8_t> expected;
        for (int level : AvailableLevels()) {
          ScopedLevel scoped(level);
          // Sized for the largest pixel, 16 bytes, and zeroed, so the unused rest of smaller
          // layouts compares equal while a write beyond the pixels at one level shows up.
          std::vector<uint8_t> out(kPixels * 16, 0);
          ASSERT_TRUE(ConvertPixelsWithPalette(
              in, static_cast<PixelLayout>(sl), AlphaMode::kPremultiplied, pair.src, out.data(),
              static_cast<PixelLayout>(dl), AlphaMode::kUnpremultiplied, pair.dst, kPixels,
              palette));
          if (level == 0) {
            expected = out;
          } else {
            ASSERT_EQ(out, expected) << "level " << level << " layouts " << sl << " -> " << dl;
          }
        }
      }
    }
  }
}

// Long 8-bit runs take their source curves from tables and read grids
// decoded ahead; short runs compute both per pixel. Both give the same bytes.
TEST(KvcmsExecutorTest, LongRunsMatchShortRuns) {
  const Profiles& p = TestProfiles();
  constexpr size_t kPixels = 3000;
  std::vector<uint8_t> src(kPixels * 4);
  for (size_t i = 0; i < src.size(); ++i) {
    // Multiplication binds tighter than the shift, and the cast keeps the low byte: i = 1 gives
    // 2654435761 >> 11 = 1296111, which is 239 modulo 256. This scatters the values without a
    // generator.
    src[i] = static_cast<uint8_t>(i * 2654435761u >> 11);
  }
  for (int level : AvailableLevels()) {
    ScopedLevel scoped(level);
    for (PixelLayout layout : {PixelLayout::kRgba8888, PixelLayout::kBgra8888, PixelLayout::kRgb888,
                               PixelLayout::kBgr888, PixelLayout::kRgba8888Srgb}) {
      for (const ParsedProfile* from :
           {static_cast<const ParsedProfile*>(nullptr), &p.table, &p.lut, &p.cmyk}) {
        // The table profile is missing here because it is not prepared as a destination.
        for (const ParsedProfile* to : {&p.p3, &p.lut, &p.cmyk}) {
          const size_t bpp = BytesPerPixel(layout);
          std::vector<uint8_t> whole(kPixels * 4), pieces(kPixels * 4);
          ASSERT_TRUE(ConvertPixels(src.data(), layout, AlphaMode::kUnpremultiplied, from,
                                    whole.data(), PixelLayout::kRgba8888,
                                    AlphaMode::kUnpremultiplied, to, kPixels));
          // 3000 pixels split into three pieces of 999 and one of 3. The pieces must stay below
          // the length at which the table path starts; if that limit drops under 999, both sides
          // take the same path and the test proves nothing. The source advances by bpp, the output
          // by 4 bytes.
          for (size_t at = 0; at < kPixels; at += 1000 - 1) {
            const size_t n = std::min<size_t>(1000 - 1, kPixels - at);
            ASSERT_TRUE(ConvertPixels(src.data() + at * bpp, layout, AlphaMode::kUnpremultiplied,
                                      from, pieces.data() + at * 4, PixelLayout::kRgba8888,
                                      AlphaMode::kUnpremultiplied, to, n));
          }
          EXPECT_EQ(whole, pieces) << "level " << level << " layout " << static_cast<int>(layout)
                                   << " to " << (to == &p.p3 ? "p3" : to == &p.lut ? "lut" : "cmyk");
        }
      }
    }
  }
}

TEST(KvcmsConvertTest, GrayDestinationWritesEncodedLuminance) {
  const uint8_t rgb[3 * 3] = {255, 255, 255, 255, 0, 0, 0, 0, 255};
  uint8_t gray[3];
  ASSERT_TRUE(ConvertPixels(rgb, PixelLayout::kRgb888, AlphaMode::kOpaque, nullptr, gray,
                            PixelLayout::kG8, AlphaMode::kOpaque, nullptr, 3));
  EXPECT_EQ(gray[0], 255);
  // Y of red and blue, sRGB-encoded.
  const auto encode = [](double y) {
    return static_cast<int>((y <= 0.0031308 ? 12.92 * y : 1.055 * std::pow(y, 1 / 2.4) - 0.055) * 255 + 0.5);
  };
  // The expected values come to about 130 for red and 70 for blue. The tolerance of 1 covers
  // rounding in the luminance weights.
  EXPECT_NEAR(gray[1], encode(0.2225), 1);
  EXPECT_NEAR(gray[2], encode(0.0606), 1);
}

TEST(KvcmsConvertTest, RoundTripsThroughProfiles) {
  const Profiles& p = TestProfiles();
  std::vector<uint8_t> src;
  for (int i = 0; i < 4096; ++i) {
    src.push_back(static_cast<uint8_t>(i * 37));
    src.push_back(static_cast<uint8_t>(i * 91));
    src.push_back(static_cast<uint8_t>(i * 13 + 5));
    src.push_back(static_cast<uint8_t>(i));
  }
  for (const ParsedProfile* via : {&p.p3, &p.lut}) {
    // The intermediate pixels have four 16-bit channels, 8 bytes against 4, hence twice the size.
    // With 8 bits in between, that rounding would hide the error of the profile itself.
    std::vector<uint8_t> mid(2 * src.size()), back(src.size());
    ASSERT_TRUE(ConvertPixels(src.data(), PixelLayout::kRgba8888, AlphaMode::kUnpremultiplied,
                              nullptr, mid.data(), PixelLayout::kRgba16x4Le,
                              AlphaMode::kUnpremultiplied, via, 2048));
    ASSERT_TRUE(ConvertPixels(mid.data(), PixelLayout::kRgba16x4Le, AlphaMode::kUnpremultiplied,
                              via, back.data(), PixelLayout::kRgba8888,
                              AlphaMode::kUnpremultiplied, nullptr, 2048));
    int worst = 0;
    for (size_t i = 0; i < 2048 * 4; ++i) {
      // The operands are promoted to int, so the difference cannot wrap. Alpha is included and has
      // to survive as well.
      worst = std::max(worst, std::abs(back[i] - src[i]));
    }
    // Table chains add grid and 16-bit quantisation.
    EXPECT_LE(worst, via == &p.p3 ? 1 : 2) << (via == &p.p3 ? "P3" : "LUT");
  }
}

TEST(KvcmsCompareTest, LookAlike) {
  const Profiles& p = TestProfiles();
  ParsedProfile copy;
  std::memcpy(&copy, &p.p3, sizeof(copy));
  EXPECT_TRUE(ProfilesLookAlike(&p.p3, &p.p3));
  EXPECT_TRUE(ProfilesLookAlike(&p.p3, &copy));
  EXPECT_FALSE(ProfilesLookAlike(SrgbProfile(), PcsIdentityProfile()));
  EXPECT_FALSE(ProfilesLookAlike(SrgbProfile(), &p.p3));
  // Parsed sRGB colorants and para curves look like the built-in sRGB.
  const Bytes srgb = ProfileBuilder().SrgbLike().Build();
  ParsedProfile parsed;
  ASSERT_TRUE(ParseProfile(srgb.data(), srgb.size(), kPerceptual, 1, &parsed));
  EXPECT_TRUE(ProfilesLookAlike(SrgbProfile(), &parsed));

  ParsedProfile cmyk;
  std::memcpy(&cmyk, &p.lut, sizeof(cmyk));
  // Everything else is still identical to the LUT profile, so the device space alone must be
  // enough to tell them apart.
  cmyk.device_space = Signature('C', 'M', 'Y', 'K');
  EXPECT_FALSE(ProfilesLookAlike(&cmyk, &p.lut));
  ParsedProfile no_matrix;
  std::memcpy(&no_matrix, &p.p3, sizeof(no_matrix));
  no_matrix.has_to_pcs = false;
  ParsedProfile no_matrix_copy;
  std::memcpy(&no_matrix_copy, &no_matrix, sizeof(no_matrix));
  // Two equal profiles without a matrix still look alike, even though nothing can be converted
  // from them. Having a matrix on one side only makes them differ.
  EXPECT_TRUE(ProfilesLookAlike(&no_matrix, &no_matrix_copy));
  EXPECT_FALSE(ProfilesLookAlike(&no_matrix, &p.p3));

  EXPECT_TRUE(CurvesInvertTransfer(SrgbProfile(), *SrgbInverseTransfer()));
  EXPECT_FALSE(CurvesInvertTransfer(SrgbProfile(), *IdentityTransfer()));
  EXPECT_FALSE(CurvesInvertTransfer(nullptr, *IdentityTransfer()));
}

TEST(KvcmsCompareTest, PreparingDestinations) {
  const Profiles& p = TestProfiles();
  ParsedProfile srgb;
  std::memcpy(&srgb, SrgbProfile(), sizeof(srgb));
  ASSERT_TRUE(PrepareAsDestination(&srgb));
  // The sRGB curves can already be inverted, so preparing must not change a single byte. Copying
  // with memcpy carries padding along too, which keeps memcmp meaningful.
  EXPECT_EQ(std::memcmp(&srgb, SrgbProfile(), sizeof(srgb)), 0);

  ParsedProfile table;
  std::memcpy(&table, &p.table, sizeof(table));
  ASSERT_TRUE(PrepareAsDestination(&table));
  for (const ToneCurve& c : table.curves) {
    // Preparing replaces each 1024-entry table by fitted parameters. A zero entry_count is what
    // makes the params count from then on.
    EXPECT_EQ(c.entry_count, 0u);
    EXPECT_NEAR(c.params.g, 2.2f, 0.01f);
  }

  // Pieces 0.01 apart at d parse, but never invert and are never refitted.
  const Bytes apart = ProfileBuilder()
                          .MatrixTrc(SrgbProfile()->to_pcs, test::Para(3, {2.2, 1, 0, 1, 0.5}),
                                     test::SrgbPara(), test::SrgbPara())
                          .Build();
  ParsedProfile a;
  ASSERT_TRUE(ParseProfile(apart.data(), apart.size(), kPerceptual, 1, &a));
  ParsedProfile before;
  std::memcpy(&before, &a, sizeof(a));
  EXPECT_FALSE(PrepareAsDestination(&a));
  // A failed preparation must leave the profile as it was, with no channel already refitted.
  EXPECT_EQ(std::memcmp(&before, &a, sizeof(a)), 0);

  // One curve for all channels drops the B2A chain.
  const Bytes with_b2a = [] {
    test::ModernLut b2a;
    b2a.from_pcs = true;
    b2a.b_curves = {test::Curv({}), test::Curv({}), test::Curv({})};
    return ProfileBuilder()
        .MatrixTrc(SrgbProfile()->to_pcs, test::GammaTable(256, 2.2), test::GammaTable(256, 2.3),
                   test::GammaTable(256, 2.2))
        .Tag(Signature('B', '2', 'A', '0'), b2a.Build())
        .Build();
  }();
  ParsedProfile one;
  ASSERT_TRUE(ParseProfile(with_b2a.data(), with_b2a.size(), kPerceptual, 1, &one));
  // Makes sure the chain exists beforehand; otherwise the check that it is gone would pass for
  // nothing.
  ASSERT_TRUE(one.has_lut_from_pcs);
  ASSERT_TRUE(PrepareAsDestinationOneCurve(&one));
  EXPECT_FALSE(one.has_lut_from_pcs);
  EXPECT_EQ(std::memcmp(&one.curves[0], &one.curves[1], sizeof(ToneCurve)), 0);
  EXPECT_EQ(std::memcmp(&one.curves[0], &one.curves[2], sizeof(ToneCurve)), 0);
  // The channels started at 2.2, 2.3 and 2.2. Staying within 0.01 of 2.2 rules out both the middle
  // curve and an average, which would be about 2.233.
  EXPECT_NEAR(one.curves[0].params.g, 2.2f, 0.01f);
}

}  // namespace
}  // namespace kvcms
