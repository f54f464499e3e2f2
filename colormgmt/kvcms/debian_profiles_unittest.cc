// Profiles shipped by Debian's colour packages (colord-data, libgs-common,
// icc-profiles-free, argyll-ref): each parses or is refused as documented,
// and matrix/TRC profiles convert like lcms2 in float mode.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "colormgmt/kvcms/kvcms.h"
#include "colormgmt/kvcms/test_profile_builder.h"

#if defined(KVCMS_HAVE_LCMS2)
#include <lcms2.h>
#endif

namespace kvcms {
namespace {

// The list of rendering intents given to ParseProfile together with its length of 1; 0 is the ICC
// number for perceptual.
constexpr int kPerceptual[] = {0};

// The name is the bare file name without its directory, which is what the tests match their lists
// against.
struct ProfileFile {
  std::string name;
  std::vector<uint8_t> bytes;
};

// Gathers the .icc and .icm files below both directories. A directory that does not exist is
// passed over, so a machine with only some of the packages yields a shorter list.
std::vector<ProfileFile> DebianProfiles() {
  std::vector<ProfileFile> files;
  for (const char* dir : {"/usr/share/color/icc", "/usr/share/color/argyll/ref"}) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
      continue;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir, ec)) {
      std::string ext = entry.path().extension().string();
      // Lower-casing lets an extension such as ".ICM" match too.
      std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
      if (!entry.is_regular_file() || (ext != ".icc" && ext != ".icm")) {
        continue;
      }
      std::ifstream in(entry.path(), std::ios::binary);
      files.push_back({entry.path().filename().string(),
                       std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {})});
    }
  }
  // Directory iteration has no specified order; sorting by name lets the traces follow the same
  // order on every machine.
  std::sort(files.begin(), files.end(),
            [](const ProfileFile& a, const ProfileFile& b) { return a.name < b.name; });
  return files;
}

// An empty list is recorded as a non-fatal failure and still returned, so the caller's loop simply
// runs zero times and the test is red.
std::vector<ProfileFile> ProfilesOrSkip() {
  std::vector<ProfileFile> files = DebianProfiles();
  if (files.empty()) {
    ADD_FAILURE() << "no ICC profiles found: install colord-data, libgs-common, "
                     "icc-profiles-free and argyll-ref";
  }
  return files;
}

// Takes each profile through four stages: parse it, convert from it, prepare a copy as destination
// and convert to it, then parse shortened copies. The two name sets are exact expectations, so a
// listed profile that starts to work fails the test just as an unlisted one that stops working
// does.
TEST(KvcmsDebianProfilesTest, ParseOrAreRefusedAsDocumented) {
  // Named-colour profiles without colour tags, and a gray profile over Lab
  // (curves, but no matrix), cannot be converted from.
  const std::set<std::string> refused = {"Crayons.icc", "x11-colors.icc", "Gray-CIE_L.icc"};
  // Lab to Lab abstract profiles carry no PCS-to-device chain and no
  // curves and matrix to invert.
  const std::set<std::string> no_destination = {"lab2lab.icm", "CineLogCurve.icc"};
  for (const ProfileFile& f : ProfilesOrSkip()) {
    SCOPED_TRACE(f.name);
    ParsedProfile p;
    const bool parsed = ParseProfile(f.bytes.data(), f.bytes.size(), kPerceptual, 1, &p);
    EXPECT_EQ(parsed, !refused.count(f.name));
    if (!parsed) {
      continue;
    }
    // 64 pixels of four bytes. As 29 is odd, i * 29 modulo 256 takes each byte value exactly once
    // over the 256 bytes.
    std::vector<uint8_t> px(64 * 4), out(64 * 4);
    for (size_t i = 0; i < px.size(); ++i) {
      px[i] = static_cast<uint8_t>(i * 29);
    }
    EXPECT_TRUE(ConvertPixels(px.data(), PixelLayout::kRgba8888, AlphaMode::kUnpremultiplied, &p,
                              out.data(), PixelLayout::kRgba8888, AlphaMode::kUnpremultiplied,
                              nullptr, 64));
    ParsedProfile dst;
    // PrepareAsDestination rewrites the curves of the profile it is given, so it gets a copy.
    std::memcpy(&dst, &p, sizeof(dst));
    const bool prepared = PrepareAsDestination(&dst);
    EXPECT_EQ(prepared, !no_destination.count(f.name));
    if (prepared) {
      EXPECT_TRUE(ConvertPixels(px.data(), PixelLayout::kRgba8888, AlphaMode::kUnpremultiplied,
                                nullptr, out.data(), PixelLayout::kRgba8888,
                                AlphaMode::kUnpremultiplied, &dst, 64));
    }
    // Every truncation of a real profile is refused or parses; none reads
    // past its length (checked under the sanitizers).
    for (size_t len = 0; len < f.bytes.size(); len += 1 + len / 8) {
      // A vector of its own puts the end of the allocation at the cut, where a sanitizer can
      // notice a read beyond it.
      std::vector<uint8_t> cut(f.bytes.begin(), f.bytes.begin() + len);
      ParsedProfile q;
      ParseProfile(cut.data(), cut.size(), kPerceptual, 1, &q);
    }
  }
}

