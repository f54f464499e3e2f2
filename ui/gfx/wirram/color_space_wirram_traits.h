/*
 * Carries colour spaces, buffer formats and buffer usages between the graphics library's types and
 * their wire forms. The plain enumerations cross by equal number up to their last value, while
 * buffer usage maps its last two values by name. A colour space is written through one getter for
 * each wire field, and Read rebuilds it from four ids and two float arrays. Read relies on the
 * enum mappings here for its ids, and returns false without touching the output when an id or an
 * array length is wrong.
 */
#ifndef UI_GFX_WIRRAM_COLOR_SPACE_WIRRAM_TRAITS_H_
#define UI_GFX_WIRRAM_COLOR_SPACE_WIRRAM_TRAITS_H_

#include <algorithm>
#include <array>
#include <vector>

#include "gfx/buffer_types.h"
#include "gfx/color_space.h"
#include "ui/gfx/wirram/buffer_types.wirram-shared.h"
#include "ui/gfx/wirram/color_space.wirram-shared.h"
#include "ui/gfx/wirram/gfx_enum_wirram_traits.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

// The bound follows the native enum's kMaxValue, so a value added there widens the accepted range
// by itself; the wire enum must gain the same number along with it.
template <>
struct EnumTraits<gfx::wirram::ColorSpacePrimaryID, gfx::ColorSpace::PrimaryID>
    : SameNumberEnumTraits<gfx::wirram::ColorSpacePrimaryID,
                           gfx::ColorSpace::PrimaryID,
                           static_cast<int>(gfx::ColorSpace::PrimaryID::kMaxValue)> {};
template <>
struct EnumTraits<gfx::wirram::ColorSpaceTransferID, gfx::ColorSpace::TransferID>
    : SameNumberEnumTraits<gfx::wirram::ColorSpaceTransferID,
                           gfx::ColorSpace::TransferID,
                           static_cast<int>(gfx::ColorSpace::TransferID::kMaxValue)> {};
template <>
struct EnumTraits<gfx::wirram::ColorSpaceMatrixID, gfx::ColorSpace::MatrixID>
    : SameNumberEnumTraits<gfx::wirram::ColorSpaceMatrixID,
                           gfx::ColorSpace::MatrixID,
                           static_cast<int>(gfx::ColorSpace::MatrixID::kMaxValue)> {};
template <>
struct EnumTraits<gfx::wirram::ColorSpaceRangeID, gfx::ColorSpace::RangeID>
    : SameNumberEnumTraits<gfx::wirram::ColorSpaceRangeID,
                           gfx::ColorSpace::RangeID,
                           static_cast<int>(gfx::ColorSpace::RangeID::kMaxValue)> {};
template <>
struct EnumTraits<gfx::wirram::BufferFormat, gfx::BufferFormat>
    : SameNumberEnumTraits<gfx::wirram::BufferFormat,
                           gfx::BufferFormat,
                           static_cast<int>(gfx::BufferFormat::LAST)> {};

