#ifndef KELVAR_GPU_ZKX_BACKEND_SURFACE_H_
#define KELVAR_GPU_ZKX_BACKEND_SURFACE_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "kelvar/core/kv_bitmap.h"
#include "kelvar/core/kv_color_type.h"
#include "kelvar/core/kv_size.h"
#include "webgpu/webgpu.h"

// The "GPU" side of the stand-in runs in process on CPU pixel stores: a
// texture is a KvBitmap registered under a GL-style texture id (ids are
// process-wide here), and a backend texture names one by that id.

enum class ZkxBackendApi : unsigned {
  kOpenGL = 0,
  kVulkan = 1,
  kMock = 2,
  kPellis = 3,
};

enum class ZkxMipmapped : bool { kNo = false, kYes = true };
enum class ZkxRenderable : bool { kNo = false, kYes = true };
enum class ZkxProtected : bool { kNo = false, kYes = true };
enum class ZkxSyncCpu : bool { kNo = false, kYes = true };

enum ZkxSurfaceOrigin : int {
  kTopLeft_ZkxSurfaceOrigin = 0,
  kBottomLeft_ZkxSurfaceOrigin = 1,
};

// GL texture description: target, texture id (0 is no texture) and sized
// internal format.
struct ZkxGLTextureInfo {
  uint32_t fTarget = 0;
  uint32_t fID = 0;
  uint32_t fFormat = 0;
  bool operator==(const ZkxGLTextureInfo&) const = default;
};

// GL sized internal formats the stand-in knows, and their colour types.
constexpr uint32_t kZkxGL_TEXTURE_2D = 0x0DE1;
constexpr uint32_t kZkxGL_RGBA8 = 0x8058;
constexpr uint32_t kZkxGL_RGB8 = 0x8051;
constexpr uint32_t kZkxGL_BGRA8 = 0x93A1;
constexpr uint32_t kZkxGL_R8 = 0x8229;
constexpr uint32_t kZkxGL_RG8 = 0x822B;
constexpr uint32_t kZkxGL_R16 = 0x822A;
constexpr uint32_t kZkxGL_RG16 = 0x822C;
constexpr uint32_t kZkxGL_RGBA16F = 0x881A;
constexpr uint32_t kZkxGL_RGB10_A2 = 0x8059;
constexpr uint32_t kZkxGL_RGB565 = 0x8D62;
constexpr uint32_t kZkxGL_RGBA4 = 0x8056;

// Unknown colour type for other formats.
KvColorType ZkxGLFormatToColorType(uint32_t gl_format);
// 0 for colour types without a GL format here.
uint32_t ZkxColorTypeToGLFormat(KvColorType color_type);

// Vulkan formats the stand-in knows (Vulkan enumeration values).
constexpr uint32_t kZkxVk_R4G4B4A4_UNORM_PACK16 = 2;
constexpr uint32_t kZkxVk_R5G6B5_UNORM_PACK16 = 4;
constexpr uint32_t kZkxVk_R8_UNORM = 9;
constexpr uint32_t kZkxVk_R8G8_UNORM = 16;
constexpr uint32_t kZkxVk_R8G8B8A8_UNORM = 37;
constexpr uint32_t kZkxVk_B8G8R8A8_UNORM = 44;
constexpr uint32_t kZkxVk_A2B10G10R10_UNORM_PACK32 = 64;
constexpr uint32_t kZkxVk_R16_UNORM = 70;
constexpr uint32_t kZkxVk_R16_SFLOAT = 76;
constexpr uint32_t kZkxVk_R16G16_UNORM = 77;
constexpr uint32_t kZkxVk_R16G16_SFLOAT = 83;
constexpr uint32_t kZkxVk_R16G16B16A16_SFLOAT = 97;
// The two-plane 4:2:0 YCbCr formats, 8-bit and 10-bit.
constexpr uint32_t kZkxVk_G8_B8R8_2PLANE_420_UNORM = 1000156003;
constexpr uint32_t kZkxVk_G10X6_B10X6R10X6_2PLANE_420_UNORM_3PACK16 = 1000156010;

