/*
 * Translates the platform's colour numbers through four switches, one per attribute, into the ids
 * of a VideoColorSpace, and lets ToGfxColorSpace turn that into the final colour space. A number
 * without a case becomes INVALID rather than an error, which leaves any guessing to that last
 * step.
 */
#include "media/base/media_type_color_space.h"

#include "media/base/video_color_space.h"

namespace media {
namespace {

using P = VideoColorSpace::PrimaryID;
using T = VideoColorSpace::TransferID;
using M = VideoColorSpace::MatrixID;

// The platform's numbering differs from H.273, so a plain cast would pick the wrong id: BT.709 is
// 2 here but 1 there.
P ToPrimaries(uint32_t v) {
  switch (v) {
    case 2:
      return P::BT709;
    case 3:
      return P::BT470M;
    case 4:
      return P::BT470BG;
    case 5:
      return P::SMPTE170M;
    case 6:
      return P::SMPTE240M;
    case 9:
      return P::BT2020;
    case 11:
      return P::SMPTEST432_1;  // DCI-P3
    default:
      return P::INVALID;
  }
}

T ToTransfer(uint32_t v) {
  switch (v) {
    case 4:
      return T::GAMMA22;
    case 5:
      return T::BT709;
    case 6:
      return T::SMPTE240M;
    case 7:
      return T::IEC61966_2_1;
    case 8:
      return T::GAMMA28;
    case 13:
      return T::BT2020_10;
    case 15:
      return T::SMPTEST2084;
    case 16:
      return T::ARIB_STD_B67;  // hybrid log-gamma
    default:
      return T::INVALID;
  }
}

M ToMatrix(uint32_t v) {
  switch (v) {
    case 1:
      return M::BT709;
    case 2:
      return M::SMPTE170M;
    case 3:
      return M::SMPTE240M;
    case 4:
      return M::BT2020_NCL;
    case 5:
      return M::BT2020_CL;
    default:
      return M::INVALID;
  }
}

gfx::ColorSpace::RangeID ToRange(uint32_t v) {
  switch (v) {
    case 1:
      return gfx::ColorSpace::RangeID::FULL;
    // Three limited ranges fold into one LIMITED, so the difference between them is lost.
    case 2:
    case 3:
    case 4:
      return gfx::ColorSpace::RangeID::LIMITED;
    default:
      return gfx::ColorSpace::RangeID::INVALID;
  }
}

}  // namespace

gfx::ColorSpace GetMediaTypeColorSpace(const MediaTypeColorAttributes& a) {
  // 0 has no case in any of the four switches, so an absent attribute ends up INVALID just like an
  // unknown number.
  const VideoColorSpace cs(ToPrimaries(a.primaries.value_or(0)), ToTransfer(a.transfer.value_or(0)),
                           ToMatrix(a.matrix.value_or(0)), ToRange(a.nominal_range.value_or(0)));
  return cs.ToGfxColorSpace();
}

}  // namespace media
