// 8-bit RGBA conversions of one megapixel (to a matrix profile, to and from
// table profiles, to gray; inverted CMYK from the system's default CMYK
// profile, and Adobe RGB (icc-profiles-free) and esRGB (libgs-common) to
// sRGB when installed), kvcms at each processor level beside lcms2 (its
// optimised 8-bit path, transform built once). The max_err counters give
// the largest 8-bit difference from lcms2 in float mode without
// optimisation, over the same pixels.
//
// BM_KvcmsBesideLcms2, kvcms time over lcms2's (default preset, each
// iteration times both in turn, medians; three runs of the library before
// and after the output curve tables alternated on one core of a shared
// 15-core EPYC, load 25 to 32), before -> after:
//   pair                  portable        AVX2
//   sRGB to P3 matrix     0.97 -> 0.64    0.45 -> 0.29
//   sRGB to table         0.71 -> 0.58    0.36 -> 0.28
//   sRGB to gray          0.71 -> 0.21    0.32 -> 0.12 (*)
//   CMYK to sRGB          0.58 -> 0.45    0.31 -> 0.28
//   Adobe RGB to sRGB     0.97 -> 0.67    0.45 -> 0.29
//   esRGB to sRGB         0.97 -> 0.65    0.45 -> 0.27
// (lcms2 took 21 ms for the matrix pairs, 45 to 49 for the table, 32 for
// gray and 68 to 85 for CMYK. (*) The library before has no gray pair
// here: BM_Kvcms over BM_Lcms2 in alternated runs.) The output is the same
// bytes before and after (hashes of seven conversions at both levels).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "colormgmt/kvcms/kvcms.h"
#include "colormgmt/kvcms/test_profile_builder.h"

#if defined(KVCMS_HAVE_LCMS2)
#include <lcms2.h>
#endif