#if defined(KVCMS_HAVE_LCMS2)

// Accepts RGB profiles described by curves and a matrix alone. A table in either direction rules a
// profile out, since conversion could then go through the table.
bool IsMatrixTrc(const ParsedProfile& p) {
  return p.has_curves && p.has_to_pcs && !p.has_lut_to_pcs && !p.has_lut_from_pcs &&
         p.device_space == Signature('R', 'G', 'B', ' ');
}

// Largest difference in 8-bit codes between kvcms (8-bit in and out) and
// lcms2 (float, unoptimised) over a sampled RGB cube.
int MaxCodeError(const std::vector<uint8_t>& src_bytes, const ParsedProfile* src,
                 const std::vector<uint8_t>& dst_bytes, const ParsedProfile* dst, int step) {
  std::vector<uint8_t> in;
  std::vector<float> fin;
  // Each axis is clamped to 255 and leaves its loop only after using that value, so 0 and 255 are
  // both sampled whatever the step. A step of 5 gives 52 values per axis and 140608 pixels. The
  // step must be positive, or the loops never end.
  for (int r = 0;; r = std::min(255, r + step)) {
    for (int g = 0;; g = std::min(255, g + step)) {
      for (int b = 0;; b = std::min(255, b + step)) {
        for (int v : {r, g, b}) {
          in.push_back(static_cast<uint8_t>(v));
          fin.push_back(v / 255.0f);
        }
        if (b == 255) break;
      }
      if (g == 255) break;
    }
    if (r == 255) break;
  }
  const size_t n = in.size() / 3;
  std::vector<uint8_t> out(in.size());
  EXPECT_TRUE(ConvertPixels(in.data(), PixelLayout::kRgb888, AlphaMode::kOpaque, src, out.data(),
                            PixelLayout::kRgb888, AlphaMode::kOpaque, dst, n));
  cmsHPROFILE hs = cmsOpenProfileFromMem(src_bytes.data(), static_cast<cmsUInt32Number>(src_bytes.size()));
  cmsHPROFILE hd = cmsOpenProfileFromMem(dst_bytes.data(), static_cast<cmsUInt32Number>(dst_bytes.size()));
  EXPECT_TRUE(hs && hd);
  // Without these flags lcms2 may replace the pipeline by a resampled approximation, and the
  // comparison would measure that instead of the exact arithmetic.
  cmsHTRANSFORM t = cmsCreateTransform(hs, TYPE_RGB_FLT, hd, TYPE_RGB_FLT, INTENT_PERCEPTUAL,
                                       cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE);
  EXPECT_TRUE(t);
  std::vector<float> ref(fin.size());
  cmsDoTransform(t, fin.data(), ref.data(), static_cast<cmsUInt32Number>(n));
  cmsDeleteTransform(t);
  cmsCloseProfile(hs);
  cmsCloseProfile(hd);
  int worst = 0;
  for (size_t i = 0; i < ref.size(); ++i) {
    // The float output can lie outside 0..1, so it is clamped and then rounded to the nearest
    // code: 0.5 becomes 127.5 + 0.5 = 128.
    const float v = std::clamp(ref[i], 0.0f, 1.0f);
    const int code = static_cast<int>(v * 255.0f + 0.5f);
    worst = std::max(worst, std::abs(code - out[i]));
  }
  return worst;
}

// Compares each matrix-and-curve profile with lcms2 as a source and, where its curves allow, as a
// destination too. Profiles that do not parse or that carry tables are left out.
TEST(KvcmsLcmsPeerTest, MatrixTrcProfilesAgreeWithinOneCode) {
  const std::vector<uint8_t> srgb_bytes = test::ProfileBuilder().SrgbLike().Build();
  ParsedProfile srgb;
  ASSERT_TRUE(ParseProfile(srgb_bytes.data(), srgb_bytes.size(), kPerceptual, 1, &srgb));
  int compared = 0;
  for (const ProfileFile& f : ProfilesOrSkip()) {
    ParsedProfile p;
    if (!ParseProfile(f.bytes.data(), f.bytes.size(), kPerceptual, 1, &p) || !IsMatrixTrc(p)) {
      continue;
    }
    SCOPED_TRACE(f.name);
    ++compared;
    EXPECT_LE(MaxCodeError(f.bytes, &p, srgb_bytes, &srgb, 5), 1) << "to sRGB";
    // The profile has not been through PrepareAsDestination, so table curves have no fitted
    // parametric form here; only profiles with three parametric curves are tried as destinations.
    bool parametric = true;
    for (const ToneCurve& c : p.curves) {
      parametric = parametric && c.entry_count == 0;
    }
    if (parametric) {
      EXPECT_LE(MaxCodeError(srgb_bytes, &srgb, f.bytes, &p, 5), 1) << "from sRGB";
    }
  }
  // Without this the test would pass when every profile had been skipped.
  EXPECT_GT(compared, 0);
}

