/*
 * Builds the callback that copies a surface's CPU pixels into GL framebuffer 0. The colour type,
 * the size and the GL entry points are checked once, when the callback is made, and an empty
 * function tells the caller that no upload is possible. Each run fills a temporary texture, blits
 * it through a temporary framebuffer and deletes both. The callback makes GL calls, so a GL
 * context must be current on the thread that runs it.
 */
#include "kelvar/gpu/zkx_default_framebuffer.h"

namespace {

// The GL values the upload uses.
constexpr ZkxGLenum kTexture2D = 0x0DE1;
constexpr ZkxGLenum kTextureBinding2D = 0x8069;
constexpr ZkxGLenum kReadFramebuffer = 0x8CA8;
constexpr ZkxGLenum kDrawFramebuffer = 0x8CA9;
constexpr ZkxGLenum kReadFramebufferBinding = 0x8CAA;
constexpr ZkxGLenum kDrawFramebufferBinding = 0x8CA6;
constexpr ZkxGLenum kColorAttachment0 = 0x8CE0;
constexpr ZkxGLenum kUnpackAlignment = 0x0CF5;
constexpr ZkxGLenum kUnpackRowLength = 0x0CF2;
constexpr ZkxGLenum kScissorTest = 0x0C11;
constexpr ZkxGLenum kRGBA = 0x1908;
constexpr ZkxGLenum kRGB = 0x1907;
constexpr ZkxGLenum kUnsignedByte = 0x1401;
constexpr ZkxGLenum kUnsignedShort565 = 0x8363;
constexpr ZkxGLenum kTextureMinFilter = 0x2801;
constexpr ZkxGLenum kTextureMagFilter = 0x2800;
constexpr ZkxGLenum kNearest = 0x2600;
constexpr ZkxGLbitfield kColorBufferBit = 0x4000;

}  // namespace

std::function<void(const KvPixmap&)> ZkxMakeDefaultFramebufferUpload(const ZkxGLInterface* gl,
                                                                     int width,
                                                                     int height,
                                                                     KvColorType color_type,
                                                                     bool bottom_left_origin) {
  ZkxGLenum format = 0;
  ZkxGLenum type = 0;
  // RGB 888x goes up as four-byte RGBA because its pixels also take 32 bits; the unused byte
  // travels in the alpha place.
  switch (color_type) {
    case kRGBA_8888_KvColorType:
    case kRGB_888x_KvColorType:
      format = kRGBA;
      type = kUnsignedByte;
      break;
    case kRGB_565_KvColorType:
      format = kRGB;
      type = kUnsignedShort565;
      break;
    default:
      return {};
  }
  if (!gl || width <= 0 || height <= 0)
    return {};
  const ZkxGLInterface::Functions& f = gl->fFunctions;
  if (!f.fGenTextures || !f.fBindTexture || !f.fTexImage2D || !f.fTexParameteri ||
      !f.fGenFramebuffers || !f.fBindFramebuffer || !f.fFramebufferTexture2D ||
      !f.fBlitFramebuffer || !f.fDeleteFramebuffers || !f.fDeleteTextures || !f.fGetIntegerv ||
      !f.fPixelStorei || !f.fDisable || !f.fEnable) {
    return {};
  }
  return [gl, width, height, format, type, bottom_left_origin](const KvPixmap& pixels) {
    // The size must match exactly, as the texture and the blit use the captured width and height
    // and not those of the pixmap.
    if (pixels.width() != width || pixels.height() != height || !pixels.addr())
      return;
    const ZkxGLInterface::Functions& f = gl->fFunctions;
    ZkxGLint read_binding = 0;
    ZkxGLint draw_binding = 0;
    ZkxGLint texture_binding = 0;
    f.fGetIntegerv(kReadFramebufferBinding, &read_binding);
    f.fGetIntegerv(kDrawFramebufferBinding, &draw_binding);
    f.fGetIntegerv(kTextureBinding2D, &texture_binding);

    // The pixels, as they are in memory (top row first), into a texture.
    ZkxGLuint texture = 0;
    f.fGenTextures(1, &texture);
    f.fBindTexture(kTexture2D, texture);
    // GL's default minifying filter expects mipmaps. With level 0 alone the texture would be
    // incomplete, so the filter is set explicitly.
    f.fTexParameteri(kTexture2D, kTextureMinFilter, static_cast<ZkxGLint>(kNearest));
    f.fTexParameteri(kTexture2D, kTextureMagFilter, static_cast<ZkxGLint>(kNearest));
    f.fPixelStorei(kUnpackAlignment, 1);
    // GL counts the row length in pixels, not bytes: a 565 row of 3 pixels padded to 8 bytes gives
    // 8 / 2 = 4. The alignment of 1 keeps GL from adding padding of its own.
    f.fPixelStorei(kUnpackRowLength,
                   static_cast<ZkxGLint>(pixels.rowBytes() / static_cast<size_t>(pixels.bytesPerPixel())));
    f.fTexImage2D(kTexture2D, 0, static_cast<ZkxGLint>(format), width, height, 0, format, type,
                  pixels.addr());
    f.fPixelStorei(kUnpackRowLength, 0);
    f.fPixelStorei(kUnpackAlignment, 4);

    // Blitted into framebuffer 0: the texture's row 0 is the top row, so a
    // bottom-left framebuffer gets it at its top.
    ZkxGLuint framebuffer = 0;
    f.fGenFramebuffers(1, &framebuffer);
    f.fBindFramebuffer(kReadFramebuffer, framebuffer);
    f.fFramebufferTexture2D(kReadFramebuffer, kColorAttachment0, kTexture2D, texture, 0);
    f.fBindFramebuffer(kDrawFramebuffer, 0);
    f.fDisable(kScissorTest);
    if (bottom_left_origin) {
      // The swapped destination rows turn the picture over: at height 100, source row 0 lands in
      // row 99, the top in GL's bottom-up coordinates.
      f.fBlitFramebuffer(0, 0, width, height, 0, height, width, 0, kColorBufferBit, kNearest);
    } else {
      f.fBlitFramebuffer(0, 0, width, height, 0, 0, width, height, kColorBufferBit, kNearest);
    }

    // The bindings read at the start are put back before the deletes, since GL resets a binding to
    // 0 when the object bound there is deleted.
    f.fBindFramebuffer(kReadFramebuffer, static_cast<ZkxGLuint>(read_binding));
    f.fBindFramebuffer(kDrawFramebuffer, static_cast<ZkxGLuint>(draw_binding));
    f.fBindTexture(kTexture2D, static_cast<ZkxGLuint>(texture_binding));
    f.fDeleteFramebuffers(1, &framebuffer);
    f.fDeleteTextures(1, &texture);
  };
}
