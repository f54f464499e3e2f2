/*
 * Converts KvColor4f and KvTileMode to and from their wire forms, with the getters and ToWirram on
 * the sending side and Read and FromWirram on the receiving side. The two directions treat a bad
 * tile mode differently: sending replaces it with 0, while reading returns false and leaves the
 * output untouched.
 */
#ifndef KELVAR_PUBLIC_WIRRAM_COLOR_WIRRAM_TRAITS_H_
#define KELVAR_PUBLIC_WIRRAM_COLOR_WIRRAM_TRAITS_H_

#include "kelvar/core/kv_color.h"
#include "kelvar/core/kv_shader.h"
#include "kelvar/public/wirram/color.wirram-shared.h"
#include "kelvar/public/wirram/tile_mode.wirram-shared.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

// The four floats are copied as they stand.
template <>
struct StructTraits<kelvar::wirram::KvColor4fDataView, KvColor4f> {
  static float r(const KvColor4f& c) { return c.fR; }
  static float g(const KvColor4f& c) { return c.fG; }
  static float b(const KvColor4f& c) { return c.fB; }
  static float a(const KvColor4f& c) { return c.fA; }
  static bool Read(kelvar::wirram::KvColor4fDataView data, KvColor4f* out) {
    *out = {data.r(), data.g(), data.b(), data.a()};
    return true;
  }
};

// Both sides number the four modes alike; other wire values are refused.
template <>
struct EnumTraits<kelvar::wirram::TileMode, KvTileMode> {
  static kelvar::wirram::TileMode ToWirram(KvTileMode mode) {
    const int v = static_cast<int>(mode);
    // The upper bound is inclusive: with four modes, 0 to 3 pass through, while -1 or 4 is sent as
    // 0.
    return static_cast<kelvar::wirram::TileMode>(
        v >= 0 && v <= static_cast<int>(KvTileMode::kLastTileMode) ? v : 0);
  }
  static bool FromWirram(kelvar::wirram::TileMode input, KvTileMode* out) {
    const int v = static_cast<int>(input);
    if (v < 0 || v > static_cast<int>(KvTileMode::kLastTileMode))
      return false;
    *out = static_cast<KvTileMode>(v);
    return true;
  }
};

}  // namespace wirra

#endif  // KELVAR_PUBLIC_WIRRAM_COLOR_WIRRAM_TRAITS_H_
