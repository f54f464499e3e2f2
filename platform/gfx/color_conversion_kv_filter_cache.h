#ifndef GFX_COLOR_CONVERSION_KV_FILTER_CACHE_H_
#define GFX_COLOR_CONVERSION_KV_FILTER_CACHE_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "gfx/color_space.h"
#include "gfx/hdr_metadata.h"
#include "kelvar/core/kv_color_filter.h"
#include "kelvar/core/kv_ref_cnt.h"

namespace gfx {

// Colour filters that convert drawn values from one colour space to
// another, kept for reuse. A filter works on unpremultiplied colours and
// keeps alpha:
//   1. v = (v - resource_offset) * resource_multiplier per channel (the
//      values as the resource stores them, RGB or Y, U, V);
//   2. with a bit depth above 8 and a limited-range source, the range
//      expansion of that depth (ColorSpace::GetRangeAdjustMatrix) replaces
//      the 8-bit one;
//   3. the ColorTransform from the source to the destination space; for a
//      tone-mapped source (PQ, HLG) whose peak exceeds the destination's
//      headroom the transform runs in two halves with the tone map between:
//      in linear light of the destination primaries, relative to
//      |dst_sdr_max_luminance_nits|, the largest channel y maps to
//      M * g(y / M) with g(x) = x (1 + x / w^2) / (1 + x) and w = P / M, so
//      the source peak P lands on the headroom M
//      (|dst_max_luminance_relative|) and dark values barely move. P is the
//      metadata's content light level, else its mastering maximum, else
//      1000 nits, relative to the SDR white.
// Results are clamped to [0, 1] by the colour filter. Not thread-safe; the
// filters it hands out are immutable and may be used anywhere.
class ColorConversionKvFilterCache {
 public:
  // Distinct keys kept at most; the oldest goes first.
  static constexpr size_t kMaxEntries = 32;

  ColorConversionKvFilterCache();
  ColorConversionKvFilterCache(const ColorConversionKvFilterCache&) = delete;
  ColorConversionKvFilterCache& operator=(const ColorConversionKvFilterCache&) = delete;
  ~ColorConversionKvFilterCache();

  // Null when no transform exists between the spaces (an invalid space)
  // or a parameter is not finite.
  kv_sp<KvColorFilter> Get(const ColorSpace& src,
                           const ColorSpace& dst,
                           float resource_offset,
                           float resource_multiplier,
                           std::optional<uint32_t> src_bit_depth,
                           std::optional<HDRMetadata> src_hdr_metadata,
                           float dst_sdr_max_luminance_nits,
                           float dst_max_luminance_relative);

  size_t size() const { return entries_.size(); }

 private:
  struct Key {
    ColorSpace src;
    ColorSpace dst;
    float resource_offset;
    float resource_multiplier;
    std::optional<uint32_t> src_bit_depth;
    std::optional<HDRMetadata> src_hdr_metadata;
    float dst_sdr_max_luminance_nits;
    float dst_max_luminance_relative;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct Entry {
    Key key;
    kv_sp<KvColorFilter> filter;
  };

  std::vector<Entry> entries_;
};

}  // namespace gfx

#endif  // GFX_COLOR_CONVERSION_KV_FILTER_CACHE_H_
