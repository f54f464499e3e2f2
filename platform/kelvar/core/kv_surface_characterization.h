/*
 * Gathers an image description, surface properties, a sample count, three flags and a byte limit
 * into one value that can be copied and compared. The accessors mostly forward to the image info,
 * which also decides validity. A variant is made by copying the whole object and replacing just
 * the image info, so the remaining settings travel along unchanged.
 */
#ifndef KELVAR_CORE_KV_SURFACE_CHARACTERIZATION_H_
#define KELVAR_CORE_KV_SURFACE_CHARACTERIZATION_H_

#include <cstddef>

#include "kelvar/core/kv_image_info.h"
#include "kelvar/core/kv_surface_props.h"

// What a recording needs to know of the surface it will be played onto.
// The default value is invalid: unknown colour type.
class KvSurfaceCharacterization {
 public:
  KvSurfaceCharacterization() = default;
  KvSurfaceCharacterization(const KvImageInfo& info, const KvSurfaceProps& props,
                            int sample_count = 1, bool mipmapped = false, bool texturable = true,
                            bool uses_gl_fbo0 = false, size_t cache_max_resource_bytes = 0)
      : fImageInfo(info), fProps(props), fSampleCount(sample_count), fMipmapped(mipmapped),
        fTexturable(texturable), fUsesGLFBO0(uses_gl_fbo0),
        fCacheMaxResourceBytes(cache_max_resource_bytes) {}

  // Only the colour type counts: the constructor checks nothing, so a zero width or a sample count
  // of 0 still passes here.
  bool isValid() const { return fImageInfo.colorType() != kUnknown_KvColorType; }

  const KvImageInfo& imageInfo() const { return fImageInfo; }
  int width() const { return fImageInfo.width(); }
  int height() const { return fImageInfo.height(); }
  KvISize dimensions() const { return fImageInfo.dimensions(); }
  KvColorType colorType() const { return fImageInfo.colorType(); }
  KvAlphaType alphaType() const { return fImageInfo.alphaType(); }
  KvColorSpace* colorSpace() const { return fImageInfo.colorSpace(); }
  kv_sp<KvColorSpace> refColorSpace() const { return fImageInfo.refColorSpace(); }
  const KvSurfaceProps& surfaceProps() const { return fProps; }
  int sampleCount() const { return fSampleCount; }
  bool isMipMapped() const { return fMipmapped; }
  bool isTextureable() const { return fTexturable; }
  bool usesGLFBO0() const { return fUsesGLFBO0; }
  size_t cacheMaxResourceBytes() const { return fCacheMaxResourceBytes; }

  // Copies with one property changed (invalid stays invalid).
  KvSurfaceCharacterization createResized(int width, int height) const {
    // An invalid source yields a default object, not a copy: a sample count of 4 comes back as 1.
    if (!isValid()) return {};
    KvSurfaceCharacterization c = *this;
    // The new size is not range-checked here. Resizing 100x50 to 20x30 leaves the sample count,
    // flags and cache limit as they were.
    c.fImageInfo = fImageInfo.makeWH(width, height);
    return c;
  }
  KvSurfaceCharacterization createColorSpace(kv_sp<KvColorSpace> cs) const {
    if (!isValid()) return {};
    KvSurfaceCharacterization c = *this;
    c.fImageInfo = fImageInfo.makeColorSpace(std::move(cs));
    return c;
  }

  // Covers all seven fields; a field added later must be added here too, or differing surfaces
  // would compare equal.
  bool operator==(const KvSurfaceCharacterization& o) const {
    return fImageInfo == o.fImageInfo && fProps == o.fProps && fSampleCount == o.fSampleCount &&
           fMipmapped == o.fMipmapped && fTexturable == o.fTexturable &&
           fUsesGLFBO0 == o.fUsesGLFBO0 && fCacheMaxResourceBytes == o.fCacheMaxResourceBytes;
  }
  bool operator!=(const KvSurfaceCharacterization& o) const { return !(*this == o); }

 private:
  KvImageInfo fImageInfo;
  KvSurfaceProps fProps;
  int fSampleCount = 1;
  bool fMipmapped = false;
  bool fTexturable = true;
  bool fUsesGLFBO0 = false;
  size_t fCacheMaxResourceBytes = 0;
};

#endif  // KELVAR_CORE_KV_SURFACE_CHARACTERIZATION_H_
