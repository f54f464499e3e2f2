// 8-bit RGBA conversions of one megapixel (to a matrix profile, to and from
// table profiles, to gray; inverted CMYK from the system's default CMYK
// profile when installed), kvcms at each processor level beside lcms2 (its optimised 8-bit path, transform built once). The
// max_err counters give the largest 8-bit difference from lcms2 in float
// mode without optimisation, over the same pixels.
//
// BM_KvcmsBesideLcms2 (times in turn, ratio of medians of 5 repetitions, a
// loaded 15-core Zen 3): at the AVX2 level 0.39 of lcms2's time to the
// matrix profile, 0.34 to the table profile and 0.25 from CMYK; at the
// portable level 0.84, 0.67 and 0.52.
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

enum Pair { kToDisplayP3, kToLut, kToGray, kFromCmyk };

constexpr char kCmykProfile[] = "/usr/share/color/icc/ghostscript/default_cmyk.icc";

struct Setup {
  test::Bytes srgb_bytes, dst_bytes[3], cmyk_bytes;
  ParsedProfile srgb, dst[3], cmyk;
  bool have_cmyk = false;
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
    std::ifstream cmyk_file(kCmykProfile, std::ios::binary);
    s->cmyk_bytes.assign(std::istreambuf_iterator<char>(cmyk_file), std::istreambuf_iterator<char>());
    s->have_cmyk = !s->cmyk_bytes.empty() &&
                   ParseProfile(s->cmyk_bytes.data(), s->cmyk_bytes.size(), kPerceptual, 1, &s->cmyk);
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
  if (pair == kFromCmyk) {
    ConvertPixels(s.src.data(), PixelLayout::kRgba8888, AlphaMode::kUnpremultiplied, &s.cmyk, out,
                  PixelLayout::kRgba8888, AlphaMode::kUnpremultiplied, &s.srgb, count);
    return;
  }
  ConvertPixels(s.src.data(), PixelLayout::kRgba8888, AlphaMode::kUnpremultiplied, &s.srgb, out,
                pair == kToGray ? PixelLayout::kG8 : PixelLayout::kRgba8888,
                AlphaMode::kUnpremultiplied, &s.dst[pair], count);
}

#if defined(KVCMS_HAVE_LCMS2)
cmsHTRANSFORM MakeLcms(const Setup& s, Pair pair, bool float_reference) {
  if (pair == kFromCmyk) {
    // kvcms reads CMYK inverted; lcms2's reversed flavour reads the same.
    cmsHPROFILE in = cmsOpenProfileFromMem(s.cmyk_bytes.data(),
                                           static_cast<cmsUInt32Number>(s.cmyk_bytes.size()));
    cmsHPROFILE out = cmsOpenProfileFromMem(s.srgb_bytes.data(),
                                            static_cast<cmsUInt32Number>(s.srgb_bytes.size()));
    cmsHTRANSFORM t =
        float_reference
            ? cmsCreateTransform(in, TYPE_CMYK_FLT, out, TYPE_RGBA_FLT, INTENT_RELATIVE_COLORIMETRIC,
                                 cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE)
            : cmsCreateTransform(in, TYPE_CMYK_8_REV, out, TYPE_RGBA_8,
                                 INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE);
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
  static std::vector<float> reference[4];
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
// skipped when the processor or the CMYK profile is missing.
const Setup* StartKvcms(benchmark::State& state) {
  const Pair pair = static_cast<Pair>(state.range(0));
  const int level = static_cast<int>(state.range(1));
  if (level > DetectProcessorLevel()) {
    state.SkipWithError("processor level not available");
    return nullptr;
  }
  const Setup& s = GetSetup();
  if (pair == kFromCmyk && !s.have_cmyk) {
    state.SkipWithError("no CMYK profile installed");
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
  if (pair == kFromCmyk && !s.have_cmyk) {
    state.SkipWithError("no CMYK profile installed");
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
BENCHMARK(BM_Lcms2)->ArgName("pair")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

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
    ->ArgsProduct({{0, 1, 3}, {0, 1, 2}})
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

BENCHMARK(BM_Kvcms)->ArgNames({"pair", "level"})->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2}})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kvcms
