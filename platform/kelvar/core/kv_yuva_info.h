#ifndef KELVAR_CORE_KV_YUVA_INFO_H_
#define KELVAR_CORE_KV_YUVA_INFO_H_

#include <array>
#include <tuple>

#include "kelvar/core/kv_size.h"
#include "kelvar/core/kv_yuv_color_space.h"

// Where the top-left of encoded pixels appears when displayed.
enum KvEncodedOrigin : int {
  kTopLeft_KvEncodedOrigin = 1,
  kTopRight_KvEncodedOrigin = 2,
  kBottomRight_KvEncodedOrigin = 3,
  kBottomLeft_KvEncodedOrigin = 4,
  kLeftTop_KvEncodedOrigin = 5,
  kRightTop_KvEncodedOrigin = 6,
  kRightBottom_KvEncodedOrigin = 7,
  kLeftBottom_KvEncodedOrigin = 8,
  kDefault_KvEncodedOrigin = kTopLeft_KvEncodedOrigin,
};

// Layout of a picture stored as Y, U, V (and A) planes. Values are fixed.
class KvYUVAInfo {
 public:
  static constexpr int kMaxPlanes = 4;

  enum class PlaneConfig : int {
    kUnknown = 0,
    kY_U_V = 1,   // three planes
    kY_V_U = 2,
    kY_UV = 3,    // Y plus interleaved U and V
    kY_VU = 4,
    kYUV = 5,     // one interleaved plane
    kUYV = 6,
    kY_U_V_A = 7,
    kY_V_U_A = 8,
    kY_UV_A = 9,
    kY_VU_A = 10,
    kYUVA = 11,
    kUYVA = 12,
    kLast = kUYVA,
  };

  // Chroma subsampling, as J:a:b.
  enum class Subsampling : int {
    kUnknown = 0,
    k444 = 1,
    k422 = 2,  // half width
    k420 = 3,  // half width and height
    k440 = 4,  // half height
    k411 = 5,  // quarter width
    k410 = 6,  // quarter width, half height
    kLast = k410,
  };

  enum class Siting : int {
    kCentered = 0,
  };

  // Planes of the configuration (0 for kUnknown).
  static int NumPlanes(PlaneConfig config);
  // Channels held by plane i of the configuration (0 when out of range).
  static int NumChannelsInPlane(PlaneConfig config, int i);
  static bool HasAlpha(PlaneConfig config);
  // Horizontal and vertical subsampling factors ({0, 0} for kUnknown).
  static std::tuple<int, int> SubsamplingFactors(Subsampling subsampling);
  // The factors that apply to plane i (Y and A are never subsampled).
  static std::tuple<int, int> PlaneSubsamplingFactors(PlaneConfig config, Subsampling subsampling,
                                                      int plane);
  // Dimensions of each plane for an image of image_dimensions (rounded up
  // for odd sizes; swapped for the origins that transpose). Returns the
  // plane count; 0 (and planes zeroed) for an invalid combination.
  static int PlaneDimensions(KvISize image_dimensions, PlaneConfig config, Subsampling subsampling,
                             KvEncodedOrigin origin, KvISize plane_dimensions[kMaxPlanes]);

  KvYUVAInfo() = default;
  // Invalid (kUnknown) when a dimension is not positive, the configuration
  // or subsampling is unknown, or an interleaved single-plane configuration
  // has subsampling other than 4:4:4.
  KvYUVAInfo(KvISize dimensions, PlaneConfig config, Subsampling subsampling,
             KvYUVColorSpace yuv_color_space, KvEncodedOrigin origin = kTopLeft_KvEncodedOrigin,
             Siting siting_x = Siting::kCentered, Siting siting_y = Siting::kCentered);

  bool isValid() const { return fPlaneConfig != PlaneConfig::kUnknown; }
  KvISize dimensions() const { return fDimensions; }
  int width() const { return fDimensions.width(); }
  int height() const { return fDimensions.height(); }
  PlaneConfig planeConfig() const { return fPlaneConfig; }
  Subsampling subsampling() const { return fSubsampling; }
  KvYUVColorSpace yuvColorSpace() const { return fYUVColorSpace; }
  KvEncodedOrigin origin() const { return fOrigin; }
  Siting sitingX() const { return fSitingX; }
  Siting sitingY() const { return fSitingY; }
  bool hasAlpha() const { return HasAlpha(fPlaneConfig); }
  int numPlanes() const { return NumPlanes(fPlaneConfig); }
  int numChannelsInPlane(int i) const { return NumChannelsInPlane(fPlaneConfig, i); }
  std::tuple<int, int> planeSubsamplingFactors(int plane) const {
    return PlaneSubsamplingFactors(fPlaneConfig, fSubsampling, plane);
  }
  int planeDimensions(KvISize plane_dimensions[kMaxPlanes]) const {
    return PlaneDimensions(fDimensions, fPlaneConfig, fSubsampling, fOrigin, plane_dimensions);
  }

  bool operator==(const KvYUVAInfo&) const = default;

 private:
  KvISize fDimensions;
  PlaneConfig fPlaneConfig = PlaneConfig::kUnknown;
  Subsampling fSubsampling = Subsampling::kUnknown;
  KvYUVColorSpace fYUVColorSpace = kIdentity_KvYUVColorSpace;
  KvEncodedOrigin fOrigin = kTopLeft_KvEncodedOrigin;
  Siting fSitingX = Siting::kCentered;
  Siting fSitingY = Siting::kCentered;
};

#endif  // KELVAR_CORE_KV_YUVA_INFO_H_