// Largest 8-bit difference from lcms2 (unoptimised, relative colorimetric)
// for RGB or inverted-CMYK 8-bit pixels `in` of `channels` bytes each.
int MaxCodeErrorAgainst(const std::vector<uint8_t>& src_bytes, const std::vector<uint8_t>& dst_bytes,
                        const std::vector<uint8_t>& in, int channels) {
  ParsedProfile src, dst;
  // EXPECT and not ASSERT: the fatal assertions of gtest return without a value, which a function
  // returning int does not allow.
  EXPECT_TRUE(ParseProfile(src_bytes.data(), src_bytes.size(), kPerceptual, 1, &src));
  EXPECT_TRUE(ParseProfile(dst_bytes.data(), dst_bytes.size(), kPerceptual, 1, &dst));
  const size_t n = in.size() / channels;
  std::vector<uint8_t> out(n * 3), ref(n * 3);
  EXPECT_TRUE(ConvertPixels(in.data(), channels == 4 ? PixelLayout::kRgba8888 : PixelLayout::kRgb888,
                            AlphaMode::kUnpremultiplied, &src, out.data(), PixelLayout::kRgb888,
                            AlphaMode::kOpaque, &dst, n));
  // kvcms reads CMYK inverted, as stored in the web's CMYK images.
  std::vector<uint8_t> lcms_in = in;
  if (channels == 4) {
    // A kvcms byte of 255, no ink, becomes 0 for lcms2, and 0 becomes 255, full ink.
    for (auto& v : lcms_in) {
      v = static_cast<uint8_t>(255 - v);
    }
  }
  cmsHPROFILE hs = cmsOpenProfileFromMem(src_bytes.data(), static_cast<cmsUInt32Number>(src_bytes.size()));
  cmsHPROFILE hd = cmsOpenProfileFromMem(dst_bytes.data(), static_cast<cmsUInt32Number>(dst_bytes.size()));
  cmsHTRANSFORM t = cmsCreateTransform(hs, channels == 4 ? TYPE_CMYK_8 : TYPE_RGB_8, hd, TYPE_RGB_8,
                                       INTENT_RELATIVE_COLORIMETRIC,
                                       cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE);
  EXPECT_TRUE(t);
  cmsDoTransform(t, lcms_in.data(), ref.data(), static_cast<cmsUInt32Number>(n));
  cmsDeleteTransform(t);
  cmsCloseProfile(hs);
  cmsCloseProfile(hd);
  int worst = 0;
  for (size_t i = 0; i < ref.size(); ++i) {
    worst = std::max(worst, std::abs(ref[i] - out[i]));
  }
  return worst;
}

