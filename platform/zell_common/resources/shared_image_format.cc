/*
 * Answers questions about a tagged format value: how many planes it has, their sizes and channels,
 * whether it has alpha, and its text. The plane type decides which union member counts, and the
 * accessors check it before reading, returning zero values for the wrong kind. The methods here
 * build on those accessors, so they also give defined answers for an unknown format, which mostly
 * behaves like an 8-bit kY_V_U layout.
 */
#include "zell_common/resources/shared_image_format.h"

#include <ostream>

#include "base/check.h"
#include "base/strings/stringprintf.h"

namespace zell {

// The only way here to make a single-plane value; the CHECK keeps values outside the enumeration
// from reaching the switches and range tests below.
SharedImageFormat SharedImageFormat::SinglePlane(ResourceFormat format) {
  CHECK(IsValidResourceFormat(format));
  SharedImageFormat result;
  result.plane_type_ = PlaneType::kSinglePlane;
  result.value_.resource_format = format;
  return result;
}

int SharedImageFormat::NumberOfPlanes() const {
  if (is_single_plane())
    return 1;
  // An unknown format reads as kY_V_U and so counts 3 planes; call IsValid first where that
  // matters.
  return plane_config() == PlaneConfig::kY_UV ? 2 : 3;
}

bool SharedImageFormat::IsValidPlaneIndex(int plane_index) const {
  return plane_index >= 0 && plane_index < NumberOfPlanes();
}

// Does not check the index: any index that is not chroma, even one past the last plane, gets the
// full size. Use IsValidPlaneIndex beforehand.
gfx::Size SharedImageFormat::GetPlaneSize(int plane_index,
                                          const gfx::Size& size) const {
  if (is_single_plane())
    return size;
  bool chroma;
  switch (plane_config()) {
    case PlaneConfig::kY_UV:
    case PlaneConfig::kY_UV_A:
      // U and V share plane 1 here, and plane 2 of kY_UV_A is full-size alpha.
      chroma = plane_index == 1;
      break;
    default:
      // With separate V and U planes, everything after plane 0 is chroma.
      chroma = plane_index != 0;
      break;
  }
  // Rounding up keeps a chroma sample for the last odd column and row: 5x3 gives 3x2, where
  // rounding down would give 2x1.
  return chroma ? gfx::ScaleToCeiledSize(size, 0.5f) : size;
}

int SharedImageFormat::NumChannelsInPlane(int plane_index) const {
  switch (plane_config()) {
    case PlaneConfig::kY_V_U:
      return 1;
    case PlaneConfig::kY_UV:
    case PlaneConfig::kY_UV_A:
      return plane_index == 1 ? 2 : 1;
  }
  // Reached only when the configuration holds a value outside its enumeration.
  return 0;
}

int SharedImageFormat::MultiplanarBitDepth() const {
  switch (channel_format()) {
    case ChannelFormat::k8:
      return 8;
    case ChannelFormat::k10:
      return 10;
    case ChannelFormat::k16:
    case ChannelFormat::k16F:
      return 16;
  }
  return 0;
}

bool SharedImageFormat::HasAlpha() const {
  if (is_single_plane()) {
    switch (resource_format()) {
      case RGBA_8888:
      case RGBA_4444:
      case BGRA_8888:
      case ALPHA_8:
      case RGBA_F16:
      case YUVA_420_TRIPLANAR:
        return true;
      default:
        return false;
    }
  }
  // Relies on enumerator order: configurations with alpha must come from kY_UV_A on, and a new one
  // without alpha must be placed before it. An unknown format reads as kY_V_U and gives false.
  return static_cast<uint8_t>(plane_config()) >= static_cast<uint8_t>(PlaneConfig::kY_UV_A);
}

bool SharedImageFormat::IsCompressed() const {
  return is_single_plane() && resource_format() == ETC1;
}

bool SharedImageFormat::IsYuvResourceFormat() const {
  // A range test, so the YUV formats must stay contiguous from YVU_420 to P010.
  return is_single_plane() && resource_format() >= YVU_420 &&
         resource_format() <= P010;
}

bool SharedImageFormat::IsSinglePlaneRgba8888() const {
  return is_single_plane() && resource_format() == RGBA_8888;
}

namespace {

const char* PlaneConfigText(SharedImageFormat::PlaneConfig config) {
  switch (config) {
    case SharedImageFormat::PlaneConfig::kY_V_U:
      return "Y+V+U";
    case SharedImageFormat::PlaneConfig::kY_UV:
      return "Y+UV";
    case SharedImageFormat::PlaneConfig::kY_UV_A:
      return "Y+UV+A";
  }
  return "?";
}

const char* ChannelFormatText(SharedImageFormat::ChannelFormat format) {
  switch (format) {
    case SharedImageFormat::ChannelFormat::k8:
      return "8 unorm";
    case SharedImageFormat::ChannelFormat::k10:
      return "10 unorm";
    case SharedImageFormat::ChannelFormat::k16:
      return "16 unorm";
    case SharedImageFormat::ChannelFormat::k16F:
      return "16 float";
  }
  return "?";
}

}  // namespace

std::string SharedImageFormat::ToString() const {
  switch (plane_type_) {
    case PlaneType::kUnknown:
      return "Unknown";
    case PlaneType::kSinglePlane:
      return ResourceFormatToString(resource_format());
    // The subsampling text is fixed because k420 is the only enumerator; a second one would need
    // its own text here.
    case PlaneType::kMultiPlane:
      return base::StringPrintf("(%s, %s, %s)", PlaneConfigText(plane_config()),
                                "4:2:0", ChannelFormatText(channel_format()));
  }
  return "Unknown";
}

bool operator==(const SharedImageFormat& a, const SharedImageFormat& b) {
  // Compared first, since the same stored bytes can mean different formats under different plane
  // types.
  if (a.plane_type_ != b.plane_type_)
    return false;
  switch (a.plane_type_) {
    case SharedImageFormat::PlaneType::kUnknown:
      return true;
    case SharedImageFormat::PlaneType::kSinglePlane:
      return a.resource_format() == b.resource_format();
    case SharedImageFormat::PlaneType::kMultiPlane:
      return a.plane_config() == b.plane_config() &&
             a.subsampling() == b.subsampling() &&
             a.channel_format() == b.channel_format();
  }
  return false;
}

std::ostream& operator<<(std::ostream& out, const SharedImageFormat& format) {
  return out << format.ToString();
}

}  // namespace zell
