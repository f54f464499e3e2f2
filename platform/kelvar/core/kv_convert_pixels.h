#ifndef KELVAR_CORE_KV_CONVERT_PIXELS_H_
#define KELVAR_CORE_KV_CONVERT_PIXELS_H_

#include <cstddef>

#include "kelvar/core/kv_image_info.h"

// Copies dst_info.width() x dst_info.height() pixels from src to dst,
// converting colour type, alpha type and colour space. src_info must have at
// least that many pixels; only its colour information is used.
//
// Rules:
// - Sources with an opaque alpha type read alpha as 1.
// - Opaque destinations receive premultiplied colour (the colour over black)
//   and store full alpha where the format has an alpha channel.
// - Alpha-only sources read as black with their alpha; alpha-only
//   destinations keep just the alpha.
// - Gray destinations take the Rec. 709 luma of the colour.
// - Colour spaces convert only when both are set and differ.
// Returns false (writing nothing) for an unknown colour type, an alpha type
// that does not suit its colour type, or row strides shorter than a row.
bool KvConvertPixels(const KvImageInfo& dst_info, void* dst, size_t dst_row_bytes,
                     const KvImageInfo& src_info, const void* src, size_t src_row_bytes);

#endif  // KELVAR_CORE_KV_CONVERT_PIXELS_H_
