#ifndef UI_GFX_WIRRAM_DISPLAY_COLOR_SPACES_WIRRAM_TRAITS_H_
#define UI_GFX_WIRRAM_DISPLAY_COLOR_SPACES_WIRRAM_TRAITS_H_

#include <array>

#include "gfx/buffer_types.h"
#include "gfx/color_space.h"
#include "gfx/display_color_spaces.h"
#include "kelvar/core/kv_color_space.h"
#include "kelvar/public/wirram/color_space_primaries_wirram_traits.h"
#include "ui/gfx/wirram/color_space_wirram_traits.h"
#include "ui/gfx/wirram/hdr_metadata.wirram-shared.h"
#include "wirra/public/cpp/bindings/array_traits.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

// The six configurations in the order of gfx::DisplayColorSpaces on both
// ends (the validator has checked the counts); a colour space or buffer
// format the readers refuse refuses the record, and the luminances are
// taken only after everything else read.
template <>
struct StructTraits<gfx::wirram::DisplayColorSpacesDataView, gfx::DisplayColorSpaces> {
  using D = gfx::DisplayColorSpaces;
  static const std::array<gfx::ColorSpace, D::kConfigCount>& color_spaces(const D& d) {
    return d.color_spaces();
  }
  static const std::array<gfx::BufferFormat, D::kConfigCount>& buffer_formats(const D& d) {
    return d.buffer_formats();
  }
  static const KvColorSpacePrimaries& primaries(const D& d) { return d.GetPrimaries(); }
  static float sdr_max_luminance_nits(const D& d) { return d.GetSDRMaxLuminanceNits(); }
  static float hdr_max_luminance_relative(const D& d) { return d.GetHDRMaxLuminanceRelative(); }
  static bool Read(gfx::wirram::DisplayColorSpacesDataView data, D* out) {
    KvColorSpacePrimaries primaries;
    if (!data.ReadColorSpaces(&out->color_spaces()) ||
        !data.ReadBufferFormats(&out->buffer_formats()) || !data.ReadPrimaries(&primaries)) {
      return false;
    }
    out->SetPrimaries(primaries);
    out->SetSDRMaxLuminanceNits(data.sdr_max_luminance_nits());
    out->SetHDRMaxLuminanceRelative(data.hdr_max_luminance_relative());
    return true;
  }
};

}  // namespace wirra

#endif  // UI_GFX_WIRRAM_DISPLAY_COLOR_SPACES_WIRRAM_TRAITS_H_