// Unknown colour type for other formats.
KvColorType ZkxVkFormatToColorType(uint32_t vk_format);
// 0 (VK_FORMAT_UNDEFINED) for colour types without a Vulkan format here.
uint32_t ZkxColorTypeToVkFormat(KvColorType color_type);
KvColorType ZkxPellisFormatToColorType(WGPUTextureFormat format);
WGPUTextureFormat ZkxColorTypeToPellisFormat(KvColorType color_type);

// The sampler conversion of a Vulkan YCbCr image (Vulkan enumeration
// values, kept as given): the image format or, for an external one, its
// 64-bit id, the conversion model and range, the chroma offsets and filter,
// and the format's features. Neither format: no conversion.
struct ZkxVkYcbcrConversionInfo {
  uint32_t fFormat = 0;
  uint64_t fExternalFormat = 0;
  uint32_t fYcbcrModel = 0;
  uint32_t fYcbcrRange = 0;
  uint32_t fXChromaOffset = 0;
  uint32_t fYChromaOffset = 0;
  uint32_t fChromaFilter = 0;
  uint32_t fFormatFeatures = 0;
  bool isValid() const { return fFormat != 0 || fExternalFormat != 0; }
  bool operator==(const ZkxVkYcbcrConversionInfo&) const = default;
};

// The format of a texture on one backend. Every texture of the stand-in is
// a CPU store of the format's colour type, whichever backend names it.
class ZkxBackendFormat {
 public:
  ZkxBackendFormat() = default;
  static ZkxBackendFormat MakeGL(uint32_t gl_format, uint32_t target = kZkxGL_TEXTURE_2D);
  // `vk_format` is the format of the texture the stand-in holds (one plane
  // of a YCbCr image); `ycbcr` the conversion a sampler of the whole image
  // applies, when it has one.
  static ZkxBackendFormat MakeVk(uint32_t vk_format, const ZkxVkYcbcrConversionInfo& ycbcr = {});
  static ZkxBackendFormat MakePellis(WGPUTextureFormat format);

  // A format the stand-in can hold pixels in.
  bool isValid() const { return fValid; }
  ZkxBackendApi backend() const { return fApi; }
  // 0 when invalid or of another backend.
  uint32_t asGLFormat() const { return fValid && fApi == ZkxBackendApi::kOpenGL ? fFormat : 0; }
  // False when invalid or of another backend.
  bool asVkFormat(uint32_t* vk_format) const;
  // The conversion of a Vulkan format; null for any other, or none.
  const ZkxVkYcbcrConversionInfo* getVkYcbcrConversionInfo() const;
  bool asPellisFormat(WGPUTextureFormat* format) const;
  // The GL target; GL_TEXTURE_2D for the other backends.
  uint32_t textureType() const { return fTarget; }
  KvColorType colorType() const;
  bool operator==(const ZkxBackendFormat&) const = default;

 private:
  ZkxBackendApi fApi = ZkxBackendApi::kOpenGL;
  uint32_t fFormat = 0;
  uint32_t fTarget = 0;
  ZkxVkYcbcrConversionInfo fYcbcr;
  bool fValid = false;
};

class ZkxBackendTexture {
 public:
  ZkxBackendTexture() = default;
  ZkxBackendTexture(int width, int height, ZkxMipmapped mipmapped, const ZkxGLTextureInfo& info,
                    std::string_view label = {});

  // Positive size and a texture id; the id need not name a live store.
  bool isValid() const;
  int width() const { return fWidth; }
  int height() const { return fHeight; }
  KvISize dimensions() const { return {fWidth, fHeight}; }
  ZkxBackendApi backend() const { return ZkxBackendApi::kOpenGL; }
  bool hasMipmaps() const { return fMipmapped == ZkxMipmapped::kYes; }
  bool getGLTextureInfo(ZkxGLTextureInfo* info) const;
  ZkxBackendFormat getBackendFormat() const;
  const std::string& label() const { return fLabel; }

  // The pixel store the id names, when it is live and at least as large as
  // the texture; an empty bitmap otherwise.
  KvBitmap store() const;
  // Tells the library that the texture's GL parameters were changed behind
  // its back (it sets them again before its next use of the texture).
  // Counted per live texture id (glParametersModifiedCount).
  void glTextureParametersModified() const;

