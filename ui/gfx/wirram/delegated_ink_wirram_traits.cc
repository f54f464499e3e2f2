/*
 * Turns wire records back into delegated ink metadata and points, and builds the colour record for
 * writing. Both readers gather the nested fields into locals and assign the output last, so a
 * refused record leaves it unchanged. The full colour bindings are included here because the
 * header only forward-declares the colour record.
 */
#include "ui/gfx/wirram/delegated_ink_wirram_traits.h"

#include "kelvar/public/wirram/color.wirram.h"
#include "ui/gfx/wirram/delegated_ink.wirram.h"

namespace wirra {

// static
InlinedStructPtr<kelvar::wirram::KvColor>
StructTraits<gfx::wirram::DelegatedInkMetadataDataView, gfx::DelegatedInkMetadata>::color(
    const M& m) {
  return kelvar::wirram::KvColor::New(m.color());
}

// static
bool StructTraits<gfx::wirram::DelegatedInkMetadataDataView, gfx::DelegatedInkMetadata>::Read(
    gfx::wirram::DelegatedInkMetadataDataView data,
    M* out) {
  // Written so that NaN is refused too.
  if (!(data.diameter() >= 0))
    return false;
  gfx::PointF point;
  base::TimeTicks timestamp, frame_time;
  gfx::RectF area;
  if (!data.ReadPoint(&point) || !data.ReadTimestamp(&timestamp) ||
      !data.ReadPresentationArea(&area) || !data.ReadFrameTime(&frame_time)) {
    return false;
  }
  // The colour is not read like the other nested fields: its view is fetched, tested for null and
  // only then asked for its value.
  kelvar::wirram::KvColorDataView color;
  data.GetColorDataView(&color);
  if (color.is_null())
    return false;
  *out = gfx::DelegatedInkMetadata(point, data.diameter(), color.value(), timestamp, area,
                                   frame_time, data.is_hovering());
  return true;
}

// static
bool StructTraits<gfx::wirram::DelegatedInkPointDataView, gfx::DelegatedInkPoint>::Read(
    gfx::wirram::DelegatedInkPointDataView data,
    gfx::DelegatedInkPoint* out) {
  gfx::PointF point;
  base::TimeTicks timestamp;
  if (!data.ReadPoint(&point) || !data.ReadTimestamp(&timestamp))
    return false;
  *out = gfx::DelegatedInkPoint(point, timestamp, data.pointer_id());
  return true;
}

}  // namespace wirra
