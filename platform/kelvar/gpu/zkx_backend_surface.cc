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

struct Registry {
  std::mutex lock;
  std::map<uint32_t, KvBitmap> stores;
  uint32_t next_id = 1;
};

Registry& GetRegistry() {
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

ZkxBackendFormat ZkxBackendFormat::MakeGL(uint32_t gl_format, uint32_t target) {
  ZkxBackendFormat f;
  f.fGLFormat = gl_format;
  f.fTarget = target;
  f.fValid = ZkxGLFormatToColorType(gl_format) != kUnknown_KvColorType;
  return f;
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

ZkxBackendFormat ZkxBackendTexture::getBackendFormat() const {
  return isValid() ? ZkxBackendFormat::MakeGL(fInfo.fFormat, fInfo.fTarget) : ZkxBackendFormat();
}

KvBitmap ZkxBackendTexture::store() const {
  if (!isValid()) return KvBitmap();
  KvBitmap store = ZkxTextureRegistry::Find(fInfo.fID);
  if (store.width() < fWidth || store.height() < fHeight) return KvBitmap();
  return store;
}

KvBitmap ZkxBackendRenderTarget::store() const {
  if (!isValid()) return KvBitmap();
  KvBitmap store = ZkxTextureRegistry::Find(fInfo.fFBOID);
  if (store.width() < fWidth || store.height() < fHeight) return KvBitmap();
  return store;
}

uint32_t ZkxTextureRegistry::Register(const KvBitmap& store) {
  if (store.drawsNothing()) return 0;
  Registry& r = GetRegistry();
  std::lock_guard<std::mutex> hold(r.lock);
  if (r.stores.size() >= UINT32_MAX - 1) return 0;
  // Ids wrap past UINT32_MAX, skipping 0 and live ids.
  uint32_t id = r.next_id;
  while (id == 0 || r.stores.count(id)) ++id;
  r.next_id = id + 1;
  r.stores.emplace(id, store);
  return id;
}

KvBitmap ZkxTextureRegistry::Find(uint32_t id) {
  Registry& r = GetRegistry();
  std::lock_guard<std::mutex> hold(r.lock);
  auto it = r.stores.find(id);
  return it == r.stores.end() ? KvBitmap() : it->second;
}

bool ZkxTextureRegistry::Unregister(uint32_t id) {
  Registry& r = GetRegistry();
  std::lock_guard<std::mutex> hold(r.lock);
  return r.stores.erase(id) > 0;
}

kv_sp<KvPromiseImageTexture> KvPromiseImageTexture::Make(const ZkxBackendTexture& texture) {
  KvBitmap store = texture.store();
  if (store.drawsNothing()) return nullptr;
  KvBitmap view;
  if (!store.extractSubset(&view, KvIRect::MakeWH(texture.width(), texture.height()))) return nullptr;
  return Make(view);
}