// The last two usages are numbered in the opposite order on the wire.
template <>
struct EnumTraits<gfx::wirram::BufferUsage, gfx::BufferUsage> {
  static gfx::wirram::BufferUsage ToWirram(gfx::BufferUsage usage) {
    // The two named cases must cross by name: the native 9 goes out as 10 and the native 10 as 9.
    // A plain cast would swap their meaning at the receiver.
    switch (usage) {
      case gfx::BufferUsage::SCANOUT_FRONT_RENDERING:
        return gfx::wirram::BufferUsage::SCANOUT_FRONT_RENDERING;
      case gfx::BufferUsage::VEA_READ_CAMERA_AND_CPU_READ_WRITE:
        return gfx::wirram::BufferUsage::VEA_READ_CAMERA_AND_CPU_READ_WRITE;
      default: {
        const int v = static_cast<int>(usage);
        // Values 0 to 8 have the same number on both sides; a number above 10 has no wire value
        // and goes out as 0, so 11 becomes 0.
        return static_cast<gfx::wirram::BufferUsage>(v <= 8 ? v : 0);
      }
    }
  }
  static bool FromWirram(gfx::wirram::BufferUsage input, gfx::BufferUsage* out) {
    switch (input) {
      case gfx::wirram::BufferUsage::SCANOUT_FRONT_RENDERING:
        *out = gfx::BufferUsage::SCANOUT_FRONT_RENDERING;
        return true;
      case gfx::wirram::BufferUsage::VEA_READ_CAMERA_AND_CPU_READ_WRITE:
        *out = gfx::BufferUsage::VEA_READ_CAMERA_AND_CPU_READ_WRITE;
        return true;
      default: {
        const int v = static_cast<int>(input);
        // The cases above have taken 9 and 10, so whatever is left beyond 8 is unknown and *out is
        // not written.
        if (v < 0 || v > 8)
          return false;
        *out = static_cast<gfx::BufferUsage>(v);
        return true;
      }
    }
  }
};

// The getters and the reader of every colour-space record: the graphics
// module's and the stable decoder module's carry the same fields under the
// same names. The ids are range-checked by the validator and the arrays
// held to 9 and 7 floats; the stored form is rebuilt as it stands.
template <typename DataView>
struct ColorSpaceStructTraitsBase {
  static gfx::ColorSpace::PrimaryID primaries(const gfx::ColorSpace& c) { return c.GetPrimaryID(); }
  static gfx::ColorSpace::TransferID transfer(const gfx::ColorSpace& c) {
    return c.GetTransferID();
  }
  static gfx::ColorSpace::MatrixID matrix(const gfx::ColorSpace& c) { return c.GetMatrixID(); }
  static gfx::ColorSpace::RangeID range(const gfx::ColorSpace& c) { return c.GetRangeID(); }
  static std::vector<float> custom_primary_matrix(const gfx::ColorSpace& c) {
    return {c.custom_primary_matrix().begin(), c.custom_primary_matrix().end()};
  }
  static std::vector<float> transfer_params(const gfx::ColorSpace& c) {
    return {c.transfer_params().begin(), c.transfer_params().end()};
  }
  static bool Read(DataView data, gfx::ColorSpace* out) {
    gfx::ColorSpace::PrimaryID primaries;
    gfx::ColorSpace::TransferID transfer;
    gfx::ColorSpace::MatrixID matrix;
    gfx::ColorSpace::RangeID range;
    // The ids land in locals first, so a failed read leaves *out as it was.
    if (!data.ReadPrimaries(&primaries) || !data.ReadTransfer(&transfer) ||
        !data.ReadMatrix(&matrix) || !data.ReadRange(&range)) {
      return false;
    }
    ArrayDataView<float> primary_matrix, params;
    data.GetCustomPrimaryMatrixDataView(&primary_matrix);
    data.GetTransferParamsDataView(&params);
    // copy_n below trusts the counts it is given, so the lengths are settled first: with 8 matrix
    // floats the copy would read past the array.
    if (primary_matrix.size() != 9 || params.size() != 7)
      return false;
    std::array<float, 9> m;
    std::array<float, 7> p;
    std::copy_n(primary_matrix.data(), 9, m.begin());
    std::copy_n(params.data(), 7, p.begin());
    *out = gfx::ColorSpace(primaries, transfer, matrix, range, m, p);
    return true;
  }
};

// The base supplies all the members; another record with the same field names needs only a
// declaration like this with its own view.
template <>
struct StructTraits<gfx::wirram::ColorSpaceDataView, gfx::ColorSpace>
    : ColorSpaceStructTraitsBase<gfx::wirram::ColorSpaceDataView> {};

}  // namespace wirra

#endif  // UI_GFX_WIRRAM_COLOR_SPACE_WIRRAM_TRAITS_H_