 private:
  int fWidth = 0;
  int fHeight = 0;
  ZkxMipmapped fMipmapped = ZkxMipmapped::kNo;
  ZkxGLTextureInfo fInfo;
  std::string fLabel;
};

struct ZkxGLFramebufferInfo {
  uint32_t fFBOID = 0;
  uint32_t fFormat = 0;
  bool operator==(const ZkxGLFramebufferInfo&) const = default;
};

// A WebGPU texture view to draw into; the format in WebGPU's numbering.
struct ZkxPellisTextureInfo {
  WGPUTextureView fTextureView = nullptr;
  uint32_t fFormat = 0;
  uint32_t fLevelCount = 1;
};

// A render target of the backend: a GL framebuffer or a WebGPU view. In process, the
// framebuffer with id N draws into the texture store with id N (its colour
// attachment), so a device that wraps a framebuffer over one of its
// textures paints into that texture. Framebuffer 0 is the real default
// framebuffer of a context made over GL (zkx_default_framebuffer.h).
class ZkxBackendRenderTarget {
 public:
  ZkxBackendRenderTarget() = default;
  ZkxBackendRenderTarget(int width, int height, int sample_count, int stencil_bits,
                         const ZkxGLFramebufferInfo& info)
      : fWidth(width), fHeight(height), fSampleCount(sample_count), fStencilBits(stencil_bits),
        fInfo(info) {}
  // Over a WebGPU texture view: surfaces made from it draw into the view's
  // texture and hold the view until they go.
  ZkxBackendRenderTarget(int width, int height, int sample_count, int stencil_bits,
                         const ZkxPellisTextureInfo& info)
      : fWidth(width), fHeight(height), fSampleCount(sample_count), fStencilBits(stencil_bits),
        fPellisInfo(info), fIsPellis(true) {}

  // Positive size and, for WebGPU, a view; a framebuffer id need not name
  // a live store (0 is the default framebuffer of the current GL surface).
  bool isValid() const {
    return fWidth > 0 && fHeight > 0 && (!fIsPellis || fPellisInfo.fTextureView != nullptr);
  }
  int width() const { return fWidth; }
  int height() const { return fHeight; }
  KvISize dimensions() const { return {fWidth, fHeight}; }
  int sampleCnt() const { return fSampleCount; }
  int stencilBits() const { return fStencilBits; }
  ZkxBackendApi backend() const {
    return fIsPellis ? ZkxBackendApi::kPellis : ZkxBackendApi::kOpenGL;
  }
  bool getGLFramebufferInfo(ZkxGLFramebufferInfo* info) const {
    if (!isValid() || fIsPellis) return false;
    *info = fInfo;
    return true;
  }
  bool getPellisTextureInfo(ZkxPellisTextureInfo* info) const {
    if (!isValid() || !fIsPellis) return false;
    *info = fPellisInfo;
    return true;
  }
  ZkxBackendFormat getBackendFormat() const { return ZkxBackendFormat::MakeGL(fInfo.fFormat); }
  // The store of the attached texture, when live and large enough.
  KvBitmap store() const;

 private:
  int fWidth = 0;
  int fHeight = 0;
  int fSampleCount = 1;
  int fStencilBits = 0;
  ZkxGLFramebufferInfo fInfo;
  ZkxPellisTextureInfo fPellisInfo;
  bool fIsPellis = false;
};

// The process-wide table of texture stores.
class ZkxTextureRegistry {
 public:
  ZkxTextureRegistry() = delete;
  // The new id (never 0) of a store with pixels; 0 for one without.
  static uint32_t Register(const KvBitmap& store);
  static KvBitmap Find(uint32_t id);
  // False for ids that are not live.
  static bool Unregister(uint32_t id);
  // How often a live id's GL parameters were marked modified; 0 otherwise.
  static int glParametersModifiedCount(uint32_t id);
};

#endif  // KELVAR_GPU_ZKX_BACKEND_SURFACE_H_
