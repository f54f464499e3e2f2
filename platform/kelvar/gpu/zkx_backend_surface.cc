/*
 * Translates between backend pixel formats and colour types, and keeps the bitmaps that stand
 * behind textures. Three tables, for GL, Vulkan and Pellis, are searched in either direction, and
 * a format counts as valid when its table lists it. Registering a bitmap in the process-wide
 * registry yields a nonzero id; textures and render targets carry such an id and look their bitmap
 * up by it on each store() call. One mutex guards all registry state, so these lookups may come
 * from several threads. Once an id is unregistered, objects that still carry it get an empty
 * bitmap.
 */
#include "kelvar/gpu/zkx_backend_surface.h"

#include <cstdint>
#include <map>
#include <mutex>

#include "kelvar/core/kv_promise_image_texture.h"

namespace {

struct FormatEntry {
  uint32_t gl;
  KvColorType color_type;
};

constexpr FormatEntry kFormats[] = {
    {kZkxGL_RGBA8, kRGBA_8888_KvColorType},     {kZkxGL_RGB8, kRGB_888x_KvColorType},
    {kZkxGL_BGRA8, kBGRA_8888_KvColorType},     {kZkxGL_R8, kAlpha_8_KvColorType},
    {kZkxGL_RG8, kR8G8_unorm_KvColorType},      {kZkxGL_R16, kA16_unorm_KvColorType},
    {kZkxGL_RG16, kR16G16_unorm_KvColorType},   {kZkxGL_RGBA16F, kRGBA_F16_KvColorType},
    {kZkxGL_RGB10_A2, kRGBA_1010102_KvColorType}, {kZkxGL_RGB565, kRGB_565_KvColorType},
    {kZkxGL_RGBA4, kARGB_4444_KvColorType},
};

// Two rows may share a colour type, and the reverse lookup takes the first, so the order of rows
// matters. The plain single-plane formats must stay ahead of the YCbCr ones.
struct VkFormatEntry {
  uint32_t vk;
  KvColorType color_type;
};

// The YCbCr formats hold their luma plane here.
constexpr VkFormatEntry kVkFormats[] = {
    {kZkxVk_R8G8B8A8_UNORM, kRGBA_8888_KvColorType},
    {kZkxVk_B8G8R8A8_UNORM, kBGRA_8888_KvColorType},
    {kZkxVk_R8_UNORM, kAlpha_8_KvColorType},
    {kZkxVk_R8G8_UNORM, kR8G8_unorm_KvColorType},
    {kZkxVk_R16_UNORM, kA16_unorm_KvColorType},
    {kZkxVk_R16G16_UNORM, kR16G16_unorm_KvColorType},
    {kZkxVk_R16_SFLOAT, kA16_float_KvColorType},
    {kZkxVk_R16G16_SFLOAT, kR16G16_float_KvColorType},
    {kZkxVk_R16G16B16A16_SFLOAT, kRGBA_F16_KvColorType},
    {kZkxVk_A2B10G10R10_UNORM_PACK32, kRGBA_1010102_KvColorType},
    {kZkxVk_R5G6B5_UNORM_PACK16, kRGB_565_KvColorType},
    {kZkxVk_R4G4B4A4_UNORM_PACK16, kARGB_4444_KvColorType},
    {kZkxVk_G8_B8R8_2PLANE_420_UNORM, kAlpha_8_KvColorType},
    {kZkxVk_G10X6_B10X6R10X6_2PLANE_420_UNORM_3PACK16, kA16_unorm_KvColorType},
};

struct PellisFormatEntry {
  WGPUTextureFormat format;
  KvColorType color_type;
};

// There are no rows for kRGB_888x, kRGB_565 or kARGB_4444, so those colour types map to
// WGPUTextureFormat_Undefined although the GL table has them.
constexpr PellisFormatEntry kPellisFormats[] = {
    {WGPUTextureFormat_RGBA8Unorm, kRGBA_8888_KvColorType},
    {WGPUTextureFormat_BGRA8Unorm, kBGRA_8888_KvColorType},
    {WGPUTextureFormat_R8Unorm, kAlpha_8_KvColorType},
    {WGPUTextureFormat_RG8Unorm, kR8G8_unorm_KvColorType},
    {WGPUTextureFormat_R16Unorm, kA16_unorm_KvColorType},
    {WGPUTextureFormat_RG16Unorm, kR16G16_unorm_KvColorType},
    {WGPUTextureFormat_RGBA16Float, kRGBA_F16_KvColorType},
    {WGPUTextureFormat_RGB10A2Unorm, kRGBA_1010102_KvColorType},
};

// Id 0 stands for no texture, hence next_id starts at 1. parameters_modified gains an entry only
// for an id that is in stores at that moment, and the lock must be held for any access to the
// members.
struct Registry {
  std::mutex lock;
  std::map<uint32_t, KvBitmap> stores;
  std::map<uint32_t, int> parameters_modified;
  uint32_t next_id = 1;
};

Registry& GetRegistry() {
  // Allocated once and never deleted, so code that runs during static destruction can still use
  // it. The language makes the first initialization of a local static thread-safe.
  static Registry* registry = new Registry;
  return *registry;
}

}  // namespace

