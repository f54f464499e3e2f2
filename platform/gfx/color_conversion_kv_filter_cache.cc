/*
 * Builds color filters that convert pixels from one color space to another and keeps recent ones
 * for reuse. Get looks for an entry whose key matches all its arguments and calls MakeFilter on a
 * miss. The resulting ConversionFilter undoes the resource's offset and multiplier, adjusts the
 * range if needed, and applies either one direct transform or two with tone mapping in linear
 * light between them. A filter that cannot be built is returned as null and not stored.
 */
#include "gfx/color_conversion_kv_filter_cache.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "gfx/color_transform.h"
#include "gfx/geometry/point3_f.h"
#include "gfx/geometry/transform.h"

namespace gfx {

namespace {

constexpr float kDefaultHdrPeakNits = 1000;

// A null second_ selects the direct path, on which linear_scale_, peak_ and headroom_ go unread.
class ConversionFilter final : public KvColorFilter {
 public:
  ConversionFilter(float offset,
                   float multiplier,
                   std::optional<Transform> range_adjust,
                   std::unique_ptr<ColorTransform> first,
                   std::unique_ptr<ColorTransform> second,
                   float linear_scale,
                   float peak,
                   float headroom)
      : offset_(offset),
        multiplier_(multiplier),
        range_adjust_(std::move(range_adjust)),
        first_(std::move(first)),
        second_(std::move(second)),
        linear_scale_(linear_scale),
        peak_(peak),
        headroom_(headroom) {}

  KvColor4f filterColor4f(const KvColor4f& color) const override {
    // Subtracts before multiplying: with offset 0.5 and multiplier 2, a stored 0.75 becomes 0.5.
    Point3F v((color.fR - offset_) * multiplier_, (color.fG - offset_) * multiplier_,
              (color.fB - offset_) * multiplier_);
    if (range_adjust_) v = range_adjust_->MapPoint(v);
    first_->Transform(&v, 1);
    if (second_) {
      // Has to run between the transforms, as first_ yields the linear values it works on and
      // second_ encodes them for the destination.
      ToneMap(&v);
      second_->Transform(&v, 1);
    }
    // The finite test comes first because std::clamp would let a NaN through. Infinities become 0
    // as well, not 1. Alpha is passed on unchanged.
    auto clamp = [](float c) { return std::isfinite(c) ? std::clamp(c, 0.0f, 1.0f) : 0.0f; };
    return {clamp(v.x()), clamp(v.y()), clamp(v.z()), color.fA};
  }

 private:
  // Linear light relative to the transform's SDR white, rescaled to the
  // display's SDR white, tone-mapped by the largest channel and scaled back.
  void ToneMap(Point3F* v) const {
    const float y = std::max({v->x(), v->y(), v->z()}) * linear_scale_;
    // Written as a negation so that a NaN is caught too; a zero would otherwise be divided by
    // below.
    if (!(y > 0)) return;
    const float w = peak_ / headroom_;
    const float x = y / headroom_;
    // An extended Reinhard curve that takes the peak exactly to the headroom. With peak_ 4 and
    // headroom_ 2, w is 2: y = 4 gives 2 * 2 * 1.5 / 3 = 2, while y = 1 gives 2 * 0.5 * 1.125 /
    // 1.5 = 0.75.
    const float mapped = headroom_ * x * (1 + x / (w * w)) / (1 + x);
    // One gain for all three channels keeps their ratios. It is applied to the unscaled values, so
    // the result stays in the units second_ expects.
    const float k = mapped / y;
    v->SetPoint(v->x() * k, v->y() * k, v->z() * k);
  }

