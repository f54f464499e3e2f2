/*
 * Maps delegated ink metadata and ink points to their wire records. Getters hand out the fields
 * for writing, the geometry and time traits included here convert the nested ones, and the two
 * Read functions rebuild the objects. Read and the colour getter are defined out of line, which
 * spares includers the full colour bindings.
 */
#ifndef UI_GFX_WIRRAM_DELEGATED_INK_WIRRAM_TRAITS_H_
#define UI_GFX_WIRRAM_DELEGATED_INK_WIRRAM_TRAITS_H_

#include <stdint.h>

#include "base/time/time.h"
#include "gfx/delegated_ink_metadata.h"
#include "gfx/delegated_ink_point.h"
#include "kelvar/public/wirram/color.wirram-shared.h"
#include "ui/gfx/wirram/delegated_ink.wirram-shared.h"
#include "ui/gfx/wirram/geometry_wirram_traits.h"
#include "wirra/public/cpp/base/time_wirram_traits.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace kelvar::wirram {
// Enough for the declaration of color() below; its definition needs the complete type.
class KvColor;
}

namespace wirra {

// A diameter that is negative or NaN is refused, and so is a presentation
// area with a negative extent.
template <>
struct StructTraits<gfx::wirram::DelegatedInkMetadataDataView, gfx::DelegatedInkMetadata> {
  using M = gfx::DelegatedInkMetadata;
  static const gfx::PointF& point(const M& m) { return m.point(); }
  static double diameter(const M& m) { return m.diameter(); }
  static InlinedStructPtr<kelvar::wirram::KvColor> color(const M& m);
  static base::TimeTicks timestamp(const M& m) { return m.timestamp(); }
  static const gfx::RectF& presentation_area(const M& m) { return m.presentation_area(); }
  static base::TimeTicks frame_time(const M& m) { return m.frame_time(); }
  static bool is_hovering(const M& m) { return m.is_hovering(); }
  static bool Read(gfx::wirram::DelegatedInkMetadataDataView data, M* out);
};

// A point has no range checks of its own: it is refused only if its position or timestamp fails to
// read, and pointer_id is taken as it comes.
template <>
struct StructTraits<gfx::wirram::DelegatedInkPointDataView, gfx::DelegatedInkPoint> {
  static const gfx::PointF& point(const gfx::DelegatedInkPoint& p) { return p.point(); }
  static base::TimeTicks timestamp(const gfx::DelegatedInkPoint& p) { return p.timestamp(); }
  static int32_t pointer_id(const gfx::DelegatedInkPoint& p) { return p.pointer_id(); }
  static bool Read(gfx::wirram::DelegatedInkPointDataView data, gfx::DelegatedInkPoint* out);
};

}  // namespace wirra

#endif  // UI_GFX_WIRRAM_DELEGATED_INK_WIRRAM_TRAITS_H_
