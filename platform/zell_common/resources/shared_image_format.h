#ifndef ZELL_COMMON_RESOURCES_SHARED_IMAGE_FORMAT_H_
#define ZELL_COMMON_RESOURCES_SHARED_IMAGE_FORMAT_H_

#include <stdint.h>

#include <iosfwd>
#include <string>

#include "gfx/geometry/size.h"
#include "zell_common/resources/resource_format.h"

namespace zell {

// The format of a shared image: none, one single-plane resource format, or a
// multi-plane YUV layout (plane configuration, chroma subsampling, channel
// format). An 8-byte value.
class SharedImageFormat {
 public:
  enum class PlaneType : uint8_t { kUnknown = 0, kSinglePlane = 1, kMultiPlane = 2 };
  // The planes in memory order.
  enum class PlaneConfig : uint8_t { kY_V_U = 0, kY_UV = 1, kY_UV_A = 2 };
  enum class Subsampling : uint8_t { k420 = 0 };
  enum class ChannelFormat : uint8_t { k8 = 0, k10 = 1, k16 = 2, k16F = 3 };

  static constexpr uint8_t kMaxPlaneConfig = 2;
  static constexpr uint8_t kMaxSubsampling = 0;
  static constexpr uint8_t kMaxChannelFormat = 3;

  // The unknown format.
  constexpr SharedImageFormat() = default;

  // CHECKs that |format| is one of the listed resource formats.
  static SharedImageFormat SinglePlane(ResourceFormat format);
  static constexpr SharedImageFormat MultiPlane(PlaneConfig config,
                                                Subsampling subsampling,
                                                ChannelFormat channel_format) {
    return SharedImageFormat(config, subsampling, channel_format);
  }

  constexpr PlaneType plane_type() const { return plane_type_; }
  constexpr bool is_single_plane() const {
    return plane_type_ == PlaneType::kSinglePlane;
  }
  constexpr bool is_multi_plane() const {
    return plane_type_ == PlaneType::kMultiPlane;
  }
  constexpr bool IsValid() const { return plane_type_ != PlaneType::kUnknown; }

  // The resource format of a single-plane format; RGBA_8888 for any other.
  constexpr ResourceFormat resource_format() const {
    return is_single_plane() ? value_.resource_format : RGBA_8888;
  }
  // The parts of a multi-plane format; the zero values for any other.
  constexpr PlaneConfig plane_config() const {
    return is_multi_plane() ? value_.multiplanar.plane_config : PlaneConfig::kY_V_U;
  }
  constexpr Subsampling subsampling() const {
    return is_multi_plane() ? value_.multiplanar.subsampling : Subsampling::k420;
  }
  constexpr ChannelFormat channel_format() const {
    return is_multi_plane() ? value_.multiplanar.channel_format : ChannelFormat::k8;
  }

  // 1 for a single-plane format; for any other 2 with kY_UV, else 3.
  int NumberOfPlanes() const;
  bool IsValidPlaneIndex(int plane_index) const;
  // The size of one plane of an image of |size|: the chroma planes of a
  // multi-plane format are half the size, rounded up.
  gfx::Size GetPlaneSize(int plane_index, const gfx::Size& size) const;
  // Multi-plane formats: channels stored in one plane (0 for an unknown
  // plane configuration).
  int NumChannelsInPlane(int plane_index) const;
  // Multi-plane formats: bits per channel (8, 10, 16, 16).
  int MultiplanarBitDepth() const;
  int ChannelBitDepth() const { return MultiplanarBitDepth(); }

  bool HasAlpha() const;
  // Single-plane ETC1.
  bool IsCompressed() const;
  // Single-plane YVU_420, YUV_420_BIPLANAR, YUVA_420_TRIPLANAR or P010.
  bool IsYuvResourceFormat() const;
  bool IsLegacyMultiplanar() const { return IsYuvResourceFormat(); }
  bool IsSinglePlaneRgba8888() const;

  // Multi-plane: "(Y+UV, 4:2:0, 10 unorm)"; single plane: the resource
  // format's name; unknown: "Unknown".
  std::string ToString() const;

  friend bool operator==(const SharedImageFormat& a, const SharedImageFormat& b);
  friend bool operator!=(const SharedImageFormat& a, const SharedImageFormat& b) {
    return !(a == b);
  }

 private:
  struct Multiplanar {
    PlaneConfig plane_config;
    Subsampling subsampling;
    ChannelFormat channel_format;
  };
  union Value {
    ResourceFormat resource_format;
    Multiplanar multiplanar;
  };

  constexpr SharedImageFormat(PlaneConfig config,
                              Subsampling subsampling,
                              ChannelFormat channel_format)
      : plane_type_(PlaneType::kMultiPlane) {
    value_.multiplanar = {config, subsampling, channel_format};
  }

  PlaneType plane_type_ = PlaneType::kUnknown;
  Value value_{RGBA_8888};
};

static_assert(sizeof(SharedImageFormat) == 8);

std::ostream& operator<<(std::ostream& out, const SharedImageFormat& format);

}  // namespace zell

#endif  // ZELL_COMMON_RESOURCES_SHARED_IMAGE_FORMAT_H_
