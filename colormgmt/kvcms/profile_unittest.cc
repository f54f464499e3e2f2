/*
 * Builds small ICC profiles in memory with the test builders, hands the bytes to ParseProfile, and
 * checks both the verdict and the fields it fills in. Most refusal cases start from input that is
 * first shown to parse and change one thing, so a failure points at that change. Boundary cases
 * sit on either side of a limit, and several use values that would wrap 32-bit arithmetic. Some
 * tests reuse one ParsedProfile across calls, so they also depend on a parse replacing the results
 * of the one before it.
 */
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "colormgmt/kvcms/kvcms.h"
#include "colormgmt/kvcms/test_profile_builder.h"

namespace kvcms {
namespace {

using test::Bytes;
using test::ProfileBuilder;

constexpr int kPerceptual[] = {0};

// With the default arguments only intent 0 is searched, so a table profile is read through its
// A2B0 and B2A0 tags.
bool Parse(const Bytes& b, ParsedProfile* p, const int* intents = kPerceptual, int count = 1) {
  return ParseProfile(b.data(), b.size(), intents, count, p);
}

bool Parses(const Bytes& b) {
  ParsedProfile p;
  return Parse(b, &p);
}

// A 3-input, 3-output "mAB " with identity curves and a 2-point grid.
test::ModernLut IdentityModernLut(bool from_pcs) {
  // The ModernLut defaults of 3 inputs, 3 outputs and 2-byte precision fit this grid: 8 nodes of 3
  // entries take 48 bytes, with each entry 0 or 65535.
  test::ModernLut lut;
  lut.from_pcs = from_pcs;
  lut.b_curves = {test::Curv({}), test::Curv({}), test::Curv({})};
  lut.a_curves = lut.b_curves;
  lut.points = {2, 2, 2};
  lut.grid = test::Grid16(2, [](double r, double g, double b, double* o) {
    o[0] = r;
    o[1] = g;
    o[2] = b;
  });
  return lut;
}

// "mft2" with `in` inputs, 3 outputs, `points` grid points and the given
// table entry counts; tables and grid are zero.
Bytes Mft2(uint8_t in, uint8_t out, uint8_t points, uint16_t in_entries, uint16_t out_entries,
           size_t payload) {
  // The counts go into the header as given and only payload sets the length, so a caller can
  // declare tables that don't fit. The 12 bytes written first are zero-filled to 48, the two entry
  // counts take bytes 48 to 51, and the payload starts at 52.
  Bytes b;
  test::PutU32(b, Signature('m', 'f', 't', '2'));
  test::PutU32(b, 0);
  b.push_back(in);
  b.push_back(out);
  b.push_back(points);
  b.push_back(0);
  b.resize(48, 0);
  test::PutU16(b, in_entries);
  test::PutU16(b, out_entries);
  b.resize(52 + payload, 0);
  return b;
}

TEST(KvcmsProfileTest, HeaderChecks) {
  const Bytes good = ProfileBuilder().SrgbLike().Build();
  ASSERT_TRUE(Parses(good));
  {
    Bytes b = good;
    // 131 is one byte less than the 128-byte header plus the 4-byte tag count. The length must be
    // refused even with a null output pointer.
    EXPECT_FALSE(ParseProfile(b.data(), 131, kPerceptual, 1, nullptr));
    ParsedProfile p;
    EXPECT_FALSE(ParseProfile(b.data(), 131, kPerceptual, 1, &p));
  }
  // A well-formed header without tags has nothing to convert with.
  EXPECT_FALSE(Parses(ProfileBuilder().Build()));

  // Each edit hits a fixed offset: the tag count is at 128, and the first entry has its signature
  // at 132, offset at 136 and size at 140. The two illuminant X cases straddle the lower tolerance
  // limit: 62535 / 65536 is 0.95421 and passes, 62534 / 65536 is 0.95419 and fails, about 0.01
  // below 0.9642. The wrapping offset 0xFFFFFFF0 plus the tag's 20 bytes would come to 4 in 32
  // bits and look in range.
  const struct {
    const char* what;
    std::function<void(Bytes&)> edit;
    bool parses;
  } cases[] = {
      {"version 5", [](Bytes& b) { b[8] = 5; }, false},
      {"no acsp", [](Bytes& b) { b[36] = 'x'; }, false},
      {"size above length", [](Bytes& b) { test::SetU32(b, 0, b.size() + 1); }, false},
      {"pcs neither XYZ nor Lab", [](Bytes& b) { test::SetU32(b, 20, Signature('R', 'G', 'B', ' ')); }, false},
      {"illuminant X 62535", [](Bytes& b) { test::SetU32(b, 68, 62535); }, true},
      {"illuminant X 62534", [](Bytes& b) { test::SetU32(b, 68, 62534); }, false},
      {"illuminant Z NaN-free huge", [](Bytes& b) { test::SetU32(b, 76, 0x7FFFFFFF); }, false},
      {"tag of size 3", [](Bytes& b) { test::SetU32(b, 132 + 8, 3); }, false},
      {"tag one byte past the end",
       [](Bytes& b) {
         // The size is derived from the first tag's own offset: b.size() - off would end exactly
         // at the last byte, and the added 1 crosses it.
         const uint32_t off = (b[136] << 24) | (b[137] << 16) | (b[138] << 8) | b[139];
         test::SetU32(b, 132 + 8, static_cast<uint32_t>(b.size()) - off + 1);
       },
       false},
      {"offset wrapping 32 bits", [](Bytes& b) { test::SetU32(b, 136, 0xFFFFFFF0u); }, false},
      // 132 + 12 * 0x15555556 wraps to 140 in 32 bits.
      {"tag count wrapping 32 bits", [](Bytes& b) { test::SetU32(b, 128, 0x15555556u); }, false},
  };
  for (const auto& c : cases) {
    // A fresh copy for each case keeps edits from piling up.
    Bytes b = good;
    c.edit(b);
    EXPECT_EQ(Parses(b), c.parses) << c.what;
  }
  ParsedProfile v4;
  ASSERT_TRUE(Parse(good, &v4));
  EXPECT_EQ(v4.device_space, Signature('R', 'G', 'B', ' '));
  EXPECT_TRUE(v4.has_curves && v4.has_to_pcs);
  EXPECT_FALSE(v4.has_cicp);
  // A bitwise match works because the built-in matrix values survive the rounding to 1/65536 steps
  // in PutS15.
  EXPECT_EQ(std::memcmp(&v4.to_pcs, &SrgbProfile()->to_pcs, sizeof(Mat3)), 0);
}

TEST(KvcmsProfileTest, CurveElements) {
  // Type 1 derives its threshold as -b / a, so a = 0 has no usable result. The 14-byte curv
  // declares 256 entries, which would need 12 + 512 bytes. With the count 0xFFFFFFFF, 12 + 2 *
  // count wraps to 10 in 32 bits, which would seem to fit in 14 bytes.
  const struct {
    const char* what;
    Bytes curve;
    bool parses;
  } cases[] = {
      {"para type 5", test::Para(5, {2.2, 1, 0, 0, 0, 0, 0}), false},
      {"para type 1 with a = 0", test::Para(1, {2.2, 0, 0}), false},
      {"negative gamma", test::Para(0, {-2.2}), false},
      {"para short of its parameters", test::Para(3, {2.4, 1, 0}), false},
      {"para types 0 to 4", test::Para(4, {2.4, 0.9, 0.1, 0.08, 0.04, 0, 0}), true},
      {"curv longer than its tag", Bytes{'c', 'u', 'r', 'v', 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}, false},
      {"curv with a huge count", Bytes{'c', 'u', 'r', 'v', 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0}, false},
      {"unknown element", test::Xyz(1, 1, 1), false},
  };
  for (const auto& c : cases) {
    // Only the red curve varies; green and blue are valid, so the verdict depends on c.curve.
    const Bytes b = ProfileBuilder().MatrixTrc(SrgbProfile()->to_pcs, c.curve, test::SrgbPara(), test::SrgbPara()).Build();
    EXPECT_EQ(Parses(b), c.parses) << c.what;
  }

  ParsedProfile p;
  ASSERT_TRUE(Parse(ProfileBuilder().MatrixTrc(SrgbProfile()->to_pcs, test::Curv({0x0233}), test::Curv({}), test::Curv({0, 65535})).Build(), &p));
  // A curv with one entry is a gamma in 8.8 fixed point, not a table: 0x0233 is 563, and 563 / 256
  // = 2.19921875. It therefore reports no table entries. An empty curv is the identity, and two
  // entries are enough to count as a table.
  EXPECT_EQ(p.curves[0].entry_count, 0u);
  EXPECT_EQ(p.curves[0].params.g, 2.19921875f);
  EXPECT_EQ(std::memcmp(&p.curves[1].params, IdentityTransfer(), sizeof(TransferParams)), 0);
  EXPECT_EQ(p.curves[2].entry_count, 2u);

  // The two ICC para forms that derive d from -b / a.
  ASSERT_TRUE(Parse(ProfileBuilder().MatrixTrc(SrgbProfile()->to_pcs, test::Para(2, {2.0, 2.0, -1.0, 0.25}), test::SrgbPara(), test::SrgbPara()).Build(), &p));
  // For g = 2, a = 2, b = -1, c = 0.25 the threshold is 1 / 2 = 0.5. The constant c belongs to
  // both segments, so it shows up in e and in f.
  EXPECT_EQ(p.curves[0].params.d, 0.5f);
  EXPECT_EQ(p.curves[0].params.e, 0.25f);
  EXPECT_EQ(p.curves[0].params.f, 0.25f);
}

TEST(KvcmsProfileTest, IncompleteSetsAndGray) {
  ParsedProfile p;
  // The blue curve is left out while all three colorants are present.
  const Bytes partial = ProfileBuilder()
                            .Tag(Signature('r', 'T', 'R', 'C'), test::SrgbPara())
                            .Tag(Signature('g', 'T', 'R', 'C'), test::SrgbPara())
                            .Tag(Signature('r', 'X', 'Y', 'Z'), test::Xyz(0.4, 0.2, 0))
                            .Tag(Signature('g', 'X', 'Y', 'Z'), test::Xyz(0.4, 0.7, 0.1))
                            .Tag(Signature('b', 'X', 'Y', 'Z'), test::Xyz(0.1, 0.1, 0.7))
                            .Build();
  // The fields are still inspected after the refusal: the matrix counts as found, the incomplete
  // curve set does not.
  EXPECT_FALSE(Parse(partial, &p));
  EXPECT_FALSE(p.has_curves);
  EXPECT_TRUE(p.has_to_pcs);

  const Bytes gray = ProfileBuilder(Signature('G', 'R', 'A', 'Y'))
                         .Tag(Signature('k', 'T', 'R', 'C'), test::Curv({0x0233}))
                         .Build();
  ASSERT_TRUE(Parse(gray, &p));
  // The single gray curve is checked at index 2 to show that it serves the other channels as well,
  // not just the first.
  EXPECT_EQ(p.curves[2].params.g, 2.19921875f);
  EXPECT_NEAR(p.to_pcs.vals[0][0], 0.9642f, 1e-5);
  EXPECT_EQ(p.to_pcs.vals[0][1], 0.0f);

  const Bytes gray_lab = ProfileBuilder(Signature('G', 'R', 'A', 'Y'), Signature('L', 'a', 'b', ' '))
                             .Tag(Signature('k', 'T', 'R', 'C'), test::Curv({}))
                             .Build();
  // A gray profile gets its matrix only with an XYZ PCS here. Since p had has_to_pcs set earlier
  // in this test, the false below also shows that a new parse clears old results.
  EXPECT_FALSE(Parse(gray_lab, &p));
  EXPECT_TRUE(p.has_curves);
  EXPECT_FALSE(p.has_to_pcs);
}

TEST(KvcmsProfileTest, IntentSearch) {
  Bytes a2b0 = IdentityModernLut(false).Build();
  test::ModernLut lut1 = IdentityModernLut(false);
  // The different grid size is a marker: grid_points tells whether A2B0 (2) or A2B1 (3) was
  // chosen.
  lut1.points = {3, 3, 3};
  lut1.grid = test::Grid16(3, [](double, double, double, double* o) { o[0] = o[1] = o[2] = 0.5; });
  const Bytes a2b1 = lut1.Build();
  const Bytes b2a0 = IdentityModernLut(true).Build();
  const Bytes both = ProfileBuilder()
                         .Tag(Signature('A', '2', 'B', '0'), a2b0)
                         .Tag(Signature('A', '2', 'B', '1'), a2b1)
                         .Tag(Signature('B', '2', 'A', '0'), b2a0)
                         .Build();
  ParsedProfile p;
  // The list is in order of preference, and each direction is searched separately. A2B1 is taken
  // for the first choice, while the other direction falls back to B2A0 because there is no B2A1.
  const int prefer_1[] = {1, 0};
  ASSERT_TRUE(Parse(both, &p, prefer_1, 2));
  EXPECT_EQ(p.lut_to_pcs.grid_points[0], 3);
  EXPECT_TRUE(p.has_lut_from_pcs);
  // The A curves are identity tables no more.
  EXPECT_EQ(p.lut_to_pcs.a_curves[0].entry_count, 0u);

  const Bytes only0 = ProfileBuilder().Tag(Signature('A', '2', 'B', '0'), a2b0).Build();
  // With A2B1 absent the search moves on to intent 0. The missing B2A table is no error; it only
  // leaves has_lut_from_pcs false.
  ASSERT_TRUE(Parse(only0, &p, prefer_1, 2));
  EXPECT_EQ(p.lut_to_pcs.grid_points[0], 2);
  EXPECT_FALSE(p.has_lut_from_pcs);

  // Intent 3 is refused outright, although the profile has usable tables for other intents.
  const int bad[] = {3};
  EXPECT_FALSE(Parse(both, &p, bad, 1));
  const int zero_then_7[] = {0, 7};
  // An invalid intent matters only when the search reaches it. Here both directions are satisfied
  // by 0, so 7 is not looked at. In only0 there is no B2A0, so that search goes on to 7 and the
  // whole parse fails.
  EXPECT_TRUE(Parse(both, &p, zero_then_7, 2));
  EXPECT_FALSE(Parse(only0, &p, zero_then_7, 2));
  // No intents: tables are not looked at.
  EXPECT_FALSE(Parse(only0, &p, nullptr, 0));
}

TEST(KvcmsProfileTest, CicpAndTagAccess) {
  ParsedProfile p;
  // The element needs 12 bytes, so 11 cuts off its last value. A malformed cicp tag fails the
  // parse even though the matrix and curves are complete.
  EXPECT_FALSE(Parse(ProfileBuilder().SrgbLike().Tag(Signature('c', 'i', 'c', 'p'), test::Cicp(11)).Build(), &p));
  const Bytes ok = ProfileBuilder().SrgbLike().Tag(Signature('c', 'i', 'c', 'p'), test::Cicp(12)).Build();
  ASSERT_TRUE(Parse(ok, &p));
  EXPECT_TRUE(p.has_cicp);
  EXPECT_EQ(p.cicp.transfer_characteristics, 13);

  // The initial values are sentinels. An index equal to tag_total is one past the last tag, and
  // the view must come back with signature 1 and a null pointer.
  TagView view = {1, 2, 3, nullptr};
  TagAtIndex(&p, p.tag_total, &view);
  EXPECT_EQ(view.signature, 1u);
  EXPECT_EQ(view.bytes, nullptr);
  TagAtIndex(&p, 0, &view);
  // Tags keep the order in which they were added, and MatrixTrc adds rXYZ first. Its size is 8
  // header bytes plus three 4-byte numbers.
  EXPECT_EQ(view.signature, Signature('r', 'X', 'Y', 'Z'));
  EXPECT_EQ(view.type, Signature('X', 'Y', 'Z', ' '));
  EXPECT_EQ(view.size, 20u);

  float x, y, z;
  // Both readers return false when their tag is absent, without the profile itself being invalid.
  EXPECT_FALSE(ReadMediaWhitePoint(&p, &x, &y, &z));
  Mat3 chad;
  EXPECT_FALSE(ReadAdaptationMatrix(&p, &chad));
  const Bytes with_wtpt = ProfileBuilder().SrgbLike().Tag(Signature('w', 't', 'p', 't'), test::Xyz(0.9642, 1, 0.8249)).Build();
  ASSERT_TRUE(Parse(with_wtpt, &p));
  ASSERT_TRUE(ReadMediaWhitePoint(&p, &x, &y, &z));
  EXPECT_NEAR(x, 0.9642f, 1e-4);
}

TEST(KvcmsProfileTest, LutTagsAreBoundsChecked) {
  // The A2B0 tag is the only one in the profile, so nothing else can make the parse succeed.
  const auto parses_a2b = [](const Bytes& tag) {
    return Parses(ProfileBuilder().Tag(Signature('A', '2', 'B', '0'), tag).Build());
  };
  EXPECT_TRUE(parses_a2b(IdentityModernLut(false).Build()));

  // Each edit breaks one rule of an otherwise valid table. For example, 9 points per input need
  // 729 * 3 * 2 = 4374 bytes of grid, but only 48 are supplied.
  const struct {
    const char* what;
    std::function<void(test::ModernLut&)> edit;
  } refusals[] = {
      {"precision 3", [](test::ModernLut& l) { l.precision = 3; }},
      {"grid of 1 point", [](test::ModernLut& l) { l.points = {1, 2, 2}; }},
      {"grid shorter than its points", [](test::ModernLut& l) { l.points = {9, 9, 9}; }},
      {"no B curves", [](test::ModernLut& l) { l.b_curves.clear(); }},
      {"A curves without grid", [](test::ModernLut& l) { l.points.clear(); }},
      {"M curves without matrix", [](test::ModernLut& l) { l.m_curves = l.b_curves; }},
      {"5 inputs", [](test::ModernLut& l) { l.in = 5; }},
      {"4 outputs", [](test::ModernLut& l) { l.out = 4; }},
  };
  for (const auto& r : refusals) {
    test::ModernLut lut = IdentityModernLut(false);
    r.edit(lut);
    EXPECT_FALSE(parses_a2b(lut.Build())) << r.what;
  }

  // Offsets near 2^32 must not wrap the bounds checks.
  for (size_t slot : {16u, 24u}) {
    // The matrix and M curves are added so that the offset in slot 16 is in use; slot 24 holds the
    // grid offset. At 0xFFFFFFF0 the 48-byte matrix would end at 32 after a 32-bit wrap.
    test::ModernLut lut = IdentityModernLut(false);
    lut.m_curves = lut.b_curves;
    lut.matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    Bytes tag = lut.Build();
    // Parsing the unedited tag first proves that the later refusal comes from the changed offset.
    ASSERT_TRUE(parses_a2b(tag));
    test::SetU32(tag, slot, 0xFFFFFFF0u);
    EXPECT_FALSE(parses_a2b(tag)) << slot;
  }

  // Legacy tables.
  const size_t payload_3in = 2 * (3 * 2 + 3 * 8 + 3 * 2);
  // The payload is 6 input entries, 8 * 3 grid entries and 6 output entries, 36 in all or 72
  // bytes, so one byte less must fail. The cases with 1 table entry or 1 grid point need less than
  // 72 bytes, so they are refused for the count itself.
  EXPECT_TRUE(parses_a2b(Mft2(3, 3, 2, 2, 2, payload_3in)));
  EXPECT_FALSE(parses_a2b(Mft2(3, 3, 2, 2, 2, payload_3in - 1)));
  EXPECT_FALSE(parses_a2b(Mft2(3, 3, 2, 1, 2, payload_3in)));
  EXPECT_FALSE(parses_a2b(Mft2(3, 3, 2, 4097, 2, payload_3in)));
  EXPECT_FALSE(parses_a2b(Mft2(3, 3, 1, 2, 2, payload_3in)));
  EXPECT_FALSE(parses_a2b(Mft2(3, 4, 2, 2, 2, payload_3in)));
  // 4 inputs of 255 points need about 25 GB of tables; the sum must not
  // wrap in 32 bits.
  EXPECT_FALSE(parses_a2b(Mft2(4, 3, 255, 4096, 4096, 4096)));

  ParsedProfile p;
  ASSERT_TRUE(Parse(ProfileBuilder().Tag(Signature('A', '2', 'B', '0'), Mft2(3, 3, 2, 2, 2, payload_3in)).Build(), &p));
  EXPECT_EQ(p.lut_to_pcs.in_count, 3u);
  EXPECT_EQ(p.lut_to_pcs.m_count, 0u);
  // The three tables lie back to back: 3 inputs * 2 entries * 2 bytes puts the grid 12 bytes after
  // the first input table, and the output tables follow 48 bytes later. Input tables appear as A
  // curves and output tables as B curves.
  EXPECT_EQ(p.lut_to_pcs.grid16, p.lut_to_pcs.a_curves[0].table16 + 3 * 2 * 2);
  EXPECT_EQ(p.lut_to_pcs.b_curves[0].table16, p.lut_to_pcs.grid16 + 3 * 8 * 2);
}

TEST(KvcmsProfileTest, CurveRunsStopAtTheirTag) {
  const Bytes run = [] {
    // The second curve starts at 20, not 18, so reading it correctly depends on skipping the
    // padding. It takes 32 bytes, which makes the run 52 bytes long.
    Bytes b = test::Curv({1, 2, 3});  // 18 bytes, padded to 20
    test::Pad4(b);
    test::Append(b, test::SrgbPara());
    return b;
  }();
  ToneCurve curves[3];
  EXPECT_TRUE(ReadCurveRun(run.data(), run.size(), 0, 2, curves));
  EXPECT_EQ(curves[0].entry_count, 3u);
  EXPECT_NEAR(curves[1].params.g, 2.4f, 1e-4);
  // A third curve would have to start at byte 52, the end of the run.
  EXPECT_FALSE(ReadCurveRun(run.data(), run.size(), 0, 3, curves));
  EXPECT_FALSE(ReadCurveRun(run.data(), run.size(), run.size() + 1, 1, curves));
  // With zero curves requested nothing is read, so even a start past the end is accepted.
  EXPECT_TRUE(ReadCurveRun(run.data(), run.size(), run.size() + 1, 0, curves));
}

}  // namespace
}  // namespace kvcms