KvColorType ZkxGLFormatToColorType(uint32_t gl_format) {
  for (const FormatEntry& e : kFormats) {
    if (e.gl == gl_format) return e.color_type;
  }
  return kUnknown_KvColorType;
}

uint32_t ZkxColorTypeToGLFormat(KvColorType color_type) {
  for (const FormatEntry& e : kFormats) {
    if (e.color_type == color_type) return e.gl;
  }
  return 0;
}

KvColorType ZkxVkFormatToColorType(uint32_t vk_format) {
  for (const VkFormatEntry& e : kVkFormats) {
    if (e.vk == vk_format) return e.color_type;
  }
  return kUnknown_KvColorType;
}

// With kAlpha_8 this gives kZkxVk_R8_UNORM, not the two-plane 8-bit format further down, so a
// round trip from a YCbCr format does not return to it. A colour type without a row gives 0.
uint32_t ZkxColorTypeToVkFormat(KvColorType color_type) {
  for (const VkFormatEntry& e : kVkFormats) {
    if (e.color_type == color_type) return e.vk;
  }
  return 0;
}

KvColorType ZkxPellisFormatToColorType(WGPUTextureFormat format) {
  for (const PellisFormatEntry& e : kPellisFormats) {
    if (e.format == format) return e.color_type;
  }
  return kUnknown_KvColorType;
}

WGPUTextureFormat ZkxColorTypeToPellisFormat(KvColorType color_type) {
  for (const PellisFormatEntry& e : kPellisFormats) {
    if (e.color_type == color_type) return e.format;
  }
  return WGPUTextureFormat_Undefined;
}

// An unlisted format is still stored, but fValid stays false, so callers have to test validity and
// not the number.
ZkxBackendFormat ZkxBackendFormat::MakeGL(uint32_t gl_format, uint32_t target) {
  ZkxBackendFormat f;
  f.fFormat = gl_format;
  f.fTarget = target;
  f.fValid = ZkxGLFormatToColorType(gl_format) != kUnknown_KvColorType;
  return f;
}

ZkxBackendFormat ZkxBackendFormat::MakeVk(uint32_t vk_format,
                                          const ZkxVkYcbcrConversionInfo& ycbcr) {
  ZkxBackendFormat f;
  f.fApi = ZkxBackendApi::kVulkan;
  f.fFormat = vk_format;
  f.fTarget = kZkxGL_TEXTURE_2D;
  f.fYcbcr = ycbcr;
  f.fValid = ZkxVkFormatToColorType(vk_format) != kUnknown_KvColorType;
  return f;
}

ZkxBackendFormat ZkxBackendFormat::MakePellis(WGPUTextureFormat format) {
  ZkxBackendFormat f;
  f.fApi = ZkxBackendApi::kPellis;
  f.fFormat = static_cast<uint32_t>(format);
  f.fTarget = kZkxGL_TEXTURE_2D;
  f.fValid = ZkxPellisFormatToColorType(format) != kUnknown_KvColorType;
  return f;
}

// On false the output is left untouched, so the caller must check the result before reading it.
bool ZkxBackendFormat::asVkFormat(uint32_t* vk_format) const {
  if (!fValid || fApi != ZkxBackendApi::kVulkan) return false;
  *vk_format = fFormat;
  return true;
}

// The pointer refers to a member of this format and must not outlive it. Null means the format is
// invalid, is not Vulkan, or carries no valid conversion.
const ZkxVkYcbcrConversionInfo* ZkxBackendFormat::getVkYcbcrConversionInfo() const {
  return fValid && fApi == ZkxBackendApi::kVulkan && fYcbcr.isValid() ? &fYcbcr : nullptr;
}

bool ZkxBackendFormat::asPellisFormat(WGPUTextureFormat* format) const {
  if (!fValid || fApi != ZkxBackendApi::kPellis) return false;
  *format = static_cast<WGPUTextureFormat>(fFormat);
  return true;
}

KvColorType ZkxBackendFormat::colorType() const {
  switch (fApi) {
    case ZkxBackendApi::kVulkan:
      return ZkxVkFormatToColorType(fFormat);
    case ZkxBackendApi::kPellis:
      return ZkxPellisFormatToColorType(static_cast<WGPUTextureFormat>(fFormat));
    // The mock backend shares the GL table, which is looked up after the switch.
    case ZkxBackendApi::kOpenGL:
    case ZkxBackendApi::kMock:
      break;
  }
  return ZkxGLFormatToColorType(fFormat);
}

