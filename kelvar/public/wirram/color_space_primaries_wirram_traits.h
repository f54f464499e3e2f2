/*
 * Moves a KvColorSpacePrimaries value through a message: the static getters supply its fields when
 * one is written, and Read rebuilds the struct from the data view on the receiving side.
 */
#ifndef KELVAR_PUBLIC_WIRRAM_COLOR_SPACE_PRIMARIES_WIRRAM_TRAITS_H_
#define KELVAR_PUBLIC_WIRRAM_COLOR_SPACE_PRIMARIES_WIRRAM_TRAITS_H_

#include "kelvar/core/kv_color_space.h"
#include "kelvar/public/wirram/color_space_primaries.wirram-shared.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

// The eight floats are copied as they stand.
template <>
struct StructTraits<kelvar::wirram::KvColorSpacePrimariesDataView, KvColorSpacePrimaries> {
  static float rX(const KvColorSpacePrimaries& p) { return p.fRX; }
  static float rY(const KvColorSpacePrimaries& p) { return p.fRY; }
  static float gX(const KvColorSpacePrimaries& p) { return p.fGX; }
  static float gY(const KvColorSpacePrimaries& p) { return p.fGY; }
  static float bX(const KvColorSpacePrimaries& p) { return p.fBX; }
  static float bY(const KvColorSpacePrimaries& p) { return p.fBY; }
  static float wX(const KvColorSpacePrimaries& p) { return p.fWX; }
  static float wY(const KvColorSpacePrimaries& p) { return p.fWY; }
  // The brace list works by position, not by name, so two swapped entries would still compile and
  // quietly mix up the coordinates.
  static bool Read(kelvar::wirram::KvColorSpacePrimariesDataView data, KvColorSpacePrimaries* out) {
    *out = {data.rX(), data.rY(), data.gX(), data.gY(), data.bX(), data.bY(), data.wX(), data.wY()};
    // No value is refused, so true says nothing about the range of the floats.
    return true;
  }
};

}  // namespace wirra

#endif  // KELVAR_PUBLIC_WIRRAM_COLOR_SPACE_PRIMARIES_WIRRAM_TRAITS_H_
