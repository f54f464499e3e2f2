/*
 * Carries an image format over the wire as a union of two forms: a single resource format number,
 * or a plane config, subsampling and channel format together. GetTag decides from the plane type
 * which form applies, and the accessor of that form supplies the value. Read goes the other way
 * and checks the numbers before casting them to the C++ enums.
 */
#include "services/zell/public/cpp/compositing/shared_image_format_wirram_traits.h"

#include "base/check.h"
#include "services/zell/public/wirram/compositing/shared_image_format.wirram.h"
#include "zell_common/resources/resource_format.h"

namespace wirra {

using Tag = zell::wirram::SharedImageFormatDataView::Tag;

// static
Tag UnionTraits<zell::wirram::SharedImageFormatDataView, zell::SharedImageFormat>::GetTag(
    const zell::SharedImageFormat& f) {
  // The union has no form for kUnknown, so a caller must not try to write such a format; the
  // process stops here if it does.
  CHECK(f.plane_type() != zell::SharedImageFormat::PlaneType::kUnknown);
  return f.plane_type() == zell::SharedImageFormat::PlaneType::kMultiPlane ? Tag::kMultiplanarFormat
                                                                           : Tag::kResourceFormat;
}

// static
zell::wirram::ResourceFormat
UnionTraits<zell::wirram::SharedImageFormatDataView, zell::SharedImageFormat>::resource_format(
    const zell::SharedImageFormat& f) {
  // The cast keeps the number, so both enums must number their formats alike; the same holds for
  // the three casts in multiplanar_format.
  return static_cast<zell::wirram::ResourceFormat>(f.resource_format());
}

// static
wirra::InlinedStructPtr<zell::wirram::MultiplanarFormat>
UnionTraits<zell::wirram::SharedImageFormatDataView, zell::SharedImageFormat>::multiplanar_format(
    const zell::SharedImageFormat& f) {
  return zell::wirram::MultiplanarFormat::New(
      static_cast<zell::wirram::PlaneConfig>(f.plane_config()),
      static_cast<zell::wirram::Subsampling>(f.subsampling()),
      static_cast<zell::wirram::ChannelFormat>(f.channel_format()));
}

// static
bool UnionTraits<zell::wirram::SharedImageFormatDataView, zell::SharedImageFormat>::Read(
    zell::wirram::SharedImageFormatDataView data,
    zell::SharedImageFormat* out) {
  if (data.is_resource_format()) {
    // Checked as a plain number first, so only a valid one is cast to ResourceFormat.
    const int32_t value = static_cast<int32_t>(data.resource_format());
    if (!zell::IsValidResourceFormat(value))
      return false;
    *out = zell::SharedImageFormat::SinglePlane(static_cast<zell::ResourceFormat>(value));
    return true;
  }
  if (!data.is_multiplanar_format())
    return false;
  zell::wirram::MultiplanarFormatDataView multiplanar;
  data.GetMultiplanarFormatDataView(&multiplanar);
  if (multiplanar.is_null())
    return false;
  // Unsigned, so one upper comparison also catches negatives: -1 becomes 4294967295 and exceeds
  // the limit. The limits themselves are accepted.
  const uint32_t config = static_cast<uint32_t>(multiplanar.plane_config());
  const uint32_t subsampling = static_cast<uint32_t>(multiplanar.subsampling());
  const uint32_t channel = static_cast<uint32_t>(multiplanar.channel_format());
  if (config > zell::SharedImageFormat::kMaxPlaneConfig ||
      subsampling > zell::SharedImageFormat::kMaxSubsampling ||
      channel > zell::SharedImageFormat::kMaxChannelFormat) {
    return false;
  }
  *out = zell::SharedImageFormat::MultiPlane(
      static_cast<zell::SharedImageFormat::PlaneConfig>(config),
      static_cast<zell::SharedImageFormat::Subsampling>(subsampling),
      static_cast<zell::SharedImageFormat::ChannelFormat>(channel));
  return true;
}

}  // namespace wirra
