#ifndef KELVAR_CORE_KV_SURFACE_PROPS_H_
#define KELVAR_CORE_KV_SURFACE_PROPS_H_

#include <cstdint>

// Sub-pixel layout of the display, for text rendering.
enum KvPixelGeometry : int {
  kUnknown_KvPixelGeometry = 0,
  kRGB_H_KvPixelGeometry = 1,
  kBGR_H_KvPixelGeometry = 2,
  kRGB_V_KvPixelGeometry = 3,
  kBGR_V_KvPixelGeometry = 4,
};

// Properties of a drawing surface that affect how content is rendered.
class KvSurfaceProps {
 public:
  enum Flags : uint32_t {
    kNone_Flag = 0,
    kUseDeviceIndependentFonts_Flag = 1 << 0,
    kDynamicMSAA_Flag = 1 << 1,
  };

  KvSurfaceProps() = default;
  KvSurfaceProps(uint32_t flags, KvPixelGeometry geometry) : fFlags(flags), fPixelGeometry(geometry) {}

  uint32_t flags() const { return fFlags; }
  KvPixelGeometry pixelGeometry() const { return fPixelGeometry; }
  bool isUseDeviceIndependentFonts() const { return fFlags & kUseDeviceIndependentFonts_Flag; }

  bool operator==(const KvSurfaceProps&) const = default;

 private:
  uint32_t fFlags = kNone_Flag;
  KvPixelGeometry fPixelGeometry = kUnknown_KvPixelGeometry;
};

#endif  // KELVAR_CORE_KV_SURFACE_PROPS_H_
