#ifndef KELVAR_GPU_ZKX_DEFAULT_FRAMEBUFFER_H_
#define KELVAR_GPU_ZKX_DEFAULT_FRAMEBUFFER_H_

#include <functional>

#include "kelvar/core/kv_color_type.h"
#include "kelvar/core/kv_pixmap.h"
#include "kelvar/gpu/gl/zkx_gl_interface.h"

// GL framebuffer 0 of a context made over real GL (ZkxDirectContext::MakeGL)
// as a drawing surface: the raster engine draws into memory of the surface's
// own, and every GPU flush (KvSurface::flush with flush info) uploads those
// pixels into the framebuffer bound as 0 then, through a texture and a blit.
// With a bottom-left origin the top row lands at the framebuffer's top, as
// GL windows show it.

// The upload for a surface of `width` x `height` pixels of `color_type`
// (RGBA 8888, RGB 888x and RGB 565 have a GL upload); empty for other
// colour types or an interface without the functions it needs. The
// interface must outlive the upload.
std::function<void(const KvPixmap&)> ZkxMakeDefaultFramebufferUpload(
    const ZkxGLInterface* gl,
    int width,
    int height,
    KvColorType color_type,
    bool bottom_left_origin);

#endif  // KELVAR_GPU_ZKX_DEFAULT_FRAMEBUFFER_H_