namespace kvcms {
namespace {

constexpr int kPerceptual[] = {0};
constexpr size_t kPixels = 1 << 20;

enum Pair { kToDisplayP3, kToLut, kToGray, kFromCmyk, kFromAdobeRgb, kFromEsrgb };
constexpr int kFirstFilePair = kFromCmyk;
constexpr int kFilePairs = 3;

// The profiles of the pairs read from files (from libgs-common and
// icc-profiles-free), converted to the benchmark's sRGB.
constexpr const char* kProfileFiles[kFilePairs] = {
    "/usr/share/color/icc/ghostscript/default_cmyk.icc",
    "/usr/share/color/icc/compatibleWithAdobeRGB1998.icc",
    "/usr/share/color/icc/ghostscript/esrgb.icc"};

bool FromFile(Pair pair) {
  return pair >= kFirstFilePair;
}

struct Setup {
  test::Bytes srgb_bytes, dst_bytes[3], file_bytes[kFilePairs];
  ParsedProfile srgb, dst[3], file[kFilePairs];
  bool have_file[kFilePairs] = {};
  std::vector<uint8_t> src;
};

const Setup& GetSetup() {
  static const Setup* setup = [] {
    auto* s = new Setup;
    s->srgb_bytes = test::ProfileBuilder().SrgbLike().Build();
    Mat3 p3;
    PrimariesToPcsMatrix(0.680f, 0.320f, 0.265f, 0.690f, 0.150f, 0.060f, 0.3127f, 0.3290f, &p3);
    s->dst_bytes[kToDisplayP3] = test::ProfileBuilder()
                                     .MatrixTrc(p3, test::SrgbPara(), test::SrgbPara(), test::SrgbPara())
                                     .Build();
    // A 17-point RGB table profile over XYZ: inverse sRGB on the device side,
    // a mild channel mix in the grid.
    test::ModernLut b2a;
    b2a.from_pcs = true;
    b2a.b_curves = {test::Curv({}), test::Curv({}), test::Curv({})};
    b2a.m_curves = b2a.b_curves;
    b2a.matrix = {2 / 0.9642, 0, 0, 0, 2.0, 0, 0, 0, 2 / 0.8249, 0, 0, 0};
    const test::Bytes inverse_srgb =
        test::Para(4, {1 / 2.4, std::pow(1.055, 2.4), 0, 12.92, 0.0031308, -0.055, 0});
    b2a.a_curves = {inverse_srgb, inverse_srgb, inverse_srgb};
    b2a.points = {17, 17, 17};
    b2a.grid = test::Grid16(17, [](double x, double y, double z, double* o) {
      o[0] = 0.9 * x + 0.1 * y;
      o[1] = 0.1 * x + 0.8 * y + 0.1 * z;
      o[2] = 0.1 * y + 0.9 * z;
    });
    test::ModernLut a2b = b2a;
    a2b.from_pcs = false;
    a2b.matrix = {0.9642 / 2, 0, 0, 0, 0.5, 0, 0, 0, 0.8249 / 2, 0, 0, 0};
    a2b.a_curves = {test::SrgbPara(), test::SrgbPara(), test::SrgbPara()};
    s->dst_bytes[kToLut] = test::ProfileBuilder()
                               .Tag(Signature('A', '2', 'B', '0'), a2b.Build())
                               .Tag(Signature('B', '2', 'A', '0'), b2a.Build())
                               .Build();
    s->dst_bytes[kToGray] = test::ProfileBuilder(Signature('G', 'R', 'A', 'Y'))
                                .Tag(Signature('k', 'T', 'R', 'C'), test::Para(0, {2.2}))
                                .Build();
    ParseProfile(s->srgb_bytes.data(), s->srgb_bytes.size(), kPerceptual, 1, &s->srgb);
    for (int i = 0; i < 3; ++i) {
      ParseProfile(s->dst_bytes[i].data(), s->dst_bytes[i].size(), kPerceptual, 1, &s->dst[i]);
    }
    for (int i = 0; i < kFilePairs; ++i) {
      std::ifstream file(kProfileFiles[i], std::ios::binary);
      s->file_bytes[i].assign(std::istreambuf_iterator<char>(file),
                              std::istreambuf_iterator<char>());
      s->have_file[i] = !s->file_bytes[i].empty() &&
                        ParseProfile(s->file_bytes[i].data(), s->file_bytes[i].size(),
                                     kPerceptual, 1, &s->file[i]);
    }
    std::mt19937 rng(1);
    s->src.resize(kPixels * 4);
    for (auto& b : s->src) {
      b = static_cast<uint8_t>(rng());
    }
    return s;
  }();
  return *setup;
}

size_t DstBytes(Pair pair) {
  return pair == kToGray ? 1 : 4;
}

void RunKvcms(const Setup& s, Pair pair, uint8_t* out, size_t count) {
  if (FromFile(pair)) {
    ConvertPixels(s.src.data(), PixelLayout::kRgba8888, AlphaMode::kUnpremultiplied,
                  &s.file[pair - kFirstFilePair], out, PixelLayout::kRgba8888,
                  AlphaMode::kUnpremultiplied, &s.srgb, count);
    return;
  }
  ConvertPixels(s.src.data(), PixelLayout::kRgba8888, AlphaMode::kUnpremultiplied, &s.srgb, out,
                pair == kToGray ? PixelLayout::kG8 : PixelLayout::kRgba8888,
                AlphaMode::kUnpremultiplied, &s.dst[pair], count);
}

#if defined(KVCMS_HAVE_LCMS2)
cmsHTRANSFORM MakeLcms(const Setup& s, Pair pair, bool float_reference) {
  if (FromFile(pair)) {
    const test::Bytes& bytes = s.file_bytes[pair - kFirstFilePair];
    cmsHPROFILE in =
        cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size()));
    cmsHPROFILE out = cmsOpenProfileFromMem(s.srgb_bytes.data(),
                                            static_cast<cmsUInt32Number>(s.srgb_bytes.size()));
    // kvcms reads CMYK inverted; lcms2's reversed flavour reads the same.
    const bool cmyk = pair == kFromCmyk;
    cmsHTRANSFORM t =
        float_reference
            ? cmsCreateTransform(in, cmyk ? TYPE_CMYK_FLT : TYPE_RGBA_FLT, out, TYPE_RGBA_FLT,
                                 INTENT_RELATIVE_COLORIMETRIC,
                                 cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE)
            : cmsCreateTransform(in, cmyk ? TYPE_CMYK_8_REV : TYPE_RGBA_8, out, TYPE_RGBA_8,
                                 INTENT_RELATIVE_COLORIMETRIC,
                                 cmsFLAGS_NOCACHE | (cmyk ? 0 : cmsFLAGS_COPY_ALPHA));
    cmsCloseProfile(in);
    cmsCloseProfile(out);
    return t;
  }
  cmsHPROFILE in = cmsOpenProfileFromMem(s.srgb_bytes.data(),
                                         static_cast<cmsUInt32Number>(s.srgb_bytes.size()));
  cmsHPROFILE out = cmsOpenProfileFromMem(s.dst_bytes[pair].data(),
                                          static_cast<cmsUInt32Number>(s.dst_bytes[pair].size()));
  cmsHTRANSFORM t;
  if (float_reference) {
    t = cmsCreateTransform(in, TYPE_RGBA_FLT, out, pair == kToGray ? TYPE_GRAY_FLT : TYPE_RGBA_FLT,
                           INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE);
  } else {
    t = cmsCreateTransform(in, TYPE_RGBA_8, out, pair == kToGray ? TYPE_GRAY_8 : TYPE_RGBA_8,
                           INTENT_RELATIVE_COLORIMETRIC,
                           cmsFLAGS_NOCACHE | (pair == kToGray ? 0 : cmsFLAGS_COPY_ALPHA));
  }
  cmsCloseProfile(in);
  cmsCloseProfile(out);
  return t;
}

