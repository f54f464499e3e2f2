/*
 * Works out the plane count, channels and plane sizes of a YUV(A) layout, and builds a checked
 * KvYUVAInfo from them. PlaneDimensions takes the count from NumPlanes and the divisors from
 * PlaneSubsamplingFactors, which falls back on SubsamplingFactors for chroma. The constructor uses
 * PlaneDimensions as its validity test and keeps the defaults when that returns 0.
 */
#include "kelvar/core/kv_yuva_info.h"

#include <cstdint>
#include <utility>

namespace {

using PC = KvYUVAInfo::PlaneConfig;
using SS = KvYUVAInfo::Subsampling;

bool IsSinglePlane(PC config) {
  return config == PC::kYUV || config == PC::kUYV || config == PC::kYUVA || config == PC::kUYVA;
}

// Relies on the numeric order of the enum: origins 5 to 8 exchange width and height, 1 to 4 do
// not.
bool Transposes(KvEncodedOrigin origin) {
  return origin >= kLeftTop_KvEncodedOrigin;
}

}  // namespace

int KvYUVAInfo::NumPlanes(PlaneConfig config) {
  switch (config) {
    case PC::kUnknown: return 0;
    case PC::kY_U_V:
    case PC::kY_V_U: return 3;
    case PC::kY_UV:
    case PC::kY_VU: return 2;
    case PC::kYUV:
    case PC::kUYV: return 1;
    case PC::kY_U_V_A:
    case PC::kY_V_U_A: return 4;
    case PC::kY_UV_A:
    case PC::kY_VU_A: return 3;
    case PC::kYUVA:
    case PC::kUYVA: return 1;
  }
  return 0;
}

int KvYUVAInfo::NumChannelsInPlane(PlaneConfig config, int i) {
  // This check also covers kUnknown, which has no planes, so the default case below is reached
  // only for real one-channel planes. For kY_UV_A, planes 0, 1 and 2 give 1, 2 and 1.
  if (i < 0 || i >= NumPlanes(config)) return 0;
  switch (config) {
    case PC::kY_UV:
    case PC::kY_VU:
    case PC::kY_UV_A:
    case PC::kY_VU_A:
      return i == 1 ? 2 : 1;
    case PC::kYUV:
    case PC::kUYV:
      return 3;
    case PC::kYUVA:
    case PC::kUYVA:
      return 4;
    default:
      return 1;
  }
}

bool KvYUVAInfo::HasAlpha(PlaneConfig config) {
  switch (config) {
    case PC::kY_U_V_A:
    case PC::kY_V_U_A:
    case PC::kY_UV_A:
    case PC::kY_VU_A:
    case PC::kYUVA:
    case PC::kUYVA:
      return true;
    default:
      return false;
  }
}

std::tuple<int, int> KvYUVAInfo::SubsamplingFactors(Subsampling subsampling) {
  switch (subsampling) {
    case SS::kUnknown: return {0, 0};
    case SS::k444: return {1, 1};
    case SS::k422: return {2, 1};
    case SS::k420: return {2, 2};
    case SS::k440: return {1, 2};
    case SS::k411: return {4, 1};
    case SS::k410: return {4, 2};
  }
  return {0, 0};
}

std::tuple<int, int> KvYUVAInfo::PlaneSubsamplingFactors(PlaneConfig config, Subsampling subsampling,
                                                         int plane) {
  if (config == PC::kUnknown || subsampling == SS::kUnknown || plane < 0 ||
      plane >= NumPlanes(config)) {
    return {0, 0};
  }
  // The chroma planes are 1 (and 2 for three separate chroma-and-luma
  // planes); luma (0) and alpha (last with alpha) are full size.
  const bool chroma = plane == 1 || (plane == 2 && (config == PC::kY_U_V || config == PC::kY_V_U ||
                                                    config == PC::kY_U_V_A || config == PC::kY_V_U_A));
  // Plane 2 depends on the layout: in kY_U_V it is V and takes the subsampling factors, in kY_UV_A
  // it is alpha and stays {1, 1}.
  if (IsSinglePlane(config) || !chroma) return {1, 1};
  return SubsamplingFactors(subsampling);
}

int KvYUVAInfo::PlaneDimensions(KvISize image_dimensions, PlaneConfig config, Subsampling subsampling,
                                KvEncodedOrigin origin, KvISize plane_dimensions[kMaxPlanes]) {
  // Cleared before any check, so a refused call leaves zeroes and so do the entries past the plane
  // count.
  for (int i = 0; i < kMaxPlanes; ++i) plane_dimensions[i] = {0, 0};
  int w = image_dimensions.width(), h = image_dimensions.height();
  if (w <= 0 || h <= 0 || config == PC::kUnknown || subsampling == SS::kUnknown) return 0;
  if (IsSinglePlane(config) && subsampling != SS::k444) return 0;
  // The swap must precede the division, because the factors apply to the axes of the stored
  // planes. A 101x50 image in 4:2:2 with a transposing origin becomes 50x101, and its chroma
  // planes 25x101.
  if (Transposes(origin)) std::swap(w, h);
  const int n = NumPlanes(config);
  for (int i = 0; i < n; ++i) {
    // Adding the factor less one rounds up: width 5 with factor 4 gives (5 + 3) / 4 = 2, so the
    // last column keeps a chroma sample.
    auto [fx, fy] = PlaneSubsamplingFactors(config, subsampling, i);
    // 64-bit sums: dimensions near INT32_MAX do not overflow.
    plane_dimensions[i] = {static_cast<int32_t>((static_cast<int64_t>(w) + fx - 1) / fx),
                           static_cast<int32_t>((static_cast<int64_t>(h) + fy - 1) / fy)};
  }
  return n;
}

KvYUVAInfo::KvYUVAInfo(KvISize dimensions, PlaneConfig config, Subsampling subsampling,
                       KvYUVColorSpace yuv_color_space, KvEncodedOrigin origin, Siting siting_x,
                       Siting siting_y) {
  KvISize planes[kMaxPlanes];
  // The range checks come first because PlaneDimensions divides by the factors, and a subsampling
  // value outside the enum gives {0, 0} for chroma.
  if (static_cast<int>(config) <= 0 || static_cast<int>(config) > static_cast<int>(PC::kLast) ||
      static_cast<int>(subsampling) <= 0 ||
      static_cast<int>(subsampling) > static_cast<int>(SS::kLast) ||
      PlaneDimensions(dimensions, config, subsampling, origin, planes) == 0) {
    return;
  }
  // Colour space, origin and sitings are stored as given; they play no part in validity.
  fDimensions = dimensions;
  fPlaneConfig = config;
  fSubsampling = subsampling;
  fYUVColorSpace = yuv_color_space;
  fOrigin = origin;
  fSitingX = siting_x;
  fSitingY = siting_y;
}