  const float offset_;
  const float multiplier_;
  const std::optional<Transform> range_adjust_;
  const std::unique_ptr<ColorTransform> first_;
  const std::unique_ptr<ColorTransform> second_;
  const float linear_scale_;
  const float peak_;
  const float headroom_;
};

// Prefers the content light level, then the luminance of the color volume, and takes the default
// when neither is usable.
float PeakNits(const std::optional<HDRMetadata>& metadata) {
  if (metadata) {
    if (metadata->max_content_light_level > 0) {
      return static_cast<float>(metadata->max_content_light_level);
    }
    if (metadata->color_volume_metadata.luminance_max > 0 &&
        std::isfinite(metadata->color_volume_metadata.luminance_max)) {
      return metadata->color_volume_metadata.luminance_max;
    }
  }
  return kDefaultHdrPeakNits;
}

kv_sp<KvColorFilter> MakeFilter(const ColorSpace& src,
                                const ColorSpace& dst,
                                float offset,
                                float multiplier,
                                std::optional<uint32_t> bit_depth,
                                const std::optional<HDRMetadata>& metadata,
                                float sdr_nits,
                                float headroom) {
  if (!std::isfinite(offset) || !std::isfinite(multiplier) || !std::isfinite(sdr_nits) ||
      !std::isfinite(headroom)) {
    return nullptr;
  }
  std::optional<Transform> range_adjust;
  if (bit_depth && *bit_depth > 8 && *bit_depth <= 16 &&
      src.GetRangeID() == ColorSpace::RangeID::LIMITED) {
    // Re-expressed in the 8-bit limited range steps the transform decodes.
    Transform eight_bit;
    if (src.GetRangeAdjustMatrix(8).GetInverse(&eight_bit)) {
      // Applied right to left: the matrix for the real bit depth, then the inverse of the 8-bit
      // one. If no inverse exists, the conversion goes on without this adjustment.
      range_adjust = eight_bit * src.GetRangeAdjustMatrix(static_cast<int>(*bit_depth));
    }
  }

  // The peak in multiples of the display's SDR white: 1000 nits on a 200-nit white gives 5. A
  // white level of zero or less gives 0, which rules out tone mapping below.
  const float peak = sdr_nits > 0 ? PeakNits(metadata) / sdr_nits : 0;
  const float max_relative = std::max(headroom, 1.0f);
  KvcmsMatrix3x3 dst_primaries = {};
  // Tone mapping is used only if the content can be brighter than the display: a peak of 5 against
  // a headroom of 2 qualifies, against 6 it does not. Unavailable destination primaries also lead
  // to the direct transform.
  if (src.IsToneMappedByDefault() && sdr_nits > 0 && peak > max_relative &&
      dst.GetPrimaryMatrix(&dst_primaries)) {
    // Using the destination's primaries lets ToneMap judge the largest channel as the display will
    // show it.
    const ColorSpace linear = ColorSpace::CreateCustom(dst_primaries, ColorSpace::TransferID::LINEAR_HDR);
    std::unique_ptr<ColorTransform> first = ColorTransform::NewColorTransform(src, linear);
    std::unique_ptr<ColorTransform> second = ColorTransform::NewColorTransform(linear, dst);
    if (!first || !second) return nullptr;
    return kv_make_sp<ConversionFilter>(offset, multiplier, std::move(range_adjust),
                                        std::move(first), std::move(second),
                                        ColorSpace::kDefaultSDRWhiteLevel / sdr_nits, peak, max_relative);
  }
  std::unique_ptr<ColorTransform> transform = ColorTransform::NewColorTransform(src, dst);
  if (!transform) return nullptr;
  return kv_make_sp<ConversionFilter>(offset, multiplier, std::move(range_adjust),
                                      std::move(transform), nullptr, 1, 1, 1);
}

}  // namespace

ColorConversionKvFilterCache::ColorConversionKvFilterCache() = default;
ColorConversionKvFilterCache::~ColorConversionKvFilterCache() = default;

kv_sp<KvColorFilter> ColorConversionKvFilterCache::Get(const ColorSpace& src,
                                                       const ColorSpace& dst,
                                                       float resource_offset,
                                                       float resource_multiplier,
                                                       std::optional<uint32_t> src_bit_depth,
                                                       std::optional<HDRMetadata> src_hdr_metadata,
                                                       float dst_sdr_max_luminance_nits,
                                                       float dst_max_luminance_relative) {
  // All the arguments go into the key, because MakeFilter uses each of them.
  Key key{src,           dst,
          resource_offset, resource_multiplier,
          src_bit_depth, src_hdr_metadata,
          dst_sdr_max_luminance_nits, dst_max_luminance_relative};
  for (const Entry& entry : entries_) {
    if (entry.key == key) return entry.filter;
  }
  kv_sp<KvColorFilter> filter =
      MakeFilter(src, dst, resource_offset, resource_multiplier, src_bit_depth, src_hdr_metadata,
                 dst_sdr_max_luminance_nits, dst_max_luminance_relative);
  // Since failures are not remembered, the same arguments are tried afresh on the next call.
  if (!filter) return nullptr;
  // Makes room before adding, so the count stays within kMaxEntries. The entry dropped is the one
  // added first; a hit does not move an entry, so even a busy one gets its turn.
  if (entries_.size() >= kMaxEntries) entries_.erase(entries_.begin());
  entries_.push_back({std::move(key), filter});
  return filter;
}

}  // namespace gfx