// Largest difference of `out` (colour channels only) from lcms2 float.
int MaxError(const Setup& s, Pair pair, const std::vector<uint8_t>& out) {
  static std::vector<float> reference[6];
  std::vector<float>& ref = reference[pair];
  const size_t channels = pair == kToGray ? 1 : 4;
  if (ref.empty()) {
    std::vector<float> in(s.src.size());
    for (size_t i = 0; i < in.size(); ++i) {
      // lcms2 takes float CMYK in percent, not inverted.
      in[i] = pair == kFromCmyk ? (255 - s.src[i]) * (100.0f / 255.0f) : s.src[i] / 255.0f;
    }
    ref.resize(kPixels * channels);
    cmsHTRANSFORM t = MakeLcms(s, pair, true);
    cmsDoTransform(t, in.data(), ref.data(), kPixels);
    cmsDeleteTransform(t);
  }
  int worst = 0;
  for (size_t i = 0; i < kPixels; ++i) {
    for (size_t c = 0; c < std::min<size_t>(channels, 3); ++c) {
      const float v = std::clamp(ref[i * channels + c], 0.0f, 1.0f);
      worst = std::max(worst, std::abs(static_cast<int>(v * 255.0f + 0.5f) - out[i * channels + c]));
    }
  }
  return worst;
}
#endif

// The setup with the benchmark's level forced, or null with the benchmark
// skipped when the processor or the pair's profile file is missing.
const Setup* StartKvcms(benchmark::State& state) {
  const Pair pair = static_cast<Pair>(state.range(0));
  const int level = static_cast<int>(state.range(1));
  if (level > DetectProcessorLevel()) {
    state.SkipWithError("processor level not available");
    return nullptr;
  }
  const Setup& s = GetSetup();
  if (FromFile(pair) && !s.have_file[pair - kFirstFilePair]) {
    state.SkipWithError("profile not installed");
    return nullptr;
  }
  SetProcessorLevelForTesting(level);
  return &s;
}

void BM_Kvcms(benchmark::State& state) {
  const Pair pair = static_cast<Pair>(state.range(0));
  const Setup* setup = StartKvcms(state);
  if (!setup) {
    return;
  }
  const Setup& s = *setup;
  std::vector<uint8_t> out(kPixels * DstBytes(pair));
  for (auto _ : state) {
    RunKvcms(s, pair, out.data(), kPixels);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kPixels);
#if defined(KVCMS_HAVE_LCMS2)
  state.counters["max_err"] = MaxError(s, pair, out);
#endif
  SetProcessorLevelForTesting(-1);
}

#if defined(KVCMS_HAVE_LCMS2)
void BM_Lcms2(benchmark::State& state) {
  const Pair pair = static_cast<Pair>(state.range(0));
  const Setup& s = GetSetup();
  if (FromFile(pair) && !s.have_file[pair - kFirstFilePair]) {
    state.SkipWithError("profile not installed");
    return;
  }
  cmsHTRANSFORM t = MakeLcms(s, pair, false);
  std::vector<uint8_t> out(kPixels * DstBytes(pair));
  for (auto _ : state) {
    cmsDoTransform(t, s.src.data(), out.data(), kPixels);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  cmsDeleteTransform(t);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kPixels);
  state.counters["max_err"] = MaxError(s, pair, out);
}
BENCHMARK(BM_Lcms2)->ArgName("pair")->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

// kvcms and lcms2 timed in turn within each iteration, so that both see the
// same machine state; x_lcms2 is the ratio of their median times.
void BM_KvcmsBesideLcms2(benchmark::State& state) {
  const Pair pair = static_cast<Pair>(state.range(0));
  const Setup* setup = StartKvcms(state);
  if (!setup) {
    return;
  }
  const Setup& s = *setup;
  cmsHTRANSFORM t = MakeLcms(s, pair, false);
  std::vector<uint8_t> out(kPixels * DstBytes(pair));
  std::vector<double> times[2];
  auto time = [&out](std::vector<double>& into, auto&& fn) {
    const auto start = std::chrono::steady_clock::now();
    fn();
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
    into.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
  };
  for (auto _ : state) {
    time(times[0], [&] { RunKvcms(s, pair, out.data(), kPixels); });
    time(times[1], [&] { cmsDoTransform(t, s.src.data(), out.data(), kPixels); });
  }
  cmsDeleteTransform(t);
  SetProcessorLevelForTesting(-1);
  auto median = [](std::vector<double>& v) {
    std::nth_element(v.begin(), v.begin() + static_cast<ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  const double kvcms_ms = median(times[0]), lcms2_ms = median(times[1]);
  state.counters["kvcms_ms"] = kvcms_ms;
  state.counters["lcms2_ms"] = lcms2_ms;
  state.counters["x_lcms2"] = kvcms_ms / lcms2_ms;
}
BENCHMARK(BM_KvcmsBesideLcms2)
    ->ArgNames({"pair", "level"})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

void BM_Lcms2CreateTransform(benchmark::State& state) {
  const Pair pair = static_cast<Pair>(state.range(0));
  const Setup& s = GetSetup();
  for (auto _ : state) {
    cmsHTRANSFORM t = MakeLcms(s, pair, false);
    benchmark::DoNotOptimize(t);
    cmsDeleteTransform(t);
  }
}
BENCHMARK(BM_Lcms2CreateTransform)->ArgName("pair")->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
#endif

BENCHMARK(BM_Kvcms)->ArgNames({"pair", "level"})->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1, 2}})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kvcms