// Repeatable scattered bytes, taken from bits 13 to 20 of the product, so that a failure shows up
// again on the next run. Byte 0 is 0 and byte 1 is 187.
std::vector<uint8_t> SampleBytes(size_t count) {
  std::vector<uint8_t> v(count);
  for (size_t i = 0; i < count; ++i) {
    v[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
  }
  return v;
}

// A 3-in, 3-out "mft2" with ramp tables, a 2-point grid and `matrix`.
test::Bytes LegacyLut(const double matrix[9], uint16_t (*node)(int i, int j, int k, int o)) {
  // The order of these writes is the byte layout of the tag, so none of them can be moved.
  test::Bytes m;
  test::PutU32(m, Signature('m', 'f', 't', '2'));
  test::PutU32(m, 0);
  // Input channels, output channels, grid points per axis and a padding byte.
  for (uint8_t v : {3, 3, 2, 0}) {
    m.push_back(v);
  }
  for (int i = 0; i < 9; ++i) {
    test::PutS15(m, matrix[i]);
  }
  // Entries in each input table, then in each output table.
  test::PutU16(m, 2);
  test::PutU16(m, 2);
  // A two-entry ramp from 0 to 65535 is an identity curve, which leaves the matrix and the grid
  // alone to shape the result.
  for (int c = 0; c < 3; ++c) {
    test::PutU16(m, 0);
    test::PutU16(m, 65535);
  }
  // The first input varies slowest, matching the strides with which the executor finds a node.
  for (int i = 0; i < 2; ++i) {
    for (int j = 0; j < 2; ++j) {
      for (int k = 0; k < 2; ++k) {
        for (int o = 0; o < 3; ++o) {
          test::PutU16(m, node(i, j, k, o));
        }
      }
    }
  }
  for (int c = 0; c < 3; ++c) {
    test::PutU16(m, 0);
    test::PutU16(m, 65535);
  }
  return m;
}

// Legacy table tags encode XYZ with 1.0 at 0x8000, their 3x3 matrix applies
// to XYZ input, and 16-bit legacy Lab has 100 at 0xFF00.
TEST(KvcmsLcmsPeerTest, LegacyTablesDecodeThePcs) {
  const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const double swap_xz[9] = {0, 0, 1, 0, 1, 0, 1, 0, 0};
  const std::vector<uint8_t> srgb = test::ProfileBuilder().SrgbLike().Build();
  // Device RGB is linear sRGB, the grid its XYZ.
  const test::Bytes to_xyz = LegacyLut(identity, [](int i, int j, int k, int o) {
    // Fetched inside the lambda, because a lambda that captures anything does not convert to the
    // plain function pointer LegacyLut takes.
    const Mat3& m = SrgbProfile()->to_pcs;
    // 1.0 is written as 32768, so a coordinate of 0.5 is stored as 16384.
    return static_cast<uint16_t>(std::lround((m.vals[o][0] * i + m.vals[o][1] * j + m.vals[o][2] * k) * 32768));
  });
  const std::vector<uint8_t> a2b = test::ProfileBuilder().Tag(Signature('A', '2', 'B', '0'), to_xyz).Version(2).Build();
  EXPECT_LE(MaxCodeErrorAgainst(a2b, srgb, SampleBytes(3 * 4096), 3), 1);

  // Each node holds its own coordinates, so the grid changes nothing and only the matrix acts. A
  // matrix that was ignored would leave X and Z in each other's place and miss by far more than
  // one code.
  const test::Bytes from_xyz = LegacyLut(swap_xz, [](int i, int j, int k, int o) {
    return static_cast<uint16_t>((o == 0 ? i : o == 1 ? j : k) * 65535);
  });
  const std::vector<uint8_t> b2a = test::ProfileBuilder()
                                       .SrgbLike()
                                       .Tag(Signature('B', '2', 'A', '0'), from_xyz)
                                       .Version(2)
                                       .Build();
  EXPECT_LE(MaxCodeErrorAgainst(srgb, b2a, SampleBytes(3 * 4096), 3), 1);

  for (const ProfileFile& f : ProfilesOrSkip()) {
    // When this file is not among the installed profiles, the loop compares nothing.
    if (f.name == "default_cmyk.icc") {
      EXPECT_LE(MaxCodeErrorAgainst(f.bytes, srgb, SampleBytes(4 * 4096), 4), 1);
    }
  }
}

// The full 8-bit cube for the pairs the benchmark measures.
TEST(KvcmsLcmsPeerTest, FullCubeSrgbToDisplayP3) {
  Mat3 p3;
  ASSERT_TRUE(PrimariesToPcsMatrix(0.680f, 0.320f, 0.265f, 0.690f, 0.150f, 0.060f, 0.3127f,
                                   0.3290f, &p3));
  const std::vector<uint8_t> p3_bytes =
      test::ProfileBuilder().MatrixTrc(p3, test::SrgbPara(), test::SrgbPara(), test::SrgbPara()).Build();
  const std::vector<uint8_t> srgb_bytes = test::ProfileBuilder().SrgbLike().Build();
  ParsedProfile a, b;
  ASSERT_TRUE(ParseProfile(srgb_bytes.data(), srgb_bytes.size(), kPerceptual, 1, &a));
  ASSERT_TRUE(ParseProfile(p3_bytes.data(), p3_bytes.size(), kPerceptual, 1, &b));
  // A step of 1 visits 256 * 256 * 256 = 16777216 colours in each direction.
  EXPECT_LE(MaxCodeError(srgb_bytes, &a, p3_bytes, &b, 1), 1);
  EXPECT_LE(MaxCodeError(p3_bytes, &b, srgb_bytes, &a, 1), 1);
}

#elif !defined(_WIN32)  // The Windows build has no lcms2: the Linux build compares.

// Makes a build without lcms2 fail visibly; otherwise the peer tests would just be absent from the
// run.
TEST(KvcmsLcmsPeerTest, PeerIsAvailable) {
  ADD_FAILURE() << "lcms2 was not found when configuring: install liblcms2-dev";
}

#endif  // KVCMS_HAVE_LCMS2

}  // namespace
}  // namespace kvcms
