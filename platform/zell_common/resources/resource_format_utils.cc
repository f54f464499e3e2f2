/*
 * Translates resource formats into the terms other layers use: bits per pixel, Kelvar color types,
 * GL storage formats and gfx buffer formats, and buffer formats back again. Each function is a
 * stateless switch. The buffer format functions build on one another:
 * BufferFormatForResourceFormat holds the table, while BufferFormat and the single-plane case of
 * BufferFormatForSharedImageFormat call it. A new format needs a decision in each switch.
 */
#include "zell_common/resources/resource_format_utils.h"

#include "base/check.h"
#include "base/notreached.h"

namespace zell {

namespace {

// GL sized internal formats (values of the GL and GLES registries).
constexpr unsigned int kGL_NONE = 0;
constexpr unsigned int kGL_RGB8 = 0x8051;
constexpr unsigned int kGL_RGBA4 = 0x8056;
constexpr unsigned int kGL_RGBA8 = 0x8058;
constexpr unsigned int kGL_RGB10_A2 = 0x8059;
constexpr unsigned int kGL_ALPHA8 = 0x803C;
constexpr unsigned int kGL_LUMINANCE8 = 0x8040;
constexpr unsigned int kGL_R8 = 0x8229;
constexpr unsigned int kGL_R16 = 0x822A;
constexpr unsigned int kGL_RG8 = 0x822B;
constexpr unsigned int kGL_RG16 = 0x822C;
constexpr unsigned int kGL_RGBA16F = 0x881A;
constexpr unsigned int kGL_LUMINANCE16F = 0x881E;
constexpr unsigned int kGL_RGB565 = 0x8D62;
constexpr unsigned int kGL_ETC1_RGB8 = 0x8D64;
constexpr unsigned int kGL_BGRA8 = 0x93A1;
// An ANGLE extension format, returned by TextureStorageFormat only when its caller asks for it.
constexpr unsigned int kGL_RGBX8_ANGLE = 0x96BA;

}  // namespace

// Counts storage averaged over the image, which matters for the subsampled and compressed formats.
// A value outside the enum gives -1, so callers should test for that before multiplying.
int BitsPerPixel(ResourceFormat format) {
  switch (format) {
    case RGBA_F16:
      return 64;
    case RGBA_8888:
    case BGRA_8888:
    case RGBX_8888:
    case BGRX_8888:
    case RGBA_1010102:
    case BGRA_1010102:
    case RG16_EXT:
      return 32;
    // Samples take 16 bits each: 16 for Y, plus U and V at a quarter of the pixels, 2 * 16 / 4 =
    // 8, makes 24.
    case P010:
      return 24;
    // The 12 bits of 8-bit 4:2:0 plus a full-resolution 8-bit alpha plane.
    case YUVA_420_TRIPLANAR:
      return 20;
    case RGBA_4444:
    case RGB_565:
    case BGR_565:
    case RG_88:
    case LUMINANCE_F16:
    case R16_EXT:
      return 16;
    // 8 bits of Y plus 2 * 8 / 4 = 4 bits of chroma; how the chroma is split into planes does not
    // change the sum.
    case YVU_420:
    case YUV_420_BIPLANAR:
      return 12;
    case ALPHA_8:
    case LUMINANCE_8:
    case RED_8:
      return 8;
    // ETC1 packs each 4x4 block into 64 bits, and 64 / 16 = 4.
    case ETC1:
      return 4;
  }
  return -1;
}

KvColorType ResourceFormatToClosestKvColorType(bool gpu_compositing,
                                               ResourceFormat format) {
  // Without GPU compositing the format is not looked at: even the multi-plane layouts, unknown
  // below, give the native 32-bit type.
  if (!gpu_compositing)
    return kN32_KvColorType;
  switch (format) {
    case RGBA_4444:
      return kARGB_4444_KvColorType;
    case RGBA_8888:
      return kRGBA_8888_KvColorType;
    case BGRA_8888:
      return kBGRA_8888_KvColorType;
    // Matched by channel size rather than meaning: red data is reported as alpha, as are
    // LUMINANCE_F16 and R16_EXT below with their 16-bit alpha types.
    case ALPHA_8:
    case RED_8:
      return kAlpha_8_KvColorType;
    case LUMINANCE_8:
      return kGray_8_KvColorType;
    // Both component orders share one color type, so the result alone does not tell RGB_565 from
    // BGR_565.
    case RGB_565:
    case BGR_565:
      return kRGB_565_KvColorType;
    // These have no alpha to read, hence the type whose fourth byte is ignored. For ETC1 this
    // describes the decoded color, not the compressed bytes.
    case ETC1:
    case RGBX_8888:
    case BGRX_8888:
      return kRGB_888x_KvColorType;
    case RG_88:
      return kR8G8_unorm_KvColorType;
    case LUMINANCE_F16:
      return kA16_float_KvColorType;
    case RGBA_F16:
      return kRGBA_F16_KvColorType;
    case R16_EXT:
      return kA16_unorm_KvColorType;
    case RG16_EXT:
      return kR16G16_unorm_KvColorType;
    case RGBA_1010102:
      return kRGBA_1010102_KvColorType;
    case BGRA_1010102:
      return kBGRA_1010102_KvColorType;
    case YVU_420:
    case YUV_420_BIPLANAR:
    case YUVA_420_TRIPLANAR:
    case P010:
      return kUnknown_KvColorType;
  }
  return kUnknown_KvColorType;
}

unsigned int TextureStorageFormat(ResourceFormat format,
                                  bool use_angle_rgbx_format) {
  switch (format) {
    case RGBA_8888:
      return kGL_RGBA8;
    case BGRA_8888:
      return kGL_BGRA8;
    case RGBA_F16:
      return kGL_RGBA16F;
    case RGBA_4444:
      return kGL_RGBA4;
    case ALPHA_8:
      return kGL_ALPHA8;
    case LUMINANCE_8:
      return kGL_LUMINANCE8;
    case RGBX_8888:
    case BGRX_8888:
      // Both component orders get the same answer, and the flag matters for these two formats
      // only. kGL_RGB8 has no fourth channel, while the ANGLE format keeps an unused one.
      return use_angle_rgbx_format ? kGL_RGBX8_ANGLE : kGL_RGB8;
    case ETC1:
      return kGL_ETC1_RGB8;
    case RGB_565:
    case BGR_565:
      return kGL_RGB565;
    case RED_8:
      return kGL_R8;
    case RG_88:
      return kGL_RG8;
    case LUMINANCE_F16:
      return kGL_LUMINANCE16F;
    case R16_EXT:
      return kGL_R16;
    case RG16_EXT:
      return kGL_RG16;
    case RGBA_1010102:
    case BGRA_1010102:
      return kGL_RGB10_A2;
    // No single GL format covers several planes, so callers must be ready for kGL_NONE, which is
    // 0.
    case YVU_420:
    case YUV_420_BIPLANAR:
    case YUVA_420_TRIPLANAR:
    case P010:
      return kGL_NONE;
  }
  return kGL_NONE;
}

bool BufferFormatForResourceFormat(ResourceFormat format, gfx::BufferFormat* out) {
  // Gathers the answer in a local, so that *out is untouched when the function returns false.
  // BufferFormat depends on this.
  gfx::BufferFormat result;
  switch (format) {
    case RGBA_8888: result = gfx::BufferFormat::RGBA_8888; break;
    case RGBA_4444: result = gfx::BufferFormat::RGBA_4444; break;
    case BGRA_8888: result = gfx::BufferFormat::BGRA_8888; break;
    case RED_8: result = gfx::BufferFormat::R_8; break;
    case R16_EXT: result = gfx::BufferFormat::R_16; break;
    case RG_88: result = gfx::BufferFormat::RG_88; break;
    case RG16_EXT: result = gfx::BufferFormat::RG_1616; break;
    case BGR_565: result = gfx::BufferFormat::BGR_565; break;
    case RGBX_8888: result = gfx::BufferFormat::RGBX_8888; break;
    case BGRX_8888: result = gfx::BufferFormat::BGRX_8888; break;
    case RGBA_1010102: result = gfx::BufferFormat::RGBA_1010102; break;
    case BGRA_1010102: result = gfx::BufferFormat::BGRA_1010102; break;
    case RGBA_F16: result = gfx::BufferFormat::RGBA_F16; break;
    case YVU_420: result = gfx::BufferFormat::YVU_420; break;
    case YUV_420_BIPLANAR: result = gfx::BufferFormat::YUV_420_BIPLANAR; break;
    case YUVA_420_TRIPLANAR: result = gfx::BufferFormat::YUVA_420_TRIPLANAR; break;
    case P010: result = gfx::BufferFormat::P010; break;
    // Reached by ALPHA_8, LUMINANCE_8, RGB_565, ETC1 and LUMINANCE_F16, as well as values outside
    // the enum. A newly added format also lands here without a compiler warning about an unhandled
    // case.
    default:
      return false;
  }
  *out = result;
  return true;
}

bool BufferFormatForSharedImageFormat(SharedImageFormat format, gfx::BufferFormat* out) {
  if (format.is_single_plane())
    return BufferFormatForResourceFormat(format.resource_format(), out);
  // A format that is neither single-plane nor multi-plane has no buffer format, and *out stays as
  // it was.
  if (!format.is_multi_plane())
    return false;
  using PlaneConfig = SharedImageFormat::PlaneConfig;
  using ChannelFormat = SharedImageFormat::ChannelFormat;
  const PlaneConfig config = format.plane_config();
  switch (format.channel_format()) {
    // The plane layout picks among the 8-bit formats; any configuration other than the two tested
    // gives YUVA_420_TRIPLANAR.
    case ChannelFormat::k8:
      *out = config == PlaneConfig::kY_V_U  ? gfx::BufferFormat::YVU_420
             : config == PlaneConfig::kY_UV ? gfx::BufferFormat::YUV_420_BIPLANAR
                                            : gfx::BufferFormat::YUVA_420_TRIPLANAR;
      return true;
    case ChannelFormat::k10:
      // P010 is the one 10-bit result, and its layout is Y plus interleaved UV.
      if (config != PlaneConfig::kY_UV)
        return false;
      *out = gfx::BufferFormat::P010;
      return true;
    case ChannelFormat::k16:
    case ChannelFormat::k16F:
      return false;
  }
  return false;
}

gfx::BufferFormat BufferFormat(ResourceFormat format) {
  // The fallback for formats without a counterpart. The helper's result can be ignored because a
  // failure leaves this value alone: ALPHA_8 comes back as RGBA_8888.
  gfx::BufferFormat result = gfx::BufferFormat::RGBA_8888;
  BufferFormatForResourceFormat(format, &result);
  return result;
}

// Reverses the table in BufferFormatForResourceFormat, so a format listed there survives the round
// trip. One that took BufferFormat's fallback does not: ETC1 becomes RGBA_8888 and stays so.
ResourceFormat GetResourceFormat(gfx::BufferFormat format) {
  switch (format) {
    case gfx::BufferFormat::R_8: return RED_8;
    case gfx::BufferFormat::R_16: return R16_EXT;
    case gfx::BufferFormat::RG_88: return RG_88;
    case gfx::BufferFormat::RG_1616: return RG16_EXT;
    case gfx::BufferFormat::BGR_565: return BGR_565;
    case gfx::BufferFormat::RGBA_4444: return RGBA_4444;
    case gfx::BufferFormat::RGBX_8888: return RGBX_8888;
    case gfx::BufferFormat::RGBA_8888: return RGBA_8888;
    case gfx::BufferFormat::BGRX_8888: return BGRX_8888;
    case gfx::BufferFormat::BGRA_1010102: return BGRA_1010102;
    case gfx::BufferFormat::RGBA_1010102: return RGBA_1010102;
    case gfx::BufferFormat::BGRA_8888: return BGRA_8888;
    case gfx::BufferFormat::RGBA_F16: return RGBA_F16;
    case gfx::BufferFormat::YVU_420: return YVU_420;
    case gfx::BufferFormat::YUV_420_BIPLANAR: return YUV_420_BIPLANAR;
    case gfx::BufferFormat::YUVA_420_TRIPLANAR: return YUVA_420_TRIPLANAR;
    case gfx::BufferFormat::P010: return P010;
  }
  // The switch has no default, which lets the compiler warn about an unhandled enumerator; only a
  // value outside the listed ones gets here.
  NOTREACHED();
  return RGBA_8888;
}

}  // namespace zell
