#ifndef KELVAR_EXT_RGBA_TO_YUVA_H_
#define KELVAR_EXT_RGBA_TO_YUVA_H_

#include <cstddef>
#include <cstdint>

#include "kelvar/core/kv_image.h"
#include "kelvar/core/kv_pixmap.h"
#include "kelvar/core/kv_rect.h"
#include "kelvar/core/kv_surface.h"
#include "kelvar/core/kv_yuva_info.h"

namespace kelvar {

// Y and 4:2:0 chroma of `rgba` (RGBA_8888) in `space`: each chroma sample
// averages its 2x2 block (what of it lies inside, at odd edges). U and V
// samples are `chroma_step` bytes apart in their rows (1: planar, 2: the
// interleaved UV of NV12, with `v` = `u` + 1). False for an unread space
// or another colour type.
bool ConvertRGBAToYUV420(const KvPixmap& rgba,
                         KvYUVColorSpace space,
                         uint8_t* y,
                         size_t y_stride,
                         uint8_t* u,
                         uint8_t* v,
                         size_t uv_stride,
                         int chroma_step);

// Draws `src_image`, scaled to `dst_region` (empty: the whole image area),
// into the Y and interleaved UV planes of `dst_surfaces` laid out as
// `dst_yuva_info` says (Y_UV, 4:2:0; the surfaces Alpha_8 and R8G8).
// `clear_destination` first sets the planes outside the region to the bars
// video frames are letterboxed with: luma 0 and neutral chroma (128), in
// either range.
// False, with the planes untouched, for another layout, planes of the wrong
// size or type, or a region that does not lie inside the image area.
bool BlitRGBAToYUVA(KvImage* src_image,
                    KvSurface* dst_surfaces[KvYUVAInfo::kMaxPlanes],
                    const KvYUVAInfo& dst_yuva_info,
                    const KvRect& dst_region = KvRect::MakeEmpty(),
                    bool clear_destination = false);

}  // namespace kelvar

#endif  // KELVAR_EXT_RGBA_TO_YUVA_H_