ZkxBackendTexture::ZkxBackendTexture(int width, int height, ZkxMipmapped mipmapped,
                                     const ZkxGLTextureInfo& info, std::string_view label)
    : fWidth(width), fHeight(height), fMipmapped(mipmapped), fInfo(info), fLabel(label) {}

bool ZkxBackendTexture::isValid() const {
  return fWidth > 0 && fHeight > 0 && fInfo.fID != 0;
}

bool ZkxBackendTexture::getGLTextureInfo(ZkxGLTextureInfo* info) const {
  if (!isValid()) return false;
  *info = fInfo;
  return true;
}

// Rebuilt from the GL info on each call, so a valid texture whose format is not in the GL table
// still yields an invalid format.
ZkxBackendFormat ZkxBackendTexture::getBackendFormat() const {
  return isValid() ? ZkxBackendFormat::MakeGL(fInfo.fFormat, fInfo.fTarget) : ZkxBackendFormat();
}

KvBitmap ZkxBackendTexture::store() const {
  if (!isValid()) return KvBitmap();
  KvBitmap store = ZkxTextureRegistry::Find(fInfo.fID);
  // A bitmap larger than the texture is accepted and returned whole; a smaller one is refused,
  // since callers may address pixels up to the texture's size.
  if (store.width() < fWidth || store.height() < fHeight) return KvBitmap();
  return store;
}

void ZkxBackendTexture::glTextureParametersModified() const {
  if (!isValid()) return;
  Registry& r = GetRegistry();
  std::lock_guard<std::mutex> hold(r.lock);
  // Counting just live ids keeps entries from piling up for textures that are already
  // unregistered.
  if (r.stores.count(fInfo.fID)) ++r.parameters_modified[fInfo.fID];
}

int ZkxTextureRegistry::glParametersModifiedCount(uint32_t id) {
  Registry& r = GetRegistry();
  std::lock_guard<std::mutex> hold(r.lock);
  auto it = r.parameters_modified.find(id);
  return it == r.parameters_modified.end() ? 0 : it->second;
}

KvBitmap ZkxBackendRenderTarget::store() const {
  if (!isValid()) return KvBitmap();
  // Framebuffer ids are looked up in the same registry as texture ids, so a render target draws
  // into a bitmap registered there.
  KvBitmap store = ZkxTextureRegistry::Find(fInfo.fFBOID);
  if (store.width() < fWidth || store.height() < fHeight) return KvBitmap();
  return store;
}

uint32_t ZkxTextureRegistry::Register(const KvBitmap& store) {
  if (store.drawsNothing()) return 0;
  Registry& r = GetRegistry();
  std::lock_guard<std::mutex> hold(r.lock);
  // Refusing here leaves at least one nonzero id free, which guarantees that the search below
  // ends.
  if (r.stores.size() >= UINT32_MAX - 1) return 0;
  // Ids wrap past UINT32_MAX, skipping 0 and live ids.
  uint32_t id = r.next_id;
  while (id == 0 || r.stores.count(id)) ++id;
  // After UINT32_MAX this wraps to 0, which the next call skips. Moving on past the id also delays
  // the reuse of one that was just released.
  r.next_id = id + 1;
  r.stores.emplace(id, store);
  return id;
}

// Returns the bitmap object by value, copied while the lock is held, so the caller's copy does not
// depend on the map entry staying there.
KvBitmap ZkxTextureRegistry::Find(uint32_t id) {
  Registry& r = GetRegistry();
  std::lock_guard<std::mutex> hold(r.lock);
  auto it = r.stores.find(id);
  return it == r.stores.end() ? KvBitmap() : it->second;
}

bool ZkxTextureRegistry::Unregister(uint32_t id) {
  Registry& r = GetRegistry();
  std::lock_guard<std::mutex> hold(r.lock);
  // The count goes together with the bitmap, so an id handed out again later starts from zero.
  r.parameters_modified.erase(id);
  return r.stores.erase(id) > 0;
}

kv_sp<KvPromiseImageTexture> KvPromiseImageTexture::Make(const ZkxBackendTexture& texture) {
  KvBitmap store = texture.store();
  if (store.drawsNothing()) return nullptr;
  KvBitmap view;
  // The stored bitmap may be larger than the texture, so the view is cut to the texture's size
  // from the top left: a 4x4 texture over an 8x8 bitmap gets its first four columns and rows.
  if (!store.extractSubset(&view, KvIRect::MakeWH(texture.width(), texture.height()))) return nullptr;
  return Make(view);
}
